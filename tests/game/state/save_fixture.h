#pragma once
// Shared pieces of the save tests: a scratch folder and a small state that
// uses every kind of member, with the sharing a real game produces.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "game/state/GameState.h"
#include "game/state/SaveLoad.h"

namespace save_test {

namespace fs = std::filesystem;
using namespace outpost;

// A fresh folder under the system's temporary folder, removed afterwards.
class ScratchFolder {
public:
    explicit ScratchFolder(const std::string& name) {
        static int counter = 0;
        // The process id keeps test programs running side by side apart, and the counter separates
        // folders of the same name within one process.
        path_ = fs::temp_directory_path() /
                (name + "_" + std::to_string(::getpid()) + "_" + std::to_string(++counter));
        // Process ids are used again over time, so a folder left by a run that was killed may
        // already have this name.
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~ScratchFolder() {
        std::error_code ec;
        // The overload with an error code does not throw. An exception leaving a destructor would
        // end the program, so a folder that cannot be removed is left behind.
        fs::remove_all(path_, ec);
    }
    // Two copies would both remove the same folder, the first while the other still uses it.
    // Deleting the copy also rules out moving.
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const fs::path& Path() const { return path_; }
    fs::path operator/(const std::string& name) const { return path_ / name; }

private:
    fs::path path_;
};

// A file that cannot be opened gives an empty vector, the same as an empty file.
inline std::vector<std::uint8_t> ReadBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces the whole file. The stream closes on return, so the bytes can be read back right after
// the call.
inline void WriteBytes(const fs::path& p, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline Ref<ItemBonus> Bonus(BonusKind kind, float point, bool upgrade) {
    auto a = std::make_shared<ItemBonus>();
    a->kind = kind;
    a->points = point;
    a->upgradable = upgrade;
    return a;
}

inline Ref<SavedItem> Item(int name, std::string icon, SlotItem slot, Ref<List<ItemBonus>> bonuses) {
    auto it = std::make_shared<SavedItem>();
    it->nameId = name;
    it->iconName = std::move(icon);
    it->slot = slot;
    it->category = ItemCategory::Weapon;
    it->rarity = ExclusiveCategory::Gold;
    it->weaponOrTool = WeaponOrTool::Hammer;
    it->level = 2;
    it->maxLevel = 10;
    it->startPrice = 50;
    it->price = 150;
    it->bonuses = std::move(bonuses);
    return it;
}

inline Ref<ProductionSiteRecord> Home(Building kind, int id, float level) {
    auto h = std::make_shared<ProductionSiteRecord>();
    h->building = kind;
    h->amountProduced = 3.5f;
    h->storageVolume = 100.0f * level;
    h->level = level;
    h->maxLevel = 10.0f;
    h->amountPerStep = 1.5f;
    h->secondsPerStep = 4.0f;
    h->startUpgradePrice = 200.0f;
    h->upgradePriceGold = 400.0f;
    h->autoDeliveryPrice = 12.6f;
    h->isActive = true;
    h->siteNumber = id;
    return h;
}

// A new game with something in every saved member. The sword in slot 1 and
// the ring in the inventory share one bonus list, as an item and the
// template it was made from do.
inline void FillState() {
    GameState::NewGame();
    GameState::tutorialShown = true;
    GameState::playTime = 431.25f;
    GameState::character = Character::girl;
    GameState::lastSavedScene = 3;
    GameState::sceneToLoad = 4;
    GameState::lastSavedPosition = engine::Vec3(12.5f, 0.25f, -7.75f);

    auto shared = std::make_shared<List<ItemBonus>>();
    shared->push_back(Bonus(BonusKind::AttackDamage, 4.5f, true));
    shared->push_back(Bonus(BonusKind::Regen, 0.1f, false));
    GameState::equipped->Add(1, Item(101, "sword_01", SlotItem::weapon, shared));
    GameState::equipped->Add(3, Item(102, "Шлем", SlotItem::Helmet, std::make_shared<List<ItemBonus>>()));
    GameState::inventory->push_back(Item(103, "ring", SlotItem::Glove, shared));
    GameState::inventory->push_back(Item(104, "", SlotItem::Boots, nullptr));

    auto homes = std::make_shared<List<ProductionSiteRecord>>();
    homes->push_back(Home(Building::Sawmill, 0, 1.0f));
    homes->push_back(Home(Building::SteelOre, 1, 3.0f));
    GameState::productionSites->Add(1, homes);
    GameState::productionSites->Add(4, std::make_shared<List<ProductionSiteRecord>>());
    auto shop = std::make_shared<FixedSiteRecord>();
    shop->building = Building::Shop;
    shop->siteNumber = 2;
    shop->isActive = true;
    GameState::fixedSites->Add(1, std::make_shared<List<FixedSiteRecord>>(List<FixedSiteRecord>{shop}));

    GameState::treasury->level = 2;
    GameState::treasury->goldTotal = 1250.75f;
    GameState::backpack->backpackLevel = 3;
    GameState::backpack->freeVolume = 85.69f;
    GameState::characteristics->health = 57.6f;
    GameState::dungeonCooldowns->Add(5, std::make_shared<DungeonEntranceRecord>(120, 2));
    GameState::dungeonCooldowns->Add(6, std::make_shared<DungeonEntranceRecord>(0, 1));
}

// Writes the game state into a save file in a scratch folder and reads it
// back into a new game, as closing and reopening the game does: the state
// then holds the records the file gave, whatever their values. False when
// the file was not written or not loaded.
inline bool ThroughASave() {
    ScratchFolder folder("outpost-through-a-save");
    const fs::path file = folder / SaveLoad::kFileName;
    if (!SaveLoad::SaveParameters(file)) return false;
    GameState::NewGame();
    return SaveLoad::LoadParameters(file) == SaveLoad::LoadOutcome::Loaded;
}

}  // namespace save_test
