/*
 * Brings scene objects and their components to life, calls them frame by frame and takes them down
 * again. Objects are owned by roots_ or by their parent, while registry_ lists the components,
 * with wants_ and the maybeReady_ bits kept under the same indices. A new tree is built or cloned
 * first, then awakened: it is registered, gets OnCreate and OnEnable, and is queued for OnStart,
 * after which the frame passes reach it. Destroys and scene loads are only recorded when asked for
 * and carried out in EndOfFrame, which then compacts the registry, so indices hold during the
 * passes.
 */
#include "engine/scene/runtime.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <unordered_map>

#include "engine/core/log.h"

namespace engine {
namespace {

// The runtime that Current() returns; the newest one constructed takes this place.
Runtime* g_current = nullptr;

// Pre-order walk over an object tree.
template <class F>
void Walk(SceneObject* object, F&& f) {
    f(object);
    // The count is read after the parent's visit and again on each turn, so children added by the
    // visitor are walked too.
    for (std::size_t i = 0; i < object->ChildCount(); ++i) Walk(object->Child(i), f);
}


}  // namespace

// Runtimes nest: previous_ takes the old current one before the body replaces it, and the
// destructor puts it back if this one is still current.
Runtime::Runtime(std::uint64_t seed) : random_(seed), routines_(clock_), previous_(g_current) { g_current = this; }

// An OnDestroy may create new roots, so unloading repeats, for at most eight passes. Services go
// after the objects because the callbacks may still use them.
Runtime::~Runtime() {
    // Unload everything with the usual callbacks, then the services.
    for (int guard = 0; guard < 8 && !roots_.empty(); ++guard) {
        // Raw pointers are copied first because callbacks may append to roots_, which would
        // invalidate an iteration over it.
        std::vector<SceneObject*> all;
        for (auto& r : roots_) all.push_back(r.get());
        for (SceneObject* o : all) DestroyNow(o, false);
        std::erase_if(roots_, [](const std::unique_ptr<SceneObject>& r) { return r->destroyed_; });
    }
    roots_.clear();
    services_.clear();
    if (g_current == this) g_current = previous_;
}

// Needs a living runtime; CurrentOrNull is the form for code that may run without one.
Runtime& Runtime::Current() {
    assert(g_current && "no engine::Runtime exists");
    return *g_current;
}

Runtime* Runtime::CurrentOrNull() { return g_current; }

// ---------------------------------------------------------------- objects

SceneObject* Runtime::AddRootObject(std::unique_ptr<SceneObject> object) {
    // Only ownership changes here: the object is neither registered nor made live.
    SceneObject* raw = object.get();
    roots_.push_back(std::move(object));
    return raw;
}

// The object must be a root. Ownership passes to the caller and no callbacks run.
std::unique_ptr<SceneObject> Runtime::TakeRoot(SceneObject* object) {
    auto it = std::find_if(roots_.begin(), roots_.end(), [object](const auto& r) { return r.get() == object; });
    assert(it != roots_.end());
    std::unique_ptr<SceneObject> owned = std::move(*it);
    roots_.erase(it);
    return owned;
}

// The new object has no components, so it can go live without Awaken. Under a parent it takes the
// parent's state; a root made while a scene is being built stays not live until LoadSceneNow
// awakens the whole scene.
SceneObject* Runtime::CreateObject(std::string name, SceneObject* parent) {
    auto object = std::make_unique<SceneObject>(std::move(name));
    object->runtime_ = this;
    SceneObject* raw = object.get();
    if (parent) {
        assert(parent->runtime_ == this);
        object->parent_ = parent;
        object->MovedInHierarchy();
        parent->children_.push_back(std::move(object));
        ++SceneObject::activeChanges_;
        raw->live_ = parent->live_;
    } else {
        roots_.push_back(std::move(object));
        raw->live_ = !building_;
    }
    return raw;
}

// Works in two passes because a field may refer to an object that is copied later: if the first
// child points to the second, the second has no copy yet when the first is made. The result is not
// live; Instantiate awakens it where needed.
SceneObject* Runtime::CloneTree(const SceneObject& original, SceneObject* parent) {
    CopyMap remap;
    std::vector<std::pair<const SceneObject*, SceneObject*>> pairs;

    // 1. Copy the objects and make empty components of the same types.
    std::function<std::unique_ptr<SceneObject>(const SceneObject&, SceneObject*)> copy =
        [&](const SceneObject& from, SceneObject* newParent) {
            auto to = std::make_unique<SceneObject>(from.name_);
            to->tag_ = from.tag_;
            to->layer_ = from.layer_;
            to->activeSelf_ = from.activeSelf_;
            to->localPosition_ = from.localPosition_;
            to->localRotation_ = from.localRotation_;
            to->localScale_ = from.localScale_;
            to->runtime_ = this;
            to->parent_ = newParent;
            to->MovedInHierarchy();
            remap.objects[&from] = to.get();
            pairs.emplace_back(&from, to.get());
            for (const auto& c : from.components_) {
                // The second pass must skip the same components, or copies and originals would be
                // paired wrongly.
                if (c->destroyed_) continue;
                std::unique_ptr<Component> made = c->NewOfSameType();
                made->enabled_ = c->enabled_;
            ++Component::readyChanges_;
                made->object_ = to.get();
                remap.components[c.get()] = made.get();
                to->components_.push_back(std::move(made));
            }
            for (const auto& child : from.children_) {
                if (child->destroyed_) continue;
                to->children_.push_back(copy(*child, to.get()));
            }
            return to;
        };
    std::unique_ptr<SceneObject> root = copy(original, parent);

    // 2. Copy the designer fields, re-pointing references into the tree.
    for (auto& [from, to] : pairs) {
        std::size_t j = 0;
        for (const auto& c : from->components_) {
            if (c->destroyed_) continue;
            // j counts only the components that were copied: with the originals A, a destroyed B,
            // and C, the copy of C is at index 1, not 2.
            Component* made = to->components_[j++].get();
            const auto src = FieldsOf(*c);
            const auto dst = FieldsOf(*made);
            // Both components have the same type and so declare the same list, which lets slots be
            // paired by position.
            assert(src.size() == dst.size());
            for (std::size_t k = 0; k < src.size() && k < dst.size(); ++k) CopyField(dst[k], src[k], remap);
        }
    }

    SceneObject* raw = root.get();
    if (parent) {
        parent->children_.push_back(std::move(root));
        ++SceneObject::activeChanges_;
    } else {
        roots_.push_back(std::move(root));
    }
    return raw;
}

// A copy placed under a parent that is not live, or made as a root during a scene build, gets no
// callbacks here; it waits until the tree around it is awakened.
SceneObject* Runtime::Instantiate(const SceneObject& original, SceneObject* parent) {
    SceneObject* copy = CloneTree(original, parent);
    const bool live = parent ? parent->live_ : !building_;
    if (live) Awaken(copy);
    return copy;
}

SceneObject* Runtime::Instantiate(const SceneObject& original, const Vec3& position, const Quat& rotation,
                                  SceneObject* parent) {
    SceneObject* copy = CloneTree(original, parent);
    // Placed before Awaken, so that OnCreate and OnEnable already see the final position and
    // rotation.
    copy->SetPosition(position);
    copy->SetRotation(rotation);
    const bool live = parent ? parent->live_ : !building_;
    if (live) Awaken(copy);
    return copy;
}

void Runtime::Awaken(SceneObject* root) { AwakenAll({root}); }

void Runtime::AwakenAll(const std::vector<SceneObject*>& roots) {
    // Every object goes live and registers before the first OnCreate, so a
    // callback may use any object of the new trees (start a routine on it).
    std::vector<SceneObject*> objects;
    for (SceneObject* root : roots) {
        if (root->destroyed_) continue;
        Walk(root, [&](SceneObject* o) {
            o->live_ = true;
            objects.push_back(o);
        });
    }
    for (SceneObject* o : objects) {
        for (std::size_t i = 0; i < o->components_.size(); ++i) Register(o->components_[i].get());
    }
    for (SceneObject* o : objects) {
        // Checked per object because an earlier callback may have switched it off. Inactive
        // objects are registered all the same and get their OnCreate from ActiveChanged later.
        if (!o->destroyed_ && o->ActiveInHierarchy()) ActivateComponents(o);
    }
}

// Adds one entry to registry_ and wants_ together and grows the bit sets to match. A component
// starts out wanting all callbacks, with its ready bits clear until something marks it.
void Runtime::Register(Component* component) {
    component->registryIndex_ = registry_.size();
    registry_.push_back(component);
    wants_.push_back(kAllCallbacks);
    // Rounds up to whole words: 64 components need one word, 65 need two.
    const std::size_t words = (registry_.size() + 63) / 64;
    for (auto& bits : maybeReady_) bits.resize(words, 0);
    ++registryChanges_;
}

// A set bit is only a hint that the component is worth checking. Marking too often costs one
// check, but a missed mark would leave a ready component without its frame callbacks.
void Runtime::MarkMaybeReady(const Component& component) {
    const std::size_t i = component.registryIndex_;
    // The index counts only if the registry holds this very component there; otherwise the bit
    // would belong to another one.
    if (i >= registry_.size() || registry_[i] != &component) return;
    for (std::uint8_t callback : {kFixedUpdateCallback, kUpdateCallback, kLateUpdateCallback}) {
        // Index 70, for example, is bit 6 of word 1.
        if (wants_[i] & callback) maybeReady_[CallbackSlot(callback)][i / 64] |= std::uint64_t{1} << (i % 64);
    }
}

// Marks the components of this object alone, not those of its children; ActiveChanged calls it for
// each object it collected.
void Runtime::MarkTreeMaybeReady(const SceneObject& object) {
    for (const auto& c : object.components_) MarkMaybeReady(*c);
}

// The callback argument is a mask and may name several callbacks. Clearing wants_ as well as the
// bit keeps MarkMaybeReady from setting the bit again.
void Runtime::DropCallback(const Component& component, unsigned callback) {
    const std::size_t i = component.registryIndex_;
    if (i < registry_.size() && registry_[i] == &component) {
        wants_[i] &= static_cast<std::uint8_t>(~callback);
        for (std::uint8_t one : {kFixedUpdateCallback, kUpdateCallback, kLateUpdateCallback}) {
            if (callback & one) maybeReady_[CallbackSlot(one)][i / 64] &= ~(std::uint64_t{1} << (i % 64));
        }
    }
}

void Runtime::ComponentAttached(Component* component) {
    Register(component);
    if (component->object_->ActiveInHierarchy()) {
        // Set before the call, so that switching the object off and on inside OnCreate does not
        // run OnCreate twice.
        component->created_ = true;
        component->OnCreate();
        // All of this is tested after OnCreate, which may have disabled or deactivated the
        // component, or already caused its OnEnable through a nested change.
        if (component->enabled_ && !component->destroyed_ && component->object_->ActiveInHierarchy() &&
            !component->enabledCalled_) {
            component->enabledCalled_ = true;
            component->OnEnable();
            QueueStart(component);
        }
    }
}

// Each component gets OnCreate and then OnEnable before the next one has its turn. The flags make
// repeated calls harmless: what has already been called is skipped.
void Runtime::ActivateComponents(SceneObject* object) {
    // By index: a callback may add components to the same object.
    for (std::size_t i = 0; i < object->components_.size(); ++i) {
        Component* c = object->components_[i].get();
        // Tested on every turn, since a callback of an earlier component may have deactivated the
        // object.
        if (c->destroyed_ || !object->ActiveInHierarchy()) continue;
        if (!c->created_) {
            c->created_ = true;
            c->OnCreate();
        }
        if (c->enabled_ && !c->enabledCalled_ && !c->destroyed_ && object->ActiveInHierarchy()) {
            c->enabledCalled_ = true;
            c->OnEnable();
            QueueStart(c);
        }
    }
}

void Runtime::DeactivateTree(SceneObject* object) {
    for (std::size_t i = 0; i < object->components_.size(); ++i) {
        Component* c = object->components_[i].get();
        if (c->enabledCalled_) {
            c->enabledCalled_ = false;
            c->OnDisable();
        }
        // Deactivating an object stops its components' routines, even those of disabled
        // components. Disabling a component through EnabledChanged does not stop them.
        routines_.StopAll(c);
    }
    for (std::size_t i = 0; i < object->children_.size(); ++i) {
        SceneObject* child = object->children_[i].get();
        // A child that is switched off itself was already inactive, so its branch has nothing to
        // undo.
        if (child->activeSelf_) DeactivateTree(child);
    }
}

void Runtime::ActiveChanged(SceneObject* object, bool nowActive) {
    if (nowActive) {
        std::vector<SceneObject*> objects;
        std::function<void(SceneObject*)> collect = [&](SceneObject* o) {
            // A branch whose own switch is off stays inactive, whatever its parents do.
            if (!o->activeSelf_) return;
            objects.push_back(o);
            for (auto& ch : o->children_) collect(ch.get());
        };
        collect(object);
        // Components that started earlier do not pass through RunStarts again, so their ready bits
        // must be set here; without this they would get no frame callbacks after being switched
        // back on.
        for (SceneObject* o : objects) MarkTreeMaybeReady(*o);
        for (SceneObject* o : objects) {
            if (!o->destroyed_ && o->ActiveInHierarchy()) ActivateComponents(o);
        }
    } else {
        DeactivateTree(object);
    }
}

void Runtime::EnabledChanged(Component* c) {
    // Done even while the object is inactive: the passes check the real state before calling.
    if (c->enabled_) MarkMaybeReady(*c);
    if (c->destroyed_ || !c->object_->ActiveInHierarchy()) return;
    if (c->enabled_) {
        if (!c->created_) {
            c->created_ = true;
            c->OnCreate();
        }
        // OnCreate may have disabled the component again or already led to its OnEnable, so both
        // flags are read anew.
        if (!c->enabledCalled_ && c->enabled_) {
            c->enabledCalled_ = true;
            c->OnEnable();
            QueueStart(c);
        }
    } else if (c->enabledCalled_) {
        c->enabledCalled_ = false;
        c->OnDisable();
    }
}

// OnStart runs once in a component's life, and startQueued_ keeps it from standing in the queue
// twice when it is disabled and enabled before its start.
void Runtime::QueueStart(Component* c) {
    if (c->started_ || c->startQueued_) return;
    c->startQueued_ = true;
    pendingStart_.emplace_back(c);
}

// Works in batches, because an OnStart may enable further components, which land in the emptied
// queue and are started in the next round. After 64 rounds the rest waits for the next call.
void Runtime::RunStarts() {
    for (int guard = 0; guard < 64 && !pendingStart_.empty(); ++guard) {
        std::vector<Weak<Component>> batch;
        batch.swap(pendingStart_);
        for (auto& w : batch) {
            Component* c = w.Get();
            if (!c) continue;
            // Cleared before the checks: a component that is disabled at this moment loses its
            // place and is queued again by its next OnEnable.
            c->startQueued_ = false;
            if (c->started_ || c->destroyed_ || !c->IsActiveAndEnabled()) continue;
            c->started_ = true;
            ++Component::readyChanges_;
            // From here on the component can pass the started_ test in ForEachStarted, so its bits
            // are set now.
            MarkMaybeReady(*c);
            c->OnStart();
        }
    }
}

// Only queues: the object keeps working until EndOfFrame. Null and repeated requests are ignored.
void Runtime::Destroy(SceneObject* object) {
    if (!object || object->destroyed_ || object->destroyQueued_) return;
    object->destroyQueued_ = true;
    // Held weakly, so if a parent is destroyed first, the entry for its child gives null and is
    // passed over.
    destroyQueue_.emplace_back(object);
}

void Runtime::Destroy(Component* component) {
    if (!component || component->destroyed_ || component->destroyQueued_) return;
    component->destroyQueued_ = true;
    destroyComponentQueue_.emplace_back(component);
}

// The object remembers its slot, so MarkDestroyed can blank it without a search.
void Runtime::ListMoved(SceneObject& object) {
    object.movedIndex_ = movedObjects_.size();
    movedObjects_.push_back(&object);
}

// Swapping hands the caller's old buffer back for reuse. Slots blanked by destroyed objects are
// dropped, and the index is reset so that an object can be listed again.
void Runtime::TakeMovedObjects(std::vector<SceneObject*>& out) {
    out.clear();
    out.swap(movedObjects_);
    std::erase(out, nullptr);
    for (SceneObject* o : out) o->movedIndex_ = SceneObject::kNotListed;
}

// Runs no component callbacks. It stops routines, makes weak references give null and takes the
// whole tree out of the lists.
void Runtime::MarkDestroyed(SceneObject* object) {
    ++SceneObject::activeChanges_;
    Walk(object, [&](SceneObject* o) {
        if (o->movedIndex_ != SceneObject::kNotListed) {
            movedObjects_[o->movedIndex_] = nullptr;
            o->movedIndex_ = SceneObject::kNotListed;
        }
        o->destroyed_ = true;
        for (auto& c : o->components_) {
            routines_.StopAll(c.get());
            c->destroyed_ = true;
            c->lifetime_.End();
            if (c->registryIndex_ < registry_.size() && registry_[c->registryIndex_] == c.get()) {
                // The slot is blanked, not erased, because a pass may be walking the registry by
                // index; EndOfFrame closes the gap.
                registry_[c->registryIndex_] = nullptr;
                wants_[c->registryIndex_] = 0;
                registryDirty_ = true;
                ++registryChanges_;
            }
        }
        o->lifetime_.End();
    });
}

// Runs the OnDisable calls, then the OnDestroy calls, then MarkDestroyed, and frees memory last,
// so callbacks can still reach the rest of the tree. With detach false the object stays in its
// owner's list and the caller must remove it.
void Runtime::DestroyNow(SceneObject* object, bool detach) {
    if (object->destroyed_) return;
    if (object->live_ && object->ActiveInHierarchy()) DeactivateTree(object);
    if (object->live_) {
        std::vector<SceneObject*> objects;
        Walk(object, [&](SceneObject* o) { objects.push_back(o); });
        for (SceneObject* o : objects) {
            for (std::size_t i = 0; i < o->components_.size(); ++i) {
                Component* c = o->components_[i].get();
                // Catches components that a callback enabled again after DeactivateTree had passed
                // them.
                if (c->enabledCalled_) {
                    c->enabledCalled_ = false;
                    c->OnDisable();
                }
                // A component that never had OnCreate gets no OnDestroy either.
                if (c->created_ && !c->destroyed_) {
                    c->destroyed_ = true;  // set first: OnDestroy must not see itself in look-ups
                    ++SceneObject::activeChanges_;
                    c->OnDestroy();
                }
            }
        }
    }
    MarkDestroyed(object);
    if (!detach) return;
    if (object->parent_) {
        object->parent_->DetachChild(object);  // the returned owner deletes it
    } else {
        auto it = std::find_if(roots_.begin(), roots_.end(), [object](const auto& r) { return r.get() == object; });
        if (it != roots_.end()) roots_.erase(it);
    }
}

void Runtime::DestroyComponentNow(Component* c) {
    if (c->destroyed_) return;
    if (c->enabledCalled_) {
        c->enabledCalled_ = false;
        c->OnDisable();
    }
    routines_.StopAll(c);
    const bool callDestroy = c->created_;
    c->destroyed_ = true;
    ++SceneObject::activeChanges_;
    if (callDestroy) c->OnDestroy();
    c->lifetime_.End();
    if (c->registryIndex_ < registry_.size() && registry_[c->registryIndex_] == c) {
        registry_[c->registryIndex_] = nullptr;
        wants_[c->registryIndex_] = 0;
        registryDirty_ = true;
        ++registryChanges_;
    }
    auto& list = c->object_->components_;
    auto it = std::find_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; });
    // This frees the component, so c must not be used afterwards.
    if (it != list.end()) list.erase(it);
}

