#include "engine/anim/anim_components.h"

#include "engine/anim/animator.h"

namespace engine {

void RegisterAnimComponents(ComponentRegistry& registry) { registry.Register<Animator>("Animator"); }

}  // namespace engine
