/*
 * Plays clips through SDL_mixer and gathers the clips that a scene refers to. ChunkFor turns a
 * clip into bytes in the device's format and keeps them in sounds_, so Preload and Play share one
 * path and a repeated Play just looks the chunk up. Play ties a fresh voice id to the mixer
 * channel it was given; Stop, SetVolume and IsPlaying find that channel again through
 * channelVoice_. Open has to come first, because conversion aims at the rate, format and channel
 * count it reads from the device.
 */
#include "apps/outpost/mixer_audio.h"

#include <algorithm>
#include <cstring>

#include <SDL.h>

#include "apps/outpost/clip_synth.h"
#include "apps/outpost/picture_art.h"
#include "engine/core/log.h"
#include "engine/scene/fields.h"
#include "engine/scene/runtime.h"

namespace outpost_app {
namespace {

constexpr int kInitialChannels = 16;
constexpr int kMaxChannels = 256;

// Rounds to the nearest mixer step after clamping: with MIX_MAX_VOLUME at 128, 0.5 becomes 64 and
// anything from 1.0 up becomes 128.
int MixVolume(float volume) { return static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f); }

// Walks the object and its children depth first. The linear search keeps clips in the order first
// met, without duplicates, and the cast turns an empty reference into null, which is skipped.
void CollectClips(engine::SceneObject& o, std::vector<const engine::AudioClip*>& out) {
    auto add = [&out](const engine::Asset* a) {
        const auto* clip = dynamic_cast<const engine::AudioClip*>(a);
        if (clip && std::find(out.begin(), out.end(), clip) == out.end()) out.push_back(clip);
    };
    for (std::size_t i = 0; i < o.ComponentCount(); ++i) {
        for (const engine::FieldSlot& slot : engine::FieldsOf(*o.ComponentAt(i))) {
            const engine::FieldOps& ops = *slot.ops;
            if (ops.kind == engine::FieldKind::AssetRef && ops.assetType == engine::AssetType::AudioClip) {
                add(ops.getAsset(slot.addr));
            } else if (ops.kind == engine::FieldKind::List && ops.elementOps->kind == engine::FieldKind::AssetRef &&
                       ops.elementOps->assetType == engine::AssetType::AudioClip) {
                for (std::size_t k = 0; k < ops.size(slot.addr); ++k) add(ops.elementOps->getAsset(ops.element(slot.addr, k)));
            }
        }
    }
    for (std::size_t i = 0; i < o.ChildCount(); ++i) CollectClips(*o.Child(i), out);
}

}  // namespace

std::vector<const engine::AudioClip*> SceneClips(const engine::Runtime& runtime) {
    std::vector<const engine::AudioClip*> out;
    for (std::size_t i = 0; i < runtime.RootCount(); ++i) CollectClips(*runtime.Root(i), out);
    return out;
}

std::unique_ptr<MixerAudioBackend> MixerAudioBackend::Open(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("cannot start audio: ") + SDL_GetError();
        return nullptr;
    }
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        error = std::string("cannot open the sound device: ") + Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    std::unique_ptr<MixerAudioBackend> b(new MixerAudioBackend());
    // The device may settle on another rate or channel count than the one asked for, so
    // conversions use what it reports.
    Mix_QuerySpec(&b->rate_, &b->format_, &b->channels_);
    Mix_AllocateChannels(kInitialChannels);
    // One entry per mixer channel, 0 meaning no voice. Its size has to follow
    // Mix_AllocateChannels, as it does in Play.
    b->channelVoice_.assign(kInitialChannels, 0);
    return b;
}

