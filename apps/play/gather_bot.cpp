/*
 * Plays the game through a simulated gamepad stick until enough game time has passed, and adds up
 * what it delivers. Run enters a new game, then on each pass either answers a panel, waits out a
 * death or pause, or makes one Step. A Step keeps or picks a target, or heads for the stock pile,
 * and walking there goes through WalkToward. Frames sends the stored stick before each engine
 * frame, so a direction holds until Steer changes it. Two clocks are used: game time for the limit
 * and the first level, real time for giving up, forgetting and replanning.
 */
#include "apps/play/gather_bot.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "apps/play/play_runner.h"
#include "engine/input/input.h"
#include "engine/nav/nav_world.h"
#include "engine/physics/collider.h"
#include "game/ads/AdvertSchedule.h"
#include "game/targets/ResourceNode.h"
#include "game/shell/InfoPanel.h"
#include "game/player/PlayerHealth.h"
#include "game/resources/StockPile.h"
#include "game/resources/ResourcePickup.h"
#include "game/resources/ExperiencePickup.h"
#include "game/state/GameState.h"

namespace outpost_play {
namespace {

using outpost::GameState;

constexpr float kFrame = 1.0f / 60.0f;
constexpr double kReplanSeconds = 0.5;
constexpr float kCornerReached = 0.35f;
constexpr float kStandDistance = 1.6f;     // stop this near a node's centre: within the hand's 2.2
constexpr float kReachSlack = 2.0f;        // a path ending this near a node reaches it
constexpr double kGiveUpSeconds = 25.0;    // a node not felled (or reached) by then is left for a while
constexpr double kForgetSeconds = 120.0;
constexpr float kPickupPull = 25.0f;       // a pickup counts this many metres nearer than a node

// Drops the height, so distances and headings are measured on the x-z plane; a node's centre may
// lie higher or lower than the player.
engine::Vec2 Ground(const engine::Vec3& v) { return {v.x, v.z}; }

class Bot {
public:
    Bot(PlaySession& session, GatherBotSummary& summary) : session_(session), s_(summary) {}

    bool Run(double gameSeconds, std::string* error) {
        engine::Runtime& rt = session_.Runtime();
        // The way in of every scripted player: the first start's language
        // choice, New game (afresh over a save), the boy, the fade.
        const std::uint64_t framesBefore = rt.GetClock().FrameCount();
        std::string why;
        const bool entered = EnterNewGame(session_, "boy", &why);
        // EnterNewGame runs its frames outside Frames(), so they are added here from the clock's
        // own count.
        s_.frames += static_cast<long long>(rt.GetClock().FrameCount() - framesBefore);
        if (!entered) return Fail(error, "could not get into the overworld: " + why);
        if (rt.ActiveSceneIndex() != 1) {
            return Fail(error, "the new game started in scene " + std::to_string(rt.ActiveSceneIndex()) +
                                   ", not in the overworld (scene 1)");
        }

        const int startLevel = GameState::treasury->level;
        const double startGame = rt.GetClock().GameTime();
        levelAtStart_ = startLevel;
        gameAtStart_ = startGame;
        const double startReal = rt.GetClock().RealTimeSinceStart();
        bool wasDead = false;
        // The limit is tested between steps, and one step can run 30 frames, so the game time
        // recorded at the end may go somewhat past the time asked for.
        while (rt.GetClock().GameTime() - startGame < gameSeconds) {
            if (rt.ActiveSceneIndex() != 1) return Fail(error, "the player left the overworld");
            outpost::PlayerHealth* health = Find(health_);
            const bool dead = health && health->isDead;
            // Counts the change from alive to dead, so a death that lasts many passes adds one.
            if (dead && !wasDead) ++s_.deaths;
            wasDead = dead;
            // AnswerPanels stands first so that it runs even while the player is dead: an offer
            // shown after a death has to be declined for the game to go on.
            if (AnswerPanels() || dead || GameState::pausedForAdvert || !health) {
                Steer({0, 0});
                Frames(1);
                continue;
            }
            Step(health->Object());
        }
        Steer({0, 0});
        // These figures are filled in only when the run reaches its end; a run that fails on the
        // way leaves them at zero.
        s_.levelsGained = GameState::treasury->level - startLevel;
        s_.gameSeconds = rt.GetClock().GameTime() - startGame;
        s_.realSeconds = rt.GetClock().RealTimeSinceStart() - startReal;
        return true;
    }

private:
    static bool Fail(std::string* error, const std::string& why) {
        *error = "gather bot: " + why;
        return false;
    }

