#pragma once
// A resource or gold pickup lying in the world with a trigger volume. When
// the player walks in, wood, stone or iron go into the backpack through the
// volume rule (with no free volume left the pickup ignores the player and
// stays), gold goes in directly; then the pickup hides and either goes for
// good (`destroyOnUse`) or comes back after `respawnTime` seconds of real time.
#include "engine/physics/collider.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "game/state/Enums.h"

namespace outpost {

class ResourcePickup : public engine::ComponentOf<ResourcePickup> {
public:
    Resource resource = Resource::Tree;
    int resourceAmount = 10;
    bool destroyOnUse = false;
    engine::SceneObject* resourceObject = nullptr;  // the visible pickup
    engine::Collider* collider = nullptr;       // the own collider, looked up on start
    int respawnTime = 60;                         // real seconds until a taken pickup comes back

    // The volume rule for `resourceAmount`: returns `current` plus what fits.
    // A full backpack offers the doubling video, or shows hint 42 once it is
    // already doubled (a pickup tells the player as a resource node does).
    float AddToBackpack(float current);

    void OnStart() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void DeclareFields(engine::Fields& f) override {
        f("resource", resource)("resourceAmount", resourceAmount)("destroyOnUse", destroyOnUse)("resourceObject", resourceObject)(
            "respawnTime", respawnTime);
    }
    std::string CheckFields() const override;

protected:
    void GatherResource();
    virtual engine::Routine Regen();
};

}  // namespace outpost
