#pragma once
// The one shared audio source for one-shot sounds, reached through
// EventHub::soundPlayer while the component is active. A sound raised
// before the component has started, or after its source is gone, is not
// played.
#include "engine/audio/audio_source.h"
#include "engine/scene/component.h"
#include "engine/scene/lifetime.h"

namespace outpost {

class SoundPlayer : public engine::ComponentOf<SoundPlayer> {
public:
    // The audio source on this component's own object, set on start.
    static inline engine::Weak<engine::AudioSource> audioSource;

    // Plays `clip` once on the shared source, over whatever it plays.
    static void PlayEffect(const engine::AudioClip* clip);

    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace outpost
