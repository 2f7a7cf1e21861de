#pragma once
// The buy panel: the site on offer with its name, picture and one cost line
// per price line ("price/stock"), and the buy button, green and pressable
// only when the treasury can pay every line. Buying charges every line,
// appends the site's record to the loaded scene's list and starts what the
// building does (production and the building panel, or the shop). Nothing is
// ever charged in part: every line is tested before any is charged.
//
// One of the scene's interface, on the same object as the BuildingPanal.
#include "engine/scene/component.h"
#include "engine/scene/lifetime.h"
#include "engine/ui/text_label.h"
#include "engine/ui/widgets.h"

namespace outpost {

class BuildingHome;
class BuildingNoUpdate;
class CostBuilding;

class ByBuilding : public engine::ComponentOf<ByBuilding> {
public:
    engine::SceneObject* _buyPanel_ForALL = nullptr;
    engine::SceneObject* _costPanel_Prefab = nullptr;  // template of a cost line (CostPanel)
    engine::SceneObject* _cost_object = nullptr;       // container of the cost lines
    engine::LabelBase* _buy_Name_Text = nullptr;
    engine::Image* _icon_Image = nullptr;
    engine::Button* _byBatton = nullptr;  // bound to ByBilding

    void OpenBypanel(CostBuilding* _costBuild, BuildingHome* _builHome);
    void OpenBypanel(CostBuilding* _costBuild, BuildingNoUpdate* _buildNoUp);
    void CloseByBuildPanel();
    void InfoOutput();
    bool CanShop() const;
    void ByBilding();
    void ButtonColor();
    void MinesPR();
    void SelectPanel();

    // The offer (empty when none was made, or its site is gone).
    CostBuilding* Offered() const { return _costBuilding.Get(); }
    BuildingHome* OfferedHome() const { return _BHome.Get(); }
    BuildingNoUpdate* OfferedFixed() const { return _buildingNoUpdate.Get(); }

    void OnStart() override;
    void DeclareFields(engine::Fields& f) override;

private:
    void Open(CostBuilding* cost);

    engine::Weak<CostBuilding> _costBuilding;
    engine::Weak<BuildingHome> _BHome;
    engine::Weak<BuildingNoUpdate> _buildingNoUpdate;
};

}  // namespace outpost
