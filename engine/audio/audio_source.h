#pragma once
// Audio sources and the audio service.
//
//   audioSource->PlayOneShot(shotClip);        // over whatever the source plays
//   _music->Play();                          // the source's own clip
//
// An AudioSource has one main voice (its clip, started by Play, looping when
// `loop` is set) and any number of one-shot voices laid over it. Play restarts
// the main voice and leaves one-shots alone; Stop ends the main voice and every
// one-shot; disabling the source or deactivating its object does the same.
// A source that is not active and enabled plays nothing and says so once
// (a content mistake); Play without a clip does nothing.
//
// Volumes are 0 to 1 and clamped there. A one-shot plays at the source's
// volume times its own scale; changing the source's volume changes the main
// voice at once and one-shots started afterwards.
//
// Channels. Every source plays on a channel, Effects unless its `channel`
// says Music. A voice sounds at its own volume times its channel's volume
// (AudioSystem::SetChannelVolume, 1 until set, for the player's volume
// settings); changing a channel's volume changes its playing voices at once.
#include <array>
#include <memory>
#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/scene/component.h"
#include "engine/scene/runtime.h"

namespace engine {

enum class AudioChannel { Effects, Music };
inline constexpr std::size_t kAudioChannelCount = 2;

// Holds the runtime's audio backend: a SilentAudioBackend until the window
// (or a test) sets another one. Voices of a replaced backend are forgotten.
class AudioSystem : public RuntimeService {
public:
    explicit AudioSystem(Runtime& runtime);

    AudioBackend& Backend() { return *backend_; }
    void SetBackend(std::unique_ptr<AudioBackend> backend);
    // Installs a RecordingAudioBackend on the runtime's clock and returns it
    // (valid until the backend is replaced).
    RecordingAudioBackend& Record();
    // Changes with every SetBackend; sources drop handles of older backends.
    std::uint64_t Generation() const { return generation_; }

    // 0 to 1, clamped; applies to the channel's playing voices at once.
    void SetChannelVolume(AudioChannel channel, float volume);
    float ChannelVolume(AudioChannel channel) const { return channels_[Index(channel)]; }

    // The backend's Play and SetVolume with the channel's volume applied;
    // `volume` is the voice's own.
    VoiceId Play(const AudioClip& clip, float volume, bool loop, AudioChannel channel);
    void SetVoiceVolume(VoiceId voice, float volume);

private:
    struct Voice {
        VoiceId id = 0;
        AudioChannel channel = AudioChannel::Effects;
        float volume = 1.0f;  // the voice's own, before the channel's
    };
    static std::size_t Index(AudioChannel c) { return static_cast<std::size_t>(c); }
    Voice* Find(VoiceId voice);

    Runtime& runtime_;
    std::unique_ptr<AudioBackend> backend_;
    std::uint64_t generation_ = 1;
    std::array<float, kAudioChannelCount> channels_{1.0f, 1.0f};
    std::vector<Voice> voices_;  // of the current backend, pruned as they end
};

class AudioSource : public ComponentOf<AudioSource> {
public:
    const AudioClip* Clip() const { return clip_; }
    void SetClip(const AudioClip* clip) { clip_ = clip; }
    float Volume() const { return volume_; }
    void SetVolume(float volume);
    bool Loop() const { return loop_; }
    void SetLoop(bool loop) { loop_ = loop; }
    AudioChannel Channel() const { return channel_; }
    // Voices already playing keep the channel they started on.
    void SetChannel(AudioChannel channel) { channel_ = channel; }

    void Play();
    void Stop();
    void PlayOneShot(const AudioClip* clip, float volumeScale = 1.0f);
    // The main voice plays.
    bool IsPlaying();
    // Voices of this source still playing, main and one-shots.
    int VoiceCount();

    void DeclareFields(Fields& f) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Held {
        VoiceId id = 0;
        std::uint64_t generation = 0;
    };
    AudioSystem* System(bool create = true) const;
    bool CanPlay(const char* what);
    bool Alive(const Held& voice, AudioSystem& system) const;
    void StopVoice(Held& voice, AudioSystem& system);

    const AudioClip* clip_ = nullptr;
    float volume_ = 1.0f;
    bool loop_ = false;
    bool playOnEnable_ = false;
    AudioChannel channel_ = AudioChannel::Effects;

    Held main_;
    std::vector<Held> oneShots_;
    bool reportedInactive_ = false;
};

}  // namespace engine
