#pragma once
// The camp zone, a trigger volume around the camp. Entering it: the player
// is at home (enemies leave them be, interstitials may show), the advert's
// doubled-backpack mark is cleared, regeneration is multiplied by 6 until
// the totals are next computed, a full storage anywhere is recalled by one
// notice, and the game is saved. Leaving it: the totals are computed afresh
// (which ends the regeneration bonus) and the game is saved again.
#include "engine/scene/component.h"
#include "engine/scene/lifetime.h"

namespace outpost {

class SaveLoad;

class CampZone : public engine::ComponentOf<CampZone> {
public:
    static constexpr float kRegenFactor = 6.0f;

    // Shows the reminder (text 60) when some storage of any scene is full.
    void CheckSiteUpgrade();
    void SaveLoad();

    void OnStart() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    outpost::SaveLoad* Saver();

    engine::Weak<outpost::SaveLoad> saveLoad;
};

}  // namespace outpost
