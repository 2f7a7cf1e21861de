/*
 * Brackets each launched game with a reset of the advert outcome and turns scene paths and dungeon
 * numbers into the objects the tests check. A path that does not lead to the wanted component
 * throws, while a missing record is an answer in itself.
 */
#include "tests/game/dungeons/dungeon_fixture.h"

#include <stdexcept>

#include "engine/platform/advert_service.h"
#include "game/state/GameState.h"

namespace dungeon_test {

void DungeonTest::SetUp() {
    engine::AdvertService::ResetOutcome();
    LaunchedGameTest::SetUp();
}

void DungeonTest::TearDown() {
    LaunchedGameTest::TearDown();
    engine::AdvertService::ResetOutcome();
}

void DungeonTest::PutPlayer(const engine::Vec3& p) {
    engine::SceneObject* player = Player();
    // A failed ASSERT_NE returns from this helper alone; the calling test goes on.
    ASSERT_NE(player, nullptr);
    player->SetPosition(p);
    Frames(3);
}

void DungeonTest::StartNewGame() {
    LaunchedGameTest::StartNewGame("Boy");
    Press("Menu/Canvas/Tutorial/Card/Close");
}

outpost::DungeonEntrance& DungeonTest::Entrance(const std::string& path) const {
    engine::SceneObject* o = Obj(path);
    auto* entrance = o ? o->GetComponent<outpost::DungeonEntrance>() : nullptr;
    if (!entrance) throw std::runtime_error("no DungeonEntrance at " + path);
    return *entrance;
}

outpost::DungeonRoom& DungeonTest::Room(const std::string& path) const {
    engine::SceneObject* o = Obj(path);
    auto* room = o ? o->GetComponent<outpost::DungeonRoom>() : nullptr;
    if (!room) throw std::runtime_error("no DungeonRoom at " + path);
    return *room;
}

outpost::DungeonEntranceRecord* DungeonTest::Record(int n) {
    outpost::Ref<outpost::DungeonEntranceRecord> record;
    // The table may itself be null, so it is tested before the lookup; a null entry also comes
    // back as nullptr.
    if (!outpost::GameState::dungeonCooldowns || !outpost::GameState::dungeonCooldowns->TryGetValue(n, record)) return nullptr;
    return record.get();
}

}  // namespace dungeon_test