// ---------------------------------------------------------------- look-ups

SceneObject* Runtime::Find(const std::string& name) const {
    // Searches depth first, root by root, and the first match wins. An inactive or destroyed
    // object hides its whole subtree, even active children.
    SceneObject* found = nullptr;
    for (const auto& r : roots_) {
        std::function<bool(SceneObject*)> search = [&](SceneObject* o) {
            if (o->destroyed_ || !o->activeSelf_) return false;
            if (o->name_ == name) {
                found = o;
                return true;
            }
            for (auto& ch : o->children_) {
                if (search(ch.get())) return true;
            }
            return false;
        };
        if (search(r.get())) break;
    }
    return found;
}

SceneObject* Runtime::FindWithTag(const std::string& tag) const {
    auto all = FindAllWithTag(tag);
    return all.empty() ? nullptr : all.front();
}

std::vector<SceneObject*> Runtime::FindAllWithTag(const std::string& tag) const {
    std::vector<SceneObject*> out;
    std::function<void(SceneObject*)> search = [&](SceneObject* o) {
        if (o->destroyed_ || !o->activeSelf_) return;
        if (o->tag_ == tag) out.push_back(o);
        for (auto& ch : o->children_) search(ch.get());
    };
    for (const auto& r : roots_) search(r.get());
    return out;
}

