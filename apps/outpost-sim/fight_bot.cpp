#include "apps/outpost-sim/fight_bot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>
#include <ostream>
#include <random>
#include <sstream>
#include <string>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "apps/play/play_runner.h"
#include "apps/play/play_session.h"
#include "engine/nav/nav_world.h"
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
// The extra-life offer after a death, declined when it shows.
constexpr const char* kDeclineOffer =
    "expect object:Adverts/Offer.active == true\n"
    "press @AdvertSchedule.DeclineVideoAdvert\n";

// A walk is given this many seconds, and one more for every kWalkSpeed
// metres of its path (slower than the player walks: the way bends and
// enemies step aside).
constexpr double kWalkSecondsBase = 8.0;
constexpr double kWalkSpeed = 2.0;
// An enemy whose walk failed is left alone this long (real seconds).
constexpr double kAvoidSeconds = 120.0;
// Targets whose paths are within this many metres of the shortest count as
// equally near: the seed picks among them.
constexpr float kEqualMetres = 3.0f;
// A path counts as reaching an enemy when it ends this close to it (on the
// ground plane): the mesh point nearest an enemy may lie a little off.
constexpr float kReachedMetres = 1.5f;

struct Target {
    const outpost::MobileEnemy* enemy;
    float length;  // of the path to it, metres
};

// The length of the walk from `from` to `to` on the navigation mesh; nothing
// when no path reaches it (across water, beyond a closed gate). Without a
// mesh the straight distance.
std::optional<float> WalkLength(engine::Runtime& rt, const engine::Vec3& from, const engine::Vec3& to) {
    auto* nav = rt.ServiceIfExists<engine::NavWorld>();
    if (!nav || !nav->HasMesh()) return engine::Distance(from, to);
    const engine::NavPath path = nav->FindPath(from, to);
    if (path.status != engine::NavPathStatus::Complete || path.corners.empty()) return std::nullopt;
    const engine::Vec3 end = path.corners.back();
    if (glm::length(engine::Vec2(end.x - to.x, end.z - to.z)) > kReachedMetres) return std::nullopt;
    return path.length;
}

// The nearest target by its walk, the seed choosing among the equally near.
const Target* Choose(const std::vector<Target>& targets, std::mt19937_64& random) {
    if (targets.empty()) return nullptr;
    float best = std::numeric_limits<float>::infinity();
    for (const Target& t : targets) best = std::min(best, t.length);
    std::vector<const Target*> equal;
    for (const Target& t : targets) {
        if (t.length <= best + kEqualMetres) equal.push_back(&t);
    }
    return equal[std::uniform_int_distribution<std::size_t>(0, equal.size() - 1)(random)];
}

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
    std::mt19937_64 random(session.Settings().seed);
    // Minutes of the game's clock in real time: a pause (an advert, a
    // question) stops game time but not this.
    const double start = rt.GetClock().RealTimeSinceStart();
    int kills = 0, deaths = 0, declined = 0, walks = 0, failedWalks = 0;
    std::unordered_map<const outpost::MobileEnemy*, bool> wasDead;
    // Enemies whose walk failed: left alone until then (real seconds).
    std::unordered_map<const outpost::MobileEnemy*, double> avoidUntil;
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
            // As a player would: a look at the extra-life offer, then no.
            Play(session, "wait 1\n", nullptr);
            if (Play(session, kDeclineOffer, nullptr)) ++declined;
            continue;
        }
        const engine::Vec3 from = player->Object().Position();
        const double now = rt.GetClock().RealTimeSinceStart();
        std::vector<Target> targets;
        for (const outpost::MobileEnemy* e : rt.FindObjectsOfType<outpost::MobileEnemy>()) {
            if (e->dead || !e->Object().ActiveInHierarchy()) continue;
            if (auto it = avoidUntil.find(e); it != avoidUntil.end() && now < it->second) continue;
            if (const std::optional<float> length = WalkLength(rt, from, e->Object().Position())) {
                targets.push_back({e, *length});
            }
        }
        const Target* chosen = Choose(targets, random);
        if (!chosen) {
            Play(session, "wait 2\n", nullptr);
            continue;
        }
        ++walks;
        // Time for the way at a walk, counting what dies meanwhile afterwards;
        // then a stand of 2 s in which the attack works.
        const int timeout = static_cast<int>(std::ceil(kWalkSecondsBase + chosen->length / kWalkSpeed));
        const outpost::MobileEnemy* enemy = chosen->enemy;
        if (!Play(session, "walk-to " + PathOf(enemy->Object()) + " " + std::to_string(timeout) + "\n", nullptr)) {
            ++failedWalks;
            avoidUntil[enemy] = rt.GetClock().RealTimeSinceStart() + kAvoidSeconds;
        }
        count();
        Play(session, "wait 2\n", nullptr);
    }
    count();
    nlohmann::ordered_json summary;
    summary["bot"] = "fight";
    summary["seed"] = session.Settings().seed;
    summary["seconds"] = std::round((rt.GetClock().RealTimeSinceStart() - start) * 10.0) / 10.0;
    summary["kills"] = kills;
    summary["deaths"] = deaths;
    summary["offersDeclined"] = declined;
    summary["walks"] = walks;
    summary["walksNotFinished"] = failedWalks;
    summary["gold"] = outpost::GameState::backpack ? std::round(outpost::GameState::backpack->gold * 10.0) / 10.0 : 0.0;
    summary["engagedAtEnd"] = outpost::GameState::engagedEnemies.size();
    out << summary.dump(2) << "\n";
    return 0;
}

}  // namespace outpost_sim
