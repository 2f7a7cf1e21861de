#pragma once
// A small scene built in code for the equipment components: a new game with
// English texts, the backpack screen's component listening to the hub, and
// helpers that make item records, world items and labels.
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>

#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/scene/runtime.h"
#include "engine/ui/text_label.h"
#include "engine/ui/widgets.h"
#include "game/equipment/InventarUpgrade.h"
#include "game/equipment/ItemGO.h"
#include "game/equipment/PicUpItem.h"
#include "game/flow/Leng_select.h"
#include "game/flow/TextUS.h"
#include "game/state/AllScore.h"
#include "tests/game/state/save_fixture.h"
#include "tests/support/log_capture.h"
#include "tests/support/process_state.h"

namespace equipment_test {

using namespace outpost;

struct Bonus {
    UpgradeChouse kind;
    float point;
    bool grows = true;
};

inline Ref<List<Achivka>> Bonuses(std::initializer_list<Bonus> bonuses) {
    auto list = std::make_shared<List<Achivka>>();
    for (const Bonus& b : bonuses) {
        auto a = std::make_shared<Achivka>();
        a->_upgradeChouse = b.kind;
        a->_point = b.point;
        a->_upgrade = b.grows;
        list->push_back(a);
    }
    return list;
}

inline Ref<SaveItemObg> Record(SlotItem slot, ItemCategory category, std::initializer_list<Bonus> bonuses,
                               int startCost = 50, int level = 1, int maxLevel = 4) {
    auto r = std::make_shared<SaveItemObg>();
    r->_nameItem = 18;
    r->_slotItem = slot;
    r->_itemCategory = category;
    r->_levelItem = level;
    r->_maxLevelItem = maxLevel;
    r->_startCost = startCost;
    r->_cost = startCost;
    r->_achivkaList = Bonuses(bonuses);
    return r;
}

class EquipmentTest : public testing_support::ProcessStateTest {
protected:
    EquipmentTest() {
        engine::SceneObject* game = rt.CreateObject("Game");
        game->AddComponent<TextUS>();
        game->AddComponent<Leng_select>()->LangID(10);
        AllScore::NewGame();
        inventory = rt.CreateObject("Inventory")->AddComponent<InventarUpgrade>();
        rt.RunFrames(1);
    }

    static void Equip(const Ref<SaveItemObg>& r) { AllScore::_SlotsAll->Set(static_cast<int>(r->_slotItem), r); }
    static void Carry(const Ref<SaveItemObg>& r) { AllScore::_ItemObgAllInventa->push_back(r); }
    static void Gold(float gold) { AllScore::_kazna->_goldTotal = gold; }

    engine::TextLabel* Label(const std::string& name, engine::SceneObject* parent = nullptr) {
        return rt.CreateObject(name, parent)->AddComponent<engine::TextLabel>();
    }
    engine::Button* ButtonNamed(const std::string& name, engine::SceneObject* parent = nullptr) {
        return rt.CreateObject(name, parent)->AddComponent<engine::Button>();
    }

    // A world item: an ItemGO copied from `templ` with its pickup and trigger.
    engine::SceneObject* WorldItem(const engine::SceneObject& templ, const engine::Vec3& at) {
        engine::SceneObject* o = rt.Instantiate(templ);
        o->SetPosition(at);
        return o;
    }
    // A template of an item (outside the scene, as the resource folder holds it).
    std::unique_ptr<engine::SceneObject> ItemTemplate(SlotItem slot, std::initializer_list<Bonus> bonuses,
                                                      const engine::Picture* icon = nullptr) {
        auto t = std::make_unique<engine::SceneObject>("Item");
        auto* item = t->AddComponent<ItemGO>();
        item->_nameItem = 18;
        item->_slotItem = slot;
        item->_iconSprite = icon;
        item->_levelItem = 1;
        item->_maxLevelItem = 4;
        item->_startCost = 30;
        item->_achivkaList = Bonuses(bonuses);
        t->AddComponent<PicUpItem>();
        auto* box = t->AddComponent<engine::BoxCollider>();
        box->SetTrigger(true);
        box->SetSize({1, 1, 1});
        box->SetCenter({0, 0.5f, 0});
        return t;
    }
    // Something tagged `tag` standing at `at` for a few physics steps.
    void StandAt(const engine::Vec3& at, const std::string& tag = "Player") {
        engine::SceneObject* o = rt.CreateObject("Walker");
        o->SetTag(tag);
        o->SetPosition(at);
        o->AddComponent<engine::CharacterController>()->SetCenter({0, 1, 0});
        rt.Advance(0.1);
        rt.Destroy(o);
        rt.RunFrames(1);
    }

    testing_support::LogCapture log;
    engine::Runtime rt;
    InventarUpgrade* inventory = nullptr;
};

}  // namespace equipment_test
