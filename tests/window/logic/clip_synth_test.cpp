/*
 * Checks how sounds are made from nothing but a clip's name, and how a scene's clips are gathered.
 * A name gives a recipe, the recipe with the name's hash and a sample rate gives 16-bit samples,
 * and both steps must give the same result each time. The last test walks a small scene to see
 * that its clips are listed without gaps or repeats.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "apps/outpost/clip_synth.h"
#include "apps/outpost/mixer_audio.h"
#include "apps/outpost/picture_art.h"
#include "engine/audio/audio_source.h"
#include "engine/scene/runtime.h"

namespace {

using namespace outpost_app;

TEST(ClipSynth, TheNameChoosesTheKindOfSound) {
    const std::pair<const char*, SynthKind> cases[] = {
        {"ShootPistol", SynthKind::Noise}, {"HitSound", SynthKind::Noise}, {"step_grass", SynthKind::Noise},
        {"CoinPickup", SynthKind::Chime},  {"ButtonClick", SynthKind::Chime}, {"LevelUp", SynthKind::Chime},
    };
    for (const auto& [name, kind] : cases) EXPECT_EQ(RecipeForName(name).kind, kind) << name;
    // A stated length inside the accepted range wins; outside it is ignored.
    EXPECT_FLOAT_EQ(RecipeForName("Music", 2.5f).seconds, 2.5f);
    // A refused length falls back to the recipe's own, which is under a second for this name.
    EXPECT_LT(RecipeForName("Music", 60.0f).seconds, 1.0f);
    EXPECT_LT(RecipeForName("Music", -1.0f).seconds, 1.0f);
}

TEST(ClipSynth, SoundsAreAudibleBoundedRepeatableAndFadeOut) {
    for (const char* name : {"ShootPistol", "CoinPickup", "Wind", "Door", "Birds"}) {
        const SynthRecipe r = RecipeForName(name);
        const auto a = Synthesize(r, NameHash(name), 44100);
        const auto b = Synthesize(r, NameHash(name), 44100);
        EXPECT_EQ(a, b) << name;
        // The length is cut to whole samples: 0.5 s at 44100 would give 22050.
        ASSERT_EQ(a.size(), static_cast<std::size_t>(r.seconds * 44100.0f)) << name;
        int peak = 0;
        for (std::int16_t s : a) peak = std::max(peak, std::abs(static_cast<int>(s)));
        EXPECT_GT(peak, 3000) << name;
        // 16384 is half of the 16-bit range, which leaves headroom when sounds are mixed.
        EXPECT_LE(peak, 16384) << name;
        // No click at either end.
        EXPECT_LT(std::abs(a.front()), 200) << name;
        EXPECT_LT(std::abs(a.back()), 200) << name;
    }
    // Guards against a synthesizer that ignores its recipe and seed and would pass the checks
    // above with one sound for all.
    EXPECT_NE(Synthesize(RecipeForName("Wind"), NameHash("Wind"), 44100),
              Synthesize(RecipeForName("Door"), NameHash("Door"), 44100));
}

// A component with clips in a list, as the game's sound tables have.
class Jukebox : public engine::ComponentOf<Jukebox> {
public:
    // The search cannot know this type, so declaring the list as a field is what makes its clips
    // reachable.
    void DeclareFields(engine::Fields& f) override { f("_clips", clips)("_volume", volume); }
    std::vector<const engine::AudioClip*> clips;
    float volume = 1.0f;
};

TEST(ClipSynth, TheScenesClipsAreFoundInEveryClipFieldOnceToPrepareThem) {
    engine::AudioClip step, shot, music;
    step.name = "Step";
    shot.name = "Shot";
    music.name = "Music";
    engine::Runtime rt;
    engine::SceneObject* root = rt.CreateObject("Root");
    root->AddComponent<engine::AudioSource>()->SetClip(&step);
    auto* box = rt.CreateObject("Box", root)->AddComponent<Jukebox>();
    // The null entry must be skipped, and step, already found on Root's audio source, must not
    // come twice. The result keeps the order of finding: step, shot, music.
    box->clips = {&shot, nullptr, &step, &music};
    const std::vector<const engine::AudioClip*> found = SceneClips(rt);
    EXPECT_EQ(found, (std::vector<const engine::AudioClip*>{&step, &shot, &music}));
}

}  // namespace
