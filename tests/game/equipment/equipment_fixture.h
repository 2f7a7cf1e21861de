/*
 * Sets up shared state for the equipment tests and builds their items. The constructor prepares
 * the language, the new game and a started BackpackScreen, in that order, before a test body runs.
 * Records go straight into GameState through Equip and Carry, while world items take the longer
 * way: MakeItemTemplate, WorldItem, then StandAt to trigger the pickup. Records written directly
 * leave the totals as they were until EventHub::ItemBonusesChanged is sent or the code under test
 * recomputes them.
 */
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
#include "game/equipment/BackpackScreen.h"
#include "game/equipment/ItemTemplate.h"
#include "game/equipment/ItemPickup.h"
#include "game/shell/Language.h"
#include "game/state/GameState.h"
#include "tests/game/state/save_fixture.h"
#include "tests/support/log_capture.h"
#include "tests/support/process_state.h"

namespace equipment_test {

using namespace outpost;

struct Bonus {
    BonusKind kind;
    float point;
    bool grows = true;
};

// Each call allocates a new list and new ItemBonus objects, so records built from the same braces
// can be changed independently.
inline Ref<List<ItemBonus>> Bonuses(std::initializer_list<Bonus> bonuses) {
    auto list = std::make_shared<List<ItemBonus>>();
    for (const Bonus& b : bonuses) {
        auto a = std::make_shared<ItemBonus>();
        a->kind = b.kind;
        a->points = b.point;
        a->upgradable = b.grows;
        list->push_back(a);
    }
    return list;
}

// The price equals the start cost whatever the level is, so a test that needs another current
// price sets it afterwards.
inline Ref<SavedItem> Record(SlotItem slot, ItemCategory category, std::initializer_list<Bonus> bonuses,
                               int startCost = 50, int level = 1, int maxLevel = 4) {
    auto r = std::make_shared<SavedItem>();
    r->nameId = 18;
    r->slot = slot;
    r->category = category;
    r->level = level;
    r->maxLevel = maxLevel;
    r->startPrice = startCost;
    r->price = startCost;
    r->bonuses = Bonuses(bonuses);
    return r;
}

class EquipmentTest : public testing_support::ProcessStateTest {
protected:
    EquipmentTest() {
        engine::SceneObject* game = rt.CreateObject("Game");
        game->AddComponent<Language>();
        Language::Select("en");
        GameState::NewGame();
        inventory = rt.CreateObject("Inventory")->AddComponent<BackpackScreen>();
        // One frame lets the screen start before the test body touches it.
        rt.RunFrames(1);
    }

    // The slot's number is the key in `equipped`: Glove is 2, Helmet 3, Tree 6.
    static void Equip(const Ref<SavedItem>& r) { GameState::equipped->Set(static_cast<int>(r->slot), r); }
    static void Carry(const Ref<SavedItem>& r) { GameState::inventory->push_back(r); }
    // This is the treasury's gold, which pays for upgrades; backpack->gold is a separate amount.
    static void Gold(float gold) { GameState::treasury->goldTotal = gold; }

    engine::TextLabel* Label(const std::string& name, engine::SceneObject* parent = nullptr) {
        return rt.CreateObject(name, parent)->AddComponent<engine::TextLabel>();
    }
    engine::Button* ButtonNamed(const std::string& name, engine::SceneObject* parent = nullptr) {
        return rt.CreateObject(name, parent)->AddComponent<engine::Button>();
    }

    // A world item: an ItemTemplate copied from `templ` with its pickup and trigger.
    engine::SceneObject* WorldItem(const engine::SceneObject& templ, const engine::Vec3& at) {
        engine::SceneObject* o = rt.Instantiate(templ);
        o->SetPosition(at);
        return o;
    }
    // A template of an item (outside the scene, as the resource folder holds it).
    std::unique_ptr<engine::SceneObject> MakeItemTemplate(SlotItem slot, std::initializer_list<Bonus> bonuses,
                                                      const engine::Picture* icon = nullptr) {
        auto t = std::make_unique<engine::SceneObject>("Item");
        auto* item = t->AddComponent<ItemTemplate>();
        item->nameId = 18;
        item->slot = slot;
        item->iconSprite = icon;
        item->level = 1;
        item->maxLevel = 4;
        item->startPrice = 30;
        item->bonuses = Bonuses(bonuses);
        t->AddComponent<ItemPickup>();
        auto* box = t->AddComponent<engine::BoxCollider>();
        // The trigger spans y 0 to 1 above the item's position and half a unit to each side, so
        // items 3 units apart are picked up one at a time.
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
        // The extra frame lets the pickup and the walker's removal settle before the test looks at
        // the results.
        rt.RunFrames(1);
    }

    // Declared before the runtime, so it is constructed first and destroyed after it.
    testing_support::LogCapture log;
    engine::Runtime rt;
    BackpackScreen* inventory = nullptr;
};

}  // namespace equipment_test
