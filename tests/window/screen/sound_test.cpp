// Sound through SDL_mixer, heard by SDL's disk audio driver, which writes
// the mixed output (signed 16-bit, interleaved channels) to a file.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <numbers>
#include <thread>
#include <vector>

#include "apps/outpost/mixer_audio.h"
#include "engine/audio/audio_source.h"
#include "engine/scene/runtime.h"
#include "tests/support/log_capture.h"
#include "window_test_support.h"

namespace window_test {
namespace {

// A quarter second of 440 Hz at 22050 samples a second, peaking at 16000.
engine::AudioClip QuarterSecondTone(const char* name) {
    engine::AudioClip clip;
    clip.name = name;
    clip.sampleRate = 22050;
    for (int i = 0; i < 22050 / 4; ++i) {
        clip.samples.push_back(static_cast<std::int16_t>(16000.0 * std::sin(2.0 * std::numbers::pi * 440.0 * i / 22050.0)));
    }
    return clip;
}

class DiskSound : public ::testing::Test {
protected:
    void SetUp() override {
        file_ = folder_.Path() / "mixed.raw";
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", file_.c_str(), 1);
        std::string error;
        mixer_ = outpost_app::MixerAudioBackend::Open(error);
        ASSERT_TRUE(mixer_) << error;
        rate_ = mixer_->DeviceRate();
        channels_ = mixer_->DeviceChannels();
    }
    void TearDown() override { setenv("SDL_AUDIODRIVER", "dummy", 1); }

    // Lets the device write `seconds` of output, closes it and reads the
    // file back as one loudness value per channel frame.
    std::vector<int> Listen(double seconds) {
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
        runtime_.Service<engine::AudioSystem>().SetBackend(nullptr);  // closes a mixer handed to the runtime
        mixer_.reset();
        std::ifstream in(file_, std::ios::binary);
        std::vector<std::int16_t> samples;
        std::int16_t s = 0;
        while (in.read(reinterpret_cast<char*>(&s), sizeof s)) samples.push_back(s);
        std::vector<int> frames;
        for (std::size_t i = 0; i + static_cast<std::size_t>(channels_) <= samples.size(); i += static_cast<std::size_t>(channels_)) {
            int loud = 0;
            for (int c = 0; c < channels_; ++c) loud = std::max(loud, std::abs(static_cast<int>(samples[i + static_cast<std::size_t>(c)])));
            frames.push_back(loud);
        }
        return frames;
    }
    // Seconds between the first and the last frame louder than `threshold`.
    double AudibleSeconds(const std::vector<int>& frames, int threshold) const {
        std::size_t first = frames.size(), last = 0;
        for (std::size_t i = 0; i < frames.size(); ++i) {
            if (frames[i] <= threshold) continue;
            first = std::min(first, i);
            last = i;
        }
        return first > last ? 0.0 : static_cast<double>(last - first + 1) / rate_;
    }

