/*
 * Rebuilds the backpack screen from the records in AllScore, recomputes the character's totals and
 * sets the mark on the backpack icon. Events drive it: OnEnable subscribes, opening the backpack
 * runs UpdateInvetarPanel, and a completed rebuild ends with an event that brings control to
 * CharacteristicPlass. Each icon carries two numbers that say which record it stands for; a press
 * returns them to UpgradePanleOn, which hands them to UpgradePanel. Slots, inventory and gold are
 * shared state, so a change to them shows on this screen only after another rebuild.
 */
#include "game/equipment/InventarUpgrade.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/printable.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/runtime.h"
#include "engine/ui/actions.h"
#include "game/equipment/EquipmentUi.h"
#include "game/equipment/ItemGO.h"
#include "game/equipment/ItemIconPrefScr.h"
#include "game/equipment/PicUpItem.h"
#include "game/equipment/UpgradePanel.h"
#include "game/flow/ColorGame.h"
#include "game/flow/EventMenu.h"
#include "game/state/AllScore.h"
#include "game/state/Str.h"

namespace outpost {

OUTPOST_COMPONENT(InventarUpgrade)

namespace {

using namespace equipment_ui;

// Runs during static initialization, so the three methods can be reached by name before any
// component of this type starts.
[[maybe_unused]] const bool actionsOfInventarUpgrade = [] {
    using engine::ui::Actions;
    Actions::Register("InventarUpgrade", "ButtonBacPac", &InventarUpgrade::ButtonBacPac);
    Actions::Register("InventarUpgrade", "UpgradPanelOFF", &InventarUpgrade::UpgradPanelOFF);
    Actions::Register("InventarUpgrade", "CheckUpgradeReady", &InventarUpgrade::CheckUpgradeReady);
    return true;
}();

// Upper limit of the movement speed total, applied in ChrPlass when a speed bonus is added. A base
// speed without such a bonus is not cut.
constexpr float kMaxSpeedMove = 6.0f;

// One line for each item template the records could not show: without an
// ItemGO, a name id or an icon. The game goes on with them.
void ReportBadItemTemplates() {
    for (const engine::SceneObject* t : AllScore::_allItemGO) {
        if (!t) continue;
        const std::string which = "item template \"" + engine::Printable(t->Name()) + "\": ";
        const ItemGO* item = t->GetComponent<ItemGO>();
        // Without the component there are no fields to check, so the loop moves on. The two checks
        // below are independent: a template lacking both name id and icon gives two log lines.
        if (!item) {
            engine::Log::Error("ItemGo", which + "no ItemGO component");
            continue;
        }
        // Valid ids run from 1 to kTextTableSize - 1; 0 is the value of a field that was left
        // unset.
        if (item->_nameItem <= 0 || item->_nameItem >= kTextTableSize) {
            engine::Log::Error("ItemGo", which + "no item name id (_nameItem is " + std::to_string(item->_nameItem) + ")");
        }
        if (!item->_iconSprite) engine::Log::Error("ItemGo", which + "no icon (_iconSprite is null)");
    }
}

}  // namespace

void InventarUpgrade::OnStart() {
    ReportBadItemTemplates();
    Show(UpGradePanelGo, false);
    // A panel set in the scene wins over the search. If none is found here, UpgradePanleOn
    // searches again.
    if (!uppanelScr) uppanelScr = GetRuntime().FindObjectOfType<UpgradePanel>();
}

void InventarUpgrade::OnEnable() {
    if (_closeUpgradeButton) _closeUpgradeButton->onClick.Subscribe(this, &InventarUpgrade::UpgradPanelOFF);
    EventMenu::_backPacOpen.Subscribe(this, &InventarUpgrade::UpdateInvetarPanel);
    EventMenu::_upgradePanelOff.Subscribe(this, &InventarUpgrade::UpgradPanelOFF);
    EventMenu::_charPlassItemUpdate.Subscribe(this, &InventarUpgrade::CharacteristicPlass);
}

void InventarUpgrade::OnDisable() {
    // Clear empties the whole event, whoever subscribed, while the button below loses just this
    // object's listener.
    EventMenu::_backPacOpen.Clear();
    if (_closeUpgradeButton) _closeUpgradeButton->onClick.Unsubscribe(this, &InventarUpgrade::UpgradPanelOFF);
}

// ---------------------------------------------------------------- the screen

void InventarUpgrade::UpdateInvetarPanel() {
    if (!AllScore::_kazna || !AllScore::_bacPac) return;  // before the first new game
    // The old icons must go before new ones are made, or each rebuild would add a second set under
    // the same containers.
    CliarAll();
    if (_Pers_Image) _Pers_Image->SetSprite(AllScore::_selPers == SelPers::girl ? _girl_Sprite : _boy_Sprite);

    const Kazna& k = *AllScore::_kazna;
    SetLabel(_level_Text, MenuText(1) + " " + FormatFixed(static_cast<float>(k._LvPers), 0) + ":" + "  (" +
                              FormatFixed(k._dustTotal, 0) + "<color=yellow>/" + FormatDefault(k._lvPresNeedDust) +
                              "</color>)");

    // Without the icon template both icon loops are skipped, but the amounts, the button colour
    // and the totals below are still brought up to date.
    if (_itemIconPref) {
        AllScore::_SlotsAll->ForEach([this](int key, const Ref<SaveItemObg>& record) {
            // The slot key doubles as the index into _slotItemImage. A key without an image gets
            // no icon, though the item stays equipped and still counts in the totals.
            if (!record || key < 0 || key >= static_cast<int>(_slotItemImage.size()) || !_slotItemImage[key]) return;
            engine::SceneObject* icon = GetRuntime().Instantiate(*_itemIconPref, &_slotItemImage[key]->Object());
            IconPrefADD(icon, *record, 0, key);
        });
        const List<SaveItemObg>& inventory = *AllScore::_ItemObgAllInventa;
        // The list index goes into the icon as its item number, so null records are skipped
        // without renumbering: with entry 1 null, the icons carry 0 and 2. The numbers hold only
        // as long as the list keeps its order.
        for (std::size_t i = 0; i < inventory.size(); ++i) {
            const SaveItemObg* record = inventory[i].get();
            if (!record) continue;
            engine::SceneObject* panel = nullptr;
            engine::SceneObject* container = nullptr;
            switch (record->_itemCategory) {
                case ItemCategory::Tool: panel = _toolsPanel, container = _toolsIconPanel; break;
                case ItemCategory::Weapon: panel = _WeaponPanel, container = _weaponIconPanel; break;
                case ItemCategory::Clothes: panel = _clothesPanel, container = _clothIconPanel; break;
                default: continue;
            }
            // The category panel is shown as soon as one record belongs to it, even if it has no
            // container for the icon.
            Show(panel, true);
            if (!container) continue;
            engine::SceneObject* icon = GetRuntime().Instantiate(*_itemIconPref, container);
            IconPrefADD(icon, *record, 1, static_cast<int>(i));
        }
    }

    const BackPac& b = *AllScore::_bacPac;
    SetLabel(_goldBacPac_text, Str::StrCh(b._gold));
    SetLabel(_treeBacPac_text, Str::StrCh(b._tree));
    SetLabel(_StoneBacPac_text, Str::StrCh(b._stone));
    SetLabel(_steelBacPac_text, Str::StrCh(b._steel));
    if (_bacPacUpgradeButton) {
        // Exactly enough gold counts as affordable: a cost of 50 with 50 gold gives the active
        // colour.
        _bacPacUpgradeButton->SetColor(b._costUpgrade <= k._goldTotal ? ColorGame::_greenActiveCol
                                                                       : ColorGame::_notActiveCol);
    }
    // Raised last because a rebuild also follows the closing of the upgrade panel, where the
    // equipped items may have changed; CharacteristicPlass answers by recomputing the totals.
    EventMenu::CharPlassItemUpdate();
}

// Fills one fresh icon. slotOrNo is 0 for an equipped item, with ItemNamber as its slot key, and 1
// for an inventory item, with ItemNamber as its list index. The gold is read from _kazna without a
// check, which holds because UpdateInvetarPanel returns early when it is null.
void InventarUpgrade::IconPrefADD(engine::SceneObject* icon, const SaveItemObg& record, int slotOrNo,
                                  int ItemNamber) {
    auto* scr = icon ? icon->GetComponent<ItemIconPrefScr>() : nullptr;
    if (!scr) return;
    if (scr->_icon_Image) scr->_icon_Image->SetSprite(GetSprite(record));
    scr->_SlotOrInventar = slotOrNo;
    scr->_IteMNamber = ItemNamber;
    SetLabel(scr->_levelText, LevelText(record._levelItem));
    if (scr->_upImage) Show(&scr->_upImage->Object(), AllScore::_kazna->_goldTotal >= static_cast<float>(record._cost));
}

const engine::Picture* InventarUpgrade::GetSprite(const SaveItemObg& record) const {
    return PicUpItem::FindIcon(record);
}

void InventarUpgrade::CliarAll() {
    for (engine::Image* slot : _slotItemImage) {
        // A rebuild puts at most one icon under a slot image, so removing the first child is
        // enough. Any other child of the image has to come after the icon.
        if (slot && slot->Object().ChildCount() > 0) GetRuntime().Destroy(slot->Object().Child(0));
    }
    DellICon(_clothIconPanel);
    DellICon(_weaponIconPanel);
    DellICon(_toolsIconPanel);
}

void InventarUpgrade::DellICon(engine::SceneObject* panel) {
    if (!panel) return;
    // The index moves on after each Destroy, so all children are reached only if the child list
    // keeps its length during the loop.
    for (std::size_t i = 0; i < panel->ChildCount(); ++i) GetRuntime().Destroy(panel->Child(i));
}

// Entry point for a pressed icon. The panel object is shown first, then the two numbers are passed
// on unchanged; which record they mean is settled by the receiver.
void InventarUpgrade::UpgradePanleOn(int slotOrNo, int ItemNamber) {
    Show(UpGradePanelGo, true);
    if (!uppanelScr) uppanelScr = GetRuntime().FindObjectOfType<UpgradePanel>();
    if (uppanelScr) uppanelScr->PlassSlots(slotOrNo, ItemNamber);
}

void InventarUpgrade::UpgradPanelOFF() {
    Show(UpGradePanelGo, false);
    // The panel may have changed levels, gold or equipment, so the icons are made anew, which also
    // renews their stored numbers.
    UpdateInvetarPanel();
}

// ---------------------------------------------------------------- the totals

void InventarUpgrade::CharacteristicPlass() {
    if (!AllScore::_characteristic) return;  // before the first new game
    // Starting from the base values keeps repeated runs from piling up: base health 100 and one
    // bonus of 20 give 120 each time, not 140 on the second run.
    CleaAllscoteTotal();
    AllScore::_SlotsAll->ForEach([this](int, const Ref<SaveItemObg>& record) {
        // An empty slot record or one without a bonus list adds nothing, and the remaining slots
        // are still counted.
        if (!record || !record->_achivkaList) return;
        for (const Ref<Achivka>& a : *record->_achivkaList) {
            if (a) ChrPlass(*a, record.get());
        }
    });
    // Sent once all bonuses are in, so listeners do not read half-built totals.
    EventMenu::PlayerCharUpdate();
}

void InventarUpgrade::CleaAllscoteTotal() {
    // Relies on the null check in CharacteristicPlass. A new total needs a line here as well as a
    // case in ChrPlass, or it would grow with every recomputation.
    const Characteristic& c = *AllScore::_characteristic;
    AllScore::_totaltHelth = c._chHelth;
    AllScore::_totalSpeedMove = c._chSpeedMove;
    AllScore::_totalArmor = c._chArmor;
    AllScore::_totalRegen = c._chRegen;
    AllScore::_totalAtacaDamage = c._chAtacaDamade;
    AllScore::_totalSpeedAtaka = c._chSpeedAtaka;
    AllScore::_totalTreesGet = c._chTreesGet;
    AllScore::_totalStoneGet = c._chStoneGet;
    AllScore::_totalStellGet = c._chlStellGet;
}

void InventarUpgrade::ChrPlass(const Achivka& _achivka, const SaveItemObg*) {
    const float p = _achivka._point;
    switch (_achivka._upgradeChouse) {
        case UpgradeChouse::SpeedAtaka: AllScore::_totalSpeedAtaka += p; break;
        case UpgradeChouse::SpeedMove:
            AllScore::_totalSpeedMove += p;
            // The limit is applied after each addition: 5.5 plus a bonus of 1 gives 6.5 and is cut
            // to 6, and a further positive bonus leaves it at 6.
            if (AllScore::_totalSpeedMove > kMaxSpeedMove) AllScore::_totalSpeedMove = kMaxSpeedMove;
            break;
        case UpgradeChouse::AtakaDameg: AllScore::_totalAtacaDamage += p; break;
        case UpgradeChouse::HelthPlass: AllScore::_totaltHelth += p; break;
        case UpgradeChouse::Armor: AllScore::_totalArmor += p; break;
        case UpgradeChouse::Regen: AllScore::_totalRegen += p; break;
        case UpgradeChouse::treeGet: AllScore::_totalTreesGet += p; break;
        case UpgradeChouse::stoneGet: AllScore::_totalStoneGet += p; break;
        case UpgradeChouse::SteelGet: AllScore::_totalStellGet += p; break;
        default: break;  // a kind outside 0-8 adds to nothing
    }
}

// ---------------------------------------------------------------- the backpack icon's mark

void InventarUpgrade::CheckUpgradeReady() {
    if (!AllScore::_kazna || !AllScore::_bacPac) return;
    const float gold = AllScore::_kazna->_goldTotal;
    bool ready = false;
    // Looks for one equipped item whose price the gold covers; null records are ignored.
    AllScore::_SlotsAll->ForEach([&](int, const Ref<SaveItemObg>& r) {
        if (r && static_cast<float>(r->_cost) <= gold) ready = true;
    });
    // The inventory is searched only when no equipped item qualified, as one hit is enough for the
    // mark.
    if (!ready) {
        const List<SaveItemObg>& inventory = *AllScore::_ItemObgAllInventa;
        ready = std::any_of(inventory.begin(), inventory.end(),
                            [gold](const Ref<SaveItemObg>& r) { return r && static_cast<float>(r->_cost) <= gold; });
    }
    // The backpack's own upgrade counts too, so the mark can show with no items at all.
    ButtonBacPac(ready || AllScore::_bacPac->_costUpgrade <= gold);
}

void InventarUpgrade::ButtonBacPac(bool _active) {
    // The animator is looked up once and kept. With neither an animator nor an image the call does
    // nothing.
    if (!_backPacButtonAnim && _bacPacImage) _backPacButtonAnim = _bacPacImage->Object().GetComponent<engine::Animator>();
    if (_backPacButtonAnim) _backPacButtonAnim->SetBool("ActiveBt", _active);
}

// Each member is tied to a string key, so renaming a member does not change the key under which it
// is declared.
void InventarUpgrade::DeclareFields(engine::Fields& f) {
    f("_itemIconPref", _itemIconPref)("_level_Text", _level_Text)("_Pers_Image", _Pers_Image)(
        "_girl_Sprite", _girl_Sprite)("_boy_Sprite", _boy_Sprite)("_clothesPanel", _clothesPanel)(
        "_clothIconPanel", _clothIconPanel)("_WeaponPanel", _WeaponPanel)("_weaponIconPanel", _weaponIconPanel)(
        "_toolsPanel", _toolsPanel)("_toolsIconPanel", _toolsIconPanel)("_slotItemImage", _slotItemImage)(
        "_goldBacPac_text", _goldBacPac_text)("_treeBacPac_text", _treeBacPac_text)(
        "_StoneBacPac_text", _StoneBacPac_text)("_steelBacPac_text", _steelBacPac_text)(
        "_bacPacUpgradeButton", _bacPacUpgradeButton)("uppanelScr", uppanelScr)("_bacPacImage", _bacPacImage)(
        "_backPacButtonAnim", _backPacButtonAnim)("UpGradePanelGo", UpGradePanelGo)(
        "_closeUpgradeButton", _closeUpgradeButton)("", _closeUpgradeButton);
}

}  // namespace outpost
