#pragma once
// The runtime: the scene, the frame loop, the clock, timed routines, the
// random generator and the engine services (physics, navigation, ...).
//
// One frame (Frame), the same in the window and headless:
//   0. the clock takes the frame's duration
//   1. queued platform events: focus changes (OnFocus); services' FrameStart
//      (input is fed here)
//   2. start pass; physics steps: while the game-time accumulator holds a
//      fixed step of 0.02 s, OnFixedUpdate of every component, then each
//      service's FixedStep (the collision world reports trigger contacts)
//   3. start pass, then OnUpdate
//   4. timed routines that are due, in the order they were started
//   5. OnLateUpdate; services' FrameEnd
//   6. end of frame: deferred destroys, then a requested scene load (objects
//      marked to survive stay; the new scene's objects are all created before
//      the first of their OnCreate calls)
// Drawing (window only) follows the frame.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/random.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"

namespace engine {

class Runtime;

// An engine service kept by the runtime; made on first use by Service<T>().
class RuntimeService {
public:
    virtual ~RuntimeService() = default;
    virtual void FrameStart(Runtime&) {}
    virtual void FixedStep(Runtime&) {}
    virtual void FrameEnd(Runtime&) {}
    virtual void SceneLoaded(Runtime&) {}
};

struct SceneEntry {
    std::string name;
    // Creates the scene's objects with CreateObject and Instantiate.
    std::function<void(Runtime&)> build;
};

class Runtime {
public:
    explicit Runtime(std::uint64_t seed = 1);
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // The runtime most recently made and still alive. The game's static
    // operations (the game-speed factor, finding objects) go through it.
    static Runtime& Current();
    static Runtime* CurrentOrNull();

    Clock& GetClock() { return clock_; }
    const Clock& GetClock() const { return clock_; }
    Random& GetRandom() { return random_; }
    RoutineScheduler& Routines() { return routines_; }

    // --- objects
    SceneObject* CreateObject(std::string name, SceneObject* parent = nullptr);
    // Copies an object tree (a template, or an object of the scene) with its
    // components and designer values. References inside the copied tree point
    // to the copies. Position and rotation are world values; without them
    // the original's local values are kept.
    SceneObject* Instantiate(const SceneObject& original, SceneObject* parent = nullptr);
    SceneObject* Instantiate(const SceneObject& original, const Vec3& position, const Quat& rotation,
                             SceneObject* parent = nullptr);
    // Deferred to the end of the frame.
    void Destroy(SceneObject* object);
    void Destroy(Component* component);

    std::size_t RootCount() const { return roots_.size(); }
    SceneObject* Root(std::size_t i) const { return roots_[i].get(); }