// ---------------------------------------------------------------- scenes

const SceneEntry* Runtime::SceneAt(int buildIndex) const {
    if (buildIndex < 0 || buildIndex >= SceneCount()) return nullptr;
    return &scenes_[static_cast<std::size_t>(buildIndex)];
}

// Only records the request; the change happens in EndOfFrame. A later valid request in the same
// frame replaces an earlier one.
bool Runtime::LoadScene(int buildIndex) {
    if (!SceneAt(buildIndex)) {
        Log::Error("scene", "no scene with build index " + std::to_string(buildIndex) + " (the scene list has " +
                                std::to_string(SceneCount()) + ")");
        return false;
    }
    requestedScene_ = buildIndex;
    return true;
}

void Runtime::UnloadScene() {
    std::vector<SceneObject*> doomed;
    for (auto& r : roots_) {
        if (!r->surviveLoads_) doomed.push_back(r.get());
    }
    // Roots are removed in one pass at the end: erasing them one by one
    // would make unloading a large scene quadratic.
    for (SceneObject* o : doomed) DestroyNow(o, false);
    // Goes by the destroyed flag, so survivors and roots that an OnDestroy has just created are
    // kept.
    std::erase_if(roots_, [](const std::unique_ptr<SceneObject>& r) { return r->destroyed_; });
}

