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

class BuyPanel;

class BuildingPanel : public engine::ComponentOf<BuildingPanel> {
public:
    engine::SceneObject* sitePanelBackground = nullptr;
    engine::SceneObject* sitePanelObject = nullptr;
    engine::LabelBase* siteNameText = nullptr;
    engine::Image* siteIcon = nullptr;
    engine::LabelBase* siteProfitText = nullptr;
    engine::LabelBase* amountTakenText = nullptr;
    engine::LabelBase* amountPerStepText = nullptr;
    engine::LabelBase* capacityText = nullptr;
    engine::LabelBase* levelValueText = nullptr;
    engine::LabelBase* upgradePriceText = nullptr;
    std::vector<const engine::Picture*> sitePicture;  // 0 sawmill, 1 stone quarry, 2 ore mine
    int numberInList = 0;
    engine::Button* upgradeButton = nullptr;

    void ActivatePanel(int lineNumber);
    void SiteInfoUpdate();
    void CheckButtons();
    bool CheckUpgrade() const;
    void UpgradeProduction();
    void CollectAll();
    void CloseSitePanel();

    void OnStart() override;
    void DeclareFields(engine::Fields& f) override;

private:
    ProductionSiteRecord* Record() const;

    BuyPanel* buyPanel = nullptr;  // on the same object
};

}  // namespace outpost
