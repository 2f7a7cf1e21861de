/*
 * Builds the list from saved records at every opening and throws it away at every closing, so no
 * line outlives the panel's visible time. AllScore supplies both the queue that permits opening
 * and the records to scan, and receives the open flag.
 */
#include "game/camp/AutoGetPanel.h"

#include "engine/scene/component_registry.h"
#include "engine/scene/runtime.h"
#include "engine/ui/actions.h"
#include "game/camp/CampUi.h"
#include "game/camp/ProdactReadyScr.h"
#include "game/state/AllScore.h"

namespace outpost {

OUTPOST_COMPONENT(AutoGetPanel)

namespace {

[[maybe_unused]] const bool actionsOfAutoGetPanel = [] {
    using engine::ui::Actions;
    Actions::Register("AutoGetPanel", "OpenPanelAutoget", &AutoGetPanel::OpenPanelAutoget);
    Actions::Register("AutoGetPanel", "ClosePanel", &AutoGetPanel::ClosePanel);
    return true;
}();

}  // namespace

void AutoGetPanel::OnStart() { OpenClosePan(false); }

void AutoGetPanel::CliarSpaun() { camp_ui::ClearChildren(_spaunForPref); }

void AutoGetPanel::OpenPanelAutoget() {
    CliarSpaun();
    // An empty queue closes the panel even if it was already open, which is how a rebuild after
    // the last delivery ends.
    if (AllScore::_redyAutoget.empty()) {
        OpenClosePan(false);
        return;
    }
    if (AllScore::_buildingHomeSave && Produc_ready_pref && _spaunForPref) {
        AllScore::_buildingHomeSave->ForEach([this](int scene, const Ref<List<BuildingHomesSave>>& list) {
            if (!list) return;
            for (std::size_t i = 0; i < list->size(); ++i) {
                const auto& r = (*list)[i];
                // Empty slots and storages below their volume are skipped: 99 of 100 gets no line.
                if (!r || r->_amountProduced < r->_storegeVolume) continue;
                engine::SceneObject* line = GetRuntime().Instantiate(*Produc_ready_pref, _spaunForPref);
                // Scene and index together identify the record, because indexes start from zero in
                // each scene.
                if (ProdactReadyScr* s = line->GetComponent<ProdactReadyScr>()) s->InfoAdd(scene, static_cast<int>(i));
            }
        });
    }
    OpenClosePan(true);
}

void AutoGetPanel::OpenClosePan(bool OnOFF) {
    // Clearing is limited to hiding, since OpenPanelAutoget fills the container before it shows
    // the panel.
    if (!OnOFF) CliarSpaun();
    camp_ui::Show(_autoGetPanel, OnOFF);
    AllScore::_autogetPanel = OnOFF;
}

void AutoGetPanel::ClosePanel() { OpenClosePan(false); }

}  // namespace outpost
