/*
 * Keeps a tree of objects in which a parent owns its children and components, and works out world
 * poses from local ones on demand. Two counters shared by all objects keep cached answers honest:
 * changes to activity, parents, children or components raise the hierarchy version, and pose
 * changes raise the pose counter. Code that alters the tree must therefore raise the matching
 * counter before anyone asks again. Objects with a runtime also report moves to it, and live ones
 * report activity changes and new components.
 */
#include "engine/scene/scene_object.h"

#include <algorithm>
#include <cassert>

#include "engine/core/log.h"
#include "engine/scene/runtime.h"

namespace engine {

SceneObject::SceneObject(std::string name) : name_(std::move(name)) {}

// Every component is marked destroyed before the first child or component is freed, so a
// destructor that looks at a sibling component already sees it as gone.
SceneObject::~SceneObject() {
    lifetime_.End();
    for (auto& c : components_) c->destroyed_ = true;
    children_.clear();
    components_.clear();
}

void SceneObject::SetLayer(int layer) {
    const int clamped = std::clamp(layer, 0, 31);
    if (clamped == layer_) return;
    layer_ = clamped;
    ++layerChanges_;
}

void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    const bool was = ActiveInHierarchy();
    activeSelf_ = active;
    // Must come before the second ActiveInHierarchy call, which would otherwise return the cached
    // old answer. Under an inactive parent both answers are false, so nothing is reported.
    ++activeChanges_;
    const bool now = ActiveInHierarchy();
    if (live_ && runtime_ && was != now) runtime_->ActiveChanged(this, now);
}

SceneObject* SceneObject::FindChild(const std::string& path) const {
    const auto slash = path.find('/');
    const std::string head = path.substr(0, slash);
    for (const auto& child : children_) {
        if (child->name_ != head || child->destroyed_) continue;
        if (slash == std::string::npos) return child.get();
        // A miss here goes on to the next sibling of the same name: with two children "Panel",
        // "Panel/Button" finds the button even if only the second has one.
        if (SceneObject* found = child->FindChild(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

SceneObject* SceneObject::CreateChild(std::string name) {
    if (runtime_) return runtime_->CreateObject(std::move(name), this);
    auto child = std::make_unique<SceneObject>(std::move(name));
    child->parent_ = this;
    child->MovedInHierarchy();
    SceneObject* raw = child.get();
    children_.push_back(std::move(child));
    ++activeChanges_;
    return raw;
}

bool SceneObject::IsDescendantOf(const SceneObject* other) const {
    for (const SceneObject* o = parent_; o; o = o->parent_) {
        if (o == other) return true;
    }
    return false;
}

// `child` must be a direct child. The result is its only owner, so dropping it deletes the object.
std::unique_ptr<SceneObject> SceneObject::DetachChild(SceneObject* child) {
    auto it = std::find_if(children_.begin(), children_.end(), [child](const auto& c) { return c.get() == child; });
    assert(it != children_.end());
    std::unique_ptr<SceneObject> owned = std::move(*it);
    children_.erase(it);
    owned->parent_ = nullptr;
    owned->MovedInHierarchy();
    ++activeChanges_;
    return owned;
}

void SceneObject::SetParent(SceneObject* parent, bool keepWorld) {
    if (parent == parent_) return;
    if (parent == this || (parent && parent->IsDescendantOf(this))) {
        Log::Error("scene", "'" + name_ + "' can't become a child of itself or of its own child");
        return;
    }
    // Read before detaching, while the old parent still counts.
    const Vec3 worldPos = Position();
    const Quat worldRot = Rotation();
    const bool was = ActiveInHierarchy();

    std::unique_ptr<SceneObject> owned;
    if (parent_) {
        owned = parent_->DetachChild(this);
    } else if (runtime_) {
        owned = runtime_->TakeRoot(this);
    } else {
        Log::Error("scene", "the template root '" + name_ + "' can't be moved under another object");
        return;
    }
    if (parent) {
        owned->parent_ = parent;
        owned->MovedInHierarchy();
        ++activeChanges_;
        parent->children_.push_back(std::move(owned));
    } else if (runtime_) {
        runtime_->AddRootObject(std::move(owned));
    }
    PoseChanged();  // a new parent moves it, whatever its local values
    // Only position and rotation are restored; the local scale stays, so under a parent scaled by
    // 2 the object appears twice as large.
    if (keepWorld) {
        SetPosition(worldPos);
        SetRotation(worldRot);
    }
    const bool now = ActiveInHierarchy();
    if (live_ && runtime_ && was != now) runtime_->ActiveChanged(this, now);
}

// The stamp is the highest in the parent chain: with own stamp 5 and parent stamp 9 it is 9, and a
// parent move numbered 12 makes the cached matrix stale. The separate known flag is needed because
// 0 is a valid stamp for an object that never moved.
Mat4 SceneObject::LocalToWorld() const {
    const std::uint64_t stamp = PoseStamp();
    if (worldKnown_ && worldStamp_ == stamp) return world_;
    Mat4 local = glm::translate(Mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                 glm::scale(Mat4(1.0f), localScale_);
    world_ = parent_ ? parent_->LocalToWorld() * local : local;
    worldStamp_ = stamp;
    worldKnown_ = true;
    return world_;
}

Vec3 SceneObject::Position() const {
    if (!parent_) return localPosition_;
    const std::uint64_t stamp = PoseStamp();
    if (positionKnown_ && positionStamp_ == stamp) return position_;
    position_ = parent_->TransformPoint(localPosition_);
    positionStamp_ = stamp;
    positionKnown_ = true;
    return position_;
}

Quat SceneObject::Rotation() const { return parent_ ? parent_->Rotation() * localRotation_ : localRotation_; }

// Multiplies scales axis by axis and ignores rotation, so it is only approximate when a rotated
// child sits under an unevenly scaled parent.
Vec3 SceneObject::LossyScale() const { return parent_ ? parent_->LossyScale() * localScale_ : localScale_; }

void SceneObject::SetPosition(const Vec3& world) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(world) : world;
    PoseChanged();
}

void SceneObject::SetRotation(const Quat& world) {
    localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->Rotation()) * world : world);
    PoseChanged();
}

void SceneObject::ListMoved() { runtime_->ListMoved(*this); }

Vec3 SceneObject::TransformPoint(const Vec3& local) const { return Vec3(LocalToWorld() * Vec4(local, 1.0f)); }

Vec3 SceneObject::InverseTransformPoint(const Vec3& world) const {
    return Vec3(glm::inverse(LocalToWorld()) * Vec4(world, 1.0f));
}

void SceneObject::LookAt(const Vec3& worldTarget) {
    const Vec3 d = worldTarget - Position();
    // A target at the object's own position gives no direction, so the rotation is left alone.
    if (glm::length(d) < 1e-6f) return;
    SetRotation(LookRotation(d));
}

Component* SceneObject::Attach(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    // The owner is set before the runtime hears of the component, since the runtime reaches the
    // object through it.
    raw->object_ = this;
    components_.push_back(std::move(component));
    ++activeChanges_;
    if (live_ && runtime_) runtime_->ComponentAttached(raw);
    return raw;
}

}  // namespace engine
