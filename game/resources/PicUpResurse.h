#pragma once
// A resource or gold pickup lying in the world with a trigger volume. When
// the player walks in, wood, stone or iron go into the backpack through the
// volume rule (with no free volume left the pickup ignores the player and
// stays), gold goes in directly; then the pickup hides and either goes for
// good (`_destroy`) or comes back after `_timeRegen` seconds of real time.
#include "engine/physics/collider.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "game/state/Enums.h"

namespace outpost {

class PicUpResurse : public engine::ComponentOf<PicUpResurse> {
public:
    Resurse _resurse = Resurse::Tree;
    int _resursePoint = 10;
    bool _destroy = false;
    engine::SceneObject* _resurseObj = nullptr;  // the visible pickup
    engine::Collider* _collider = nullptr;       // the own collider, looked up on start
    int _timeRegen = 60;                         // real seconds until a taken pickup comes back

    // The volume rule for `_resursePoint`: returns `current` plus what fits.
    // A full backpack offers the doubling video, or shows hint 42 once it is
    // already doubled (a pickup tells the player as a resource node does).
    float BackPacPlass(float current);

    void OnStart() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void DeclareFields(engine::Fields& f) override {
        f("_resurse", _resurse)("_resursePoint", _resursePoint)("_destroy", _destroy)("_resurseObj", _resurseObj)(
            "_timeRegen", _timeRegen);
    }
    std::string CheckFields() const override;

protected:
    void ResGet();
    virtual engine::Routine Regen();
};

}  // namespace outpost
