#pragma once
// The buy panel: the site on offer with its name, picture and one cost line
// per price line ("price/stock"), and the buy button, green and pressable
// only when the treasury can pay every line. Buying charges every line,
// appends the site's record to the loaded scene's list and starts what the
// building does (production and the building panel, or the shop). Nothing is
// ever charged in part: every line is tested before any is charged.
//
// One of the scene's interface, on the same object as the BuildingPanel.
#include "engine/scene/component.h"
#include "engine/scene/lifetime.h"
#include "engine/ui/text_label.h"
#include "engine/ui/widgets.h"

namespace outpost {

class ProductionSite;
class FixedSite;
class SitePrice;

class BuyPanel : public engine::ComponentOf<BuyPanel> {
public:
    engine::SceneObject* buyPanelObject = nullptr;
    engine::SceneObject* costLinePrefab = nullptr;  // template of a cost line (CostLine)
    engine::SceneObject* costObject = nullptr;       // container of the cost lines
    engine::LabelBase* buyNameText = nullptr;
    engine::Image* iconPicture = nullptr;
    engine::Button* buyButton = nullptr;  // bound to Buy

    void OpenBuyPanel(SitePrice* sitePrice, ProductionSite* productionSite);
    void OpenBuyPanel(SitePrice* sitePrice, FixedSite* fixedSite);
    void CloseBuyPanel();
    void InfoOutput();
    bool CanAfford() const;
    void Buy();
    void ButtonColor();
    void PayPrice();
    void SelectPanel();

    // The offer (empty when none was made, or its site is gone).
    SitePrice* Offered() const { return sitePriceComponent.Get(); }
    ProductionSite* OfferedHome() const { return siteHome.Get(); }
    FixedSite* OfferedFixed() const { return fixedSiteRecord.Get(); }

    void OnStart() override;
    void DeclareFields(engine::Fields& f) override;

private:
    void Open(SitePrice* cost);

    engine::Weak<SitePrice> sitePriceComponent;
    engine::Weak<ProductionSite> siteHome;
    engine::Weak<FixedSite> fixedSiteRecord;
};

}  // namespace outpost