bool Runtime::LoadSceneNow(int buildIndex) {
    const SceneEntry* entry = SceneAt(buildIndex);
    if (!entry) {
        Log::Error("scene", "no scene with build index " + std::to_string(buildIndex));
        return false;
    }
    UnloadScene();
    activeScene_ = buildIndex;
    // Roots that outlived the unload come first: if two are left, the new scene's roots start at
    // index 2 and only those are awakened.
    const std::size_t firstNew = roots_.size();
    // While this is set, new roots stay not live, so no OnCreate of the scene's own objects runs
    // before the whole scene exists.
    building_ = true;
    entry->build(*this);
    building_ = false;
    std::vector<SceneObject*> created;
    for (std::size_t i = firstNew; i < roots_.size(); ++i) created.push_back(roots_[i].get());
    AwakenAll(created);
    // By index: a hook may create another service.
    for (std::size_t i = 0; i < services_.size(); ++i) services_[i].service->SceneLoaded(*this);
    return true;
}

// ---------------------------------------------------------------- frame

template <class F>
void Runtime::ForEachStarted(std::uint8_t callback, F&& call) {
    // In registry order, reading the bits as the pass reaches them: a
    // component that a callback enables or activates further on is called in
    // this pass, one it disables or deactivates is not. Components
    // registered during the pass wait for the next one (registry_ is
    // compacted only at the end of the frame, so indices hold).
    std::vector<std::uint64_t>& bits = maybeReady_[CallbackSlot(callback)];
    // Fixed at the start, so components registered during the pass are left out.
    const std::size_t n = registry_.size();
    const std::size_t words = (n + 63) / 64;
    for (std::size_t w = 0; w < words; ++w) {
        std::uint64_t from = ~std::uint64_t{0};  // the bits of this word not yet visited
        // The word is read afresh on each turn, so bits set further on during the pass count. With
        // bits 1 and 3 set, bit 1 is visited, the mask then hides bits 0 and 1, and bit 3 follows.
        while (std::uint64_t pending = bits[w] & from) {
            const unsigned b = static_cast<unsigned>(__builtin_ctzll(pending));
            // Bit 63 is handled apart because shifting a 64-bit value by 64 is undefined.
            from = b == 63 ? 0 : ~std::uint64_t{0} << (b + 1);
            const std::size_t i = w * 64 + b;
            // The last word may also hold bits of components registered during the pass.
            if (i >= n) break;
            Component* c = registry_[i];
            if ((wants_[i] & callback) && c && c->started_ && c->IsActiveAndEnabled()) {
                call(c);
            } else {
                bits[w] &= ~(std::uint64_t{1} << b);  // not ready: set again by whatever readies it
            }
        }
    }
}

