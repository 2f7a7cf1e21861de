#pragma once
// The sound of the window: an audio backend on SDL_mixer. Clips with
// samples are converted once to the device's format; clips without samples
// are synthesized from their names (clip_synth.h) the first time they play.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <SDL_mixer.h>

#include "engine/audio/audio_backend.h"

namespace engine {
class Runtime;
}

namespace outpost_app {

// Every clip a designer field of a live component names (single clips and
// lists of clips), each once: what a scene may play.
std::vector<const engine::AudioClip*> SceneClips(const engine::Runtime& runtime);

class MixerAudioBackend : public engine::AudioBackend {
public:
    // Starts SDL's audio and opens the default device; nothing when there is
    // no usable device (`error` says why). SDL_AUDIODRIVER=disk with
    // SDL_DISKAUDIOFILE writes the mixed output to a file instead.
    static std::unique_ptr<MixerAudioBackend> Open(std::string& error);
    ~MixerAudioBackend() override;
    MixerAudioBackend(const MixerAudioBackend&) = delete;
    MixerAudioBackend& operator=(const MixerAudioBackend&) = delete;

    engine::VoiceId Play(const engine::AudioClip& clip, float volume, bool loop) override;
    void Stop(engine::VoiceId voice) override;
    void SetVolume(engine::VoiceId voice, float volume) override;
    bool IsPlaying(engine::VoiceId voice) const override;

    int DeviceRate() const { return rate_; }
    int DeviceChannels() const { return channels_; }
    // Prepares the sound of each clip ahead of its first Play (synthesis and
    // conversion), so that playing never stalls a frame.
    void Preload(const std::vector<const engine::AudioClip*>& clips);

private:
    struct Sound {
        std::vector<std::uint8_t> bytes;  // in the device's format
        Mix_Chunk* chunk = nullptr;
    };
    MixerAudioBackend() = default;
    Mix_Chunk* ChunkFor(const engine::AudioClip& clip);
    int ChannelOf(engine::VoiceId voice) const;

    int rate_ = 0;
    int channels_ = 0;
    Uint16 format_ = 0;
    // Keyed by name and sample count: content clips are long-lived, and a
    // name says what a synthesized clip sounds like.
    std::map<std::pair<std::string, std::size_t>, std::unique_ptr<Sound>> sounds_;
    std::vector<engine::VoiceId> channelVoice_;  // the voice each mixer channel plays
    engine::VoiceId next_ = 1;
};

}  // namespace outpost_app
