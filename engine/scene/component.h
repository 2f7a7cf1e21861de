#pragma once
// Components: behaviour attached to scene objects.
//
// Lifecycle, in the order the runtime calls it:
//   OnCreate       once, when the component first exists on an active object
//                  (for an object created inactive: at its first activation).
//                  For a copied template or a loaded scene, every object of
//                  the tree exists before the first OnCreate runs.
//   OnEnable       right after OnCreate, and whenever the component becomes
//                  active and enabled again.
//   OnStart        once, before the component's first per-frame or physics
//                  callback, and only while it is active and enabled. A
//                  component created or enabled during a frame starts at the
//                  next start pass (before physics steps and before OnUpdate).
//   OnFixedUpdate  every physics step (0.02 s of game time; none while the
//                  game-speed factor is 0), before that step's trigger reports.
//   OnTriggerEnter/Stay/Exit  trigger contacts of the step, reported by physics.
//   OnUpdate       every frame, in the order components were created.
//   (timed routines run after all OnUpdate calls)
//   OnLateUpdate   every frame after the routines.
//   OnDisable      when disabled, when its object leaves the active hierarchy,
//                  and before OnDestroy. Deactivation also stops every routine
//                  of the object's components.
//   OnDestroy      once, at the end of the frame in which Destroy was asked
//                  for, or when the scene holding it is unloaded; only for
//                  components whose OnCreate ran.
//   OnFocus        when the application gains or loses focus, on active and
//                  enabled components.
// Per-frame, physics and focus callbacks go only to components that are
// active and enabled and have started.
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>

#include "engine/routine/routine.h"
#include "engine/scene/fields.h"
#include "engine/scene/lifetime.h"

namespace engine {

class SceneObject;
class Runtime;
class Collider;

class Component {
public:
    Component() = default;
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    SceneObject& Object() const { return *object_; }
    Runtime& GetRuntime() const;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;
    bool Started() const { return started_; }
    // A number that changes whenever any component is enabled, disabled or
    // started: with SceneObject::HierarchyVersion, a list of components found
    // active and enabled still holds while both stay the same.
    static std::uint64_t ReadyVersion() { return readyChanges_; }
    bool Destroyed() const { return destroyed_; }

    template <class T>
    T* GetComponent() const;

    // Timed routines owned by this component.
    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();

    // The component's type name, for messages and content files.
    virtual std::string TypeName() const;
    // Designer fields (see fields.h).
    virtual void DeclareFields(Fields&) {}
    // Run-time state: what the component keeps while it plays beyond its
    // designer fields (a dead flag, a countdown, the point it returns to),
    // declared by name as DeclareFields declares fields. Never copied from a
    // template nor read from a content file; the scripted player's queries,
    // its `set` and its state dump read it by these names (StateOf).
    virtual void DeclareState(Fields&) {}
    // What the field types alone cannot check in the designer values (a
    // required reference left empty, an id outside its table): empty when
    // the values are sound, else the problem in a few words. The content
    // loader asks once a file's fields are read and reports a problem as it
    // reports a bad field, with the file, the object and the component.
    virtual std::string CheckFields() const { return {}; }
    // A new component of the same type with default values.
    virtual std::unique_ptr<Component> NewOfSameType() const = 0;

    std::weak_ptr<bool> LifetimeToken() const { return lifetime_.Token(); }
    const bool* LifetimeFlag() const { return lifetime_.Flag(); }

    // Lifecycle callbacks (see the comment at the top of this file).
    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnStart() {}
    // The base versions of these three tell the runtime that the component
    // has no use for the callback, which is then no longer called on it (a
    // frame visits only the components that want it): an override never
    // calls the base version.
    virtual void OnFixedUpdate();
    virtual void OnUpdate();
    virtual void OnLateUpdate();
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnFocus(bool hasFocus) { (void)hasFocus; }
    virtual void OnTriggerEnter(Collider& other) { (void)other; }
    // Like the three above, the base version tells physics that the
    // component has no use for stays: an override never calls it.
    virtual void OnTriggerStay(Collider& other) {
        (void)other;
        wantsTriggerStay_ = false;
    }
    virtual void OnTriggerExit(Collider& other) { (void)other; }
    // False once the base OnTriggerStay ran: physics then reports no more
    // stays to this component (true until then, as far as anyone knows).
    bool WantsTriggerStay() const { return wantsTriggerStay_; }

private:
    friend class SceneObject;
    friend class Runtime;

    void DropCallback(unsigned callback);

    // Changes whenever any component is enabled, disabled or started: with
    // the hierarchy version, the frame's lists of components ready for a
    // callback still hold while it stays the same.
    inline static std::uint64_t readyChanges_ = 0;

    SceneObject* object_ = nullptr;
    bool enabled_ = true;
    bool created_ = false;       // OnCreate ran
    bool enabledCalled_ = false; // OnEnable ran more recently than OnDisable
    bool started_ = false;
    bool startQueued_ = false;
    bool destroyed_ = false;
    bool destroyQueued_ = false;
    bool wantsTriggerStay_ = true;
    std::size_t registryIndex_ = 0;
    Lifetime lifetime_;
};

namespace scene_detail {

// Concrete component types met so far and whether each is a T: a small
// open-addressed table of type_info addresses, +1 for "is a T".
struct TypeMatches {
    static constexpr std::size_t kSlots = 256;
    std::uintptr_t slots[kSlots];
};

}  // namespace scene_detail

// `c` as a T, with the answer of dynamic_cast<T*>(c). Which concrete
// component types are Ts is remembered per T (a look-up of the scene asks
// it of every component, and the full cast walks the class tree each time).
template <class T>
T* ComponentAs(Component* c) {
    using Plain = std::remove_cv_t<T>;
    if constexpr (!std::is_base_of_v<Component, Plain>) {
        return dynamic_cast<T*>(c);
    } else {
        if (!c) return nullptr;
        // One thread drives a runtime; each has its own table all the same.
        thread_local scene_detail::TypeMatches table{};
        // Named first: taking the address of typeid(*c) in one expression
        // gives the static type's type_info with some compilers.
        const std::type_info& type = typeid(*c);
        const auto key = reinterpret_cast<std::uintptr_t>(&type);
        constexpr std::size_t kMask = scene_detail::TypeMatches::kSlots - 1;
        std::size_t i = static_cast<std::size_t>((key >> 3) * 0x9E3779B97F4A7C15ull >> 56) & kMask;
        for (std::size_t probe = 0; probe <= kMask; ++probe, i = (i + 1) & kMask) {
            const std::uintptr_t slot = table.slots[i];
            if (slot == 0) {
                T* t = dynamic_cast<T*>(c);
                table.slots[i] = key | (t ? 1u : 0u);
                return t;
            }
            if ((slot & ~std::uintptr_t{1}) == key) return (slot & 1u) ? static_cast<T*>(c) : nullptr;
        }
        return dynamic_cast<T*>(c);  // more types than the table holds
    }
}

// Base of concrete components: supplies NewOfSameType.
template <class T>
class ComponentOf : public Component {
public:
    std::unique_ptr<Component> NewOfSameType() const override { return std::make_unique<T>(); }
};

}  // namespace engine

// Component::GetComponent is defined with SceneObject; including it here makes
// it available to every file that includes this header.
#include "engine/scene/scene_object.h"
