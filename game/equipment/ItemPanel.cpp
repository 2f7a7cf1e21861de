/*
 * Shows one item in a panel and lets the player upgrade it, put it on or take it off.
 * AddSlotBonuses must run first: it picks the record by list and number and keeps it in item,
 * which the other actions work on. An upgrade changes that record and the treasury in place and
 * redraws the panel, whereas a move between inventory and equipped slots ends by raising
 * ItemPanelOff. BonusLine draws the individual bonuses, one object per bonus, made anew on each
 * redraw.
 */
#include "game/equipment/ItemPanel.h"

#include "engine/core/log.h"
#include "engine/core/printable.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/runtime.h"
#include "engine/ui/actions.h"
#include "game/shell/PanelUi.h"
#include "game/equipment/ItemPickup.h"
#include "game/shell/InterfaceColors.h"
#include "game/shell/EventHub.h"
#include "game/shell/HintLine.h"
#include "game/shell/TextBinding.h"
#include "game/state/GameState.h"
#include "game/state/LevelUp.h"
#include "game/state/NumberText.h"

namespace outpost {

OUTPOST_COMPONENT(ItemPanel)
OUTPOST_COMPONENT(BonusLine)

namespace {

using namespace panel_ui;

[[maybe_unused]] const bool actionsOfItemPanel = [] {
    using engine::ui::Actions;
    Actions::Register("ItemPanel", "UpgradeItem", &ItemPanel::UpgradeItem);
    Actions::Register("ItemPanel", "PutOnOrTakeOff", &ItemPanel::PutOnOrTakeOff);
    Actions::Register("ItemPanel", "OffPanel", &ItemPanel::OffPanel);
    return true;
}();

constexpr int kPutOnText = 20;
constexpr int kTakeOffText = 19;
constexpr int kPutOnHintSeconds = 3;
// Steel is taken as the last slot, so the count is its value plus one. A slot added after it would
// be refused until this changes.
constexpr int kSlotCount = static_cast<int>(SlotItem::Steel) + 1;
constexpr const char* kTag = "equipment";

// The record in a log line, by its icon (the template's picture) and name id.
std::string Named(const SavedItem& r) {
    return "item \"" + engine::Printable(r.iconName.value_or("")) + "\" (name id " + std::to_string(r.nameId) +
           ")";
}

std::string UpgradeProblem(const SavedItem& r) {
    return LevelUp::UpgradeProblem(r.level, r.maxLevel, r.startPrice, r.price);
}

}  // namespace

void ItemPanel::AddSlotBonuses(int Slots, int number) {
    slotOrInventory = Slots;
    itemNumber = number;
    // Cleared first, so a number that matches nothing leaves no item selected instead of the
    // previous one; drawing, upgrading and moving then return at once.
    item = nullptr;
    // Any value other than 0 means the inventory list, where number is an index; with 0 it is the
    // slot key.
    if (Slots != 0) {
        const List<SavedItem>& inventory = *GameState::inventory;
        if (number >= 0 && number < static_cast<int>(inventory.size())) item = inventory[number];
    } else {
        GameState::equipped->TryGetValue(number, item);
    }
    SetLabel(upgradeToggleText, MenuText(Slots != 0 ? kPutOnText : kTakeOffText));
    IconUpdate();
}

void ItemPanel::IconUpdate() {
    if (!item || !GameState::treasury) return;
    const SavedItem& r = *item;
    SetLabel(nameId, ItemName(r.nameId));
    if (iconImage) iconImage->SetSprite(FindItemIcon(r.iconName));
    SetLabel(rarityText, MenuText(RarityTextId(r.rarity)));
    SetLabel(levelText, LevelText(r.level));
    AddIcon();
    const float gold = GameState::treasury->goldTotal;
    SetLabel(costText, NumberText::FormatOrZero(static_cast<float>(r.price)) + "/" + NumberText::FormatOrZero(gold));
    if (upgradeButton) {
        // The colour follows the same range check as UpgradeItem, so a record whose upgrade would
        // be refused stays inactive however much gold there is.
        const bool payable = gold >= static_cast<float>(r.price) && UpgradeProblem(r).empty();
        upgradeButton->SetColor(InterfaceColors::ColorOf(payable ? ButtonLook::GreenActive : ButtonLook::NotActive));
    }
}

void ItemPanel::UpgradeItem() {
    if (!item || !GameState::treasury) return;
    SavedItem& r = *item;
    Treasury& k = *GameState::treasury;
    // A record from a save is taken as it is: one out of range is kept and
    // never upgraded, so no price of it can wrap.
    if (const std::string problem = UpgradeProblem(r); !problem.empty()) {
        engine::Log::Warning(kTag, Named(r) + ": " + problem + ": the upgrade is refused");
        return;
    }
    // Reaching the top level or lacking gold is an ordinary case: nothing is logged or changed.
    // With maxLevel 5, an item at level 4 can still go up once.
    if (r.level >= r.maxLevel) return;
    if (k.goldTotal < static_cast<float>(r.price)) return;
    // The old price is paid before the new one replaces it. The next price is worked out from the
    // start price and the raised level, not from the price just paid, so rounding does not build
    // up.
    k.goldTotal -= static_cast<float>(r.price);
    r.level += 1;
    r.price = LevelUp::GoldCostWhole(r.startPrice, r.level);
    // The bonuses are scaled before the redraw, so the lines show the new points.
    UpgradeParameters();
    IconUpdate();
}

void ItemPanel::UpgradeParameters() {
    if (!item->bonuses) return;
    for (const Ref<ItemBonus>& a : *item->bonuses) {
        // The factor is applied to the stored points, so it compounds: after two upgrades the
        // points have been multiplied by it twice. Bonuses not marked upgradable keep their
        // points. UpgradeItem has already made sure that item is set.
        if (a && a->upgradable) a->points *= LevelUp::StandardLevelUp();
    }
}

void ItemPanel::PutOnOrTakeOff() {
    if (!item) return;
    // A reference of its own keeps the record alive between leaving one collection and entering
    // the other.
    Ref<SavedItem> record = item;
    if (slotOrInventory != 0) {
        const int slot = static_cast<int>(record->slot);
        // Checked before anything moves, so a refused record is still in the inventory.
        if (slot < 0 || slot >= kSlotCount) {
            engine::Log::Warning(kTag, Named(*record) + ": slot " + std::to_string(slot) +
                                           " is not one of the 9 slots (0 to 8): it stays in the inventory");
            return;
        }
        List<SavedItem>& inventory = *GameState::inventory;
        // A valid index is not enough; the entry must be the very record shown, or another item
        // would be erased.
        if (itemNumber < 0 || itemNumber >= static_cast<int>(inventory.size()) ||
            inventory[itemNumber] != record) {
            return;  // the list changed under the panel: nothing to move
        }
        // Erased while itemNumber is known to be right. An item displaced from the slot is
        // appended later, so the inventory may end up as long as before.
        inventory.erase(inventory.begin() + itemNumber);
        HintLine::Tell(GetRuntime(), AppTextWith(AppTextId::ItemPutOn, ItemName(record->nameId)), kPutOnHintSeconds);
        putOnSlot(record);
    } else {
        // Only a record that really left its slot is added to the inventory, which keeps a
        // repeated call from listing it twice.
        if (!GameState::equipped->Remove(itemNumber)) return;
        GameState::inventory->push_back(record);
    }
    EventHub::ItemPanelOff();
}

// The slot was checked before the record left the inventory.
void ItemPanel::putOnSlot(Ref<SavedItem> record) {
    const int k = static_cast<int>(record->slot);
    PutOn(std::move(record), k);
}

// Keeps one item per slot: with A in slot 4, putting on B appends A to the inventory and leaves B
// in slot 4.
void ItemPanel::PutOn(Ref<SavedItem> record, int slotNumber) {
    Ref<SavedItem> worn;
    if (GameState::equipped->TryGetValue(slotNumber, worn)) GameState::inventory->push_back(worn);
    GameState::equipped->Set(slotNumber, std::move(record));
}

void ItemPanel::OffPanel() { EventHub::ItemPanelOff(); }

// Replaces all bonus lines. IconUpdate calls it after checking item; without a bonus list the old
// lines are still removed and the container stays empty.
void ItemPanel::AddIcon() {
    if (!characteristicsUpgradePanel) return;
    for (std::size_t i = 0; i < characteristicsUpgradePanel->ChildCount(); ++i) {
        GetRuntime().Destroy(characteristicsUpgradePanel->Child(i));
    }
    if (!item->bonuses) return;
    for (const Ref<ItemBonus>& a : *item->bonuses) {
        if (a) AddIconLater(*a);
    }
}

// Adds the line at once, despite its name.
void ItemPanel::AddIconLater(const ItemBonus& bonusShown) {
    if (BonusLine* line = CurrentBonusLine()) line->UpgradeIconOpen(bonusShown, item.get());
}

// Makes a new line on every call instead of returning an existing one, so call it once per bonus.
// The result is null without a template or container, or when the template has no BonusLine.
BonusLine* ItemPanel::CurrentBonusLine() {
    if (!bonusLinePrefab || !characteristicsUpgradePanel) return nullptr;
    engine::SceneObject* line = GetRuntime().Instantiate(*bonusLinePrefab, characteristicsUpgradePanel);
    return line->GetComponent<BonusLine>();
}

int ItemPanel::RarityTextId(ExclusiveCategory excl) {
    switch (excl) {
        case ExclusiveCategory::Bronze: return 5;
        case ExclusiveCategory::Silver: return 6;
        case ExclusiveCategory::Gold: return 7;
        case ExclusiveCategory::Platinum: return 8;
    }
    // Reached only by a value outside the four rarities, such as one cast from a number.
    return 0;
}

const engine::Picture* ItemPanel::FindItemIcon(const NullableString& iconName) {
    // The icon search takes a whole record, so a temporary one is made with just the icon name
    // filled in.
    SavedItem probe;
    probe.iconName = iconName;
    return ItemPickup::FindIcon(probe);
}

void ItemPanel::DeclareFields(engine::Fields& f) {
    f("nameId", nameId)("iconImage", iconImage)("rarityText", rarityText)("levelText", levelText)(
        "characteristicsUpgradePanel", characteristicsUpgradePanel)("bonusLinePrefab", bonusLinePrefab)(
        "costText", costText)("upgradeButton", upgradeButton)("upgradeToggleText", upgradeToggleText)(
        "slotOrInventory", slotOrInventory)("itemNumber", itemNumber);
}

// ---------------------------------------------------------------- one bonus line

void BonusLine::UpgradeIconOpen(const ItemBonus& bonus, const SavedItem*) {
    struct Look {
        int icon, text;
    };
    // By BonusKind value: the bonus icon and the characteristic's menu text.
    static constexpr Look kLooks[] = {{0, 21}, {1, 12}, {2, 11}, {3, 10}, {4, 13}, {6, 14}, {5, 16}, {5, 17}, {5, 18}};
    const int kind = static_cast<int>(bonus.kind);
    // A kind outside the table leaves the line as the template made it. The table is indexed by
    // kind, so its order must follow the enum: kind 5 uses picture 6 and text 14, while kinds 6, 7
    // and 8 share picture 5 and differ in text.
    if (kind < 0 || kind >= static_cast<int>(std::size(kLooks))) return;
    UpgradeIconOpen(kLooks[kind].icon, kLooks[kind].text, bonus.points, bonus.upgradable);
}

void BonusLine::UpgradeIconOpen(int icon, int NameText, float upgradeText, bool upgradable) {
    if (upgradeImage) {
        // An index beyond the pictures set for this line clears the sprite instead of reading past
        // the list.
        upgradeImage->SetSprite(icon >= 0 && icon < static_cast<int>(iconPicture.size()) ? iconPicture[icon]
                                                                                           : nullptr);
    }
    SetLabel(upgradeNameText, MenuText(NameText));
    std::string amount = " + " + FormatFixed(upgradeText, 1);
    // The yellow amount previews the next upgrade with the same factor UpgradeParameters applies:
    // if the factor were 1.5, 2 points would show as 2.0 with 3.0 in brackets.
    if (upgradable) amount += "<color=yellow>(" + FormatFixed(upgradeText * LevelUp::StandardLevelUp(), 1) + ")</color> ";
    SetLabel(upgradeCountText, amount);
}

void BonusLine::DeclareFields(engine::Fields& f) {
    f("upgradeImage", upgradeImage)("upgradeNameText", upgradeNameText)("upgradeCountText", upgradeCountText)(
        "iconPicture", iconPicture);
}

}  // namespace outpost