void Runtime::NotifyFocus(bool hasFocus) { focusQueue_.push_back(hasFocus); }

void Runtime::Frame(float unscaledSeconds) {
    // The frame's time first, so that every step of the frame sees it.
    const int steps = clock_.BeginFrame(unscaledSeconds);

    // 1. Platform events.
    std::vector<bool> focus;
    // Swapped out first, so a focus change reported from a callback waits for the next frame.
    focus.swap(focusQueue_);
    for (bool f : focus) {
        hasFocus_ = f;
        const std::size_t n = registry_.size();
        for (std::size_t i = 0; i < n; ++i) {
            Component* c = registry_[i];
            if (c && c->IsActiveAndEnabled() && c->created_) c->OnFocus(f);
        }
    }
    for (std::size_t i = 0; i < services_.size(); ++i) services_[i].service->FrameStart(*this);

    // 2. Physics steps.
    RunStarts();
    // RunStarts stands outside this loop: a component added during a step has its OnStart after
    // the last step and no fixed update in this frame.
    for (int s = 0; s < steps; ++s) {
        ForEachStarted(kFixedUpdateCallback, [](Component* c) { c->OnFixedUpdate(); });
        for (std::size_t i = 0; i < services_.size(); ++i) services_[i].service->FixedStep(*this);
    }

    // 3. Per-frame callbacks.
    RunStarts();
    ForEachStarted(kUpdateCallback, [](Component* c) { c->OnUpdate(); });

    // 4. Routines.
    routines_.ResumeDue();

    // 5. Late callbacks.
    ForEachStarted(kLateUpdateCallback, [](Component* c) { c->OnLateUpdate(); });
    for (std::size_t i = 0; i < services_.size(); ++i) services_[i].service->FrameEnd(*this);

    // 6. End of frame.
    EndOfFrame();
}

