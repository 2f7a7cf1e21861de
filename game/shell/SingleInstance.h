#pragma once
// The rule shared by the single-instance keepers (MenuKeeper,
// InventoryKeeper): on creation, if an instance of the same class is
// already registered, this component's scene object goes away at once: it is
// deactivated (so nothing on it starts, and finds no longer see it) and
// destroyed at the end of the frame. Otherwise this component becomes the
// registered instance and its scene object survives scene loads. So the first
// copy lives for the whole run and any later copy removes itself.
//
// The registered instance is held weakly: once its object is gone (the end of
// a runtime, in tests) the next copy registers anew.
//
// Survival applies to root objects only: put the keeper on the root of the
// tree that must survive, as the first component, so that the other
// components of a copy never get their creation callbacks.
#include "engine/scene/component.h"
#include "engine/scene/lifetime.h"
#include "engine/scene/runtime.h"

namespace outpost {

template <class Keeper>
class SingleInstance : public engine::ComponentOf<Keeper> {
public:
    static inline engine::Weak<Keeper> instance;

    void OnCreate() override {
        engine::SceneObject& self = this->Object();
        if (instance.Get()) {
            self.SetActive(false);
            this->GetRuntime().Destroy(&self);
            return;
        }
        instance = static_cast<Keeper*>(this);
        self.SetSurviveLoads(true);
    }
};

}  // namespace outpost
