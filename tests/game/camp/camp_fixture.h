/*
 * Sets up a started game for the camp tests and gives them the moves a player would make in it.
 * The constructor wires the panels, the notice and the delivery list to their widgets; Site then
 * puts a building in the scene, Buy pays for it through the buy panel, and Enter and Leave take a
 * walker through its trigger. Purchases and records appended with Record both land in
 * GameState::productionSites, keyed by scene. A record meant for a site has to be added before
 * Site is called, because the site looks for it while starting.
 */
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
#include "game/camp/AutoDeliveryPanel.h"
#include "game/camp/ProductionSite.h"
#include "game/camp/BuildingPanel.h"
#include "game/camp/BuyPanel.h"
#include "game/camp/SitePrice.h"
#include "game/camp/CostLine.h"
#include "game/camp/FinishedWorkNotice.h"
#include "game/camp/SiteNumber.h"
#include "game/camp/AutoDeliveryLine.h"
#include "game/shell/Language.h"
#include "game/state/GameState.h"
#include "tests/support/log_capture.h"
#include "tests/support/process_state.h"

namespace camp_test {

using namespace outpost;

// The defaults describe a sawmill that stores 7 every 5 seconds up to 20, so its store reads 7,
// 14, then 20 (capped, not 21). It starts at level 1 of 10 and its first upgrade costs 100 gold.
// Tests change just the fields they care about.
struct SiteValues {
    Building kind = Building::Sawmill;
    int id = 1;
    float mining = 7, volume = 20, speed = 5, level = 1, maxLevel = 10, startCost = 100;
};

class CampTest : public testing_support::ProcessStateTest {
protected:
    CampTest() {
        engine::SceneObject* game = rt.CreateObject("Game");
        game->AddComponent<Language>();
        // Tests compare label texts literally, so the language has to be fixed.
        Language::Select("en");
        GameState::NewGame();
        // Purchases are filed under this scene number, which is why the tests look for new records
        // at key 1.
        GameState::sceneToLoad = 1;

        engine::SceneObject* p = rt.CreateObject("Building Panel");
        panel = p->AddComponent<BuildingPanel>();
        buy = p->AddComponent<BuyPanel>();
        panel->sitePanelBackground = p->CreateChild("Frame");
        panel->sitePanelObject = panel->sitePanelBackground->CreateChild("Card");
        panel->amountTakenText = Label("Stored", p);
        panel->amountPerStepText = Label("Per Cycle", p);
        panel->levelValueText = Label("Level", p);
        panel->upgradePriceText = Label("Cost", p);
        panel->siteNameText = Label("Name", p);
        panel->upgradeButton = p->CreateChild("Upgrade")->AddComponent<engine::Button>();
        // The part that is shown and hidden is a child, so closing it leaves the object carrying
        // the panel components active.
        buy->buyPanelObject = p->CreateChild("Buy Panel");
        buy->costObject = buy->buyPanelObject->CreateChild("Lines");
        buy->buyButton = p->CreateChild("Buy")->AddComponent<engine::Button>();
        // The template is made outside the runtime and is no part of the scene. The panel gets a
        // raw pointer to it, so the fixture must own it for as long as lines can be made.
        costLine_ = std::make_unique<engine::SceneObject>("Cost Line");
        auto* cp = costLine_->AddComponent<CostLine>();
        cp->costLabel = costLine_->CreateChild("Text")->AddComponent<engine::TextLabel>();
        buy->costLinePrefab = costLine_.get();

        engine::SceneObject* n = rt.CreateObject("Notice");
        notice = n->AddComponent<FinishedWorkNotice>();
        notice->finishedWorkPanel = n->CreateChild("Banner");
        notice->infoText = Label("Text", n);

        engine::SceneObject* l = rt.CreateObject("Auto Delivery");
        list = l->AddComponent<AutoDeliveryPanel>();
        list->autoDeliveryPanel = l->CreateChild("Shade");
        list->spawnParent = list->autoDeliveryPanel->CreateChild("Lines");
        productLine_ = std::make_unique<engine::SceneObject>("Product Line");
        auto* line = productLine_->AddComponent<AutoDeliveryLine>();
        line->goldButton = productLine_->CreateChild("Gold")->AddComponent<engine::Button>();
        line->goldButton->Object().CreateChild("Label")->AddComponent<engine::TextLabel>();
        list->readyLinePrefab = productLine_.get();
        // One frame lets the components added above start before the test body uses them.
        rt.RunFrames(1);
    }

    engine::TextLabel* Label(const std::string& name, engine::SceneObject* parent) {
        return parent->CreateChild(name)->AddComponent<engine::TextLabel>();
    }

