#include "tests/game/dungeons/dungeon_fixture.h"

#include <stdexcept>

#include "engine/platform/advert_service.h"
#include "game/state/AllScore.h"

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
    ASSERT_NE(player, nullptr);
    player->SetPosition(p);
    Frames(3);
}

void DungeonTest::StartNewGame() {
    LaunchedGameTest::StartNewGame("Boy");
    Press("Menu/Canvas/Tutorial/Card/Close");
}

outpost::DangeEnter& DungeonTest::Entrance(const std::string& path) const {
    engine::SceneObject* o = Obj(path);
    auto* entrance = o ? o->GetComponent<outpost::DangeEnter>() : nullptr;
    if (!entrance) throw std::runtime_error("no DangeEnter at " + path);
    return *entrance;
}

outpost::DungenSection& DungeonTest::Room(const std::string& path) const {
    engine::SceneObject* o = Obj(path);
    auto* room = o ? o->GetComponent<outpost::DungenSection>() : nullptr;
    if (!room) throw std::runtime_error("no DungenSection at " + path);
    return *room;
}

outpost::DangeEnterSave* DungeonTest::Record(int n) {
    outpost::Ref<outpost::DangeEnterSave> record;
    if (!outpost::AllScore::_dangeOpen || !outpost::AllScore::_dangeOpen->TryGetValue(n, record)) return nullptr;
    return record.get();
}

}  // namespace dungeon_test
