/*
 * These tests drive AudioSource components through a Runtime and check what reaches the audio
 * backend. In the fixture, Record() installs a backend that notes each started voice, with its
 * start time, volume, later volume changes and stop time. Time moves only when a test advances the
 * runtime, so voice ends can be worked out by hand. Entries of Played() are indexed in start
 * order, so adding a Play or PlayOneShot call shifts the indices used after it. The SilentBackend
 * test instead calls a backend directly, with the runtime serving just as its clock.
 */
#include "engine/audio/audio_source.h"

#include <gtest/gtest.h>

#include "engine/scene/runtime.h"
#include "tests/support/log_capture.h"

namespace {

using engine::AudioClip;
using engine::AudioSource;

// Sets the stated length but no samples, so a voice's duration comes from lengthSeconds alone.
AudioClip MakeClip(const std::string& name, float seconds) {
    AudioClip c;
    c.name = name;
    c.lengthSeconds = seconds;
    return c;
}

class AudioTest : public ::testing::Test {
protected:
    testing_support::LogCapture log;
    engine::Runtime runtime;
    // Members initialise in declaration order: the recording backend is in place before the source
    // below exists, so no voice can start unrecorded.
    engine::RecordingAudioBackend& heard = runtime.Service<engine::AudioSystem>().Record();
    AudioSource* source = runtime.CreateObject("Sound")->AddComponent<AudioSource>();
    AudioClip music = MakeClip("music", 10.0f);
    AudioClip hit = MakeClip("hit", 0.5f);
};

TEST_F(AudioTest, OneShotsPlayOverTheMainVoice) {
    source->SetClip(&music);
    source->SetLoop(true);
    source->SetVolume(0.5f);
    source->Play();
    runtime.Advance(1.0);
    source->PlayOneShot(&hit, 0.8f);
    runtime.Advance(0.25);
    source->PlayOneShot(&hit);

    // The music starts at t = 0, the hits at 1.0 and 1.25. The records are therefore 0 for the
    // music, 1 for the scaled hit and 2 for the unscaled one.
    ASSERT_EQ(heard.Played().size(), 3u);
    // A reference and not a copy, because stoppedAt is read again at the end of the test after
    // more time has passed.
    const auto& main = heard.Played()[0];
    EXPECT_EQ(main.clip, "music");
    EXPECT_TRUE(main.loop);
    EXPECT_FLOAT_EQ(main.volume, 0.5f);
    EXPECT_EQ(heard.Played()[1].clip, "hit");
    EXPECT_FALSE(heard.Played()[1].loop);
    EXPECT_FLOAT_EQ(heard.Played()[1].volume, 0.4f);  // source volume times the one-shot's scale
    EXPECT_NEAR(heard.Played()[1].realTime, 1.0, 1e-6);
    EXPECT_NEAR(heard.Played()[2].realTime, 1.25, 1e-6);
    // The cut at 1.1 falls between the two hits, so just the one from 1.25 is returned.
    EXPECT_EQ(heard.ClipsSince(1.1), std::vector<std::string>{"hit"});
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_EQ(source->VoiceCount(), 3);

    // The first hit (0.5 s from t = 1.0) ends before the second; the music loops on.
    runtime.Advance(0.3);
    // Now t = 1.55: the first hit ended at 1.5, the second runs until 1.75.
    EXPECT_EQ(source->VoiceCount(), 2);
    runtime.Advance(0.5);
    // At t = 2.05 both hits are over and the main voice is left.
    EXPECT_EQ(source->VoiceCount(), 1);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_FALSE(main.stoppedAt.has_value());
}

TEST_F(AudioTest, PlayRestartsTheMainVoiceAndStopEndsEverything) {
    source->SetClip(&music);
    source->Play();
    source->PlayOneShot(&hit);
    runtime.Advance(0.1);
    source->Play();  // restarts the music, leaves the one-shot
    // Restarting adds a third record and stops the first, so record 0 is the old music, 1 the hit
    // and 2 the new music. The hit, 0.1 s into its 0.5 s, still counts as a voice.
    EXPECT_TRUE(heard.Played()[0].stoppedAt.has_value());
    EXPECT_FALSE(heard.Played()[1].stoppedAt.has_value());
    EXPECT_EQ(source->VoiceCount(), 2);

    source->Stop();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(source->VoiceCount(), 0);
    EXPECT_TRUE(heard.Played()[1].stoppedAt.has_value());
    EXPECT_TRUE(heard.Played()[2].stoppedAt.has_value());
}

TEST_F(AudioTest, VolumeChangesReachThePlayingVoice) {
    source->SetClip(&music);
    source->Play();
    source->SetVolume(2.0f);  // clamped
    source->SetVolume(0.25f);
    // The volume is set after Play, so both calls reach a running voice as changes. The 2.0
    // arrives as 1.0 and keeps its own entry before 0.25.
    EXPECT_EQ(heard.Played()[0].volumeChanges, (std::vector<float>{1.0f, 0.25f}));
}

TEST_F(AudioTest, DisablingTheSourceSilencesIt) {
    source->SetClip(&music);
    source->SetLoop(true);
    source->Play();
    source->PlayOneShot(&hit);
    source->SetEnabled(false);
    EXPECT_TRUE(heard.Played()[0].stoppedAt.has_value());
    EXPECT_TRUE(heard.Played()[1].stoppedAt.has_value());

    log.Expect("not active and enabled");
    source->PlayOneShot(&hit);
    source->Play();
    // Still the two voices from before the disabling: neither refused call started one.
    EXPECT_EQ(heard.Played().size(), 2u);
    EXPECT_EQ(log.Lines().size(), 1u);  // reported once
}

TEST_F(AudioTest, MissingClips) {
    source->Play();  // no clip: nothing, silently
    EXPECT_FALSE(source->IsPlaying());
    log.Expect("PlayOneShot without a clip");
    source->PlayOneShot(nullptr);
    EXPECT_TRUE(heard.Played().empty());
}

TEST_F(AudioTest, PlayOnEnableStartsTheClipWhenActivated) {
    auto* object = runtime.CreateObject("Ambience");
    // Deactivated before the component is added, so the flag and the clip can both be set before
    // the source is first enabled.
    object->SetActive(false);
    auto* ambience = object->AddComponent<AudioSource>();
    // The flag is reached by its designer field name. If no field had that name the loop would
    // change nothing, and the size check after activation would fail.
    for (const auto& slot : engine::FieldsOf(*ambience)) {
        if (std::string(slot.name) == "playOnEnable") *static_cast<bool*>(slot.addr) = true;
    }
    ambience->SetClip(&music);
    EXPECT_TRUE(heard.Played().empty());
    object->SetActive(true);
    ASSERT_EQ(heard.Played().size(), 1u);
    EXPECT_EQ(heard.Played()[0].clip, "music");
}

TEST_F(AudioTest, ReplacingTheBackendForgetsOldVoices) {
    auto* other = runtime.CreateObject("Other")->AddComponent<AudioSource>();
    source->SetClip(&music);
    source->Play();
    // From here on the voices are recorded in `second`, so the test no longer reads `heard`.
    auto& second = runtime.Service<engine::AudioSystem>().Record();
    // Handles restart in the new backend: the other source's voice may get
    // the same number as the old one.
    other->SetClip(&music);
    other->Play();
    EXPECT_FALSE(source->IsPlaying());
    // A source still holding its old handle could stop the other source's voice here, if the new
    // backend had given out the same number.
    source->Stop();
    EXPECT_TRUE(other->IsPlaying());
    EXPECT_FALSE(second.Played()[0].stoppedAt.has_value());
}

TEST(SilentBackend, VoicesLastTheLengthOfTheirClip) {
    engine::Runtime runtime;
    engine::SilentAudioBackend backend(runtime.GetClock());
    AudioClip stated = MakeClip("stated", 0.5f);
    AudioClip sampled;
    sampled.name = "sampled";
    // lengthSeconds is not set, so the duration has to come from 250 samples at 1000 per second.
    sampled.sampleRate = 1000;
    sampled.samples.assign(250, 0);  // 0.25 s
    AudioClip named;  // neither: the window synthesizes it; headless it ends with its frame
    named.name = "named";

    runtime.RunFrames(1, 0.1f);
    const auto a = backend.Play(stated, 1.0f, false);
    const auto b = backend.Play(sampled, 1.0f, false);
    const auto c = backend.Play(named, 1.0f, false);
    // The same clip as the voice before, but looping: it outlives its frame and ends only when
    // stopped.
    const auto d = backend.Play(named, 1.0f, true);
    EXPECT_TRUE(backend.IsPlaying(a) && backend.IsPlaying(b) && backend.IsPlaying(c) && backend.IsPlaying(d));
    runtime.RunFrames(3, 0.1f);  // 0.3 s later
    EXPECT_TRUE(backend.IsPlaying(a));
    EXPECT_FALSE(backend.IsPlaying(b));
    EXPECT_FALSE(backend.IsPlaying(c));
    EXPECT_TRUE(backend.IsPlaying(d));
    runtime.RunFrames(3, 0.1f);
    // 0.6 s have passed since the start, more than the stated 0.5 s.
    EXPECT_FALSE(backend.IsPlaying(a));
    backend.Stop(d);
    EXPECT_FALSE(backend.IsPlaying(d));
    EXPECT_FALSE(backend.IsPlaying(12345));
}

}  // namespace

