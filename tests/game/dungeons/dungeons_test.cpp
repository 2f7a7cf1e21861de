// Dungeons met the way the player meets them: the game started from its menu,
// the player put into entrance, room and exit triggers, the manual clock
// advanced. The test world has two entrances: A (dungeon 1, base 1800 s) at
// (0, 0, 10) and B (dungeon 2, base 100 s) at (12, 0, 10), each returning the
// player 5 m to its south; both lead to the test dungeon (scene 2), whose
// rooms stand at z = 10 and z = 30 and whose exit is at z = -8.
#include <algorithm>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "engine/core/clock.h"
#include "engine/physics/character_controller.h"
#include "engine/platform/advert_service.h"
#include "engine/ui/ui_system.h"
#include "game/dungeons/DungeonExit.h"
#include "game/dungeons/DungeonEnterPanel.h"
#include "game/dungeons/DungeonGate.h"
#include "game/targets/HitTarget.h"
#include "game/flow/GameFlow.h"
#include "game/state/GameState.h"
#include "tests/game/dungeons/dungeon_fixture.h"

namespace dungeon_test {
namespace {

using engine::Vec3;
using outpost::GameState;

const Vec3 kEntranceA{0, 0, 10};
const Vec3 kReturnA{0, 0, 5};
const Vec3 kEntranceB{12, 0, 10};
const Vec3 kReturnB{12, 0, 5};
const Vec3 kRoom1{0, 0, 10};
const Vec3 kRoom2{0, 0, 30};
const Vec3 kExit{0, 0, -8};
const Vec3 kAside{-10, 0, 0};  // outside every trigger of both test scenes

::testing::AssertionResult NearXZ(const Vec3& actual, const Vec3& expected, float tolerance = 0.1f) {
    // Only x and z are compared, each within the tolerance on its own; a difference in height
    // never fails the check.
    if (std::abs(actual.x - expected.x) <= tolerance && std::abs(actual.z - expected.z) <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "at (" << actual.x << ", " << actual.z << "), expected (" << expected.x
                                         << ", " << expected.z << ")";
}

class Entrances : public DungeonTest {
protected:
    void SetUp() override {
        DungeonTest::SetUp();
        StartNewGame();
        // Scene 1 is the world with the two entrances. A fatal failure in set-up keeps the test
        // body from running.
        ASSERT_EQ(rt->ActiveSceneIndex(), 1);
    }

    // Walks into the entrance at `at` from outside it.
    void WalkInto(const Vec3& at) {
        // The step aside makes the next move a fresh entry even when the player already stands in
        // the trigger, as he does after answering no.
        PutPlayer(kAside);
        PutPlayer(at);
    }
    // Answers the open question.
    void Answer(bool yes) { Press(std::string("Menu/Dungeon Question/Panel/Card/") + (yes ? "Yes" : "No")); }
    // Into entrance `at` with yes, on until the dungeon has loaded.
    void Enter(const Vec3& at) {
        // The asserts here end only this helper, so after a failure the calling test still runs
        // its own checks. The second after the answer gives the load time to finish; none of it
        // comes off the cooldown, which stands still in the dungeon.
        WalkInto(at);
        ASSERT_TRUE(QuestionShown());
        Answer(true);
        Seconds(1);
        ASSERT_EQ(rt->ActiveSceneIndex(), 2);
    }
    // Through the dungeon's exit, up to the first frame of the world again.
    void Leave() {
        PutPlayer(kExit);
        // Steps one frame at a time, 120 at most, to stop on the very frame the world becomes
        // active. A fixed wait would let the cooldown tick on by an unknown number of seconds and
        // spoil the exact counts checked after leaving.
        for (int i = 0; i < 120 && rt->ActiveSceneIndex() != 1; ++i) Frames(1);
        ASSERT_EQ(rt->ActiveSceneIndex(), 1);
        Frames(1);
    }
    // The rewarded offer for the cooldown, pressed as the player would.
    void WatchOffer(engine::AdOutcome outcome) {
        // The outcome is set before the press so that it stands for the whole play. The two
        // seconds past the play time leave room for the offer to close and, after a watched video,
        // for the dungeon to load.
        engine::AdvertService::SetOutcome(outcome);
        Press("Adverts/Offer/Card/Watch");
        Seconds(engine::AdvertService::kPlaySeconds + 2);
    }
};

TEST_F(Entrances, TheQuestionHoldsTheGameAndNoLeavesEverythingAsItWas) {
    // One death is put in because a yes sets the count back to 0: if it is still 1 after the no,
    // the entry code did not run.
    GameState::playerDeaths = 1;
    WalkInto(kEntranceA);
    EXPECT_TRUE(QuestionShown());
    EXPECT_TRUE(GameState::pausedForAdvert);
    EXPECT_EQ(rt->GetClock().TimeScale(), 0.0f);
    Seconds(5);
    EXPECT_TRUE(QuestionShown()) << "the question waits for an answer";
    EXPECT_EQ(rt->ActiveSceneIndex(), 1);

    Answer(false);
    EXPECT_FALSE(QuestionShown());
    EXPECT_FALSE(GameState::pausedForAdvert);
    EXPECT_EQ(rt->GetClock().TimeScale(), 1.0f);
    // A second is as long as Enter waits for a load, so a dungeon wrongly started by the no would
    // be active by now.
    Seconds(1);
    EXPECT_EQ(rt->ActiveSceneIndex(), 1);
    EXPECT_EQ(Record(1), nullptr);
    EXPECT_EQ(GameState::playerDeaths, 1);
    EXPECT_FALSE(GameState::inDungeon);
    EXPECT_EQ(LabelText("Labels/A"), "");

    WalkInto(kEntranceA);
    EXPECT_TRUE(QuestionShown()) << "walking in again asks again";
}

TEST_F(Entrances, YesStoresTheWayBackStartsTheCooldownAndLoadsTheDungeon) {
    // Starts from a value other than 0, or the reset checked below would pass without having
    // happened.
    GameState::playerDeaths = 2;
    Enter(kEntranceA);
    ASSERT_NE(Record(1), nullptr);
    // The first entry costs the base once, 1800 x 1.
    EXPECT_EQ(Record(1)->cooldownSeconds, 1800);
    EXPECT_EQ(Record(1)->timesEntered, 1);
    EXPECT_EQ(Record(2), nullptr) << "only the entrance that asked acts on the answer";
    EXPECT_EQ(GameState::playerDeaths, 0);
    // The stored place is the entrance's return point at z = 5, not the spot at z = 10 where the
    // player stood when asked. Storing the latter would bring him back inside the trigger.
    EXPECT_TRUE(NearXZ(GameState::lastSavedPosition, kReturnA));
    EXPECT_EQ(GameState::lastSavedScene, 1);
    EXPECT_TRUE(GameState::inDungeon);
    ASSERT_NE(Player(), nullptr);
    EXPECT_TRUE(NearXZ(Player()->Position(), Vec3(0, 0, 0))) << "at the dungeon's start point";
}

TEST_F(Entrances, TheCooldownCountsRealSecondsOnlyWhileTheWorldIsLoaded) {
    Enter(kEntranceA);
    Seconds(40);
    EXPECT_EQ(Record(1)->cooldownSeconds, 1800) << "time inside the dungeon does not count";

    Leave();
    EXPECT_FALSE(GameState::inDungeon);
    ASSERT_NE(Player(), nullptr);
    EXPECT_TRUE(NearXZ(Player()->Position(), kReturnA)) << "back at the entrance's return point";
    // Leave stops one frame after the world is active, so a single tick has run: 1800 - 1 = 1799
    // s, which is 29 min 59 s.
    EXPECT_EQ(LabelText("Labels/A"), "00:29:59") << "the first tick comes at once";
    EXPECT_EQ(Record(1)->cooldownSeconds, 1799);

    Seconds(10);
    EXPECT_EQ(Record(1)->cooldownSeconds, 1789);
    // A time scale of 0 stops game time but not the real seconds, so five more ticks are due: 1789
    // - 5 = 1784 s, or 29 min 44 s. The scale goes back to 1 before the checks so that the game
    // does not stay paused.
    rt->GetClock().SetTimeScale(0.0f);
    Seconds(5);
    rt->GetClock().SetTimeScale(1.0f);
    EXPECT_EQ(Record(1)->cooldownSeconds, 1784) << "a paused game counts too";
    EXPECT_EQ(LabelText("Labels/A"), "00:29:44");
}

TEST_F(Entrances, AClosedEntranceOffersTheVideoAndOnlyAWatchedOneLetsIn) {
    Enter(kEntranceA);
    Leave();
    // Twenty seconds of 1800 leave the entrance well inside its cooldown.
    Seconds(20);
    WalkInto(kEntranceA);
    EXPECT_FALSE(QuestionShown()) << "a closed entrance never asks";
    ASSERT_TRUE(OfferShown());
    EXPECT_TRUE(GameState::pausedForAdvert);
    // Taken while the offer is open, to compare with the count after the video: the real seconds
    // of the play must have come off it, and closing early must not have set a new cooldown.
    const int before = Record(1)->cooldownSeconds;

    WatchOffer(engine::AdOutcome::Close);
    EXPECT_FALSE(OfferShown());
    EXPECT_FALSE(GameState::pausedForAdvert);
    EXPECT_EQ(rt->ActiveSceneIndex(), 1);
    EXPECT_LT(Record(1)->cooldownSeconds, before) << "the countdown goes on";
    EXPECT_EQ(Record(1)->timesEntered, 1);

    WalkInto(kEntranceA);
    ASSERT_TRUE(OfferShown());
    // Declining is the second way to stay out, besides closing the video early; neither may load
    // the dungeon.
    Press("Adverts/Offer/Card/Decline");
    Seconds(1);
    EXPECT_EQ(rt->ActiveSceneIndex(), 1);

    WalkInto(kEntranceA);
    ASSERT_TRUE(OfferShown());
    WatchOffer(engine::AdOutcome::Watch);
    EXPECT_EQ(rt->ActiveSceneIndex(), 2) << "a watched video enters without the question";
    // This is the second entry, so the cooldown is 1800 x 2 = 3600. Nothing of the unfinished
    // first cooldown is left in it.
    EXPECT_EQ(Record(1)->cooldownSeconds, 3600);
    EXPECT_EQ(Record(1)->timesEntered, 2);
}

TEST_F(Entrances, EachEntryLengthensTheNextCooldownByTheBase) {
    // Entrance B's base is 100 s.
    for (int entry = 1; entry <= 3; ++entry) {
        Enter(kEntranceB);
        // Entries 1, 2 and 3 give 100, 200 and 300 s. Each round waits its cooldown out, since
        // Enter needs an open entrance that asks its question.
        EXPECT_EQ(Record(2)->cooldownSeconds, 100 * entry) << "entry " << entry;
        EXPECT_EQ(Record(2)->timesEntered, entry);
        Leave();
        EXPECT_TRUE(NearXZ(Player()->Position(), kReturnB));
        // Leave has already used one tick, so 100 x entry - 1 seconds remain and this wait is
        // longer than needed. The count must stop at 0 and not run below it.
        Seconds(100.0 * entry + 1);
        EXPECT_EQ(Record(2)->cooldownSeconds, 0);
        EXPECT_EQ(LabelText("Labels/B"), "");
    }
    // Records are kept by dungeon number: three entries through B leave none for A.
    EXPECT_EQ(Record(1), nullptr);
}

TEST_F(Entrances, ASavedCountAtTheTopOfTheIntRangeHoldsTheCooldownThere) {
    // An entry adds one to the count and base x count to the cooldown; both
    // came from the save and overflowed an int (UBSan).
    GameState::dungeonCooldowns->Set(2, std::make_shared<outpost::DungeonEntranceRecord>(0, std::numeric_limits<int>::max()));
    // The record has no cooldown left, so the entrance asks as an open one does. The entry then
    // holds the count at the limit instead of wrapping to a negative number, and 100 x count is
    // held there as well.
    Enter(kEntranceB);
    EXPECT_EQ(Record(2)->timesEntered, std::numeric_limits<int>::max());
    EXPECT_EQ(Record(2)->cooldownSeconds, std::numeric_limits<int>::max());
}

TEST_F(Entrances, ASavedCooldownWaitsThroughTheMenuAndGoesOnAfterContinue) {
    Enter(kEntranceA);
    // Saved inside the dungeon, with the full 1800 s still to run.
    WriteSave();
    Seconds(30);
    Relaunch();
    Frames(2);
    Seconds(60);  // in the menu
    Press("Menu/Canvas/Start Menu/Continue");
    Seconds(1);
    ASSERT_EQ(rt->ActiveSceneIndex(), 1) << "a game saved in a dungeon continues in the world it was entered from";
    EXPECT_TRUE(NearXZ(Player()->Position(), kReturnA));
    ASSERT_NE(Record(1), nullptr);
    // Neither the 30 s in the dungeon nor the 60 s in the menu have come off. The one second
    // missing is the tick that comes as soon as the world is loaded.
    EXPECT_EQ(Record(1)->cooldownSeconds, 1799);
    EXPECT_EQ(Record(1)->timesEntered, 1);
}

TEST_F(Entrances, ADamagedRecordOrCooldownTableIsRepairedNotACrash) {
    // A save may hold a null entry, or no table at all.
    GameState::dungeonCooldowns->Set(1, nullptr);
    // Enter asserts that the question is shown, so a null entry has to count as an open entrance.
    // The yes then puts a fresh record in its place.
    Enter(kEntranceA);
    ASSERT_NE(Record(1), nullptr);
    EXPECT_EQ(Record(1)->cooldownSeconds, 1800);
    Leave();
    // The table goes while the world and both entrances are running, so the frames inside WalkInto
    // already have to cope without it. The yes must then create the table as well as the record
    // for B.
    GameState::dungeonCooldowns = nullptr;
    WalkInto(kEntranceB);
    EXPECT_TRUE(QuestionShown());
    Answer(true);
    Seconds(1);
    ASSERT_NE(Record(2), nullptr);
    EXPECT_EQ(Record(2)->cooldownSeconds, 100);
}

class Rooms : public Entrances {
protected:
    void SetUp() override {
        Entrances::SetUp();
        // Each room test starts in the test dungeon with both packs asleep.
        Enter(kEntranceA);
    }
    void Kill(const std::string& path) {
        // The frame after Destroy lets the removal go through before the caller looks at the room
        // again.
        rt->Destroy(Obj(path));
        Frames(1);
    }
};

TEST_F(Rooms, ARoomWakesItsPackAndClearsWhenNoEnemyIsLeftInTheScene) {
    outpost::DungeonRoom& room1 = Room("Room 1");
    outpost::DungeonRoom& room2 = Room("Room 2");
    EXPECT_FALSE(Shown("Room 1/Pack"));
    EXPECT_FALSE(Shown("Room 2/Pack"));

    PutPlayer(kRoom1);
    EXPECT_TRUE(Shown("Room 1/Pack"));
    EXPECT_FALSE(Shown("Room 2/Pack"));
    // Walking into a room stores that room's position; the same check after room 2 shows that it
    // follows the player from room to room.
    EXPECT_TRUE(NearXZ(GameState::dungeonEntrancePosition, kRoom1));
    EXPECT_EQ(room1.startCount, 1);
    Seconds(2);
    // Both enemies of the pack are alive, so the watch has looked many times in these two seconds
    // without clearing the room.
    EXPECT_EQ(room1.endCount, 0);
    EXPECT_TRUE(Shown("Gate 1"));

    Kill("Room 1/Pack/Enemy A");
    Seconds(1);
    EXPECT_EQ(room1.endCount, 0) << "one enemy is left";
    Kill("Room 1/Pack/Enemy B");
    Frames(4);  // the watch looks every 0.05 s
    EXPECT_EQ(room1.endCount, 1) << "a hidden pack of another room does not keep it open";
    EXPECT_FALSE(Shown("Gate 1"));
    Seconds(1);
    EXPECT_EQ(room1.endCount, 1) << "the watch ended";

    // Walking in again starts the room again; with no enemy about it clears at once.
    PutPlayer(kAside);
    PutPlayer(kRoom1);
    EXPECT_EQ(room1.startCount, 2);
    EXPECT_EQ(room1.endCount, 2);

    // Any active enemy of the scene keeps a room open.
    PutPlayer(kRoom2);
    EXPECT_TRUE(Shown("Room 2/Pack"));
    EXPECT_TRUE(NearXZ(GameState::dungeonEntrancePosition, kRoom2));
    PutPlayer(kAside);
    PutPlayer(kRoom1);
    Seconds(1);
    EXPECT_EQ(room1.startCount, 3);
    // Room 1 has lost its own pack, but Enemy C, woken in room 2, is still active in the scene,
    // and that is enough to hold room 1 open.
    EXPECT_EQ(room1.endCount, 2);
    Kill("Room 2/Pack/Enemy C");
    Frames(4);
    EXPECT_EQ(room1.endCount, 3);
    // Room 2's watch went on after the player had left it, so the death of Enemy C clears both
    // rooms.
    EXPECT_EQ(room2.endCount, 1);
}

TEST_F(Rooms, OnlyThePlayerWakesARoomOrTakesTheExit) {
    engine::SceneObject* other = rt->CreateObject("Walker");
    other->SetTag("Enemy");
    // The controller gives the walker a body that triggers can meet, so the counts of 0 below come
    // from who walked in and not from a lack of contact.
    auto* controller = other->AddComponent<engine::CharacterController>();
    controller->SetCenter({0, 1, 0});
    other->SetPosition(kRoom1);
    Frames(3);
    EXPECT_EQ(Room("Room 1").startCount, 0);
    EXPECT_FALSE(Shown("Room 1/Pack"));
    other->SetPosition(kExit);
    // Long enough for a load to finish, had the exit accepted the walker.
    Seconds(1);
    EXPECT_EQ(rt->ActiveSceneIndex(), 2);
}

// The exit asks the flow through the event hub: with the menu (and its flow)
// switched off nobody hears, which is said in one line and leaves the player
// in the dungeon; switched on again, the flow hears the next walk-in.
TEST_F(Rooms, WithoutTheFlowTheExitSaysSoAndThePlayerStays) {
    engine::SceneObject* menu = Obj("Menu");
    ASSERT_NE(menu, nullptr);
    menu->SetActive(false);
    // Announced before the walk-in that logs it; the Contains check below proves that the line
    // really came.
    log.Expect("no GameFlow in the game: the dungeon exit leads nowhere");
    PutPlayer(kExit);
    Seconds(1);
    EXPECT_TRUE(log.Contains("the dungeon exit leads nowhere"));
    EXPECT_EQ(rt->ActiveSceneIndex(), 2);
    EXPECT_TRUE(GameState::inDungeon);

    menu->SetActive(true);
    // The player still stands in the exit trigger. He has to step out first, or Leave would move
    // him to where he already is and no new entry would happen.
    PutPlayer(kAside);
    Leave();
    EXPECT_FALSE(GameState::inDungeon);
}

// The shipped overworld and dungeons: entrances that lead somewhere, rooms
// whose bindings all run, and a dungeon that plays through room by room.
class ShippedDungeons : public DungeonTest {
protected:
    void SetUp() override {
        DungeonTest::SetUp();
        // The base set-up has launched the game on the small test scenes; this starts it again on
        // the shipped list before the new game begins.
        Relaunch(kShippedScenes);
        StartNewGame();
        ASSERT_EQ(rt->ActiveSceneIndex(), 1);
    }
};

TEST_F(ShippedDungeons, EveryDungeonPlaysThroughToItsGiftAndExit) {
    std::vector<outpost::DungeonEntrance*> entrances = rt->FindObjectsOfType<outpost::DungeonEntrance>();
    ASSERT_EQ(entrances.size(), 2u);
    // The search promises no order here, and the loop below matches entrance i with dungeon i + 1.
    std::sort(entrances.begin(), entrances.end(),
              [](auto* a, auto* b) { return a->dungeonNumber < b->dungeonNumber; });
    std::vector<std::pair<int, Vec3>> dungeons;
    for (int i = 0; i < 2; ++i) {
        outpost::DungeonEntrance& e = *entrances[static_cast<std::size_t>(i)];
        EXPECT_EQ(e.dungeonNumber, i + 1);
        // Scene 1 is the world, so dungeon 1 leads to scene 2 and dungeon 2 to scene 3.
        EXPECT_EQ(e.sceneNumber, i + 2);
        EXPECT_EQ(e.startCooldown, 1800);
        ASSERT_NE(e.savePoint, nullptr);
        // Coming back must not land in the entrance again.
        EXPECT_GT(glm::length(e.savePoint->Position() - e.Object().Position()), 4.0f);
        // Scene number and position are copied out as values because the entrances go with the
        // world scene when the first dungeon loads; their pointers must not be used after that.
        dungeons.emplace_back(e.sceneNumber, e.savePoint->Position());
    }

    for (const auto& [scene, back] : dungeons) {
        SCOPED_TRACE("scene " + std::to_string(scene));
        // Sets by hand what a yes at the entrance stores, since StartDungeon is called directly
        // and no question is asked. The exit uses these values to bring the player back to `back`.
        GameState::lastSavedPosition = back;
        GameState::lastSavedScene = 1;
        GameState::inDungeon = true;
        rt->FindObjectOfType<outpost::GameFlow>()->StartDungeon(scene);
        Seconds(1);
        ASSERT_EQ(rt->ActiveSceneIndex(), scene);
        EXPECT_EQ(rt->FindObjectsOfType<outpost::DungeonGate>().size(), 3u);
        ASSERT_EQ(rt->FindObjectsOfType<outpost::DungeonExit>().size(), 1u);

        std::vector<outpost::DungeonRoom*> rooms = rt->FindObjectsOfType<outpost::DungeonRoom>();
        ASSERT_GE(rooms.size(), 3u);
        // Rooms are played by rising z, from the start inwards. The pack sizes and the chest check
        // rely on this order.
        std::sort(rooms.begin(), rooms.end(),
                  [](auto* a, auto* b) { return a->Object().Position().z < b->Object().Position().z; });
        EXPECT_FALSE(Shown("Dungeon/Treasury/Gift Chest"));
        std::size_t packBefore = 0;
        for (std::size_t r = 0; r < rooms.size(); ++r) {
            outpost::DungeonRoom& room = *rooms[r];
            SCOPED_TRACE(room.Object().Name());
            EXPECT_TRUE(room.startRoom.Problems(room.Object(), "_startRoom", engine::ui::ArgumentKind::None).empty());
            EXPECT_TRUE(room.endRoom.Problems(room.Object(), "_endRoom", engine::ui::ArgumentKind::None).empty());
            ASSERT_NE(room.enemyGroup, nullptr);
            EXPECT_FALSE(room.enemyGroup->ActiveSelf());
            const std::size_t pack = room.enemyGroup->ChildCount();
            // The first pack needs at least one enemy and each later one at least as many as the
            // pack before; equal sizes pass.
            EXPECT_GE(pack, std::max<std::size_t>(packBefore, 1)) << "packs grow room by room";
            packBefore = pack;

            PutPlayer(room.Object().Position());
            ASSERT_TRUE(room.enemyGroup->ActiveInHierarchy());
            Frames(1);  // the pack's targets start
            const auto enemies = rt->FindAllWithTag("Enemy");
            // The whole scene is searched, so this also shows that the earlier packs are gone and
            // the later ones still asleep.
            EXPECT_EQ(enemies.size(), pack);
            // Read before the kills, because gold adds up over the rooms and only the rise tells
            // that this pack paid.
            const float gold = GameState::backpack->gold;
            for (engine::SceneObject* enemy : enemies) {
                auto* target = enemy->GetComponent<outpost::HitTarget>();
                ASSERT_NE(target, nullptr) << enemy->Name();
                EXPECT_TRUE(target->destroyAtDeath) << "a room clears only when its enemies go at death";
                // One more than the health left kills in a single hit, whatever the level has made
                // of that health.
                target->TakeDamage(target->hitPoints + 1);
            }
            EXPECT_GT(GameState::backpack->gold, gold) << "the pack paid its reward";
            // Dead enemies stay in the scene for a while and count as present until they are
            // removed. The room must still be open after 2 s and have cleared once, no more, after
            // 4 s.
            Seconds(2);
            EXPECT_EQ(room.endCount, 0) << "the fallen still lie there";
            Seconds(2);
            EXPECT_EQ(room.endCount, 1);
        }
        ASSERT_TRUE(Shown("Dungeon/Treasury/Gift Chest")) << "the last room reveals the gift chest";
        engine::SceneObject* chest = Obj("Dungeon/Treasury/Gift Chest");
        const auto gifts = [&] {
            int shown = 0;
            for (std::size_t i = 0; i < chest->ChildCount(); ++i) {
                // Searching backwards from position 0 can match only at the start, so this tests
                // for the prefix; each match that is switched on adds 1.
                shown += chest->Child(i)->Name().rfind("Gift ", 0) == 0 && chest->Child(i)->ActiveSelf();
            }
            return shown;
        };
        EXPECT_EQ(gifts(), 0);
        PutPlayer(chest->Position());
        EXPECT_EQ(gifts(), 1) << "walking into the chest gives one gift";
        for (std::size_t g = 1; g <= 3; ++g) {
            EXPECT_FALSE(Shown("Dungeon/Gates/Gate " + std::to_string(g) + "/Bars"));
        }
        PutPlayer(rt->FindObjectOfType<outpost::DungeonExit>()->Object().Position());
        Seconds(1);
        // Being back in scene 1 also sets up the next round, which starts its dungeon from the
        // world again.
        ASSERT_EQ(rt->ActiveSceneIndex(), 1);
        EXPECT_TRUE(NearXZ(Player()->Position(), back));
    }
}

}  // namespace
}  // namespace dungeon_test
