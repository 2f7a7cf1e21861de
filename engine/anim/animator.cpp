/*
 * Keeps an animator's named parameters and clears pending triggers at the end of a frame. The
 * first set of a name goes through Use, which creates or refuses the parameter; setters then
 * update its value and append to the change record, while getters search without creating
 * anything. OnEnable signs the animator in with AnimationSystem, whose FrameEnd consumes triggers.
 * Counts, last frames and the change record survive that, so a reader that runs after the frame
 * can still tell that a trigger was set.
 */
#include "engine/anim/animator.h"

#include <algorithm>

#include "engine/core/log.h"

namespace engine {

namespace {

const char* KindName(ParameterKind kind) { return kind == ParameterKind::Bool ? "bool" : "trigger"; }

}  // namespace

void Animator::DeclareFields(Fields& f) {
    f("controller", controller_)("bools", declaredBools_)("triggers", declaredTriggers_);
}

void Animator::OnEnable() {
    if (Runtime* rt = Object().GetRuntime()) rt->Service<AnimationSystem>().Add(this);
}

std::uint64_t Animator::FrameNow() const {
    const Runtime* rt = Object().GetRuntime();
    return rt ? rt->GetClock().FrameCount() : 0;
}

const Animator::Parameter* Animator::FindParameter(std::string_view name) const {
    for (const auto& p : parameters_) {
        if (p.name == name) return &p;
    }
    return nullptr;
}

// A name keeps the kind of its first use, and a mismatch returns null instead of falling through
// to the push_back, which keeps names unique. The returned pointer points into parameters_, so it
// must not be held across another call that may add a parameter.
Animator::Parameter* Animator::Use(std::string_view name, ParameterKind kind) {
    for (auto& p : parameters_) {
        if (p.name != name) continue;
        if (p.kind == kind) return &p;
        // The key pairs the name with the requested kind, so "Run/trigger" is logged once however
        // often the call repeats.
        const std::string key = std::string(name) + "/" + KindName(kind);
        if (std::find(reported_.begin(), reported_.end(), key) == reported_.end()) {
            reported_.push_back(key);
            Log::Warning("anim", "animator on '" + Object().Name() + "': parameter '" + std::string(name) +
                                     "' is a " + KindName(p.kind) + ", not a " + KindName(kind));
        }
        return nullptr;
    }
    // One non-empty list puts both kinds under declaration: with bools {"Run"} and no triggers
    // listed, every trigger name is refused.
    const bool declared = !declaredBools_.empty() || !declaredTriggers_.empty();
    if (declared) {
        const auto& list = kind == ParameterKind::Bool ? declaredBools_ : declaredTriggers_;
        if (std::find(list.begin(), list.end(), name) == list.end()) {
            const std::string key = std::string(name) + "/" + KindName(kind);
            if (std::find(reported_.begin(), reported_.end(), key) == reported_.end()) {
                reported_.push_back(key);
                Log::Warning("anim", "animator on '" + Object().Name() + "' (controller '" + controller_ +
                                         "') has no " + KindName(kind) + " parameter '" + std::string(name) + "'");
            }
            return nullptr;
        }
    }
    parameters_.push_back(Parameter{std::string(name), kind});
    return &parameters_.back();
}

void Animator::Record(const Parameter& p, bool value) {
    if (changes_.size() == kChangeCapacity) changes_.pop_front();
    changes_.push_back(ParameterChange{FrameNow(), p.name, p.kind, value});
}

void Animator::SetBool(std::string_view name, bool value) {
    if (Parameter* p = Use(name, ParameterKind::Bool)) ApplyBool(*p, value);
}

void Animator::ApplyBool(Parameter& p, bool value) {
    // Because a new parameter starts false, a first SetBool to false creates it but leaves its
    // count at 0 and records nothing.
    if (p.value == value) return;
    p.value = value;
    ++p.setCount;
    p.lastSetFrame = FrameNow();
    Record(p, value);
}

int Animator::Find(std::string_view name, ParameterSlot& slot) const {
    // Serials start at 1, so a fresh slot, which holds 0, matches no animator and is reset here
    // too.
    if (slot.animator != serial_) slot = ParameterSlot{serial_, 0, -1};
    if (slot.index >= 0) return slot.index;
    // Names are unique: only parameters added since the last search can match.
    for (std::size_t i = slot.searched; i < parameters_.size(); ++i) {
        if (parameters_[i].name == name) return slot.index = static_cast<int>(i);
    }
    // With three parameters searched and two added later, the next call compares just indices 3
    // and 4.
    slot.searched = parameters_.size();
    return -1;
}

void Animator::SetBool(std::string_view name, ParameterSlot& slot, bool value) {
    const int i = Find(name, slot);
    if (i < 0 || parameters_[static_cast<std::size_t>(i)].kind != ParameterKind::Bool) {
        SetBool(name, value);  // its first use, or a misuse the plain call reports
        return;
    }
    ApplyBool(parameters_[static_cast<std::size_t>(i)], value);
}

int Animator::SetCount(std::string_view name, ParameterSlot& slot) const {
    const int i = Find(name, slot);
    return i < 0 ? 0 : parameters_[static_cast<std::size_t>(i)].setCount;
}

bool Animator::GetBool(std::string_view name) const {
    const Parameter* p = FindParameter(name);
    return p && p->kind == ParameterKind::Bool && p->value;
}

void Animator::SetTrigger(std::string_view name) {
    Parameter* p = Use(name, ParameterKind::Trigger);
    if (!p) return;
    p->value = true;
    ++p->setCount;
    p->lastSetFrame = FrameNow();
    Record(*p, true);
    triggersPending_ = true;
}

void Animator::ResetTrigger(std::string_view name) {
    Parameter* p = Use(name, ParameterKind::Trigger);
    if (!p) return;
    // Neither the count nor the last frame moves on a reset. triggersPending_ also stays as it
    // was, which costs at most one extra pass in ConsumePendingTriggers.
    p->value = false;
    Record(*p, false);
}

bool Animator::GetTrigger(std::string_view name) const {
    const Parameter* p = FindParameter(name);
    return p && p->kind == ParameterKind::Trigger && p->value;
}

void Animator::ConsumePendingTriggers() {
    triggersPending_ = false;
    for (auto& p : parameters_) {
        if (p.kind == ParameterKind::Trigger) p.value = false;
    }
}

std::vector<ParameterChange> Animator::ChangesSince(std::uint64_t frame) const {
    std::vector<ParameterChange> out;
    for (const auto& c : changes_) {
        if (c.frame >= frame) out.push_back(c);
    }
    return out;
}

int Animator::SetCount(std::string_view name) const {
    const Parameter* p = FindParameter(name);
    return p ? p->setCount : 0;
}

std::optional<std::uint64_t> Animator::LastSetFrame(std::string_view name) const {
    const Parameter* p = FindParameter(name);
    return p ? p->lastSetFrame : std::nullopt;
}

void AnimationSystem::Add(Animator* animator) {
    for (const auto& a : animators_) {
        // An animator disabled and enabled again before the next pruning is still listed; a second
        // entry would have it visited twice a frame.
        if (a.Get() == animator) return;
    }
    animators_.emplace_back(animator);
    added_ = true;
}

void AnimationSystem::FrameEnd(Runtime&) {
    // The list is pruned when an animator signed in or the version sum moved; otherwise the cached
    // raw pointers are reused without resolving the weak references. An animator dropped for being
    // disabled comes back through OnEnable.
    const std::uint64_t version = SceneObject::HierarchyVersion() + Component::ReadyVersion();
    if (added_ || version != prunedAt_) {
        std::erase_if(animators_, [](const Weak<Animator>& a) {
            Animator* animator = a.Get();
            return !animator || !animator->IsActiveAndEnabled();
        });
        running_.clear();
        for (const auto& a : animators_) running_.push_back(a.Get());
        prunedAt_ = version;
        added_ = false;
    }
    for (Animator* a : running_) a->ConsumeTriggers();
}

}  // namespace engine
