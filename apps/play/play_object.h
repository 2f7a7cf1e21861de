#pragma once
// What play scripts reach of the objects of the running scenes: objects by
// path (with the n-th of same-named siblings), any component's designer
// fields and run-time state, read and set, animator parameters, and putting
// an object somewhere.
#include <optional>
#include <string>
#include <vector>

#include "apps/play/play_value.h"
#include "engine/core/math.h"
#include "engine/scene/runtime.h"

namespace outpost_play {

// Every object at `path`, in scene order. A segment may end in [N]: the N-th
// (from 0) of the siblings of that name (or of the roots of that name), so
// "Lines/Cost Line[2]/Label" is the label of the third cost line. Without
// any index a path names every object whose path it is.
std::vector<engine::SceneObject*> ObjectsAtPath(engine::Runtime& rt, const std::string& path);
// The first of them, or null.
engine::SceneObject* FindByPath(engine::Runtime& rt, const std::string& path);

// The first component of `o` registered as `name` (a current name).
engine::Component* ComponentNamed(const engine::SceneObject& o, const std::string& name);
// "A, B, C": the registered names of the components of `o`, for messages.
std::string ComponentNames(const engine::SceneObject& o);

// A component as one record: its designer fields (DeclareFields), then its
// run-time state (DeclareState).
PlayValue ComponentValue(engine::Component& c);

// Sets the field or state member `path` names (path[0] a field or state
// name, then list entries by number and record members by name) from the
// script's value words: true/false, a number, an enumeration's number or
// name, a text, or the numbers of a vector. False with `error` saying why.
bool SetComponentMember(engine::Component& c, const std::vector<std::string>& path,
                        const std::vector<std::string>& words, std::string* error);

// A bool parameter's value, or whether a trigger is pending, of the
// animator on `o`; a parameter never used reads false, as the game reads it.
std::optional<PlayValue> AnimatorParameter(engine::SceneObject& o, const std::string& name, std::string* error);

// Puts `o` at `position`: its navigation agent is warped there (onto the
// mesh) and physics sees the new pose at once.
void PlaceObject(engine::Runtime& rt, engine::SceneObject& o, const engine::Vec3& position);

}  // namespace outpost_play
