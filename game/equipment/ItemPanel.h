#pragma once
// The upgrade and equip panel over the backpack screen: one item record with
// its name, icon, rarity, level and bonus lines, the upgrade price against
// the treasury's gold, and the put-on / take-off button.
//
// An upgrade changes only the record; the icons and the totals follow when
// the panel closes (the backpack screen rebuilds on itemPanelOff).
#include <vector>

#include "engine/scene/component.h"
#include "engine/ui/text_label.h"
#include "engine/ui/widgets.h"
#include "game/state/Records.h"

namespace outpost {

class BonusLine;

class ItemPanel : public engine::ComponentOf<ItemPanel> {
public:
    engine::LabelBase* nameId = nullptr;
    engine::Image* iconImage = nullptr;
    engine::LabelBase* rarityText = nullptr;
    engine::LabelBase* levelText = nullptr;
    engine::SceneObject* characteristicsUpgradePanel = nullptr;  // container of the bonus lines
    engine::SceneObject* bonusLinePrefab = nullptr;    // template of one line (BonusLine)
    engine::LabelBase* costText = nullptr;
    engine::Button* upgradeButton = nullptr;
    engine::LabelBase* upgradeToggleText = nullptr;
    int slotOrInventory = 0;  // 0: equipped, 1: in the inventory list
    int itemNumber = 0;      // the slot key, or the index in the inventory list
    Ref<SavedItem> item;

    // Shows an equipped record (Slots 0, key number) or an inventory one
    // (index number).
    void AddSlotBonuses(int Slots, int number);
    void IconUpdate();
    void UpgradeItem();
    void PutOnOrTakeOff();
    void OffPanel();

    void DeclareFields(engine::Fields& f) override;

private:
    void AddIcon();
    void AddIconLater(const ItemBonus& bonusShown);
    BonusLine* CurrentBonusLine();
    void UpgradeParameters();
    static int RarityTextId(ExclusiveCategory excl);
    static const engine::Picture* FindItemIcon(const NullableString& iconName);
    static void putOnSlot(Ref<SavedItem> record);
    static void PutOn(Ref<SavedItem> record, int slotNumber);
};

// One bonus line of the upgrade panel.
class BonusLine : public engine::ComponentOf<BonusLine> {
public:
    engine::Image* upgradeImage = nullptr;
    engine::LabelBase* upgradeNameText = nullptr;
    engine::LabelBase* upgradeCountText = nullptr;
    std::vector<const engine::Picture*> iconPicture;  // bonus icons 0-6; 5 serves the three gathering bonuses

    // Picks icon and name by the bonus's kind; the record is not used. Any
    // kind outside 0-8 leaves the line empty.
    void UpgradeIconOpen(const ItemBonus& bonus, const SavedItem* savedItem);
    // " + 3.0", and for a growing bonus the next amount in yellow.
    void UpgradeIconOpen(int icon, int NameText, float upgradeText, bool upgradable);

    void DeclareFields(engine::Fields& f) override;
};

}  // namespace outpost
