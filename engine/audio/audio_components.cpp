/*
 * Registers AudioSource under the name that content files use for it.
 */
#include "engine/audio/audio_components.h"

#include "engine/audio/audio_source.h"

namespace engine {

void RegisterAudioComponents(ComponentRegistry& registry) { registry.Register<AudioSource>("AudioSource"); }

}  // namespace engine
