/*
 * Builds the backpack screen from the saved records in GameState and starts the recount of the
 * player's totals. UpdateInventoryPanel clears the old icons, makes one for each record it can
 * place, writes the resource labels and then raises itemBonusesChanged. That event comes back to
 * AddItemBonuses, which recounts the totals and announces them, so each completed rebuild also
 * refreshes the characteristics. Closing the item panel goes through the same rebuild, while
 * CheckUpgradeReady works apart from it and only drives the icon's animation.
 */
#include "game/equipment/BackpackScreen.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/printable.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/runtime.h"
#include "engine/ui/actions.h"
#include "game/shell/PanelUi.h"
#include "game/equipment/ItemTemplate.h"
#include "game/equipment/ItemIcon.h"
#include "game/equipment/ItemPickup.h"
#include "game/equipment/ItemPanel.h"
#include "game/shell/InterfaceColors.h"
#include "game/shell/EventHub.h"
#include "game/state/CharacteristicTotals.h"
#include "game/state/GameState.h"
#include "game/state/NumberText.h"

namespace outpost {

OUTPOST_COMPONENT(BackpackScreen)

namespace {

using namespace panel_ui;

// Registers by name the methods that interface bindings can call; the work is done by the
// initializer, and the value is not used.
[[maybe_unused]] const bool actionsOfBackpackScreen = [] {
    using engine::ui::Actions;
    Actions::Register("BackpackScreen", "BackpackButton", &BackpackScreen::BackpackButton);
    Actions::Register("BackpackScreen", "CloseItemPanel", &BackpackScreen::CloseItemPanel);
    Actions::Register("BackpackScreen", "CheckUpgradeReady", &BackpackScreen::CheckUpgradeReady);
    return true;
}();

// One line for each item template the records could not show: without an
// ItemTemplate, a name id or an icon. The game goes on with them.
void ReportBadItemTemplates() {
    for (const engine::SceneObject* t : GameState::itemTemplates) {
        if (!t) continue;
        const std::string which = "item template \"" + engine::Printable(t->Name()) + "\": ";
        const ItemTemplate* item = t->GetComponent<ItemTemplate>();
        // The checks below read the component, so a template without one is left after this line.
        // The name id and the icon are tested independently, and a template lacking both gives two
        // lines.
        if (!item) {
            engine::Log::Error("ItemGo", which + "no ItemTemplate component");
            continue;
        }
        // Valid ids run from 1 to kTextTableSize - 1; 0 counts as no name.
        if (item->nameId <= 0 || item->nameId >= kTextTableSize) {
            engine::Log::Error("ItemGo", which + "no item name id (_nameItem is " + std::to_string(item->nameId) + ")");
        }
        if (!item->iconSprite) engine::Log::Error("ItemGo", which + "no icon (iconSprite is null)");
    }
}

}  // namespace

void BackpackScreen::OnStart() {
    ReportBadItemTemplates();
    Show(itemPanelObject, false);
    // A panel set in the scene data is kept. If the search finds nothing here, ItemPanelOn tries
    // again.
    if (!itemPanel) itemPanel = GetRuntime().FindObjectOfType<ItemPanel>();
}

void BackpackScreen::OnEnable() {
    if (closeUpgradeButton) closeUpgradeButton->onClick.Subscribe(this, &BackpackScreen::CloseItemPanel);
    EventHub::backpackOpen.Subscribe(this, &BackpackScreen::UpdateInventoryPanel);
    // The close button and this event share one handler, so either way of leaving the item panel
    // hides it and rebuilds the icons with their new levels and prices.
    EventHub::itemPanelOff.Subscribe(this, &BackpackScreen::CloseItemPanel);
    EventHub::itemBonusesChanged.Subscribe(this, &BackpackScreen::AddItemBonuses);
}

void BackpackScreen::OnDisable() {
    EventHub::backpackOpen.Clear();
    if (closeUpgradeButton) closeUpgradeButton->onClick.Unsubscribe(this, &BackpackScreen::CloseItemPanel);
}

// ---------------------------------------------------------------- the screen

void BackpackScreen::UpdateInventoryPanel() {
    // equipped and inventory are dereferenced below without a test of their own, so they must
    // exist whenever the treasury and the backpack do.
    if (!GameState::treasury || !GameState::backpack) return;  // before the first new game
    ClearAll();
    if (characterImage) characterImage->SetSprite(GameState::character == Character::girl ? girlSprite : boySprite);

    const Treasury& k = *GameState::treasury;
    // Level 3 with 40 of 100 experience gives menu text 1 followed by "3:  (40/100)", with "/100"
    // in yellow.
    SetLabel(levelValueText, MenuText(1) + " " + FormatFixed(static_cast<float>(k.level), 0) + ":" + "  (" +
                              FormatFixed(k.experienceTotal, 0) + "<color=yellow>/" + FormatDefault(k.experienceForNextLevel) +
                              "</color>)");

    if (itemIconPrefab) {
        GameState::equipped->ForEach([this](int key, const Ref<SavedItem>& record) {
            // The key is an index into slotImage, whose length comes from the scene data. With
            // nine images, keys 0 to 8 pass and 9 is skipped, as is a key whose image is not set.
            if (!record || key < 0 || key >= static_cast<int>(slotImage.size()) || !slotImage[key]) return;
            engine::SceneObject* icon = GetRuntime().Instantiate(*itemIconPrefab, &slotImage[key]->Object());
            AddIcon(icon, *record, 0, key);
        });
        const List<SavedItem>& inventory = *GameState::inventory;
        for (std::size_t i = 0; i < inventory.size(); ++i) {
            const SavedItem* record = inventory[i].get();
            // Empty entries are skipped but still counted by i, so the number given to an icon
            // remains the record's true index in the inventory.
            if (!record) continue;
            engine::SceneObject* panel = nullptr;
            engine::SceneObject* container = nullptr;
            switch (record->category) {
                case ItemCategory::Tool: panel = toolsPanel, container = toolsIconPanel; break;
                case ItemCategory::Weapon: panel = weaponPanel, container = weaponIconPanel; break;
                case ItemCategory::Clothes: panel = clothesPanel, container = clothesIconPanel; break;
                // This continues the for loop: a record of another category gets no icon.
                default: continue;
            }
            // The category's panel is shown even when its icon container is not set.
            Show(panel, true);
            if (!container) continue;
            engine::SceneObject* icon = GetRuntime().Instantiate(*itemIconPrefab, container);
            AddIcon(icon, *record, 1, static_cast<int>(i));
        }
    }

    const Backpack& b = *GameState::backpack;
    SetLabel(goldBackpackText, NumberText::Format(b.gold));
    SetLabel(woodBackpackText, NumberText::Format(b.wood));
    SetLabel(stoneBackpackText, NumberText::Format(b.stone));
    SetLabel(steelBackpackText, NumberText::Format(b.steel));
    if (backpackUpgradeButton) {
        // Only the colour depends on the price here; whether the button can be pressed is left
        // alone.
        backpackUpgradeButton->SetColor(b.upgradePrice <= k.goldTotal ? InterfaceColors::greenActiveColor
                                                                       : InterfaceColors::notActiveColor);
    }
    // Raised last, when the icons and labels are already in place.
    EventHub::ItemBonusesChanged();
}

// inSlot is 0 for an equipped item and 1 for an inventory item, and it decides how ItemNumber is
// read: as a slot key or as an inventory index. For example, (0, 3) is the item in slot 3 and (1,
// 3) the fourth inventory entry. Both are stored on the icon, which holds no pointer to the
// record. The treasury is read without a test because the only caller has already checked it.
void BackpackScreen::AddIcon(engine::SceneObject* icon, const SavedItem& record, int inSlot,
                                  int ItemNumber) {
    auto* scr = icon ? icon->GetComponent<ItemIcon>() : nullptr;
    if (!scr) return;
    if (scr->iconPicture) scr->iconPicture->SetSprite(GetSprite(record));
    scr->slotOrInventory = inSlot;
    scr->itemNumber = ItemNumber;
    SetLabel(scr->levelLabel, LevelText(record.level));
    if (scr->upgradeImage) Show(&scr->upgradeImage->Object(), GameState::treasury->goldTotal >= static_cast<float>(record.price));
}

const engine::Picture* BackpackScreen::GetSprite(const SavedItem& record) const {
    return ItemPickup::FindIcon(record);
}

void BackpackScreen::ClearAll() {
    for (engine::Image* slot : slotImage) {
        // A rebuild puts one icon under a slot image, so only the first child is removed. Another
        // object placed first under the image would be destroyed in its stead.
        if (slot && slot->Object().ChildCount() > 0) GetRuntime().Destroy(slot->Object().Child(0));
    }
    DeleteIcon(clothesIconPanel);
    DeleteIcon(weaponIconPanel);
    DeleteIcon(toolsIconPanel);
}

void BackpackScreen::DeleteIcon(engine::SceneObject* panel) {
    if (!panel) return;
    for (std::size_t i = 0; i < panel->ChildCount(); ++i) GetRuntime().Destroy(panel->Child(i));
}

void BackpackScreen::ItemPanelOn(int inSlot, int ItemNumber) {
    Show(itemPanelObject, true);
    // Covers the case where the search in OnStart found no panel, for instance because it did not
    // exist yet.
    if (!itemPanel) itemPanel = GetRuntime().FindObjectOfType<ItemPanel>();
    if (itemPanel) itemPanel->AddSlotBonuses(inSlot, ItemNumber);
}

void BackpackScreen::CloseItemPanel() {
    Show(itemPanelObject, false);
    UpdateInventoryPanel();
}

// ---------------------------------------------------------------- the totals

void BackpackScreen::AddItemBonuses() {
    // When nothing could be recounted no announcement follows, so listeners are not told of totals
    // that were not renewed.
    if (!RecountTotals()) return;  // before the first new game
    EventHub::PlayerCharacteristicsChanged();
}

// ---------------------------------------------------------------- the backpack icon's mark

void BackpackScreen::CheckUpgradeReady() {
    if (!GameState::treasury || !GameState::backpack) return;
    const float gold = GameState::treasury->goldTotal;
    bool ready = false;
    // The visit to the equipped items cannot be cut short, so the flag is only ever raised, never
    // lowered. With 100 gold, prices of 150 and 100 leave it true.
    GameState::equipped->ForEach([&](int, const Ref<SavedItem>& r) {
        if (r && static_cast<float>(r->price) <= gold) ready = true;
    });
    // The inventory is searched only if no equipped item is affordable; the backpack's own upgrade
    // price is the last chance for the mark.
    if (!ready) {
        const List<SavedItem>& inventory = *GameState::inventory;
        ready = std::any_of(inventory.begin(), inventory.end(),
                            [gold](const Ref<SavedItem>& r) { return r && static_cast<float>(r->price) <= gold; });
    }
    BackpackButton(ready || GameState::backpack->upgradePrice <= gold);
}

void BackpackScreen::BackpackButton(bool isActive) {
    // The animator is looked up once and kept; without one or an image the call does nothing.
    if (!backpackButtonAnimation && backpackImage) backpackButtonAnimation = backpackImage->Object().GetComponent<engine::Animator>();
    if (backpackButtonAnimation) backpackButtonAnimation->SetBool("ActiveBt", isActive);
}

void BackpackScreen::DeclareFields(engine::Fields& f) {
    f("itemIconPrefab", itemIconPrefab)("levelValueText", levelValueText)("characterImage", characterImage)(
        "girlSprite", girlSprite)("boySprite", boySprite)("clothesPanel", clothesPanel)(
        "clothesIconPanel", clothesIconPanel)("weaponPanel", weaponPanel)("weaponIconPanel", weaponIconPanel)(
        "toolsPanel", toolsPanel)("toolsIconPanel", toolsIconPanel)("slotImage", slotImage)(
        "goldBackpackText", goldBackpackText)("woodBackpackText", woodBackpackText)(
        "stoneBackpackText", stoneBackpackText)("steelBackpackText", steelBackpackText)(
        "backpackUpgradeButton", backpackUpgradeButton)("itemPanel", itemPanel)("backpackImage", backpackImage)(
        "backpackButtonAnimation", backpackButtonAnimation)("itemPanelObject", itemPanelObject)(
        "closeUpgradeButton", closeUpgradeButton)("", closeUpgradeButton);
}

}  // namespace outpost
