#pragma once
// The backpack screen and the characteristic totals.
//
// The screen holds nothing of its own: every rebuild (on _backPacOpen, and
// when the upgrade and equip panel closes) destroys every item icon and makes
// them again from AllScore: one icon under the slot image of each equipped
// item, one under the category container of each inventory item.
//
// The nine AllScore::_total... values are recomputed from the base
// characteristics and the bonuses of the equipped items on every
// _charPlassItemUpdate, whether the screen shows or not: the component sits
// on the interface object that survives scene loads, and only the
// _backPacOpen subscription and the close button's listener are withdrawn
// when it is deactivated.
#include <vector>

#include "engine/anim/animator.h"
#include "engine/scene/component.h"
#include "engine/ui/text_label.h"
#include "engine/ui/widgets.h"
#include "game/state/Records.h"

namespace outpost {

class UpgradePanel;
class ItemIconPrefScr;

class InventarUpgrade : public engine::ComponentOf<InventarUpgrade> {
public:
    engine::SceneObject* _itemIconPref = nullptr;  // template of one icon (ItemIconPrefScr and a button)
    engine::LabelBase* _level_Text = nullptr;
    engine::Image* _Pers_Image = nullptr;
    const engine::Picture* _girl_Sprite = nullptr;
    const engine::Picture* _boy_Sprite = nullptr;
    engine::SceneObject* _clothesPanel = nullptr;
    engine::SceneObject* _clothIconPanel = nullptr;
    engine::SceneObject* _WeaponPanel = nullptr;
    engine::SceneObject* _weaponIconPanel = nullptr;
    engine::SceneObject* _toolsPanel = nullptr;
    engine::SceneObject* _toolsIconPanel = nullptr;
    std::vector<engine::Image*> _slotItemImage;  // by slot key 0-8
    engine::LabelBase* _goldBacPac_text = nullptr;
    engine::LabelBase* _treeBacPac_text = nullptr;
    engine::LabelBase* _StoneBacPac_text = nullptr;
    engine::LabelBase* _steelBacPac_text = nullptr;
    engine::Button* _bacPacUpgradeButton = nullptr;
    UpgradePanel* uppanelScr = nullptr;           // found when first needed if not set
    engine::Image* _bacPacImage = nullptr;         // the backpack icon of the game screen
    engine::Animator* _backPacButtonAnim = nullptr;  // on _bacPacImage, looked up when first needed
    engine::SceneObject* UpGradePanelGo = nullptr;
    engine::Button* _closeUpgradeButton = nullptr;

    void UpdateInvetarPanel();
    void UpgradPanelOFF();
    void CliarAll();
    void UpgradePanleOn(int slotOrNo, int ItemNamber);
    void CharacteristicPlass();
    // Adds one bonus to its total; the record is not used.
    void ChrPlass(const Achivka& _achivka, const SaveItemObg* _saveobj);
    // The mark on the backpack icon: some upgrade is affordable.
    void CheckUpgradeReady();
    void ButtonBacPac(bool _active);

    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;
    void DeclareFields(engine::Fields& f) override;

private:
    void DellICon(engine::SceneObject* panel);
    void IconPrefADD(engine::SceneObject* icon, const SaveItemObg& record, int slotOrNo, int ItemNamber);
    const engine::Picture* GetSprite(const SaveItemObg& record) const;
    void CleaAllscoteTotal();
};

}  // namespace outpost
