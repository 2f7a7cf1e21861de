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

#include "game/state/AllScore.h"
#include "game/state/SaveLoad.h"

namespace save_test {

namespace fs = std::filesystem;
using namespace outpost;

// A fresh folder under the system's temporary folder, removed afterwards.
class ScratchFolder {
public:
    explicit ScratchFolder(const std::string& name) {
        static int counter = 0;
        path_ = fs::temp_directory_path() /
                (name + "_" + std::to_string(::getpid()) + "_" + std::to_string(++counter));
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~ScratchFolder() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const fs::path& Path() const { return path_; }
    fs::path operator/(const std::string& name) const { return path_ / name; }

private:
    fs::path path_;
};

inline std::vector<std::uint8_t> ReadBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const fs::path& p, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline Ref<Achivka> Bonus(UpgradeChouse kind, float point, bool upgrade) {
    auto a = std::make_shared<Achivka>();
    a->_upgradeChouse = kind;
    a->_point = point;
    a->_upgrade = upgrade;
    return a;
}

inline Ref<SaveItemObg> Item(int name, std::string icon, SlotItem slot, Ref<List<Achivka>> bonuses) {
    auto it = std::make_shared<SaveItemObg>();
    it->_nameItem = name;
    it->_iconName = std::move(icon);
    it->_slotItem = slot;
    it->_itemCategory = ItemCategory::Weapon;
    it->_excluCategory = ExclusiveCategory::Gold;
    it->_weaponToolChouse = WeaponToolChouse::molot;
    it->_levelItem = 2;
    it->_maxLevelItem = 10;
    it->_startCost = 50;
    it->_cost = 150;
    it->_achivkaList = std::move(bonuses);
    return it;
}

inline Ref<BuildingHomesSave> Home(Building kind, int id, float level) {
    auto h = std::make_shared<BuildingHomesSave>();
    h->_building = kind;
    h->_amountProduced = 3.5f;
    h->_storegeVolume = 100.0f * level;
    h->_level = level;
    h->_maxLevel = 10.0f;
    h->_miningInSec = 1.5f;
    h->_speedProduction = 4.0f;
    h->_startCostGoldUpgrade = 200.0f;
    h->_costGoldUpgrade = 400.0f;
    h->_costAutoGet = 12.6f;
    h->_active = true;
    h->_identifNamber = id;
    return h;
}

// A new game with something in every saved member. The sword in slot 1 and
// the ring in the inventory share one bonus list, as an item and the
// template it was made from do.
inline void FillState() {
    AllScore::NewGame();
    AllScore::_tutorSow = true;
    AllScore::_tempTimerInGame = 431.25f;
    AllScore::_selPers = SelPers::girl;
    AllScore::_levelLastSave = 3;
    AllScore::_scenLoad = 4;
    AllScore::_lastPlayerSavePosition = engine::Vec3(12.5f, 0.25f, -7.75f);

    auto shared = std::make_shared<List<Achivka>>();
    shared->push_back(Bonus(UpgradeChouse::AtakaDameg, 4.5f, true));
    shared->push_back(Bonus(UpgradeChouse::Regen, 0.1f, false));
    AllScore::_SlotsAll->Add(1, Item(101, "sword_01", SlotItem::weapon, shared));
    AllScore::_SlotsAll->Add(3, Item(102, "Шлем", SlotItem::Helmet, std::make_shared<List<Achivka>>()));
    AllScore::_ItemObgAllInventa->push_back(Item(103, "ring", SlotItem::Glove, shared));
    AllScore::_ItemObgAllInventa->push_back(Item(104, "", SlotItem::Boots, nullptr));

    auto homes = std::make_shared<List<BuildingHomesSave>>();
    homes->push_back(Home(Building::Sawmill, 0, 1.0f));
    homes->push_back(Home(Building::SteelOre, 1, 3.0f));
    AllScore::_buildingHomeSave->Add(1, homes);
    AllScore::_buildingHomeSave->Add(4, std::make_shared<List<BuildingHomesSave>>());
    auto shop = std::make_shared<BuildingNoUpdateSave>();
    shop->_building = Building::Shop;
    shop->_identifNamber = 2;
    shop->_active = true;
    AllScore::_buildingNoUpdateSave->Add(1, std::make_shared<List<BuildingNoUpdateSave>>(List<BuildingNoUpdateSave>{shop}));

    AllScore::_kazna->_LvPers = 2;
    AllScore::_kazna->_goldTotal = 1250.75f;
    AllScore::_bacPac->_levelBacPac = 3;
    AllScore::_bacPac->_maxBackAPcTemp = 85.69f;
    AllScore::_characteristic->_chHelth = 57.6f;
    AllScore::_dangeOpen->Add(5, std::make_shared<DangeEnterSave>(120, 2));
    AllScore::_dangeOpen->Add(6, std::make_shared<DangeEnterSave>(0, 1));
}

// Writes the game state into a save file in a scratch folder and reads it
// back into a new game, as closing and reopening the game does: the state
// then holds the records the file gave, whatever their values. False when
// the file was not written or not loaded.
inline bool ThroughASave() {
    ScratchFolder folder("outpost-through-a-save");
    const fs::path file = folder / SaveLoad::kFileName;
    if (!SaveLoad::SaveParametr(file)) return false;
    AllScore::NewGame();
    return SaveLoad::LoadParametr(file) == SaveLoad::LoadOutcome::Loaded;
}

}  // namespace save_test
