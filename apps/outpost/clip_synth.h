#pragma once
// Sounds for clips the content names but does not ship: short tones and
// noise bursts made from the clip's name, so every clip is audible, each
// sounds the same at every run, and different clips sound different.
#include <cstdint>
#include <string_view>
#include <vector>

namespace outpost_app {

enum class SynthKind {
    Chime,  // a rising two-note tone: pickups, coins, buttons, level-ups
    Tone,   // one note with a falling pitch
    Noise,  // a filtered noise burst: shots, hits, explosions, steps
};

struct SynthRecipe {
    SynthKind kind = SynthKind::Tone;
    float frequency = 440.0f;  // Hz; for noise, the filter's corner
    float seconds = 0.2f;
};

// The recipe for a name: words like "shoot", "hit" or "step" give noise,
// "coin", "gold", "click" or "level" a chime; other names pick by hash.
// `statedSeconds`, when between 0.05 and 5, sets the length.
SynthRecipe RecipeForName(std::string_view name, float statedSeconds = 0.0f);

// Mono 16-bit samples at `sampleRate`, peaking near half of full scale,
// with a short attack and a decay to silence (no click at either end).
std::vector<std::int16_t> Synthesize(const SynthRecipe& recipe, std::uint32_t seed, int sampleRate);

}  // namespace outpost_app