    void Frames(int n) {
        engine::Runtime& rt = session_.Runtime();
        for (int i = 0; i < n; ++i) {
            auto& input = rt.Service<engine::Input>();
            input.SetGamepadAxis(engine::GamepadAxis::LeftX, stick_.x);
            input.SetGamepadAxis(engine::GamepadAxis::LeftY, stick_.y);
            rt.Frame(kFrame);
            ++s_.frames;
        }
    }
    void Steer(engine::Vec2 direction) { stick_ = direction; }

    // A component looked up once and again only after it went away (a look-up
    // walks every component of the scene).
    template <class T>
    T* Find(engine::Weak<T>& cache) {
        // An inactive object counts as gone too and leads to a new look-up. The result can be
        // null, which the callers check.
        if (T* t = cache.Get(); t && t->Object().ActiveInHierarchy()) return t;
        cache = session_.Runtime().FindObjectOfType<T>();
        return cache.Get();
    }

    // The offers and hints a player answers: no video, the hint closed.
    bool AnswerPanels() {
        if (auto* ads = Find(ads_); ads && ads->advertInfoPanel && ads->advertInfoPanel->ActiveInHierarchy()) {
            ads->DeclineVideoAdvert();
            Frames(1);
            return true;
        }
        if (auto* info = Find(info_); info && info->infoPanel && info->infoPanel->ActiveInHierarchy()) {
            info->CloseInfo();
            Frames(1);
            return true;
        }
        return false;
    }

    // One decision and the frames it takes to carry out its next bit.
    void Step(engine::SceneObject& player) {
        engine::Runtime& rt = session_.Runtime();
        const double now = rt.GetClock().RealTimeSinceStart();
        const outpost::Backpack& bag = *GameState::backpack;
        // A full bag drops the target, so that after the delivery a new one is chosen from where
        // the player then stands.
        if (bag.freeVolume <= 0.0f) {
            target_ = {};
            Deliver(player);
            return;
        }
        if (!Live(target_) || now - targetSince_ > kGiveUpSeconds) {
            // Only a target that is still there when its time ran out goes on the list; one that
            // was felled or taken needs no entry.
            if (Live(target_)) skipped_.push_back({target_.object, now});
            target_ = ChooseTarget(player.Position());
            targetSince_ = now;
            // Makes the next WalkToward plan at once instead of following what is left of the old
            // path.
            nextPlan_ = 0;
            if (!target_.object) {  // nothing to gather: deliver what there is, or wait
                if (bag.wood + bag.stone + bag.steel + bag.experience + bag.gold > 0) Deliver(player);
                else Frames(30);
                return;
            }
        }
        const engine::Vec3 goal = target_.object->Position();
        // Only nodes are stood beside. A pickup has no stopping distance, because it is taken by
        // walking into it.
        if (target_.node && glm::length(Ground(goal) - Ground(player.Position())) <= kStandDistance) {
            Steer({0, 0});
            Frames(6);  // the attack does the rest
            return;
        }
        WalkToward(player, goal);
    }

    void Deliver(engine::SceneObject& player) {
        engine::Runtime& rt = session_.Runtime();
        auto* stock = Find(stock_);
        if (!stock) {
            Frames(30);
            return;
        }
        // A copy, because the bag may be emptied during the frames that WalkToward runs; the
        // amounts delivered are read from it afterwards.
        const outpost::Backpack before = *GameState::backpack;
        WalkToward(player, stock->Object().Position());
        const outpost::Backpack& after = *GameState::backpack;
        const bool carried = before.wood + before.stone + before.steel + before.gold + before.experience > 0.0f;
        const bool emptied = after.wood + after.stone + after.steel + after.gold + after.experience == 0.0f;
        // A delivery is recognised by its effect: something was carried before these frames and
        // nothing is left after them. Each call walks just a few frames, so most calls on the way
        // to the pile count nothing.
        if (carried && emptied) {
            ++s_.trips;
            s_.wood += before.wood;
            s_.stone += before.stone;
            s_.iron += before.steel;
            s_.gold += before.gold;
            s_.experience += before.experience;
            // Zero means that no delivery has raised the level yet, and trips is already at least
            // 1 here. If the level first rises above its starting value with the third delivery,
            // firstLevelTrip becomes 3 and later trips leave it alone.
            if (s_.firstLevelTrip == 0 && GameState::treasury->level > levelAtStart_) {
                s_.firstLevelTrip = s_.trips;
                s_.firstLevelSeconds = rt.GetClock().GameTime() - gameAtStart_;
            }
        }
    }

