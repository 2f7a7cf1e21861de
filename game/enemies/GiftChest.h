#pragma once
// A gift chest: keeps the objects of giftPrefab hidden (made inactive on
// start) and reveals one of them, chosen at random, the first time
// OpenGift() is called; later calls do nothing. giftTaken is not saved, so the
// chest gives again when its scene is loaded anew.
//
// OpenGift() serves designer bindings (a room's end event, a button). With
// openByPlayer set the chest also opens when the player walks into its
// trigger volume: the chests hidden in the overworld work that way. lid,
// when set, is hidden once the gift is given (an open chest).
#include <vector>

#include "engine/scene/component.h"

namespace outpost {

class GiftChest : public engine::ComponentOf<GiftChest> {
public:
    std::vector<engine::SceneObject*> giftPrefab;
    bool giftTaken = false;
    bool openByPlayer = false;
    engine::SceneObject* lid = nullptr;

    void OpenGift();

    void OnStart() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void DeclareFields(engine::Fields& f) override {
        f("giftPrefab", giftPrefab)("openByPlayer", openByPlayer)("lid", lid);
    }
};

}  // namespace outpost
