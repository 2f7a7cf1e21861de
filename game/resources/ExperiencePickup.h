#pragma once
// An experience pickup: walking into it adds `experienceAmount` experience to the
// backpack (experience takes no volume), then it hides and goes for good or
// comes back after `respawnTime` real seconds, as a resource pickup does.
#include "engine/physics/collider.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"

namespace outpost {

class ExperiencePickup : public engine::ComponentOf<ExperiencePickup> {
public:
    int experienceAmount = 200;
    bool destroyOnUse = false;
    engine::SceneObject* resourceObject = nullptr;
    engine::Collider* collider = nullptr;  // looked up on start
    int respawnTime = 60;

    void OnStart() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void DeclareFields(engine::Fields& f) override {
        f("experienceAmount", experienceAmount)("destroyOnUse", destroyOnUse)("resourceObject", resourceObject)("respawnTime", respawnTime);
    }
    std::string CheckFields() const override;

protected:
    void GatherResource();
    virtual engine::Routine Regen();
};

}  // namespace outpost
