#include "tests/game/dungeons/dungeon_fixture.h"

#include <unistd.h>

#include <atomic>
#include <cstdlib>

#include "engine/platform/advert_service.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/system_locale.h"
#include "engine/scene/resources.h"
#include "engine/ui/text_label.h"
#include "engine/ui/ui_system.h"
#include "game/flow/EventMenu.h"
#include "game/flow/StartGame.h"
#include "game/state/AllScore.h"
#include "game/state/SaveLoad.h"

namespace dungeon_test {
namespace {

void ResetProcess() {
    outpost::AllScore::ResetProcessState();
    outpost::EventMenu::ClearAllListeners();
}

}  // namespace

void DungeonTest::SetUp() {
    static std::atomic<int> counter{0};
    dataDir = std::filesystem::temp_directory_path() /
              ("outpost-dungeon-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(dataDir);
    engine::DataFolder::SetOverride(dataDir);
    ASSERT_TRUE(engine::SystemLocale::SetLanguage("en"));
    engine::AdvertService::ResetOutcome();
    Launch();
}

void DungeonTest::TearDown() {
    rt.reset();
    engine::Resources::SetSource(nullptr);
    loader.reset();
    ResetProcess();
    engine::AdvertService::ResetOutcome();
    engine::DataFolder::ClearOverride();
    engine::SystemLocale::ClearOverrides();
    std::error_code ec;
    std::filesystem::remove_all(dataDir, ec);
}

void DungeonTest::Launch(const std::string& sceneList) {
    ResetProcess();
    const char* src = std::getenv("OUTPOST_SOURCE_DIR");
    ASSERT_NE(src, nullptr);
    loader = std::make_unique<engine::ContentLoader>(std::filesystem::path(src) / "content");
    rt = std::make_unique<engine::Runtime>(1);
    auto error = outpost::StartGame(*rt, *loader, sceneList);
    ASSERT_FALSE(error) << error->Message();
}

void DungeonTest::Relaunch(const std::string& sceneList) {
    rt.reset();
    engine::Resources::SetSource(nullptr);
    loader.reset();
    Launch(sceneList);
}

engine::SceneObject* DungeonTest::Obj(const std::string& path) const {
    const auto slash = path.find('/');
    const std::string rootName = path.substr(0, slash);
    for (std::size_t i = 0; i < rt->RootCount(); ++i) {
        engine::SceneObject* root = rt->Root(i);
        if (root->Name() != rootName || root->Destroyed()) continue;
        if (slash == std::string::npos) return root;
        if (engine::SceneObject* found = root->FindChild(path.substr(slash + 1))) return found;
    }
    ADD_FAILURE() << "no object " << path;
    return nullptr;
}

bool DungeonTest::Shown(const std::string& path) const {
    const engine::SceneObject* o = Obj(path);
    return o && o->ActiveInHierarchy();
}

std::string DungeonTest::LabelText(const std::string& path) const {
    const engine::SceneObject* o = Obj(path);
    const auto* label = o ? o->GetComponent<engine::LabelBase>() : nullptr;
    return label ? label->Text() : "<no label>";
}

void DungeonTest::Press(const std::string& path) {
    ASSERT_EQ(rt->Service<engine::UiSystem>().PressButton(path), engine::PressResult::Pressed) << path;
}

void DungeonTest::PutPlayer(const engine::Vec3& p) {
    engine::SceneObject* player = Player();
    ASSERT_NE(player, nullptr);
    player->SetPosition(p);
    Frames(3);
}

void DungeonTest::StartNewGame() {
    Frames(2);
    Press("Menu/Canvas/Start Menu/New Game");
    Press("Menu/Canvas/Character Choice/Boy");
    Press("Menu/Canvas/Character Confirmation/Card/Yes");
    Seconds(1);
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

void DungeonTest::WriteSave() {
    std::filesystem::create_directories(dataDir);
    ASSERT_TRUE(outpost::SaveLoad::SaveParametr(dataDir / outpost::SaveLoad::kFileName));
}

}  // namespace dungeon_test