namespace {

// The player's volume settings: a channel's volume scales its voices, those
// playing (at once) and those started later, and leaves the other channel.
TEST_F(AudioTest, AChannelsVolumeScalesItsVoicesOnly) {
    auto& audio = runtime.Service<engine::AudioSystem>();
    AudioSource* tune = runtime.CreateObject("Tune")->AddComponent<AudioSource>();
    // The fixture's source keeps its default channel, which the Effects change further down shows
    // to be Effects.
    tune->SetChannel(engine::AudioChannel::Music);
    tune->SetClip(&music);
    tune->SetLoop(true);
    tune->SetVolume(0.8f);
    tune->Play();
    source->SetClip(&music);
    source->SetLoop(true);
    source->Play();

    audio.SetChannelVolume(engine::AudioChannel::Music, 0.5f);
    // Exact comparison works because halving a float is exact: 0.8f times 0.5f is 0.4f to the last
    // bit.
    EXPECT_EQ(heard.Played()[0].volumeChanges, (std::vector<float>{0.4f}));  // 0.8 of the source times 0.5
    EXPECT_TRUE(heard.Played()[1].volumeChanges.empty());

    tune->SetVolume(0.6f);  // the source's own volume still counts
    tune->PlayOneShot(&hit, 0.5f);
    EXPECT_FLOAT_EQ(heard.Played()[0].volumeChanges.back(), 0.3f);
    // Three factors multiply: source 0.6, channel 0.5 and one-shot scale 0.5 give 0.15.
    EXPECT_FLOAT_EQ(heard.Played()[2].volume, 0.15f);

    audio.SetChannelVolume(engine::AudioChannel::Effects, 0.0f);
    source->PlayOneShot(&hit);
    EXPECT_EQ(heard.Played()[1].volumeChanges, (std::vector<float>{0.0f}));
    // A muted channel still starts the voice, at volume 0, so the record exists and can be
    // indexed.
    EXPECT_EQ(heard.Played()[3].volume, 0.0f);
    EXPECT_FLOAT_EQ(heard.Played()[2].volume, 0.15f);  // the music one-shot as it was
}

}  // namespace
