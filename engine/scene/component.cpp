/*
 * Forwards a component's enabled changes, unwanted callbacks and timed routines to the runtime of
 * the object it sits on. GetRuntime needs that object and its runtime to exist; the other
 * forwarding calls test object_ first. TypeName works from the concrete type alone.
 */
#include "engine/scene/component.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

#include "engine/core/log.h"
#include "engine/scene/runtime.h"
#include "engine/scene/scene_object.h"

namespace engine {

Runtime& Component::GetRuntime() const { return *object_->GetRuntime(); }

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Counted before the runtime is told, so component lists built under the old number are
    // already out of date when EnabledChanged runs. Setting the same value again returns above and
    // leaves the number alone.
    ++readyChanges_;
    if (object_ && object_->IsLive() && object_->GetRuntime()) object_->GetRuntime()->EnabledChanged(this);
}

void Component::OnFixedUpdate() { DropCallback(Runtime::kFixedUpdateCallback); }
void Component::OnUpdate() { DropCallback(Runtime::kUpdateCallback); }
void Component::OnLateUpdate() { DropCallback(Runtime::kLateUpdateCallback); }

void Component::DropCallback(unsigned callback) {
    if (object_ && object_->GetRuntime()) object_->GetRuntime()->DropCallback(*this, callback);
}

RoutineId Component::StartRoutine(Routine routine) {
    // The null test comes first because the later ones dereference object_. A refusal returns 0,
    // which Start also gives for a routine that ended without waiting.
    if (!object_ || !object_->IsLive() || !object_->ActiveInHierarchy() || destroyed_) {
        Log::Error("routine", "a routine can't start on " + TypeName() + " of '" +
                                  (object_ ? object_->Name() : std::string("?")) + "': its object is inactive");
        return 0;
    }
    return object_->GetRuntime()->Routines().Start(this, std::move(routine));
}

void Component::StopRoutine(RoutineId id) {
    if (object_ && object_->GetRuntime()) object_->GetRuntime()->Routines().Stop(id);
}

void Component::StopAllRoutines() {
    if (object_ && object_->GetRuntime()) object_->GetRuntime()->Routines().StopAll(this);
}

std::string Component::TypeName() const {
    const char* mangled = typeid(*this).name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = (status == 0 && demangled) ? demangled : mangled;
    // The demangler allocates its result with malloc; name already holds a copy, and freeing null
    // does nothing.
    std::free(demangled);
    // Drop namespaces: content files and messages use the bare class name.
    const auto pos = name.rfind("::");
    // For "engine::BoxCollider" pos is 6, so the name starts at index 8: "BoxCollider".
    if (pos != std::string::npos) name = name.substr(pos + 2);
    return name;
}

}  // namespace engine
