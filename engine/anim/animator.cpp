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

Animator::Parameter* Animator::Use(const std::string& name, ParameterKind kind) {
    for (auto& p : parameters_) {
        if (p.name != name) continue;
        if (p.kind == kind) return &p;
        const std::string key = name + "/" + KindName(kind);
        if (std::find(reported_.begin(), reported_.end(), key) == reported_.end()) {
            reported_.push_back(key);
            Log::Warning("anim", "animator on '" + Object().Name() + "': parameter '" + name + "' is a " +
                                     KindName(p.kind) + ", not a " + KindName(kind));
        }
        return nullptr;
    }
    const bool declared = !declaredBools_.empty() || !declaredTriggers_.empty();
    if (declared) {
        const auto& list = kind == ParameterKind::Bool ? declaredBools_ : declaredTriggers_;
        if (std::find(list.begin(), list.end(), name) == list.end()) {
            const std::string key = name + "/" + KindName(kind);
            if (std::find(reported_.begin(), reported_.end(), key) == reported_.end()) {
                reported_.push_back(key);
                Log::Warning("anim", "animator on '" + Object().Name() + "' (controller '" + controller_ +
                                         "') has no " + KindName(kind) + " parameter '" + name + "'");
            }
            return nullptr;
        }
    }
    parameters_.push_back(Parameter{name, kind});
    return &parameters_.back();
}

void Animator::Record(const Parameter& p, bool value) {
    if (changes_.size() == kChangeCapacity) changes_.pop_front();
    changes_.push_back(ParameterChange{FrameNow(), p.name, p.kind, value});
}

void Animator::SetBool(const std::string& name, bool value) {
    Parameter* p = Use(name, ParameterKind::Bool);
    if (!p || p->value == value) return;
    p->value = value;
    ++p->setCount;
    p->lastSetFrame = FrameNow();
    Record(*p, value);
}

bool Animator::GetBool(std::string_view name) const {
    const Parameter* p = FindParameter(name);
    return p && p->kind == ParameterKind::Bool && p->value;
}

void Animator::SetTrigger(const std::string& name) {
    Parameter* p = Use(name, ParameterKind::Trigger);
    if (!p) return;
    p->value = true;
    ++p->setCount;
    p->lastSetFrame = FrameNow();
    Record(*p, true);
}

void Animator::ResetTrigger(const std::string& name) {
    Parameter* p = Use(name, ParameterKind::Trigger);
    if (!p) return;
    p->value = false;
    Record(*p, false);
}

bool Animator::GetTrigger(std::string_view name) const {
    const Parameter* p = FindParameter(name);
    return p && p->kind == ParameterKind::Trigger && p->value;
}

void Animator::ConsumeTriggers() {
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
        if (a.Get() == animator) return;
    }
    animators_.emplace_back(animator);
}

void AnimationSystem::FrameEnd(Runtime&) {
    std::erase_if(animators_, [](const Weak<Animator>& a) {
        Animator* animator = a.Get();
        return !animator || !animator->IsActiveAndEnabled();
    });
    for (const auto& a : animators_) a->ConsumeTriggers();
}

}  // namespace engine
