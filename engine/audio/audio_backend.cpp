/*
 * Keeps time for voices without making sound, and lets a subclass log what was played.
 * SilentAudioBackend decides from the clock whether a voice has ended and calls the Started,
 * Stopped and VolumeChanged hooks; RecordingAudioBackend turns those into entries of played_.
 */
#include "engine/audio/audio_backend.h"

#include <algorithm>

namespace engine {

double ClipSeconds(const AudioClip& clip) {
    if (clip.lengthSeconds > 0.0f) return clip.lengthSeconds;
    // For example, 44100 samples at a rate of 22050 last 2 seconds.
    if (clip.sampleRate > 0 && !clip.samples.empty()) {
        return static_cast<double>(clip.samples.size()) / static_cast<double>(clip.sampleRate);
    }
    return 0.0;
}

bool SilentAudioBackend::Ended(const Voice& v) const {
    if (v.loop) return false;
    // Without this case a zero length would count as ended at once; a voice started in frame 10
    // plays through frame 10 and has ended in frame 11.
    if (v.length <= 0.0) return clock_->FrameCount() > v.startFrame;
    return clock_->RealTimeSinceStart() - v.start >= v.length;
}

VoiceId SilentAudioBackend::Play(const AudioClip& clip, float volume, bool loop) {
    // Finished voices are removed only here, so until the next Play they stay in the map and the
    // other methods must check Ended themselves.
    std::erase_if(voices_, [this](const auto& entry) { return Ended(entry.second); });
    const VoiceId id = next_++;
    voices_[id] = Voice{clock_->RealTimeSinceStart(), ClipSeconds(clip), loop, clock_->FrameCount()};
    Started(id, clip, volume, loop);
    return id;
}

void SilentAudioBackend::Stop(VoiceId voice) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    // Checked before erasing, so a voice that ran out by itself gets no Stopped call and its
    // stoppedAt stays empty.
    const bool wasPlaying = !Ended(it->second);
    voices_.erase(it);
    if (wasPlaying) Stopped(voice);
}

void SilentAudioBackend::SetVolume(VoiceId voice, float volume) {
    auto it = voices_.find(voice);
    if (it == voices_.end() || Ended(it->second)) return;
    VolumeChanged(voice, volume);
}

bool SilentAudioBackend::IsPlaying(VoiceId voice) const {
    auto it = voices_.find(voice);
    return it != voices_.end() && !Ended(it->second);
}

PlayedVoice* RecordingAudioBackend::Find(VoiceId voice) {
    // Newest first: the voices still playing are near the end.
    auto it = std::find_if(played_.rbegin(), played_.rend(), [voice](const PlayedVoice& p) { return p.voice == voice; });
    return it == played_.rend() ? nullptr : &*it;
}

void RecordingAudioBackend::Started(VoiceId voice, const AudioClip& clip, float volume, bool loop) {
    played_.push_back(PlayedVoice{voice, clip.name, volume, loop, GetClock().FrameCount(),
                                  GetClock().RealTimeSinceStart(), std::nullopt, {}});
}

void RecordingAudioBackend::Stopped(VoiceId voice) {
    // Find gives null once Clear has emptied the list, even though the voice may still be playing.
    if (PlayedVoice* p = Find(voice)) p->stoppedAt = GetClock().RealTimeSinceStart();
}

void RecordingAudioBackend::VolumeChanged(VoiceId voice, float volume) {
    if (PlayedVoice* p = Find(voice)) p->volumeChanges.push_back(volume);
}

std::vector<std::string> RecordingAudioBackend::ClipsSince(double since) const {
    std::vector<std::string> out;
    for (const auto& p : played_) {
        if (p.realTime >= since) out.push_back(p.clip);
    }
    return out;
}

}  // namespace engine
