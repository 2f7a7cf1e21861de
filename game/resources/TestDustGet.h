#pragma once
// An experience pickup: walking into it adds `_dustGet` experience to the
// backpack (experience takes no volume), then it hides and goes for good or
// comes back after `_timeRegen` real seconds, as a resource pickup does.
#include "engine/physics/collider.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"

namespace outpost {

class TestDustGet : public engine::ComponentOf<TestDustGet> {
public:
    int _dustGet = 200;
    bool _destroy = false;
    engine::SceneObject* _resurseObj = nullptr;
    engine::Collider* _collider = nullptr;  // looked up on start
    int _timeRegen = 60;

    void OnStart() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void DeclareFields(engine::Fields& f) override {
        f("_dustGet", _dustGet)("_destroy", _destroy)("_resurseObj", _resurseObj)("_timeRegen", _timeRegen);
    }
    std::string CheckFields() const override;

protected:
    void ResGet();
    virtual engine::Routine Regen();
};

}  // namespace outpost