    // A production site with a trigger, its number and its price.
    ProductionSite* Site(const SiteValues& v,
                       std::initializer_list<std::pair<Resource, float>> price = {{Resource::Tree, 1}},
                       const engine::Vec3& at = {0, 0, 0}) {
        engine::SceneObject* o = rt.CreateObject("Site " + std::to_string(v.id));
        o->SetPosition(at);
        auto* box = o->AddComponent<engine::BoxCollider>();
        box->SetTrigger(true);
        // With the centre 1.5 up, the box stands on the ground and reaches 2 to each side of the
        // site. Sites placed 20 apart therefore do not share a walker.
        box->SetSize({4, 3, 4});
        box->SetCenter({0, 1.5f, 0});
        // This number is what a site is matched by: with 1 it finds the record whose siteNumber is
        // 1 in the loaded scene's list.
        o->AddComponent<SiteNumber>()->pointLength = v.id;
        auto* cost = o->AddComponent<SitePrice>();
        // An empty price leaves the list empty, which the buy panel treats as not payable rather
        // than as free.
        for (const auto& [r, amount] : price) {
            auto line = std::make_shared<ResourceCost>();
            line->resource = r;
            line->price = amount;
            cost->resourceCosts->push_back(line);
        }
        auto* home = o->AddComponent<ProductionSite>();
        home->building = v.kind;
        home->amountPerStep = v.mining;
        home->storageVolume = v.volume;
        home->secondsPerStep = v.speed;
        home->level = v.level;
        home->maxLevel = v.maxLevel;
        home->startUpgradePrice = v.startCost;
        home->previous = o->CreateChild("Not Built");
        home->replacement = o->CreateChild("Built");
        // The site starts in this frame, after its fields are set. If the scene already has a
        // record of its number it becomes active and shows `replacement`; otherwise it stays
        // unbought and shows `previous`.
        rt.RunFrames(1);
        return home;
    }

    // Buys `site` through the buy panel, the treasury given its price first.
    void Buy(ProductionSite* site) {
        // The price is added to the balance instead of replacing it, so a purchase leaves the
        // treasury as it was: 0 wood, plus 1, minus 1, is 0 again. Tests can then expect exactly
        // what was collected later.
        const SitePrice* cost = site->GetComponent<SitePrice>();
        for (const auto& line : *cost->resourceCosts) {
            switch (line->resource) {
                case Resource::Tree: Funds().woodTotal += line->price; break;
                case Resource::Stone: Funds().stoneTotal += line->price; break;
                case Resource::Steel: Funds().steelTotal += line->price; break;
                case Resource::Gold: Funds().goldTotal += line->price; break;
            }
        }
        // Opening the panel sets the offer that Buy() acts on, so it comes first, and after the
        // funds are in.
        buy->OpenBuyPanel(site->GetComponent<SitePrice>(), site);
        buy->Buy();
        // A failed ASSERT returns from this helper only; the calling test runs on.
        ASSERT_NE(site->Record(), nullptr) << "bought";
    }

    // A record of scene `scene`, appended as a purchase there would.
    static Ref<ProductionSiteRecord> Record(int scene, int id, float amount, float volume,
                                         Building kind = Building::Sawmill) {
        // Nothing is charged and no panel is involved. The upgrade prices are not set here and
        // keep the record's own defaults.
        auto r = std::make_shared<ProductionSiteRecord>();
        r->building = kind;
        r->siteNumber = id;
        r->amountProduced = amount;
        r->storageVolume = volume;
        r->amountPerStep = 1;
        r->secondsPerStep = 5;
        r->level = 1;
        r->maxLevel = 5;
        r->isActive = true;
        auto& homes = *GameState::productionSites;
        // The scene's list is made for its first record only. Later ones are appended, so the
        // order of the calls is the index a site reports as listNumber.
        if (!homes.ContainsKey(scene)) homes.Add(scene, std::make_shared<List<ProductionSiteRecord>>());
        homes.At(scene)->push_back(r);
        // The caller shares this object with the game state, so changing it later changes what the
        // game sees.
        return r;
    }

    // Something tagged `tag` walks into the trigger at `at` and stays.
    engine::SceneObject* Enter(const engine::Vec3& at, const std::string& tag = "Player") {
        engine::SceneObject* o = rt.CreateObject("Walker");
        o->SetTag(tag);
        o->SetPosition(at);
        o->AddComponent<engine::CharacterController>()->SetCenter({0, 1, 0});
        // The physics needs simulated time to notice the contact; the same 0.1 s also counts for
        // production.
        rt.Advance(0.1);
        return o;
    }
    void Leave(engine::SceneObject* walker) {
        // The walker is moved far outside the box instead of destroyed, so it is a living object
        // that leaves the trigger. It stays in the scene afterwards.
        walker->SetPosition(walker->Position() + engine::Vec3(50, 0, 0));
        rt.Advance(0.1);
    }

    // Looked up on each call, so it follows the state if a new game or a loaded save brings
    // another treasury.
    static Treasury& Funds() { return *GameState::treasury; }

    // Members are destroyed in reverse order: the line templates go first, then the runtime, and
    // the log last, so it still captures while the scene is torn down.
    testing_support::LogCapture log;
    engine::Runtime rt;
    BuildingPanel* panel = nullptr;
    BuyPanel* buy = nullptr;
    FinishedWorkNotice* notice = nullptr;
    AutoDeliveryPanel* list = nullptr;

private:
    std::unique_ptr<engine::SceneObject> costLine_;
    std::unique_ptr<engine::SceneObject> productLine_;
};

}  // namespace camp_test
