/*
 * Shows one item record and acts on it: raising its level for gold, or moving it between the worn
 * slots and the inventory list. PlassSlots picks the record and must come first, since the other
 * actions do nothing while none is held. An upgrade changes the shared record in place and redraws
 * the panel, while a move changes the AllScore containers and then raises the closing event. The
 * bonus lines are separate components, created anew on each redraw from the record's bonus list.
 */
#include "game/equipment/UpgradePanel.h"

#include "engine/core/log.h"
#include "engine/core/printable.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/runtime.h"
#include "engine/ui/actions.h"
#include "game/equipment/EquipmentUi.h"
#include "game/equipment/PicUpItem.h"
#include "game/flow/ColorGame.h"
#include "game/flow/EventMenu.h"
#include "game/state/AllScore.h"
#include "game/state/LevelUp.h"
#include "game/state/Str.h"

namespace outpost {

OUTPOST_COMPONENT(UpgradePanel)
OUTPOST_COMPONENT(UpgradeSmPrefScr)

namespace {

using namespace equipment_ui;

// The lambda runs while static objects are initialised, which registers the button actions by name
// without a call from elsewhere. The bool only gives it something to initialise.
[[maybe_unused]] const bool actionsOfUpgradePanel = [] {
    using engine::ui::Actions;
    Actions::Register("UpgradePanel", "UpgradeItem", &UpgradePanel::UpgradeItem);
    Actions::Register("UpgradePanel", "PutRemove", &UpgradePanel::PutRemove);
    Actions::Register("UpgradePanel", "OffPanel", &UpgradePanel::OffPanel);
    return true;
}();

constexpr int kPutOnText = 20;
constexpr int kTakeOffText = 19;
constexpr int kSlotCount = static_cast<int>(SlotItem::Still) + 1;
constexpr const char* kTag = "equipment";

// The record in a log line, by its icon (the template's picture) and name id.
std::string Named(const SaveItemObg& r) {
    return "item \"" + engine::Printable(r._iconName.value_or("")) + "\" (name id " + std::to_string(r._nameItem) +
           ")";
}

std::string UpgradeProblem(const SaveItemObg& r) {
    return LevelUp::UpgradeProblem(r._levelItem, r._maxLevelItem, r._startCost, r._cost);
}

}  // namespace

void UpgradePanel::PlassSlots(int Slots, int namber) {
    _SlotOrInventar = Slots;
    _IteMNamber = namber;
    // Cleared first, so a bad index or an empty slot leaves no record instead of the previous one,
    // and the upgrade and move buttons then do nothing.
    _saveItm = nullptr;
    if (Slots != 0) {
        const List<SaveItemObg>& inventory = *AllScore::_ItemObgAllInventa;
        if (namber >= 0 && namber < static_cast<int>(inventory.size())) _saveItm = inventory[namber];
    } else {
        AllScore::_SlotsAll->TryGetValue(namber, _saveItm);
    }
    SetLabel(_onOFFUpgr_Pan_Text, MenuText(Slots != 0 ? kPutOnText : kTakeOffText));
    IconUpdate();
}

// Redraws everything that depends on the record or the gold. It runs on opening and again after an
// upgrade, when level, price, bonuses and gold have all changed.
void UpgradePanel::IconUpdate() {
    if (!_saveItm || !AllScore::_kazna) return;
    const SaveItemObg& r = *_saveItm;
    SetLabel(_nameItem, ItemName(r._nameItem));
    if (_iconImage) _iconImage->SetSprite(FindItemIcon(r._iconName));
    SetLabel(_excusiveText, MenuText(Exlusive(r._excluCategory)));
    SetLabel(_LevelText, LevelText(r._levelItem));
    AddUpdateIconPref();
    const float gold = AllScore::_kazna->_goldTotal;
    SetLabel(_costText, Str::StrChNull(static_cast<float>(r._cost)) + "/" + Str::StrChNull(gold));
    if (_upgradeButton) {
        // This decides only the colour and does not disable the button, so UpgradeItem tests the
        // price again itself. Gold equal to the price is enough: 100 against 100 is payable.
        const bool payable = gold >= static_cast<float>(r._cost) && UpgradeProblem(r).empty();
        _upgradeButton->SetColor(ColorGame::ColorRetern(payable ? ClInGame::GreenActive : ClInGame::NotActive));
    }
}

void UpgradePanel::UpgradeItem() {
    if (!_saveItm || !AllScore::_kazna) return;
    SaveItemObg& r = *_saveItm;
    Kazna& k = *AllScore::_kazna;
    // A record from a save is taken as it is: one out of range is kept and
    // never upgraded, so no price of it can wrap.
    if (const std::string problem = UpgradeProblem(r); !problem.empty()) {
        engine::Log::Warning(kTag, Named(r) + ": " + problem + ": the upgrade is refused");
        return;
    }
    if (r._levelItem >= r._maxLevelItem) return;
    if (k._goldTotal < static_cast<float>(r._cost)) return;
    // Every refusal lies above this line, so gold is taken only for an upgrade that goes through.
    // With 120 gold and a price of 50, 70 remain.
    k._goldTotal -= static_cast<float>(r._cost);
    r._levelItem += 1;
    // Must follow the level change: the next price is worked out from the start price and the new
    // level, not from the price just paid.
    r._cost = LevelUp::GoldCostWhole(r._startCost, r._levelItem);
    UpgradeParametr();
    IconUpdate();
}

// Multiplies the growing bonuses in place, so the growth compounds: were the factor 1.5, 2 would
// become 3 and then 4.5. The caller has already made sure that a record is held.
void UpgradePanel::UpgradeParametr() {
    if (!_saveItm->_achivkaList) return;
    for (const Ref<Achivka>& a : *_saveItm->_achivkaList) {
        if (a && a->_upgrade) a->_point *= LevelUp::Stndart();
    }
}

void UpgradePanel::PutRemove() {
    if (!_saveItm) return;
    Ref<SaveItemObg> record = _saveItm;
    if (_SlotOrInventar != 0) {
        const int slot = static_cast<int>(record->_slotItem);
        if (slot < 0 || slot >= kSlotCount) {
            engine::Log::Warning(kTag, Named(*record) + ": slot " + std::to_string(slot) +
                                           " is not one of the 9 slots (0 to 8): it stays in the inventory");
            return;
        }
        List<SaveItemObg>& inventory = *AllScore::_ItemObgAllInventa;
        // The index dates from when the panel opened. Comparing the record as well keeps a
        // neighbour that has since moved to that index from being erased.
        if (_IteMNamber < 0 || _IteMNamber >= static_cast<int>(inventory.size()) ||
            inventory[_IteMNamber] != record) {
            return;  // the list changed under the panel: nothing to move
        }
        // Erased before the swap, which may append the item worn so far. Taking B from A, B, C
        // while W is worn gives A, C and then A, C, W.
        inventory.erase(inventory.begin() + _IteMNamber);
        putOnSlot(record);
    } else {
        // When the slot has nothing to remove, the record is not appended, so it cannot end up in
        // the list twice.
        if (!AllScore::_SlotsAll->Remove(_IteMNamber)) return;
        AllScore::_ItemObgAllInventa->push_back(record);
    }
    EventMenu::UpgradePanelOFF();
}

// The slot was checked before the record left the inventory.
void UpgradePanel::putOnSlot(Ref<SaveItemObg> record) {
    const int k = static_cast<int>(record->_slotItem);
    PutOn(std::move(record), k);
}

void UpgradePanel::PutOn(Ref<SaveItemObg> record, int _namberSlot) {
    Ref<SaveItemObg> worn;
    // The worn item goes to the inventory before Set replaces it, otherwise the slot's hold on it
    // would be lost.
    if (AllScore::_SlotsAll->TryGetValue(_namberSlot, worn)) AllScore::_ItemObgAllInventa->push_back(worn);
    AllScore::_SlotsAll->Set(_namberSlot, std::move(record));
}

void UpgradePanel::OffPanel() { EventMenu::UpgradePanelOFF(); }

void UpgradePanel::AddUpdateIconPref() {
    if (!_upgrade_Harac_panel) return;
    for (std::size_t i = 0; i < _upgrade_Harac_panel->ChildCount(); ++i) {
        GetRuntime().Destroy(_upgrade_Harac_panel->Child(i));
    }
    if (!_saveItm->_achivkaList) return;
    for (const Ref<Achivka>& a : *_saveItm->_achivkaList) {
        if (a) ShotAddUpdateIconPref(*a);
    }
}

void UpgradePanel::ShotAddUpdateIconPref(const Achivka& _achiv) {
    if (UpgradeSmPrefScr* line = uprcr()) line->UpgradePIconOP(_achiv, _saveItm.get());
}

// Each call creates a further line under the container. The result is null when the template or
// the container is not set, or when the new object has no line component, and the caller then
// skips that bonus.
UpgradeSmPrefScr* UpgradePanel::uprcr() {
    if (!_upgrade_sm_Prefab || !_upgrade_Harac_panel) return nullptr;
    engine::SceneObject* line = GetRuntime().Instantiate(*_upgrade_sm_Prefab, _upgrade_Harac_panel);
    return line->GetComponent<UpgradeSmPrefScr>();
}

int UpgradePanel::Exlusive(ExclusiveCategory excl) {
    switch (excl) {
        case ExclusiveCategory::Bronze: return 5;
        case ExclusiveCategory::Silver: return 6;
        case ExclusiveCategory::Gold: return 7;
        case ExclusiveCategory::Platinum: return 8;
    }
    // Reached only by a number outside the four categories, which a cast or a loaded record could
    // carry.
    return 0;
}

const engine::Picture* UpgradePanel::FindItemIcon(const NullableString& iconName) {
    // FindIcon takes a whole record but reads only the icon name, so a temporary record with just
    // that name is enough.
    SaveItemObg probe;
    probe._iconName = iconName;
    return PicUpItem::FindIcon(probe);
}

void UpgradePanel::DeclareFields(engine::Fields& f) {
    f("_nameItem", _nameItem)("_iconImage", _iconImage)("_excusiveText", _excusiveText)("_LevelText", _LevelText)(
        "_upgrade_Harac_panel", _upgrade_Harac_panel)("_upgrade_sm_Prefab", _upgrade_sm_Prefab)(
        "_costText", _costText)("_upgradeButton", _upgradeButton)("_onOFFUpgr_Pan_Text", _onOFFUpgr_Pan_Text)(
        "_SlotOrInventar", _SlotOrInventar)("_IteMNamber", _IteMNamber);
}

// ---------------------------------------------------------------- one bonus line

void UpgradeSmPrefScr::UpgradePIconOP(const Achivka& _achivka, const SaveItemObg*) {
    struct Look {
        int icon, text;
    };
    // By UpgradeChouse value: the bonus icon and the characteristic's menu text.
    static constexpr Look kLooks[] = {{0, 21}, {1, 12}, {2, 11}, {3, 10}, {4, 13}, {6, 14}, {5, 16}, {5, 17}, {5, 18}};
    // The table is needed because kind and icon differ: kind 5 uses icon 6, while kinds 6, 7 and 8
    // share icon 5 and differ only in text. The range test must come before the lookup.
    const int kind = static_cast<int>(_achivka._upgradeChouse);
    if (kind < 0 || kind >= static_cast<int>(std::size(kLooks))) return;
    UpgradePIconOP(kLooks[kind].icon, kLooks[kind].text, _achivka._point, _achivka._upgrade);
}

void UpgradeSmPrefScr::UpgradePIconOP(int icon, int Nametext, float _textUpgr, bool upgrOrNo) {
    if (_upgradeImage) {
        // An icon number beyond the assigned pictures clears the image instead of reading past the
        // list.
        _upgradeImage->SetSprite(icon >= 0 && icon < static_cast<int>(_spriteIcon.size()) ? _spriteIcon[icon]
                                                                                           : nullptr);
    }
    SetLabel(_name_Text_Upgrade, MenuText(Nametext));
    std::string amount = " + " + FormatFixed(_textUpgr, 1);
    // Uses the same factor as UpgradeParametr, so the preview matches what the next upgrade gives.
    // Were it 1.5, a bonus of 3 would show 3.0 followed by 4.5 in brackets.
    if (upgrOrNo) amount += "<color=yellow>(" + FormatFixed(_textUpgr * LevelUp::Stndart(), 1) + ")</color> ";
    SetLabel(_coll_upgr_Text, amount);
}

void UpgradeSmPrefScr::DeclareFields(engine::Fields& f) {
    f("_upgradeImage", _upgradeImage)("_name_Text_Upgrade", _name_Text_Upgrade)("_coll_upgr_Text", _coll_upgr_Text)(
        "_spriteIcon", _spriteIcon);
}

}  // namespace outpost