// Components go before objects, then a requested scene is loaded, and the registry is compacted
// last, so gaps left by the unload are closed too. Destroys still queued after 64 rounds wait for
// the next frame.
void Runtime::EndOfFrame() {
    // OnDestroy may ask for more destroys; they happen in this frame too.
    for (int guard = 0; guard < 64 && (!destroyQueue_.empty() || !destroyComponentQueue_.empty()); ++guard) {
        std::vector<Weak<Component>> components;
        components.swap(destroyComponentQueue_);
        for (auto& w : components) {
            if (Component* c = w.Get()) DestroyComponentNow(c);
        }
        std::vector<Weak<SceneObject>> objects;
        objects.swap(destroyQueue_);
        for (auto& w : objects) {
            if (SceneObject* o = w.Get()) DestroyNow(o);
        }
    }
    if (requestedScene_) {
        const int index = *requestedScene_;
        // Reset before loading, so that a LoadScene call made by the new scene's callbacks is kept
        // for the next frame.
        requestedScene_.reset();
        LoadSceneNow(index);
    }
    if (registryDirty_) {
        std::size_t kept = 0;
        for (std::size_t i = 0; i < registry_.size(); ++i) {
            if (!registry_[i]) continue;
            // Moves entries down without changing their order: A, a gap and C become A and C, with
            // C's index going from 2 to 1. Since kept never exceeds i, no entry is overwritten
            // before it is read.
            registry_[kept] = registry_[i];
            wants_[kept] = wants_[i];
            registry_[kept]->registryIndex_ = kept;
            for (auto& bits : maybeReady_) {
                const bool set = (bits[i / 64] >> (i % 64)) & 1u;
                const std::uint64_t bit = std::uint64_t{1} << (kept % 64);
                bits[kept / 64] = set ? (bits[kept / 64] | bit) : (bits[kept / 64] & ~bit);
            }
            ++kept;
        }
        registry_.resize(kept);
        wants_.resize(kept);
        const std::size_t words = (kept + 63) / 64;
        for (auto& bits : maybeReady_) {
            bits.resize(words);
            // With 70 entries left, the last word keeps its low 6 bits, a mask of 63. Stale bits
            // beyond that would pass to components registered later. A multiple of 64 needs no
            // mask, and with zero entries there is no last word.
            if (kept % 64) bits.back() &= (std::uint64_t{1} << (kept % 64)) - 1;  // no bits past the end
        }
        ++registryChanges_;
        registryDirty_ = false;
    }
}

// Rounds to whole frames: 2.5 seconds at 60 fps is 150 frames, and 0.01 seconds, or 0.6 of a
// frame, still runs one.
void Runtime::Advance(double seconds, double fps) {
    const long frames = std::lround(seconds * fps);
    const float dt = static_cast<float>(1.0 / fps);
    for (long i = 0; i < frames; ++i) Frame(dt);
}

void Runtime::RunFrames(int frames, float secondsPerFrame) {
    for (int i = 0; i < frames; ++i) Frame(secondsPerFrame);
}

}  // namespace engine
