/*
 * Makes AudioSource available to content and gives the two AudioChannel values the names "Effects"
 * and "Music".
 */
#include "engine/audio/audio_components.h"

#include "engine/audio/audio_source.h"
#include "engine/scene/enum_names.h"

namespace engine {

void RegisterAudioComponents(ComponentRegistry& registry) {
    registry.Register<AudioSource>("AudioSource");
    EnumNames::Global().Register<AudioChannel>(
        "AudioChannel", {{"Effects", AudioChannel::Effects}, {"Music", AudioChannel::Music}});
}

}  // namespace engine
