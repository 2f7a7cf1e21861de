#pragma once
// A gift chest: keeps the objects of _prefabItemGift hidden (made inactive on
// start) and reveals one of them, chosen at random, the first time
// GiftSpawn() is called; later calls do nothing. _getGif is not saved, so the
// chest gives again when its scene is loaded anew.
//
// GiftSpawn() serves designer bindings (a room's end event, a button). With
// _openByPlayer set the chest also opens when the player walks into its
// trigger volume: the chests hidden in the overworld work that way. _lid,
// when set, is hidden once the gift is given (an open chest).
#include <vector>

#include "engine/scene/component.h"

namespace outpost {

class GiftGet : public engine::ComponentOf<GiftGet> {
public:
    std::vector<engine::SceneObject*> _prefabItemGift;
    bool _getGif = false;
    bool _openByPlayer = false;
    engine::SceneObject* _lid = nullptr;

    void GiftSpawn();

    void OnStart() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void DeclareFields(engine::Fields& f) override {
        f("_prefabItemGift", _prefabItemGift)("_openByPlayer", _openByPlayer)("_lid", _lid);
    }
};

}  // namespace outpost
