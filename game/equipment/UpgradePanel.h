#pragma once
// The upgrade and equip panel over the backpack screen: one item record with
// its name, icon, rarity, level and bonus lines, the upgrade price against
// the treasury's gold, and the put-on / take-off button.
//
// An upgrade changes only the record; the icons and the totals follow when
// the panel closes (the backpack screen rebuilds on _upgradePanelOff).
#include <vector>

#include "engine/scene/component.h"
#include "engine/ui/text_label.h"
#include "engine/ui/widgets.h"
#include "game/state/Records.h"

namespace outpost {

class UpgradeSmPrefScr;

class UpgradePanel : public engine::ComponentOf<UpgradePanel> {
public:
    engine::LabelBase* _nameItem = nullptr;
    engine::Image* _iconImage = nullptr;
    engine::LabelBase* _excusiveText = nullptr;
    engine::LabelBase* _LevelText = nullptr;
    engine::SceneObject* _upgrade_Harac_panel = nullptr;  // container of the bonus lines
    engine::SceneObject* _upgrade_sm_Prefab = nullptr;    // template of one line (UpgradeSmPrefScr)
    engine::LabelBase* _costText = nullptr;
    engine::Button* _upgradeButton = nullptr;
    engine::LabelBase* _onOFFUpgr_Pan_Text = nullptr;
    int _SlotOrInventar = 0;  // 0: equipped, 1: in the inventory list
    int _IteMNamber = 0;      // the slot key, or the index in the inventory list
    Ref<SaveItemObg> _saveItm;

    // Shows an equipped record (Slots 0, key namber) or an inventory one
    // (index namber).
    void PlassSlots(int Slots, int namber);
    void IconUpdate();
    void UpgradeItem();
    void PutRemove();
    void OffPanel();

    void DeclareFields(engine::Fields& f) override;

private:
    void AddUpdateIconPref();
    void ShotAddUpdateIconPref(const Achivka& _achiv);
    UpgradeSmPrefScr* uprcr();
    void UpgradeParametr();
    static int Exlusive(ExclusiveCategory excl);
    static const engine::Picture* FindItemIcon(const NullableString& iconName);
    static void putOnSlot(Ref<SaveItemObg> record);
    static void PutOn(Ref<SaveItemObg> record, int _namberSlot);
};

// One bonus line of the upgrade panel.
class UpgradeSmPrefScr : public engine::ComponentOf<UpgradeSmPrefScr> {
public:
    engine::Image* _upgradeImage = nullptr;
    engine::LabelBase* _name_Text_Upgrade = nullptr;
    engine::LabelBase* _coll_upgr_Text = nullptr;
    std::vector<const engine::Picture*> _spriteIcon;  // bonus icons 0-6; 5 serves the three gathering bonuses

    // Picks icon and name by the bonus's kind; the record is not used. Any
    // kind outside 0-8 leaves the line empty.
    void UpgradePIconOP(const Achivka& _achivka, const SaveItemObg* _saveobj);
    // " + 3.0", and for a growing bonus the next amount in yellow.
    void UpgradePIconOP(int icon, int Nametext, float _textUpgr, bool upgrOrNo);

    void DeclareFields(engine::Fields& f) override;
};

}  // namespace outpost
