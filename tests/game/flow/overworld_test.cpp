// The shipped overworld, loaded as scene 1 with the real engine services:
// what the scene flow and the later gameplay rely on it to hold.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/content_loader.h"
#include "engine/all/engine_components.h"
#include "engine/nav/nav_world.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/resources.h"
#include "engine/scene/runtime.h"
#include "game/enemies/MobileEnemy.h"
#include "game/flow/SavePoint.h"
#include "game/targets/ResourceNode.h"
#include "game/state/GameState.h"
#include "tests/support/log_capture.h"

namespace outpost {
namespace {

using engine::NavPathStatus;
using engine::Vec3;

constexpr float kEdge = 80.0f;  // the walkable ground ends here on every side

class Overworld : public ::testing::Test {
protected:
    void SetUp() override {
        GameState::ResetProcessState();
        engine::RegisterEngineComponents();
        const char* src = std::getenv("OUTPOST_SOURCE_DIR");
        ASSERT_NE(src, nullptr);
        loader = std::make_unique<engine::ContentLoader>(std::string(src) + "/content");
        ASSERT_FALSE(loader->LoadResourceFolders());
        engine::Resources::SetSource(&loader->Resources());
        auto error = engine::LoadSceneFileNow(rt, *loader, "scenes/overworld.json", 1);
        ASSERT_FALSE(error) << error->Message();
        ASSERT_TRUE(nav().HasMesh());
    }
    void TearDown() override {
        engine::Resources::SetSource(nullptr);
        GameState::ResetProcessState();
    }

    engine::NavWorld& nav() { return rt.Service<engine::NavWorld>(); }

    engine::SceneObject& At(const std::string& path) {
        const auto slash = path.find('/');
        engine::SceneObject* root = rt.Find(path.substr(0, slash));
        engine::SceneObject* o = root && slash != std::string::npos ? root->FindChild(path.substr(slash + 1)) : root;
        if (!o) ADD_FAILURE() << "no object " << path;
        return o ? *o : *rt.Find("World");
    }

    Vec3 Start() { return At("Player_Start_Point").Position(); }

    // A player-sized walker tagged "Player", standing at `at`.
    engine::CharacterController* Walker(const Vec3& at) {
        engine::SceneObject* o = rt.CreateObject("Walker");
        o->SetTag("Player");
        o->SetPosition(at);
        auto* c = o->AddComponent<engine::CharacterController>();
        c->SetCenter({0, 1, 0});
        return c;
    }
    // Pushes walkers along `direction` at 5 m/s for `seconds`, one physics
    // step a frame, all at once.
    void Push(const std::vector<engine::CharacterController*>& walkers, const Vec3& direction, float seconds) {
        const int steps = static_cast<int>(seconds / engine::Clock::kFixedStep);
        for (int i = 0; i < steps; ++i) {
            for (auto* w : walkers) w->Move(glm::normalize(direction) * 5.0f * engine::Clock::kFixedStep);
            rt.Frame(engine::Clock::kFixedStep);
        }
    }

    NavPathStatus PathFromStart(const Vec3& to) {
        const engine::NavPath path = nav().FindPath(Start(), to);
        if (path.status == NavPathStatus::Complete && glm::length(path.corners.back() - to) > 1.0f) {
            return NavPathStatus::Partial;  // a path to the mesh point nearest a place off the ground
        }
        return path.status;
    }