    // --- look-ups; all skip inactive objects. An answer is kept per type
    // until the hierarchy version (SceneObject::HierarchyVersion) or the
    // set of registered components changes.
    template <class T>
    T* FindObjectOfType() const {
        TypeFinds& f = FindsFor(FindSlot<T>());
        if (f.oneKnown && f.version == FindVersion()) return static_cast<T*>(f.one);
        T* found = nullptr;
        for (Component* c : registry_) {
            if (!c || c->Destroyed() || !c->Object().ActiveInHierarchy()) continue;
            if ((found = ComponentAs<T>(c))) break;
        }
        if (f.version != FindVersion()) f = TypeFinds{FindVersion()};
        f.one = found;
        f.oneKnown = true;
        return found;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType() const {
        TypeFinds& f = FindsFor(FindSlot<T>());
        if (!f.allKnown || f.version != FindVersion()) {
            f = TypeFinds{FindVersion()};
            for (Component* c : registry_) {
                if (!c || c->Destroyed() || !c->Object().ActiveInHierarchy()) continue;
                if (T* t = ComponentAs<T>(c)) f.all.push_back(t);
            }
            f.one = f.all.empty() ? nullptr : f.all.front();
            f.oneKnown = f.allKnown = true;
        }
        std::vector<T*> out;
        out.reserve(f.all.size());
        for (void* t : f.all) out.push_back(static_cast<T*>(t));
        return out;
    }
    SceneObject* Find(const std::string& name) const;
    SceneObject* FindWithTag(const std::string& tag) const;
    std::vector<SceneObject*> FindAllWithTag(const std::string& tag) const;

    // --- scenes
    void SetSceneList(std::vector<SceneEntry> scenes) { scenes_ = std::move(scenes); }
    int SceneCount() const { return static_cast<int>(scenes_.size()); }
    const SceneEntry* SceneAt(int buildIndex) const;
    // Loads a scene in place of the current one at the end of the frame.
    // Returns false (and logs) for an index outside the scene list.
    bool LoadScene(int buildIndex);
    // Loads at once; for start-up outside a frame.
    bool LoadSceneNow(int buildIndex);
    int ActiveSceneIndex() const { return activeScene_; }
    bool IsSceneLoaded(int buildIndex) const { return activeScene_ == buildIndex; }

    // --- the frame
    void Frame(float unscaledSeconds);
    // The manual clock: runs round(seconds * fps) frames of 1/fps seconds.
    void Advance(double seconds, double fps = 60.0);
    void RunFrames(int frames, float secondsPerFrame = 1.0f / 60.0f);
    // Queues a focus change; delivered at the start of the next frame.
    void NotifyFocus(bool hasFocus);
    bool HasFocus() const { return hasFocus_; }

    // --- services
    template <class T>
    T& Service() {
        for (auto& s : services_) {
            if (s.type == std::type_index(typeid(T))) return static_cast<T&>(*s.service);
        }
        auto owned = std::make_unique<T>(*this);
        T& ref = *owned;
        services_.push_back({std::type_index(typeid(T)), std::move(owned)});
        return ref;
    }
    template <class T>
    T* ServiceIfExists() const {
        for (auto& s : services_) {
            if (s.type == std::type_index(typeid(T))) return static_cast<T*>(s.service.get());
        }
        return nullptr;
    }

    // The objects whose local position, rotation or scale was set, or that
    // changed parent, since the last call, each once, in the order they
    // first moved; destroyed ones are left out. Setting a value equal to the
    // old one counts too. One consumer (the physics world) takes the list,
    // so it learns which poses to look at without visiting every object.
    void TakeMovedObjects(std::vector<SceneObject*>& out);

    // A number that changes whenever a component joins or leaves the scene:
    // what was found out about the components of objects (that none of them
    // wants something) holds while it stays the same.
    std::uint64_t ComponentSetVersion() const { return registryChanges_; }

    // Called by scene objects and components.
    void ComponentAttached(Component* component);
    void ListMoved(SceneObject& object);
    void ActiveChanged(SceneObject* object, bool nowActive);
    void EnabledChanged(Component* component);

private:
    friend class SceneObject;
    friend class Component;
    // The per-frame callbacks a component still wants (Component::OnUpdate).
    static constexpr std::uint8_t kFixedUpdateCallback = 1;
    static constexpr std::uint8_t kUpdateCallback = 2;
    static constexpr std::uint8_t kLateUpdateCallback = 4;
    static constexpr std::uint8_t kAllCallbacks = 7;

    struct ServiceEntry {
        std::type_index type;
        std::unique_ptr<RuntimeService> service;
    };

    void Awaken(SceneObject* root);
    void AwakenAll(const std::vector<SceneObject*>& roots);
    void ActivateComponents(SceneObject* object);
    void DeactivateTree(SceneObject* object);
    void Register(Component* component);
    void QueueStart(Component* component);
    void RunStarts();
    // Calls `call` on every started, active and enabled component that wants `callback`.
    template <class F>
    void ForEachStarted(std::uint8_t callback, F&& call);
    void DropCallback(const Component& component, unsigned callback);
    void EndOfFrame();
    // With `detach` false the caller removes the object from its parent or the roots.
    void DestroyNow(SceneObject* object, bool detach = true);
    void DestroyComponentNow(Component* component);
    void MarkDestroyed(SceneObject* object);
    void UnloadScene();
    SceneObject* AddRootObject(std::unique_ptr<SceneObject> object);
    std::unique_ptr<SceneObject> TakeRoot(SceneObject* object);
    SceneObject* CloneTree(const SceneObject& original, SceneObject* parent);

    Clock clock_;
    Random random_;
    RoutineScheduler routines_;
    std::vector<std::unique_ptr<SceneObject>> roots_;
    std::vector<Component*> registry_;  // live components in creation order; nullptr when removed
    std::vector<std::uint8_t> wants_;   // per registry_ entry: the callbacks it still wants
    // Per callback: one bit per registry_ entry that may be ready for it
    // (started, active, enabled, still wanting it). A clear bit means surely
    // not ready: everything that can make a component ready (its start, its
    // enabling, its object entering the active hierarchy) sets its bits, and
    // a pass clears the bits of the components it finds not ready. So a
    // frame visits only the components that are ready, or were lately.
    std::vector<std::uint64_t> maybeReady_[3];
    void MarkMaybeReady(const Component& component);
    void MarkTreeMaybeReady(const SceneObject& object);
    static constexpr int CallbackSlot(std::uint8_t callback) {
        return callback == kFixedUpdateCallback ? 0 : callback == kUpdateCallback ? 1 : 2;
    }
    // What FindObject(s)OfType found for one type (each T as a void*, its
    // own pointer), valid while FindVersion() stays `version`.
    struct TypeFinds {
        std::uint64_t version = 0;
        bool oneKnown = false;
        bool allKnown = false;
        void* one = nullptr;
        std::vector<void*> all;
    };
    inline static std::size_t findSlots_ = 0;
    template <class T>
    static std::size_t FindSlot() {
        static const std::size_t slot = findSlots_++;
        return slot;
    }
    TypeFinds& FindsFor(std::size_t slot) const {
        if (slot >= finds_.size()) finds_.resize(slot + 1);
        return finds_[slot];
    }
    // Changes whenever a look-up's answer may: with the hierarchy version
    // (activity, parents, components destroyed) and every registration or
    // removal in registry_.
    std::uint64_t FindVersion() const { return SceneObject::HierarchyVersion() + registryChanges_; }
    mutable std::vector<TypeFinds> finds_;
    std::uint64_t registryChanges_ = 0;
    std::vector<SceneObject*> movedObjects_;  // nullptr where one was destroyed
    std::vector<Weak<Component>> pendingStart_;
    std::vector<Weak<SceneObject>> destroyQueue_;
    std::vector<Weak<Component>> destroyComponentQueue_;
    std::vector<bool> focusQueue_;
    std::vector<SceneEntry> scenes_;
    std::vector<ServiceEntry> services_;
    std::optional<int> requestedScene_;
    int activeScene_ = -1;
    bool building_ = false;
    bool hasFocus_ = true;
    bool registryDirty_ = false;
    Runtime* previous_ = nullptr;
};

}  // namespace engine
