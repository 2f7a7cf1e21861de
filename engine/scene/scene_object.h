#pragma once
// Scene objects: name, tag, layer, active flag, parent and children, a
// transform and components. An object either lives in the runtime's scene or
// is part of a template (a tree kept outside any scene, copied in with
// Runtime::Instantiate); template objects get no callbacks.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/lifetime.h"

namespace engine {

class Runtime;

class SceneObject {
public:
    explicit SceneObject(std::string name = "Object");
    ~SceneObject();
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(const std::string& tag) const { return tag_ == tag; }
    // Layer 0-31; values outside are clamped.
    int Layer() const { return layer_; }
    void SetLayer(int layer);
    // A number that changes whenever any object's layer changes: what was
    // read of objects' layers still holds while it stays the same.
    static std::uint64_t LayerVersion() { return layerChanges_; }

    bool ActiveSelf() const { return activeSelf_; }
    // A number that changes whenever any object's active flag, parent,
    // children or components change (added, or destroyed): a look-up of
    // components made while it stays the same still holds.
    static std::uint64_t HierarchyVersion() { return activeChanges_; }
    // Kept from the last answer until the hierarchy version changes (look-ups
    // and every frame's callbacks ask it constantly).
    bool ActiveInHierarchy() const {
        if (activeEpoch_ != activeChanges_) {
            activeInHierarchy_ = activeSelf_ && (!parent_ || parent_->ActiveInHierarchy());
            activeEpoch_ = activeChanges_;
        }
        return activeInHierarchy_;
    }
    void SetActive(bool active);

    // Survives scene loads (a root object only; a child survives with its root).
    void SetSurviveLoads(bool survive) { surviveLoads_ = survive; }
    bool SurvivesLoads() const { return surviveLoads_; }

    // Hierarchy.
    SceneObject* Parent() const { return parent_; }
    std::size_t ChildCount() const { return children_.size(); }
    SceneObject* Child(std::size_t i) const { return children_[i].get(); }
    // A child by name, or a path of names "Panel/Button".
    SceneObject* FindChild(const std::string& path) const;
    // Adds a new child (live when this object is live).
    SceneObject* CreateChild(std::string name);
    // Moves this object under `parent` (nullptr: to the scene root). With
    // `keepWorld` the world position and rotation stay as they were.
    void SetParent(SceneObject* parent, bool keepWorld = true);
    bool IsDescendantOf(const SceneObject* other) const;

    // Transform. Local values are relative to the parent.
    const Vec3& LocalPosition() const { return localPosition_; }
    const Quat& LocalRotation() const { return localRotation_; }
    const Vec3& LocalScale() const { return localScale_; }
    void SetLocalPosition(const Vec3& p) {
        localPosition_ = p;
        PoseChanged();
    }
    void SetLocalRotation(const Quat& q) {
        localRotation_ = glm::normalize(q);
        PoseChanged();
    }
    void SetLocalScale(const Vec3& s) {
        localScale_ = s;
        PoseChanged();
    }
    Vec3 Position() const;
    Quat Rotation() const;
    Vec3 LossyScale() const;
    void SetPosition(const Vec3& world);
    void SetRotation(const Quat& world);
    Vec3 Forward() const { return Rotation() * kForward; }
    Vec3 Right() const { return Rotation() * kRight; }
    Vec3 Up() const { return Rotation() * kUp; }
    Mat4 LocalToWorld() const;
    // The number of pose changes made anywhere when this object's world pose
    // last changed (its own or an ancestor's local pose, or its parent): the
    // world pose is the same as long as this stays the same.
    std::uint64_t PoseStamp() const {
        return parent_ ? std::max(poseStamp_, parent_->PoseStamp()) : poseStamp_;
    }
    Vec3 TransformPoint(const Vec3& local) const;
    Vec3 InverseTransformPoint(const Vec3& world) const;
    void Translate(const Vec3& worldDelta) { SetPosition(Position() + worldDelta); }
    void LookAt(const Vec3& worldTarget);

