#pragma once
// The seam between audio sources and whatever makes sound.
//
// A backend is handed a clip, a volume and a loop flag and gives back a voice
// handle; the source keeps the handle to stop the voice, change its volume or
// ask whether it still plays. Voice handles are never reused by a backend, and
// 0 means "no voice" (the clip could not be played). Calls with a handle the
// backend does not know, or that has finished, do nothing.
//
// Headless there are two backends: SilentAudioBackend (nothing is heard; a
// voice "plays" for the clip's length) and RecordingAudioBackend (the same,
// plus a list of every voice with when it started and stopped, for tests).
// The window installs its mixer backend with AudioSystem::SetBackend.
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/clock.h"
#include "engine/scene/assets.h"

namespace engine {

using VoiceId = std::uint64_t;

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    // Starts `clip` at `volume` (0 to 1). A looping voice plays until stopped.
    virtual VoiceId Play(const AudioClip& clip, float volume, bool loop) = 0;
    virtual void Stop(VoiceId voice) = 0;
    virtual void SetVolume(VoiceId voice, float volume) = 0;
    virtual bool IsPlaying(VoiceId voice) const = 0;
};

// Length of a clip in seconds: its stated length, else the length of its
// samples; 0 for a clip that has neither (the backend synthesizes it).
double ClipSeconds(const AudioClip& clip);

// Plays nothing, but keeps time like a real backend: a voice is playing from
// Play until it is stopped or, unless it loops, until the clip's length has
// passed on the clock's real time (a clip of length 0 ends in the frame after
// it started).
class SilentAudioBackend : public AudioBackend {
public:
    explicit SilentAudioBackend(const Clock& clock) : clock_(&clock) {}

    VoiceId Play(const AudioClip& clip, float volume, bool loop) override;
    void Stop(VoiceId voice) override;
    void SetVolume(VoiceId voice, float volume) override;
    bool IsPlaying(VoiceId voice) const override;

protected:
    struct Voice {
        double start = 0.0;
        double length = 0.0;
        bool loop = false;
        std::uint64_t startFrame = 0;
    };
    // Called for each voice started, stopped or changed; for subclasses.
    virtual void Started(VoiceId, const AudioClip&, float /*volume*/, bool /*loop*/) {}
    virtual void Stopped(VoiceId) {}
    virtual void VolumeChanged(VoiceId, float) {}

    const Clock& GetClock() const { return *clock_; }

private:
    bool Ended(const Voice& v) const;

    const Clock* clock_;
    VoiceId next_ = 1;
    std::unordered_map<VoiceId, Voice> voices_;
};

// What a RecordingAudioBackend heard.
struct PlayedVoice {
    VoiceId voice = 0;
    std::string clip;       // the clip's name
    float volume = 1.0f;    // volume at start
    bool loop = false;
    std::uint64_t frame = 0;   // the clock's frame count at Play
    double realTime = 0.0;     // real seconds since start at Play
    std::optional<double> stoppedAt;  // real time of an explicit Stop
    std::vector<float> volumeChanges;
};

class RecordingAudioBackend : public SilentAudioBackend {
public:
    explicit RecordingAudioBackend(const Clock& clock) : SilentAudioBackend(clock) {}

    // Every voice started, in the order they started.
    const std::vector<PlayedVoice>& Played() const { return played_; }
    // Names of the clips started at or after real time `since`.
    std::vector<std::string> ClipsSince(double since) const;
    void Clear() { played_.clear(); }

protected:
    void Started(VoiceId voice, const AudioClip& clip, float volume, bool loop) override;
    void Stopped(VoiceId voice) override;
    void VolumeChanged(VoiceId voice, float volume) override;

private:
    PlayedVoice* Find(VoiceId voice);
    std::vector<PlayedVoice> played_;
};

}  // namespace engine
