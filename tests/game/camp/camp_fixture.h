#pragma once
// A small camp built in code: English texts, a new game in scene 1, the
// building and buy panels on one object, the notice and the auto-delivery
// list with a line template, and production sites made on demand.
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/scene/runtime.h"
#include "engine/ui/text_label.h"
#include "engine/ui/widgets.h"
#include "game/camp/AutoGetPanel.h"
#include "game/camp/BuildingHome.h"
#include "game/camp/BuildingPanal.h"
#include "game/camp/ByBuilding.h"
#include "game/camp/CostBuilding.h"
#include "game/camp/CostPanel.h"
#include "game/camp/FinishWarkPanel.h"
#include "game/camp/IdentifiD.h"
#include "game/camp/ProdactReadyScr.h"
#include "game/flow/Leng_select.h"
#include "game/flow/TextUS.h"
#include "game/state/AllScore.h"
#include "tests/support/log_capture.h"
#include "tests/support/process_state.h"

namespace camp_test {

using namespace outpost;

struct SiteValues {
    Building kind = Building::Sawmill;
    int id = 1;
    float mining = 7, volume = 20, speed = 5, level = 1, maxLevel = 10, startCost = 100;
};

class CampTest : public testing_support::ProcessStateTest {
protected:
    CampTest() {
        engine::SceneObject* game = rt.CreateObject("Game");
        game->AddComponent<TextUS>();
        game->AddComponent<Leng_select>()->LangID(10);
        AllScore::NewGame();
        AllScore::_scenLoad = 1;

        engine::SceneObject* p = rt.CreateObject("Building Panel");
        panel = p->AddComponent<BuildingPanal>();
        buy = p->AddComponent<ByBuilding>();
        panel->_Building_Panel_backgraund = p->CreateChild("Frame");
        panel->_buildPanel_GO = panel->_Building_Panel_backgraund->CreateChild("Card");
        panel->_amount_Get_Text = Label("Stored", p);
        panel->_amounPerSec_text = Label("Per Cycle", p);
        panel->_level_Text = Label("Level", p);
        panel->_costUpgrade_Text = Label("Cost", p);
        panel->_buildind_Name_Text = Label("Name", p);
        panel->_buttonUpgrade = p->CreateChild("Upgrade")->AddComponent<engine::Button>();
        buy->_buyPanel_ForALL = p->CreateChild("Buy Panel");
        buy->_cost_object = buy->_buyPanel_ForALL->CreateChild("Lines");
        buy->_byBatton = p->CreateChild("Buy")->AddComponent<engine::Button>();
        costLine_ = std::make_unique<engine::SceneObject>("Cost Line");
        auto* cp = costLine_->AddComponent<CostPanel>();
        cp->_textCost = costLine_->CreateChild("Text")->AddComponent<engine::TextLabel>();
        buy->_costPanel_Prefab = costLine_.get();

        engine::SceneObject* n = rt.CreateObject("Notice");
        notice = n->AddComponent<FinishWarkPanel>();
        notice->_panelFinWark = n->CreateChild("Banner");
        notice->_textInfo = Label("Text", n);

        engine::SceneObject* l = rt.CreateObject("Auto Delivery");
        list = l->AddComponent<AutoGetPanel>();
        list->_autoGetPanel = l->CreateChild("Shade");
        list->_spaunForPref = list->_autoGetPanel->CreateChild("Lines");
        productLine_ = std::make_unique<engine::SceneObject>("Product Line");
        auto* line = productLine_->AddComponent<ProdactReadyScr>();
        line->_gold_Add_Button = productLine_->CreateChild("Gold")->AddComponent<engine::Button>();
        line->_gold_Add_Button->Object().CreateChild("Label")->AddComponent<engine::TextLabel>();
        list->Produc_ready_pref = productLine_.get();
        rt.RunFrames(1);
    }

    engine::TextLabel* Label(const std::string& name, engine::SceneObject* parent) {
        return parent->CreateChild(name)->AddComponent<engine::TextLabel>();
    }

