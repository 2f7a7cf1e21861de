/*
 * Plays clips for sources through an exchangeable backend and mixes in the channel volumes.
 * AudioSource decides whether it may play; AudioSystem clamps and scales the volume, starts the
 * voice and remembers its unscaled volume for later changes. A source holds each voice as a handle
 * plus the backend generation it came from, so handles left over from a replaced backend count as
 * finished. Ended voices are pruned during later calls rather than by a per-frame update.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>

#include "engine/core/log.h"

namespace engine {

namespace {

float Clamp01Volume(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }

}  // namespace

AudioSystem::AudioSystem(Runtime& runtime)
    : runtime_(runtime), backend_(std::make_unique<SilentAudioBackend>(runtime.GetClock())) {}

void AudioSystem::SetBackend(std::unique_ptr<AudioBackend> backend) {
    backend_ = backend ? std::move(backend) : std::make_unique<SilentAudioBackend>(runtime_.GetClock());
    voices_.clear();
    // The silent and recording backends number voices from 1, so without a new generation an old
    // handle could match a voice of the new backend.
    ++generation_;
}

void AudioSystem::SetChannelVolume(AudioChannel channel, float volume) {
    channels_[Index(channel)] = Clamp01Volume(volume);
    std::erase_if(voices_, [this](const Voice& v) { return !backend_->IsPlaying(v.id); });
    for (const Voice& v : voices_) {
        // Scaling starts from the stored own volume, not the last scaled one: a 0.5 voice on a 0.4
        // channel sounds at 0.2 and returns to 0.5 when the channel goes to 1.
        if (v.channel == channel) backend_->SetVolume(v.id, v.volume * channels_[Index(channel)]);
    }
}

AudioSystem::Voice* AudioSystem::Find(VoiceId voice) {
    auto it = std::find_if(voices_.begin(), voices_.end(), [voice](const Voice& v) { return v.id == voice; });
    return it == voices_.end() ? nullptr : &*it;
}

VoiceId AudioSystem::Play(const AudioClip& clip, float volume, bool loop, AudioChannel channel) {
    std::erase_if(voices_, [this](const Voice& v) { return !backend_->IsPlaying(v.id); });
    volume = Clamp01Volume(volume);
    const VoiceId id = backend_->Play(clip, volume * channels_[Index(channel)], loop);
    if (id != 0) voices_.push_back({id, channel, volume});
    return id;
}

void AudioSystem::SetVoiceVolume(VoiceId voice, float volume) {
    volume = Clamp01Volume(volume);
    Voice* v = Find(voice);
    if (v) v->volume = volume;
    // A voice that is not in the list is passed on with a channel factor of 1.
    backend_->SetVolume(voice, volume * (v ? channels_[Index(v->channel)] : 1.0f));
}

RecordingAudioBackend& AudioSystem::Record() {
    auto recorder = std::make_unique<RecordingAudioBackend>(runtime_.GetClock());
    // The reference is taken before the move; moving the unique_ptr does not move the recorder it
    // owns.
    RecordingAudioBackend& ref = *recorder;
    SetBackend(std::move(recorder));
    return ref;
}

void AudioSource::DeclareFields(Fields& f) {
    f("clip", clip_)("volume", volume_)("loop", loop_)("playOnEnable", playOnEnable_)("channel", channel_);
}

AudioSystem* AudioSource::System(bool create) const {
    Runtime* rt = Object().GetRuntime();
    if (!rt) return nullptr;
    return create ? &rt->Service<AudioSystem>() : rt->ServiceIfExists<AudioSystem>();
}

bool AudioSource::CanPlay(const char* what) {
    // A true result means the object has a runtime, which lets Play and PlayOneShot dereference
    // System() unchecked.
    if (IsActiveAndEnabled() && Object().IsLive() && Object().GetRuntime()) return true;
    if (!reportedInactive_) {
        reportedInactive_ = true;
        Log::Warning("audio", std::string(what) + " on the audio source of '" + Object().Name() +
                                  "', which is not active and enabled: nothing plays");
    }
    return false;
}

bool AudioSource::Alive(const Held& voice, AudioSystem& system) const {
    return voice.id != 0 && voice.generation == system.Generation() && system.Backend().IsPlaying(voice.id);
}

void AudioSource::StopVoice(Held& voice, AudioSystem& system) {
    if (voice.id != 0 && voice.generation == system.Generation()) system.Backend().Stop(voice.id);
    voice = Held{};
}

void AudioSource::SetVolume(float volume) {
    volume_ = Clamp01Volume(volume);
    AudioSystem* system = System(false);
    if (system && Alive(main_, *system)) system->SetVoiceVolume(main_.id, volume_);
}

void AudioSource::Play() {
    if (!CanPlay("Play")) return;
    AudioSystem& system = *System();
    // The old voice stops before the clip is checked, so Play with no clip still ends a running
    // main voice.
    StopVoice(main_, system);
    if (!clip_) return;
    main_ = Held{system.Play(*clip_, volume_, loop_, channel_), system.Generation()};
}

void AudioSource::Stop() {
    // No service yet means nothing was ever played.
    AudioSystem* system = System(false);
    if (!system) return;
    StopVoice(main_, *system);
    for (Held& h : oneShots_) StopVoice(h, *system);
    oneShots_.clear();
}

void AudioSource::PlayOneShot(const AudioClip* clip, float volumeScale) {
    if (!clip) {
        Log::Warning("audio", "PlayOneShot without a clip on the audio source of '" + Object().Name() + "'");
        return;
    }
    if (!CanPlay("PlayOneShot")) return;
    AudioSystem& system = *System();
    std::erase_if(oneShots_, [&](const Held& h) { return !Alive(h, system); });
    // A volume of 0.5 with scale 3 gives 1.5, clamped to 1; a negative scale gives volume 0.
    const float volume = Clamp01Volume(Clamp01Volume(volume_) * std::max(0.0f, volumeScale));
    const VoiceId id = system.Play(*clip, volume, false, channel_);
    if (id != 0) oneShots_.push_back(Held{id, system.Generation()});
}

bool AudioSource::IsPlaying() {
    AudioSystem* system = System(false);
    return system && Alive(main_, *system);
}

int AudioSource::VoiceCount() {
    AudioSystem* system = System(false);
    if (!system) return 0;
    std::erase_if(oneShots_, [&](const Held& h) { return !Alive(h, *system); });
    return static_cast<int>(oneShots_.size()) + (Alive(main_, *system) ? 1 : 0);
}

void AudioSource::OnEnable() {
    // Each enabling allows one new warning from CanPlay.
    reportedInactive_ = false;
    if (playOnEnable_ && clip_) Play();
}

void AudioSource::OnDisable() { Stop(); }

}  // namespace engine
