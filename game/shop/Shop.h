#pragma once
// The shop window. It buys, never sells: the resources tab lists wood, stone
// and iron with stock, unit price and the stock's value, a sell-all button
// and the partial sale; the inventory tab lists every item of the inventory
// (not the worn ones) with its price, the gold its next upgrade would cost.
// Lines are copies of templates under one container, rebuilt from the state
// whenever a tab is shown. Opened by a bought shop site, closed on leaving it.
#include "engine/scene/component.h"
#include "engine/ui/widgets.h"

namespace outpost {

class Shop : public engine::ComponentOf<Shop> {
public:
    engine::SceneObject* shopBackground = nullptr;              // the window
    engine::SceneObject* itemPanelObject = nullptr;                // container of the lines
    engine::SceneObject* shopResourceLinePrefab = nullptr;  // template of a resource line
    engine::SceneObject* shopItemLinePrefab = nullptr;  // template of an item line
    engine::Button* resourceButton = nullptr;
    engine::Button* inventoryButton = nullptr;

    void OpenShop();
    // Hides the window, and the partial-sale panel with it, so that the next
    // visit starts from the current stocks.
    void CloseShop();
    void AddResource();
    void AddToInventory();
    void ClearItemPanelGO();
    bool IsOpen() const;

    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;
    void DeclareFields(engine::Fields& f) override;
};

}  // namespace outpost