    // A production site with a trigger, its number and its price.
    BuildingHome* Site(const SiteValues& v,
                       std::initializer_list<std::pair<Resurse, float>> price = {{Resurse::Tree, 1}},
                       const engine::Vec3& at = {0, 0, 0}) {
        engine::SceneObject* o = rt.CreateObject("Site " + std::to_string(v.id));
        o->SetPosition(at);
        auto* box = o->AddComponent<engine::BoxCollider>();
        box->SetTrigger(true);
        box->SetSize({4, 3, 4});
        box->SetCenter({0, 1.5f, 0});
        o->AddComponent<IdentifiD>()->pointLeght = v.id;
        auto* cost = o->AddComponent<CostBuilding>();
        for (const auto& [r, amount] : price) {
            auto line = std::make_shared<CostresurseBuil>();
            line->_resurse = r;
            line->_cost = amount;
            cost->_cosstresurse->push_back(line);
        }
        auto* home = o->AddComponent<BuildingHome>();
        home->_building = v.kind;
        home->_miningInSec = v.mining;
        home->_storegeVolume = v.volume;
        home->_speedProduction = v.speed;
        home->_level = v.level;
        home->_maxLevel = v.maxLevel;
        home->_startCostGoldUpgrade = v.startCost;
        home->_prev = o->CreateChild("Not Built");
        home->_zamena = o->CreateChild("Built");
        rt.RunFrames(1);
        return home;
    }

    // Buys `site` through the buy panel, the treasury given its price first.
    void Buy(BuildingHome* site) {
        const CostBuilding* cost = site->GetComponent<CostBuilding>();
        for (const auto& line : *cost->_cosstresurse) {
            switch (line->_resurse) {
                case Resurse::Tree: Treasury()._treeTotal += line->_cost; break;
                case Resurse::Stone: Treasury()._stonesTotal += line->_cost; break;
                case Resurse::Steel: Treasury()._steelTotal += line->_cost; break;
                case Resurse::Goold: Treasury()._goldTotal += line->_cost; break;
            }
        }
        buy->OpenBypanel(site->GetComponent<CostBuilding>(), site);
        buy->ByBilding();
        ASSERT_NE(site->Record(), nullptr) << "bought";
    }

    // A record of scene `scene`, appended as a purchase there would.
    static Ref<BuildingHomesSave> Record(int scene, int id, float amount, float volume,
                                         Building kind = Building::Sawmill) {
        auto r = std::make_shared<BuildingHomesSave>();
        r->_building = kind;
        r->_identifNamber = id;
        r->_amountProduced = amount;
        r->_storegeVolume = volume;
        r->_miningInSec = 1;
        r->_speedProduction = 5;
        r->_level = 1;
        r->_maxLevel = 5;
        r->_active = true;
        auto& homes = *AllScore::_buildingHomeSave;
        if (!homes.ContainsKey(scene)) homes.Add(scene, std::make_shared<List<BuildingHomesSave>>());
        homes.At(scene)->push_back(r);
        return r;
    }

    // Something tagged `tag` walks into the trigger at `at` and stays.
    engine::SceneObject* Enter(const engine::Vec3& at, const std::string& tag = "Player") {
        engine::SceneObject* o = rt.CreateObject("Walker");
        o->SetTag(tag);
        o->SetPosition(at);
        o->AddComponent<engine::CharacterController>()->SetCenter({0, 1, 0});
        rt.Advance(0.1);
        return o;
    }
    void Leave(engine::SceneObject* walker) {
        walker->SetPosition(walker->Position() + engine::Vec3(50, 0, 0));
        rt.Advance(0.1);
    }

    static Kazna& Treasury() { return *AllScore::_kazna; }

    testing_support::LogCapture log;
    engine::Runtime rt;
    BuildingPanal* panel = nullptr;
    ByBuilding* buy = nullptr;
    FinishWarkPanel* notice = nullptr;
    AutoGetPanel* list = nullptr;

private:
    std::unique_ptr<engine::SceneObject> costLine_;
    std::unique_ptr<engine::SceneObject> productLine_;
};

}  // namespace camp_test
