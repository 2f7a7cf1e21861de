#include "apps/outpost-sim/fight_bot.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <ostream>
#include <sstream>
#include <string>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "apps/play/play_runner.h"
#include "apps/play/play_session.h"
#include "engine/scene/runtime.h"
#include "game/enemies/MobileEnemy.h"
#include "game/player/PlayerHealth.h"
#include "game/state/GameState.h"

namespace outpost_sim {
namespace {

// Every advert closes early; in the overworld, the pistol first.
constexpr const char* kToThePistol =
    "ad close\n"
    "expect scene.index == 1\n"
    "walk-to Enemies/Meadow/Lost Pistol 60\n";

// Plays `text`; false when a line failed (a walk that timed out, say), with
// the failed line's message in `failure`.
bool Play(outpost_play::PlaySession& session, const std::string& text, std::string* failure) {
    std::string error;
    auto script = outpost_play::ParseScript(text, "fight bot", &error);
    if (!script) {
        if (failure) *failure = error;
        return false;
    }
    std::ostringstream out;
    outpost_play::PlayRunner runner(*script, session, out);
    std::string failed;
    const bool ok = runner.Run(&failed) == 0;
    if (!ok && failure) *failure = failed;
    return ok;
}

std::string PathOf(const engine::SceneObject& o) {
    std::string path = o.Name();
    for (const engine::SceneObject* p = o.Parent(); p; p = p->Parent()) path = p->Name() + "/" + path;
    return path;
}

}  // namespace

int RunFightBot(outpost_play::PlaySession& session, double seconds, std::ostream& out) {
    std::string error;
    if (!session.Start(&error)) {
        std::fprintf(stderr, "outpost-sim: cannot start the game: %s\n", error.c_str());
        return 1;
    }
    // The way in of every scripted player (the language choice of a first
    // start, New game, the boy, the fade).
    if (!outpost_play::EnterNewGame(session, "boy", &error)) {
        std::fprintf(stderr, "outpost-sim: the fight bot could not get into the overworld: %s\n", error.c_str());
        return 1;
    }
    if (!Play(session, kToThePistol, &error)) {
        std::fprintf(stderr, "outpost-sim: the fight bot could not get to the pistol: %s\n", error.c_str());
        return 1;
    }
    engine::Runtime& rt = session.Runtime();
    // Minutes of the game's clock in real time: a pause (an advert, a
    // question) stops game time but not this.
    const double start = rt.GetClock().RealTimeSinceStart();
    int kills = 0, deaths = 0, walks = 0, failedWalks = 0;
    std::unordered_map<const outpost::MobileEnemy*, bool> wasDead;
    bool playerWasDead = false;
    const auto count = [&] {
        for (outpost::MobileEnemy* e : rt.FindObjectsOfType<outpost::MobileEnemy>()) {
            bool& before = wasDead[e];
            if (e->dead && !before) ++kills;
            before = e->dead;
        }
        const auto* player = rt.FindObjectOfType<outpost::PlayerHealth>();
        const bool dead = player && player->isDead;
        if (dead && !playerWasDead) ++deaths;
        playerWasDead = dead;
    };
    while (rt.GetClock().RealTimeSinceStart() - start < seconds) {
        count();
        const auto* player = rt.FindObjectOfType<outpost::PlayerHealth>();
        if (!player || player->isDead) {
            Play(session, "wait 1\n", nullptr);
            continue;
        }
        const outpost::MobileEnemy* nearest = nullptr;
        float best = std::numeric_limits<float>::infinity();
        for (const outpost::MobileEnemy* e : rt.FindObjectsOfType<outpost::MobileEnemy>()) {
            if (e->dead) continue;
            const float d = engine::Distance(e->Object().Position(), player->Object().Position());
            if (d < best) {
                best = d;
                nearest = e;
            }
        }
        if (!nearest) {
            Play(session, "wait 2\n", nullptr);
            continue;
        }
        ++walks;
        // Up to 20 s on the way, counting what dies meanwhile afterwards; then
        // a stand of 2 s in which the attack works.
        if (!Play(session, "walk-to " + PathOf(nearest->Object()) + " 20\n", nullptr)) ++failedWalks;
        count();
        Play(session, "wait 2\n", nullptr);
    }
    count();
    nlohmann::ordered_json summary;
    summary["bot"] = "fight";
    summary["seconds"] = std::round((rt.GetClock().RealTimeSinceStart() - start) * 10.0) / 10.0;
    summary["kills"] = kills;
    summary["deaths"] = deaths;
    summary["walks"] = walks;
    summary["walksNotFinished"] = failedWalks;
    summary["gold"] = outpost::GameState::backpack ? std::round(outpost::GameState::backpack->gold * 10.0) / 10.0 : 0.0;
    summary["engagedAtEnd"] = outpost::GameState::engagedEnemies.size();
    out << summary.dump(2) << "\n";
    return 0;
}

}  // namespace outpost_sim
