/*
 * Flattens the running game into named text parts and compares two such lists. DigestState adds
 * the scene index, the player's position and then the play state's members, opening records one
 * level deep. DigestDifferences matches parts by name, so the order in which they were added does
 * not decide whether they agree.
 */
#include "apps/outpost/state_digest.h"

#include <cstdio>

#include "apps/play/play_state.h"
#include "apps/play/play_value.h"
#include "engine/scene/runtime.h"

namespace outpost_app {
namespace {

std::uint64_t DigestHash(const std::string& text) {
    std::uint64_t h = 0xcbf29ce484222325ull;  // FNV-1a
    for (const char c : text) {
        // The cast keeps bytes above 127 from being sign-extended where char is signed, which
        // would change the hash between platforms.
        h ^= static_cast<std::uint8_t>(c);
        h *= 0x100000001b3ull;
    }
    return h;
}

void AddPart(StateDigest& d, std::string name, std::string text) {
    StateDigest::Part p;
    p.name = std::move(name);
    if (text.size() <= kDigestTextLimit) {
        p.text = std::move(text);
    } else {
        // The text stays empty here: 40 characters are still kept as they are, 41 become a hash.
        p.hashed = true;
        p.hash = DigestHash(text);
    }
    d.parts.push_back(std::move(p));
}

std::string Shown(const StateDigest::Part* p) {
    if (!p) return "absent";
    if (!p->hashed) return p->text;
    char hex[24];
    std::snprintf(hex, sizeof hex, "#%016llx", static_cast<unsigned long long>(p->hash));
    return hex;
}

}  // namespace

StateDigest DigestState(const engine::Runtime& runtime) {
    StateDigest d;
    AddPart(d, "scene", std::to_string(runtime.ActiveSceneIndex()));
    std::string position = "none";
    if (const engine::SceneObject* player = runtime.FindWithTag("Player")) {
        const engine::Vec3 p = player->Position();
        char text[96];
        // Nine significant digits tell any two 32-bit floats apart, so even the smallest drift
        // shows.
        std::snprintf(text, sizeof text, "%.9g %.9g %.9g", static_cast<double>(p.x), static_cast<double>(p.y),
                      static_cast<double>(p.z));
        position = text;
    }
    AddPart(d, "player.position", position);
    const outpost_play::PlayValue state = outpost_play::StateValue();
    for (const auto& [name, value] : state.members) {
        if (value.kind == outpost_play::PlayValue::Kind::Record) {
            // A record inside this record is not opened further; ToText turns it into one part.
            for (const auto& [member, v] : value.members) AddPart(d, name + "." + member, outpost_play::ToText(v));
        } else {
            AddPart(d, name, outpost_play::ToText(value));
        }
    }
    return d;
}

std::vector<std::string> DigestDifferences(const StateDigest& recorded, const StateDigest& replayed) {
    std::vector<std::string> out;
    auto find = [](const StateDigest& d, const std::string& name) -> const StateDigest::Part* {
        for (const StateDigest::Part& p : d.parts) {
            if (p.name == name) return &p;
        }
        return nullptr;
    };
    for (const StateDigest::Part& r : recorded.parts) {
        const StateDigest::Part* now = find(replayed, r.name);
        if (now && *now == r) continue;
        out.push_back(r.name + ": recorded " + Shown(&r) + ", replayed " + Shown(now));
    }
    // Names in both lists were compared above, so this pass adds only those the recording lacks.
    for (const StateDigest::Part& p : replayed.parts) {
        if (!find(recorded, p.name)) out.push_back(p.name + ": recorded absent, replayed " + Shown(&p));
    }
    return out;
}

}  // namespace outpost_app