    // Components.
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }
    Component* AddComponent(std::unique_ptr<Component> component) { return Attach(std::move(component)); }
    std::size_t ComponentCount() const { return components_.size(); }
    Component* ComponentAt(std::size_t i) const { return components_[i].get(); }

    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_) {
            if (c->Destroyed()) continue;
            if (auto* t = ComponentAs<T>(c.get())) return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_) {
            if (c->Destroyed()) continue;
            if (auto* t = ComponentAs<T>(c.get())) out.push_back(t);
        }
        return out;
    }
    // Searches this object, then its children depth first.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !ActiveInHierarchy()) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (const auto& child : children_) {
            if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const SceneObject* o = this; o; o = o->parent_) {
            if (T* t = o->GetComponent<T>()) return t;
        }
        return nullptr;
    }

    // The runtime this object lives in; nullptr for template objects.
    Runtime* GetRuntime() const { return runtime_; }
    bool IsLive() const { return live_; }
    bool Destroyed() const { return destroyed_; }
    std::weak_ptr<bool> LifetimeToken() const { return lifetime_.Token(); }
    const bool* LifetimeFlag() const { return lifetime_.Flag(); }

private:
    friend class Runtime;

    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !ActiveInHierarchy()) return;
        for (T* t : GetComponents<T>()) out.push_back(t);
        for (const auto& child : children_) child->template CollectInChildren<T>(out, includeInactive);
    }
    Component* Attach(std::unique_ptr<Component> component);
    // Lists the object with its runtime as moved (see Runtime::TakeMovedObjects).
    void PoseChanged() {
        poseStamp_ = ++poseChanges_;
        if (movedIndex_ == kNotListed && runtime_) ListMoved();
    }
    void ListMoved();
    // Its parent changed (or its pose was set directly): its world pose may differ.
    void MovedInHierarchy() { poseStamp_ = ++poseChanges_; }
    static constexpr std::size_t kNotListed = static_cast<std::size_t>(-1);
    std::unique_ptr<SceneObject> DetachChild(SceneObject* child);

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool surviveLoads_ = false;
    bool live_ = false;        // callbacks are delivered (a scene object, not a template)
    bool destroyed_ = false;
    bool destroyQueued_ = false;
    Vec3 localPosition_{0.0f};
    Quat localRotation_ = IdentityQuat();
    Vec3 localScale_{1.0f};
    SceneObject* parent_ = nullptr;
    Runtime* runtime_ = nullptr;
    std::size_t movedIndex_ = kNotListed;  // in the runtime's list of moved objects
    // Counts local pose changes of every object; poseStamp_ is its value at
    // this object's last one (see PoseStamp).
    inline static std::uint64_t poseChanges_ = 0;
    std::uint64_t poseStamp_ = 0;
    // LocalToWorld's last answer, for the pose stamp it was found at.
    mutable Mat4 world_{1.0f};
    mutable std::uint64_t worldStamp_ = 0;
    mutable bool worldKnown_ = false;
    // Position's last answer (for an object with a parent), the same way.
    mutable Vec3 position_{0.0f};
    mutable std::uint64_t positionStamp_ = 0;
    mutable bool positionKnown_ = false;
    // The hierarchy version; 0 is never current.
    inline static std::uint64_t activeChanges_ = 1;
    inline static std::uint64_t layerChanges_ = 0;
    mutable std::uint64_t activeEpoch_ = 0;  // activeChanges_ when activeInHierarchy_ was found
    mutable bool activeInHierarchy_ = false;
    std::vector<std::unique_ptr<SceneObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    Lifetime lifetime_;
};

template <class T>
T* Component::GetComponent() const {
    return object_->GetComponent<T>();
}

// Asked of every component by each of a frame's passes.
inline bool Component::IsActiveAndEnabled() const {
    return enabled_ && !destroyed_ && object_ && object_->ActiveInHierarchy();
}

}  // namespace engine
