#pragma once
// Copies object trees with their components and designer values, the way a
// template is copied into a scene: references between objects of the copied
// trees point to the copies, references elsewhere stay as they are. Several
// trees copied in one call share that re-pointing (a scene's root objects
// refer to one another).
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/scene_object.h"

namespace engine {

// Makes one new object: under `parent`, or a new root when it is nullptr.
using MakeObject = std::function<SceneObject*(const std::string& name, SceneObject* parent)>;

// Copies originals[i] under parents[i]; returns the copies' roots.
std::vector<SceneObject*> CopyObjectTrees(const std::vector<const SceneObject*>& originals,
                                          const std::vector<SceneObject*>& parents, const MakeObject& make);

}  // namespace engine
