/*
 * Gathers the engine modules by calling each one's registration function in turn; no registry is
 * passed, so the animation module's components go to its default, the global registry.
 */
#include "engine/all/engine_components.h"

#include "engine/anim/anim_components.h"
#include "engine/audio/audio_components.h"
#include "engine/input/input_components.h"
#include "engine/nav/nav_world.h"
#include "engine/physics/physics_components.h"
#include "engine/render/render_components.h"
#include "engine/ui/ui_components.h"

namespace engine {

void RegisterEngineComponents() {
    RegisterPhysicsComponents();
    RegisterNavComponents();
    RegisterAnimComponents();
    RegisterAudioComponents();
    RegisterInputComponents();
    RegisterUiComponents();
    RegisterRenderComponents();
}

}  // namespace engine
