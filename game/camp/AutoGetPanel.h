#pragma once
// The auto-delivery list: one line per full production storage of every
// scene (scenes in the order their lists were made, records in list order).
// It opens only while some full storage has been announced (the ready queue
// is not empty) and closes itself when the last announced one is delivered.
#include "engine/scene/component.h"

namespace outpost {

class AutoGetPanel : public engine::ComponentOf<AutoGetPanel> {
public:
    engine::SceneObject* _autoGetPanel = nullptr;
    engine::SceneObject* Produc_ready_pref = nullptr;  // template of a line (ProdactReadyScr)
    engine::SceneObject* _spaunForPref = nullptr;      // container of the lines

    void OpenPanelAutoget();
    void ClosePanel();
    void OpenClosePan(bool OnOFF);
    void CliarSpaun();

    void OnStart() override;
    void DeclareFields(engine::Fields& f) override {
        f("_autoGetPanel", _autoGetPanel)("Produc_ready_pref", Produc_ready_pref)("_spaunForPref", _spaunForPref);
    }
};

}  // namespace outpost