    testing_support::LogCapture log;
    engine::Runtime rt;
    std::unique_ptr<engine::ContentLoader> loader;
};

TEST_F(Overworld, ANewPlayerAtTheStartPointStandsInTheCampSavePoint) {
    const std::vector<SavePoint*> points = rt.FindObjectsOfType<SavePoint>();
    EXPECT_GE(points.size(), 3u);
    for (SavePoint* p : points) {
        auto* box = p->GetComponent<engine::BoxCollider>();
        ASSERT_NE(box, nullptr) << p->Object().Name();
        EXPECT_TRUE(box->IsTrigger()) << p->Object().Name();
        // The spot a player continues from is on the ground, not in the air.
        EXPECT_NEAR(p->Object().Position().y, 0.0f, 1e-4f) << p->Object().Name();
    }

    // The first step of a player spawned at the start saves the camp and scene
    // 1, so that a new game saved at once continues in the overworld.
    Walker(Start());
    rt.Frame(engine::Clock::kFixedStep);
    EXPECT_EQ(GameState::lastSavedScene, 1);
    EXPECT_EQ(GameState::lastSavedPosition, At("SavePoints/Camp").Position());
    EXPECT_LT(glm::length(Start() - GameState::lastSavedPosition), 3.0f);
}

TEST_F(Overworld, EverySavePointAndWildAreaIsReachableOnFootAndBeyondTheRiverOnlyOverTheBridge) {
    struct Place {
        const char* path;
        bool beyondRiver;
    };
    const Place places[] = {
        {"SavePoints/Camp", false},    {"SavePoints/Meadow", false},    {"SavePoints/East Rocks", false},
        {"SavePoints/Bridgehead", true}, {"SavePoints/Highlands", true}, {"Wild/Meadow", false},
        {"Wild/Pinewood", false},      {"Wild/East Rocks", false},      {"Wild/Far Shore", true},
        {"Wild/Highlands", true},      {"Camp/Sites/StockPile", false},
    };
    // Every marker a later issue places something at: the area itself, its
    // spawn areas and dungeon entrances.
    auto spots = [&](const Place& place) {
        engine::SceneObject& o = At(place.path);
        std::vector<const engine::SceneObject*> out{&o};
        if (std::string(place.path).rfind("Wild/", 0) == 0) {
            for (std::size_t i = 0; i < o.ChildCount(); ++i) out.push_back(o.Child(i));
        }
        return out;
    };

    for (const Place& place : places) {
        for (const engine::SceneObject* spot : spots(place)) {
            SCOPED_TRACE(std::string(place.path) + " / " + spot->Name());
            const Vec3 p = spot->Position();
            EXPECT_EQ(PathFromStart(p), place.beyondRiver ? NavPathStatus::Partial : NavPathStatus::Complete);
            // Ground under it for a falling player.
            auto hit = rt.Service<engine::PhysicsWorld>().Raycast(p + Vec3(0, 5, 0), Vec3(0, -1, 0), 10.0f);
            ASSERT_TRUE(hit);
            EXPECT_EQ(hit->collider->Object().Name(), "Ground");
        }
    }

    // Building the bridge switches its blocker off: the far side opens.
    At("Camp/Sites/Bridge/Bridge Blocker").SetActive(false);
    for (const Place& place : places) {
        for (const engine::SceneObject* spot : spots(place)) {
            SCOPED_TRACE(std::string(place.path) + " / " + spot->Name() + " with the bridge open");
            EXPECT_EQ(PathFromStart(spot->Position()), NavPathStatus::Complete);
        }
    }
}

// A new player's first wood, on either side of the camp, and the orbs and
// gold on the way to the Meadow's lie well out of every enemy's sight: a
// player felling a tree or picking them up is not seen (the enemy camps are
// for a player who walks to them).
TEST_F(Overworld, TheFirstWoodAndThePickupsOnTheWayAreOutOfTheEnemiesSight) {
    constexpr float kMargin = 3.0f;  // standing beside a tree, and a step or two
    std::vector<const MobileEnemy*> enemies;
    for (const MobileEnemy* e : rt.FindObjectsOfType<MobileEnemy>()) enemies.push_back(e);
    ASSERT_GE(enemies.size(), 10u);
    std::vector<std::pair<std::string, Vec3>> near;
    for (const ResourceNode* node : rt.FindObjectsOfType<ResourceNode>()) {
        const engine::SceneObject* area = node->Object().Parent();
        if (node->enemyKind == EnemyKind::Trees && area && (area->Name() == "Meadow" || area->Name() == "Pinewood")) {
            near.emplace_back(area->Name() + "/" + node->Object().Name(), node->Object().Position());
        }
    }
    ASSERT_EQ(near.size(), 28u) << "the Meadow's 16 trees and the Pinewood's 12";
    for (const char* pickup : {"Pickups/Meadow Orb", "Pickups/West Road Orb", "Pickups/Meadow Gold",
                               "Pickups/Pinewood Orb", "Pickups/Pinewood Gold", "Enemies/Meadow/Lost Pistol"}) {
        near.emplace_back(pickup, At(pickup).Position());
    }
    for (const auto& [name, at] : near) {
        for (const MobileEnemy* e : enemies) {
            const Vec3 d = e->Object().Position() - at;
            EXPECT_GT(std::hypot(d.x, d.z), e->sightDistance + kMargin)
                << name << " within sight of " << e->Object().Parent()->Name() << "/" << e->Object().Name();
        }
    }
}

TEST_F(Overworld, TheEdgesHoldThePlayerIn) {
    struct Side {
        const char* name;
        Vec3 outward;
    };
    const Side sides[] = {{"north", {0, 0, 1}}, {"south", {0, 0, -1}}, {"east", {1, 0, 0}}, {"west", {-1, 0, 0}}};
    for (const Side& side : sides) {
        SCOPED_TRACE(std::string(side.name) + " edge");
        // Walkers 2 m apart on the walkable ground a few metres in from the
        // edge (none where a tree or a hill stands), all pushed outward.
        std::vector<engine::CharacterController*> walkers;
        for (float t = -kEdge + 3; t <= kEdge - 3; t += 2) {
            const Vec3 along = Vec3(side.outward.z, 0, side.outward.x) * t;
            if (auto from = nav().NearestPoint(side.outward * (kEdge - 3) + along, 0.8f)) walkers.push_back(Walker(*from));
        }
        EXPECT_GT(walkers.size(), 20u);
        Push(walkers, side.outward, 6.0f);  // 30 m: far beyond the edge if nothing held them
        for (auto* w : walkers) {
            const Vec3 p = w->Object().Position();
            EXPECT_LE(std::max(std::abs(p.x), std::abs(p.z)), kEdge) << "a walker left at " << p.x << ", " << p.z;
            rt.Destroy(&w->Object());
        }
    }
}

TEST_F(Overworld, TheRiverIsCrossedOnlyAtTheBridgeOnceItsBlockerIsGone) {
    // Walkers 2 m apart along the camp's side, all walking north: every one
    // is still on the camp's side afterwards.
    std::vector<engine::CharacterController*> walkers;
    for (float x = -kEdge + 1; x <= kEdge - 1; x += 2) {
        if (auto from = nav().NearestPoint({x, 0, -2}, 0.8f)) walkers.push_back(Walker(*from));
    }
    EXPECT_GT(walkers.size(), 40u);
    Push(walkers, {0, 0, 1}, 6.0f);
    for (auto* w : walkers) {
        const Vec3 p = w->Object().Position();
        EXPECT_EQ(PathFromStart(p), NavPathStatus::Complete) << "a walker crossed at " << p.x << ", " << p.z;
        rt.Destroy(&w->Object());
    }
    rt.Frame(0.0f);

    const Vec3 bridge = At("Camp/Sites/Bridge").Position();
    engine::CharacterController* walker = Walker(bridge + Vec3(0, 0, -9));
    Push({walker}, {0, 0, 1}, 4.0f);
    EXPECT_LT(walker->Object().Position().z, bridge.z - 3.0f) << "the blocker stops the crossing";

    At("Camp/Sites/Bridge/Bridge Blocker").SetActive(false);
    Push({walker}, {0, 0, 1}, 4.0f);
    EXPECT_GT(walker->Object().Position().z, bridge.z + 6.0f) << "across the bridge site";
}

}  // namespace
}  // namespace outpost