    // Steers along the navigation path for a few frames.
    void WalkToward(engine::SceneObject& player, const engine::Vec3& goal) {
        engine::Runtime& rt = session_.Runtime();
        const double now = rt.GetClock().RealTimeSinceStart();
        const engine::Vec3 at = player.Position();
        // Replans when the time is up or the goal has moved. At three frames of 1/60 s a call, a
        // path serves for about ten calls.
        if (now >= nextPlan_ || goal != planGoal_) {
            corners_.clear();
            if (auto* nav = rt.ServiceIfExists<engine::NavWorld>(); nav && nav->HasMesh()) {
                corners_ = nav->FindPath(at, goal).corners;
            }
            // Corner 0 is taken as the place the path starts from, so walking begins with corner
            // 1.
            next_ = 1;
            nextPlan_ = now + kReplanSeconds;
            planGoal_ = goal;
        }
        while (next_ < corners_.size() && glm::length(Ground(corners_[next_]) - Ground(at)) <= kCornerReached) ++next_;
        // The straight line to the goal is used when there is no mesh, no path was found, or the
        // corners are used up.
        engine::Vec2 heading = Ground(goal) - Ground(at);
        if (next_ < corners_.size()) heading = Ground(corners_[next_]) - Ground(at);
        const float len = glm::length(heading);
        // The heading is scaled to length 1 for a full push of the stick; standing exactly on the
        // goal gives no push, which also avoids a division by zero.
        Steer(len > 0.0f ? heading / len : engine::Vec2(0.0f));
        Frames(3);
    }

    // What the bot goes for: a live node it damages, or an experience or gold
    // pickup lying there (walked into, it is taken).
    struct Target {
        engine::SceneObject* object = nullptr;
        outpost::ResourceNode* node = nullptr;
        engine::SceneObject* look = nullptr;  // a pickup's visible part, hidden once taken
    };
    // A default Target has no object and so is not live, which is how Step sees that it must
    // choose.
    static bool Live(const Target& t) {
        if (!t.object || t.object->Destroyed()) return false;
        if (t.node) return !t.node->dead;
        return t.look && t.look->ActiveInHierarchy();
    }

    // The nearest target by path length that a path reaches; pickups count
    // kPickupPull metres nearer (a player goes for them), targets given up
    // lately are left.
    Target ChooseTarget(const engine::Vec3& from) {
        engine::Runtime& rt = session_.Runtime();
        const double now = rt.GetClock().RealTimeSinceStart();
        // Entries older than kForgetSeconds go first, so a target given up 121 seconds ago can be
        // chosen again in this call.
        std::erase_if(skipped_, [&](const Skip& k) { return now - k.since > kForgetSeconds; });
        std::vector<std::pair<float, Target>> candidates;  // straight distance less any pull
        auto skipped = [&](const engine::SceneObject* o) {
            return std::any_of(skipped_.begin(), skipped_.end(), [&](const Skip& k) { return k.object == o; });
        };
        for (outpost::ResourceNode* n : rt.FindObjectsOfType<outpost::ResourceNode>()) {
            if (n->dead || !Damages(*n) || skipped(&n->Object())) continue;
            candidates.push_back({glm::length(n->Object().Position() - from), Target{&n->Object(), n, nullptr}});
        }
        auto addPickup = [&](engine::SceneObject& o, engine::SceneObject* look) {
            // A pickup whose visible part is missing or hidden counts as taken.
            if (!look || !look->ActiveInHierarchy() || skipped(&o)) return;
            candidates.push_back({glm::length(o.Position() - from) - kPickupPull, Target{&o, nullptr, look}});
        };
        for (outpost::ExperiencePickup* p : rt.FindObjectsOfType<outpost::ExperiencePickup>()) addPickup(p->Object(), p->resourceObject);
        for (outpost::ResourcePickup* p : rt.FindObjectsOfType<outpost::ResourcePickup>()) {
            if (p->resource == outpost::Resource::Gold) addPickup(p->Object(), p->resourceObject);
        }
        // Nearest first, so that the loop below can stop early and ask for few paths, which cost
        // more than straight distances.
        std::sort(candidates.begin(), candidates.end(), [](const auto& a, const auto& b) { return a.first < b.first; });

        auto* nav = rt.ServiceIfExists<engine::NavWorld>();
        Target best;
        float bestLength = std::numeric_limits<float>::infinity();
        // The straight distance serves as the least a path could measure. Say a pickup 30 m off
        // has a 36 m path, and a node 10 m off a 14 m path. The pickup sorts first with 5 and
        // scores 11; the node, at 10, is still tried but scores 14 and loses. A candidate at 12
        // would end the loop.
        for (const auto& [distance, t] : candidates) {
            if (distance >= bestLength) break;  // nothing farther can beat it
            const float pull = t.node ? 0.0f : kPickupPull;
            // Without a mesh the straight distance stands, pull already taken off, and the first
            // candidate wins.
            float length = distance;
            if (nav && nav->HasMesh()) {
                const engine::NavPath path = nav->FindPath(from, t.object->Position());
                if (path.corners.empty() ||
                    glm::length(Ground(path.corners.back()) - Ground(t.object->Position())) > kReachSlack) {
                    continue;  // across the river, or walled off
                }
                length = path.length - pull;
            }
            if (length < bestLength) {
                bestLength = length;
                best = t;
            }
        }
        return best;
    }