MixerAudioBackend::~MixerAudioBackend() {
    // Channels read bytes owned by the Sound entries, so playback ends before the chunks are
    // freed; the bytes themselves go later, when sounds_ is destroyed.
    Mix_HaltChannel(-1);
    for (auto& [key, sound] : sounds_) Mix_FreeChunk(sound->chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* MixerAudioBackend::ChunkFor(const engine::AudioClip& clip) {
    const auto key = std::make_pair(clip.name, clip.samples.size());
    if (auto it = sounds_.find(key); it != sounds_.end()) return it->second->chunk;

    int sourceRate = clip.sampleRate > 0 ? clip.sampleRate : 22050;
    std::vector<std::int16_t> synthesized;
    const std::vector<std::int16_t>* samples = &clip.samples;
    if (clip.samples.empty()) {
        // Synthesizing at the device's own rate leaves no resampling for the conversion below.
        sourceRate = rate_;
        synthesized = Synthesize(RecipeForName(clip.name, clip.lengthSeconds), NameHash(clip.name), sourceRate);
        samples = &synthesized;
    }
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, 1, sourceRate, format_, static_cast<Uint8>(channels_), rate_) < 0) {
        engine::Log::Warning("audio", "clip '" + clip.name + "' cannot be converted: " + SDL_GetError());
        return nullptr;
    }
    auto sound = std::make_unique<Sound>();
    const std::size_t inBytes = samples->size() * sizeof(std::int16_t);
    // SDL converts in place, so the buffer needs room for the input times len_mult: 2000 bytes
    // with a len_mult of 4 take 8000. The minimum of 4 gives even an empty clip a real buffer.
    sound->bytes.resize(std::max<std::size_t>(inBytes * static_cast<std::size_t>(std::max(cvt.len_mult, 1)), 4));
    std::memcpy(sound->bytes.data(), samples->data(), inBytes);
    cvt.buf = sound->bytes.data();
    cvt.len = static_cast<int>(inBytes);
    if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) {
        engine::Log::Warning("audio", "clip '" + clip.name + "' cannot be converted: " + SDL_GetError());
        return nullptr;
    }
    const std::size_t outBytes = cvt.needed ? static_cast<std::size_t>(cvt.len_cvt) : inBytes;
    // The final size is set before the chunk is made, because Mix_QuickLoad_RAW keeps a pointer
    // into bytes instead of a copy. Moving the unique_ptr into the map later does not move those
    // bytes.
    sound->bytes.resize(std::max<std::size_t>(outBytes, 4));
    sound->chunk = Mix_QuickLoad_RAW(sound->bytes.data(), static_cast<Uint32>(outBytes));
    if (!sound->chunk) {
        engine::Log::Warning("audio", "clip '" + clip.name + "' cannot be loaded: " + Mix_GetError());
        return nullptr;
    }
    Mix_Chunk* chunk = sound->chunk;
    sounds_.emplace(key, std::move(sound));
    return chunk;
}

void MixerAudioBackend::Preload(const std::vector<const engine::AudioClip*>& clips) {
    for (const engine::AudioClip* c : clips) {
        if (c) ChunkFor(*c);
    }
}

engine::VoiceId MixerAudioBackend::Play(const engine::AudioClip& clip, float volume, bool loop) {
    Mix_Chunk* chunk = ChunkFor(clip);
    if (!chunk) return 0;
    int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0 && static_cast<int>(channelVoice_.size()) < kMaxChannels) {
        // Every channel is busy: make more and try once again.
        const int more = std::min<int>(static_cast<int>(channelVoice_.size()) * 2, kMaxChannels);
        Mix_AllocateChannels(more);
        channelVoice_.resize(static_cast<std::size_t>(more), 0);
        channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    }
    if (channel < 0 || channel >= static_cast<int>(channelVoice_.size())) return 0;
    // A channel keeps the volume of its previous sound, so it is set anew here.
    Mix_Volume(channel, MixVolume(volume));
    const engine::VoiceId id = next_++;
    // Overwriting the entry retires the id of the sound that used this channel before, so a stale
    // id cannot stop or change the new one.
    channelVoice_[static_cast<std::size_t>(channel)] = id;
    return id;
}

int MixerAudioBackend::ChannelOf(engine::VoiceId voice) const {
    // Free channels hold 0, so without this test voice 0 would match one of them.
    if (voice == 0) return -1;
    for (std::size_t c = 0; c < channelVoice_.size(); ++c) {
        if (channelVoice_[c] == voice) return static_cast<int>(c);
    }
    return -1;
}

void MixerAudioBackend::Stop(engine::VoiceId voice) {
    const int c = ChannelOf(voice);
    if (c < 0) return;
    Mix_HaltChannel(c);
    channelVoice_[static_cast<std::size_t>(c)] = 0;
}

void MixerAudioBackend::SetVolume(engine::VoiceId voice, float volume) {
    const int c = ChannelOf(voice);
    // A voice that ended by itself keeps its entry until the channel is reused, hence the extra
    // Mix_Playing test.
    if (c >= 0 && Mix_Playing(c)) Mix_Volume(c, MixVolume(volume));
}

bool MixerAudioBackend::IsPlaying(engine::VoiceId voice) const {
    const int c = ChannelOf(voice);
    return c >= 0 && Mix_Playing(c) != 0;
}

}  // namespace outpost_app
