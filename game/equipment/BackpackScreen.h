#pragma once
// The backpack screen, and the moment the characteristic totals are recounted.
//
// The screen holds nothing of its own: every rebuild (on backpackOpen, and
// when the upgrade and equip panel closes) destroys every item icon and makes
// them again from GameState: one icon under the slot image of each equipped
// item, one under the category container of each inventory item.
//
// The nine GameState::total... values are recounted (RecountTotals, in
// game/state/CharacteristicTotals.h) on every itemBonusesChanged, whether
// the screen shows or not: the component sits
// on the interface object that survives scene loads, and only the
// backpackOpen subscription and the close button's listener are withdrawn
// when it is deactivated.
#include <vector>

#include "engine/anim/animator.h"
#include "engine/scene/component.h"
#include "engine/ui/text_label.h"
#include "engine/ui/widgets.h"
#include "game/state/Records.h"

namespace outpost {

class ItemPanel;
class ItemIcon;

class BackpackScreen : public engine::ComponentOf<BackpackScreen> {
public:
    engine::SceneObject* itemIconPrefab = nullptr;  // template of one icon (ItemIcon and a button)
    engine::LabelBase* levelValueText = nullptr;
    engine::Image* characterImage = nullptr;
    const engine::Picture* girlSprite = nullptr;
    const engine::Picture* boySprite = nullptr;
    engine::SceneObject* clothesPanel = nullptr;
    engine::SceneObject* clothesIconPanel = nullptr;
    engine::SceneObject* weaponPanel = nullptr;
    engine::SceneObject* weaponIconPanel = nullptr;
    engine::SceneObject* toolsPanel = nullptr;
    engine::SceneObject* toolsIconPanel = nullptr;
    std::vector<engine::Image*> slotImage;  // by slot key 0-8
    engine::LabelBase* goldBackpackText = nullptr;
    engine::LabelBase* woodBackpackText = nullptr;
    engine::LabelBase* stoneBackpackText = nullptr;
    engine::LabelBase* steelBackpackText = nullptr;
    engine::Button* backpackUpgradeButton = nullptr;
    ItemPanel* itemPanel = nullptr;           // found when first needed if not set
    engine::Image* backpackImage = nullptr;         // the backpack icon of the game screen
    engine::Animator* backpackButtonAnimation = nullptr;  // on backpackImage, looked up when first needed
    engine::SceneObject* itemPanelObject = nullptr;
    engine::Button* closeUpgradeButton = nullptr;

    void UpdateInventoryPanel();
    void CloseItemPanel();
    void ClearAll();
    void ItemPanelOn(int inSlot, int ItemNumber);
    // GameState's totals recounted (RecountTotals), then announced.
    void AddItemBonuses();
    // The mark on the backpack icon: some upgrade is affordable.
    void CheckUpgradeReady();
    void BackpackButton(bool isActive);

    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;
    void DeclareFields(engine::Fields& f) override;

private:
    void DeleteIcon(engine::SceneObject* panel);
    void AddIcon(engine::SceneObject* icon, const SavedItem& record, int inSlot, int ItemNumber);
    const engine::Picture* GetSprite(const SavedItem& record) const;
};

}  // namespace outpost