    // A kind whose gathering figure is zero is left out, as the bot would stand beside such a node
    // until it gave up. Human targets are not gathered.
    static bool Damages(const outpost::HitTarget& n) {
        switch (n.enemyKind) {
            case outpost::EnemyKind::Trees: return GameState::totalTreeGathering > 0.0f;
            case outpost::EnemyKind::Stone: return GameState::totalStoneGathering > 0.0f;
            case outpost::EnemyKind::Steel: return GameState::totalSteelGathering > 0.0f;
            case outpost::EnemyKind::Human: return false;
        }
        return false;
    }

    struct Skip {
        // Only compared with other addresses, not followed.
        const engine::SceneObject* object;
        double since;
    };

    PlaySession& session_;
    GatherBotSummary& s_;
    engine::Vec2 stick_{0.0f};
    Target target_;
    engine::Weak<outpost::PlayerHealth> health_;
    engine::Weak<outpost::AdvertSchedule> ads_;
    engine::Weak<outpost::InfoPanel> info_;
    engine::Weak<outpost::StockPile> stock_;
    int levelAtStart_ = 0;
    // On the game clock, like the limit in Run; targetSince_, nextPlan_ and Skip::since are on the
    // real-time clock, and the two must not be mixed.
    double gameAtStart_ = 0;
    double targetSince_ = 0;
    std::vector<Skip> skipped_;
    std::vector<engine::Vec3> corners_;
    std::size_t next_ = 1;
    double nextPlan_ = 0;
    engine::Vec3 planGoal_{0.0f};
};

}  // namespace

bool RunGatherBot(PlaySession& session, double gameSeconds, GatherBotSummary& summary, std::string* error) {
    // Clears what an earlier run left, since the bot adds to the trips, amounts, deaths and
    // frames.
    summary = {};
    return Bot(session, summary).Run(gameSeconds, error);
}

void PrintGatherBotSummary(const GatherBotSummary& s, std::ostream& out) {
    // The ordered kind keeps the keys in the order written here, so equal summaries print as equal
    // text.
    nlohmann::ordered_json j;
    j["bot"] = "gather";
    j["levels_gained"] = s.levelsGained;
    j["delivered"] = {{"wood", s.wood}, {"stone", s.stone}, {"iron", s.iron}, {"gold", s.gold},
                      {"experience", s.experience}};
    j["trips"] = s.trips;
    j["first_level_trip"] = s.firstLevelTrip;
    // Times are rounded to thousandths: 12.34567 becomes 12.346.
    j["first_level_game_seconds"] = std::round(s.firstLevelSeconds * 1000.0) / 1000.0;
    j["deaths"] = s.deaths;
    j["game_seconds"] = std::round(s.gameSeconds * 1000.0) / 1000.0;
    j["real_seconds"] = std::round(s.realSeconds * 1000.0) / 1000.0;
    j["frames"] = s.frames;
    out << j.dump(2) << "\n";
}

}  // namespace outpost_play
