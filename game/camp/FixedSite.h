#pragma once
// A fixed site of the camp, bought once and never upgraded: the shop (its
// entry opens the shop window, its exit closes it) or the bridge (only its
// look changes; content puts what blocks the way under the not-built look).
// Its saved record, in GameState::fixedSites[scene], holds the
// kind, the identification number and the bought mark.
#include "engine/scene/component.h"
#include "game/state/Records.h"

namespace outpost {

class FixedSite : public engine::ComponentOf<FixedSite> {
public:
    Building building = Building::Shop;
    int siteNumber = 0;  // from the SiteNumber on the same object, on start
    bool isActive = false;
    int listNumber = 0;
    engine::SceneObject* previous = nullptr;    // not-built look
    engine::SceneObject* replacement = nullptr;  // built look

    void CheckBuilding();
    bool CheckActive();
    void Replace();
    // The built look, and the shop window for a shop.
    void OpenObject();

    void DeclareFields(engine::Fields& f) override;
    std::string CheckFields() const override;
    void OnEnable() override;
    void OnDisable() override;
    void OnStart() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
};

}  // namespace outpost
