/*
 * Makes short sound effects in code, starting from a clip's name. RecipeForName turns the name
 * into a kind, a frequency and a length, and Synthesize renders such a recipe as 16-bit samples in
 * a single channel. Neither keeps state between calls, so the same recipe, seed and rate give the
 * same samples.
 */
#include "apps/outpost/clip_synth.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <numbers>
#include <string>

#include "apps/outpost/picture_art.h"

namespace outpost_app {
namespace {

constexpr float kTau = 2.0f * std::numbers::pi_v<float>;
// Half of full scale. Each kind keeps its wave within -1 to 1, so the 16-bit conversion at the end
// cannot overflow.
constexpr float kPeak = 0.5f * 32767.0f;

bool ContainsAny(const std::string& lower, std::initializer_list<const char*> words) {
    return std::any_of(words.begin(), words.end(), [&](const char* w) { return lower.find(w) != std::string::npos; });
}

}  // namespace

SynthRecipe RecipeForName(std::string_view name, float statedSeconds) {
    std::string lower(name);
    // The unsigned char parameter matters: tolower is undefined for the negative values a plain
    // char can hold.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    const std::uint32_t h = NameHash(name);
    SynthRecipe r;
    // Words match anywhere in the name, and this list is tried first: "pickaxe" contains "axe" and
    // becomes Noise, although "pick" is in the Chime list.
    if (ContainsAny(lower, {"shoot", "shot", "fire", "hit", "punch", "damage", "explo", "boom", "step", "dead",
                            "death", "axe", "chop", "break", "atak", "ataka"})) {
        r.kind = SynthKind::Noise;
    } else if (ContainsAny(lower, {"coin", "gold", "click", "button", "level", "pick", "buy", "sell", "win", "up",
                                   "collect", "bonus", "reward"})) {
        r.kind = SynthKind::Chime;
    } else {
        // Needs the three kinds to be numbered 0 to 2.
        r.kind = static_cast<SynthKind>(h % 3u);
    }
    switch (r.kind) {
        case SynthKind::Chime:
            // Pitch and length come from different bits of the hash, so they vary separately. A
            // chime gets 520 to 919 Hz and 0.18 to 0.29 seconds.
            r.frequency = 520.0f + static_cast<float>((h >> 4) % 400u);
            r.seconds = 0.18f + static_cast<float>((h >> 12) % 12u) / 100.0f;
            break;
        case SynthKind::Tone:
            r.frequency = 180.0f + static_cast<float>((h >> 4) % 500u);
            r.seconds = 0.15f + static_cast<float>((h >> 12) % 25u) / 100.0f;
            break;
        case SynthKind::Noise:
            // For noise this is the cutoff of the low-pass filter, not a pitch.
            r.frequency = 600.0f + static_cast<float>((h >> 4) % 3000u);
            r.seconds = 0.08f + static_cast<float>((h >> 12) % 20u) / 100.0f;
            break;
    }
    // A stated length outside this range, such as 0 or 12, leaves the length from the hash in
    // place.
    if (statedSeconds >= 0.05f && statedSeconds <= 5.0f) r.seconds = statedSeconds;
    return r;
}

std::vector<std::int16_t> Synthesize(const SynthRecipe& recipe, std::uint32_t seed, int sampleRate) {
    sampleRate = std::clamp(sampleRate, 8000, 96000);
    const float seconds = std::clamp(recipe.seconds, 0.02f, 5.0f);
    const std::size_t count = static_cast<std::size_t>(seconds * static_cast<float>(sampleRate));
    std::vector<std::int16_t> out(count);
    const float rate = static_cast<float>(sampleRate);
    const float attack = 0.005f * rate;
    // Decay to about -60 dB at the end.
    const float decay = 6.9f / static_cast<float>(std::max<std::size_t>(count, 1));

    // Forcing the low bit makes seeds 6 and 7 sound the same. Only Noise uses the seed.
    std::uint32_t noise = seed | 1u;
    float low = 0.0f;
    const float alpha = 1.0f - std::exp(-kTau * recipe.frequency / rate);  // one-pole low-pass
    float phase = 0.0f;
    for (std::size_t i = 0; i < count; ++i) {
        const float fi = static_cast<float>(i);
        // A linear rise over 5 ms, from zero to avoid a click, multiplied by the decay.
        const float envelope = std::min(fi / attack, 1.0f) * std::exp(-decay * fi);
        float v = 0.0f;
        switch (recipe.kind) {
            case SynthKind::Chime: {
                // Second note a fifth up after the first third.
                const float f = fi < static_cast<float>(count) / 3.0f ? recipe.frequency : recipe.frequency * 1.5f;
                // Adding up the phase keeps the wave continuous when the note changes; computing
                // it from fi * f would jump there.
                phase += kTau * f / rate;
                v = 0.8f * std::sin(phase) + 0.2f * std::sin(2.0f * phase);
                break;
            }
            case SynthKind::Tone: {
                // The pitch glides down to 65% by the end: 400 Hz falls to about 260 Hz.
                const float f = recipe.frequency * (1.0f - 0.35f * fi / static_cast<float>(count));
                phase += kTau * f / rate;
                v = std::sin(phase);
                break;
            }
            case SynthKind::Noise: {
                noise = noise * 1664525u + 1013904223u;
                // The upper 24 bits fit a float exactly and are scaled to -1 up to just below 1.
                const float white = static_cast<float>(noise >> 8) / static_cast<float>(1u << 24) * 2.0f - 1.0f;
                low += alpha * (white - low);
                // Filtering lowers the level, so it is raised again, and the clamp holds the peaks
                // within range.
                v = std::clamp(low * 2.5f, -1.0f, 1.0f);
                break;
            }
        }
        // Keeps the phase small so that float precision does not fade over a long clip; a whole
        // turn changes neither sine.
        if (phase > kTau) phase -= kTau;
        out[i] = static_cast<std::int16_t>(std::lround(v * envelope * kPeak));
    }
    return out;
}

}  // namespace outpost_app
