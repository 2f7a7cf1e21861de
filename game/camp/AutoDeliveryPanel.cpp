/*
 * Rebuilds the whole list each time it is opened: old lines are cleared, the saved production
 * records are scanned, and each full one gets a line made from the prefab. Lines call
 * OpenAutoDelivery again after a delivery, so the same path also refreshes or closes the panel.
 */
#include "game/camp/AutoDeliveryPanel.h"

#include "engine/scene/component_registry.h"
#include "engine/scene/runtime.h"
#include "engine/ui/actions.h"
#include "game/shell/PanelUi.h"
#include "game/camp/AutoDeliveryLine.h"
#include "game/state/GameState.h"

namespace outpost {

OUTPOST_COMPONENT(AutoDeliveryPanel)

namespace {

[[maybe_unused]] const bool actionsOfAutoDeliveryPanel = [] {
    using engine::ui::Actions;
    Actions::Register("AutoDeliveryPanel", "OpenAutoDelivery", &AutoDeliveryPanel::OpenAutoDelivery);
    Actions::Register("AutoDeliveryPanel", "ClosePanel", &AutoDeliveryPanel::ClosePanel);
    return true;
}();

}  // namespace

void AutoDeliveryPanel::OnStart() { ShowPanel(false); }

void AutoDeliveryPanel::ClearSpawned() { panel_ui::ClearChildren(spawnParent); }

void AutoDeliveryPanel::OpenAutoDelivery() {
    ClearSpawned();
    // The announced queue decides, not the storages: with it empty the panel closes without a
    // scan.
    if (GameState::fullStorages.empty()) {
        ShowPanel(false);
        return;
    }
    if (GameState::productionSites && readyLinePrefab && spawnParent) {
        GameState::productionSites->ForEach([this](int scene, const Ref<List<ProductionSiteRecord>>& list) {
            if (!list) return;
            for (std::size_t i = 0; i < list->size(); ++i) {
                const auto& r = (*list)[i];
                if (!r || r->amountProduced < r->storageVolume) continue;
                engine::SceneObject* line = GetRuntime().Instantiate(*readyLinePrefab, spawnParent);
                // The line gets the record's place in its scene's list, not its row: if records 0
                // and 2 are full, the two lines get 0 and 2.
                if (AutoDeliveryLine* s = line->GetComponent<AutoDeliveryLine>()) s->AddInfo(scene, static_cast<int>(i));
            }
        });
    }
    ShowPanel(true);
}

void AutoDeliveryPanel::ShowPanel(bool show) {
    // Only hiding clears the lines; when showing, they have just been made.
    if (!show) ClearSpawned();
    panel_ui::Show(autoDeliveryPanel, show);
    GameState::autoDeliveryPanelOpen = show;
}

void AutoDeliveryPanel::ClosePanel() { ShowPanel(false); }

}  // namespace outpost
