#pragma once
// The building panel, shown while the player stands in a bought production
// site: name, picture and income caption, stored product against capacity,
// the amount per cycle with its value after the next upgrade, the capacity,
// level against the highest level and the upgrade price against the gold.
// Upgrade (gold): per-cycle amount and capacity x1.2, level + 1, the next
// price start price x 2^(level - 1). Collect: the whole storage into the
// treasury. It addresses the building by its record's index in the loaded
// scene's list; the site's stay handler refreshes it every physics step.
#include "engine/scene/assets.h"
#include "engine/scene/component.h"
#include "engine/ui/text_label.h"
#include "engine/ui/widgets.h"
#include "game/state/Records.h"

namespace outpost {

class ByBuilding;

class BuildingPanal : public engine::ComponentOf<BuildingPanal> {
public:
    engine::SceneObject* _Building_Panel_backgraund = nullptr;
    engine::SceneObject* _buildPanel_GO = nullptr;
    engine::LabelBase* _buildind_Name_Text = nullptr;
    engine::Image* _buildinIcon = nullptr;
    engine::LabelBase* _name_Bildig_Profit_Text = nullptr;
    engine::LabelBase* _amount_Get_Text = nullptr;
    engine::LabelBase* _amounPerSec_text = nullptr;
    engine::LabelBase* _vmrstimost_Text = nullptr;
    engine::LabelBase* _level_Text = nullptr;
    engine::LabelBase* _costUpgrade_Text = nullptr;
    std::vector<const engine::Picture*> _spriteBulding;  // 0 sawmill, 1 stone quarry, 2 ore mine
    int _nambeInList = 0;
    engine::Button* _buttonUpgrade = nullptr;

    void ActivetePanael(int nambeInList);
    void InfoBuildingUpdate();
    void ButtonChek();
    bool ChekUpgrMining() const;
    void UpdgradeMining();
    void ZabratAll();
    void CloseBuilPanel();

    void OnStart() override;
    void DeclareFields(engine::Fields& f) override;

private:
    BuildingHomesSave* Record() const;

    ByBuilding* _byBuildingScr = nullptr;  // on the same object
};

}  // namespace outpost