    testing_support::LogCapture log_;
    TempFolder folder_;
    std::filesystem::path file_;
    std::unique_ptr<outpost_app::MixerAudioBackend> mixer_;
    engine::Runtime runtime_{3};
    int rate_ = 0;
    int channels_ = 0;
};

TEST_F(DiskSound, NothingPlayedIsSilence) {
    const std::vector<int> frames = Listen(0.2);
    ASSERT_GT(frames.size(), 1000u);
    EXPECT_EQ(*std::max_element(frames.begin(), frames.end()), 0);
}

TEST_F(DiskSound, AClipWithoutSamplesPlayedByAnAudioSourceIsSynthesizedAndHeard) {
    runtime_.Service<engine::AudioSystem>().SetBackend(std::move(mixer_));
    auto* source = runtime_.CreateObject("Gun")->AddComponent<engine::AudioSource>();
    engine::AudioClip clip;
    clip.name = "ShootPistol";
    source->PlayOneShot(&clip);
    EXPECT_EQ(source->VoiceCount(), 1);
    const std::vector<int> frames = Listen(0.6);
    EXPECT_GT(*std::max_element(frames.begin(), frames.end()), 3000);
    EXPECT_GT(AudibleSeconds(frames, 200), 0.05);
}

TEST_F(DiskSound, AClipWithSamplesKeepsItsLengthAtTheDeviceRate) {
    // The tone at half volume.
    const engine::AudioClip clip = QuarterSecondTone("Tone");
    const engine::VoiceId voice = mixer_->Play(clip, 0.5f, false);
    EXPECT_NE(voice, 0u);
    EXPECT_TRUE(mixer_->IsPlaying(voice));
    const std::vector<int> frames = Listen(0.6);
    const int peak = *std::max_element(frames.begin(), frames.end());
    EXPECT_NEAR(peak, 8000, 800);  // volume 0.5 of a 16000 peak
    EXPECT_NEAR(AudibleSeconds(frames, 100), 0.25, 0.02);
}

TEST_F(DiskSound, AStoppedVoiceEndsAndAFinishedOneIsNoLongerPlaying) {
    engine::AudioClip longClip;
    longClip.name = "Music";
    longClip.lengthSeconds = 4.0f;
    const engine::VoiceId looping = mixer_->Play(longClip, 1.0f, true);
    engine::AudioClip blip;
    blip.name = "Click";
    blip.lengthSeconds = 0.06f;
    const engine::VoiceId shortVoice = mixer_->Play(blip, 1.0f, false);
    EXPECT_TRUE(mixer_->IsPlaying(shortVoice));
    // The device plays in real time on its own thread: wait for the blip to end.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (mixer_->IsPlaying(shortVoice) && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_FALSE(mixer_->IsPlaying(shortVoice));
    EXPECT_TRUE(mixer_->IsPlaying(looping));
    mixer_->Stop(looping);
    EXPECT_FALSE(mixer_->IsPlaying(looping));
    mixer_->Stop(looping);  // a second stop is harmless
    // After the stop the output falls silent.
    const std::vector<int> frames = Listen(0.3);
    ASSERT_GT(frames.size(), static_cast<std::size_t>(rate_) / 4);
    const std::vector<int> tail(frames.end() - rate_ / 10, frames.end());
    EXPECT_EQ(*std::max_element(tail.begin(), tail.end()), 0);
}

// The player's volumes reach the device: a looping tune on the music
// channel at volume 0 is silent, raised to a quarter while it plays it is
// heard at a quarter, and the effects channel is not touched.
TEST_F(DiskSound, TheMusicChannelsVolumeReachesThePlayingTune) {
    engine::AudioClip tune = QuarterSecondTone("Tune");
    auto& audio = runtime_.Service<engine::AudioSystem>();
    audio.SetBackend(std::move(mixer_));
    audio.SetChannelVolume(engine::AudioChannel::Music, 0.0f);
    auto* music = runtime_.CreateObject("Music")->AddComponent<engine::AudioSource>();
    music->SetChannel(engine::AudioChannel::Music);
    music->SetClip(&tune);
    music->SetLoop(true);
    music->Play();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    audio.SetChannelVolume(engine::AudioChannel::Music, 0.25f);
    const std::vector<int> frames = Listen(0.5);
    ASSERT_GT(frames.size(), static_cast<std::size_t>(rate_) / 2);
    // The first tenth of a second is before the change; the last one after.
    const auto tenth = static_cast<std::ptrdiff_t>(rate_ / 10);
    EXPECT_EQ(*std::max_element(frames.begin(), frames.begin() + tenth), 0);
    EXPECT_NEAR(*std::max_element(frames.end() - tenth, frames.end()), 4000, 500);  // a quarter of 16000
    EXPECT_EQ(audio.ChannelVolume(engine::AudioChannel::Effects), 1.0f);
}

}  // namespace
}  // namespace window_test

