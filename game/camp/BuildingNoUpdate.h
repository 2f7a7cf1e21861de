#pragma once
// A fixed site of the camp, bought once and never upgraded: the shop (its
// entry opens the shop window, its exit closes it) or the bridge (only its
// look changes; content puts what blocks the way under the not-built look).
// Its saved record, in AllScore::_buildingNoUpdateSave[scene], holds the
// kind, the identification number and the bought mark.
#include "engine/scene/component.h"
#include "game/state/Records.h"

namespace outpost {

class BuildingNoUpdate : public engine::ComponentOf<BuildingNoUpdate> {
public:
    Building _building = Building::Shop;
    int _identifNamber = 0;  // from the IdentifiD on the same object, on start
    bool _active = false;
    int _listNamber = 0;
    engine::SceneObject* _prev = nullptr;    // not-built look
    engine::SceneObject* _zamena = nullptr;  // built look

    void CheckBuilding();
    bool CheckactiveOrNo();
    void Zamena();
    // The built look, and the shop window for a shop.
    void OpenObjekt();

    void DeclareFields(engine::Fields& f) override;
    std::string CheckFields() const override;
    void OnEnable() override;
    void OnDisable() override;
    void OnStart() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
};

}  // namespace outpost
