#pragma once
// The auto-delivery list: one line per full production storage of every
// scene (scenes in the order their lists were made, records in list order).
// It opens only while some full storage has been announced (the ready queue
// is not empty) and closes itself when the last announced one is delivered.
#include "engine/scene/component.h"

namespace outpost {

class AutoDeliveryPanel : public engine::ComponentOf<AutoDeliveryPanel> {
public:
    engine::SceneObject* autoDeliveryPanel = nullptr;
    engine::SceneObject* readyLinePrefab = nullptr;  // template of a line (AutoDeliveryLine)
    engine::SceneObject* spawnParent = nullptr;      // container of the lines

    void OpenAutoDelivery();
    void ClosePanel();
    void ShowPanel(bool show);
    void ClearSpawned();

    void OnStart() override;
    void DeclareFields(engine::Fields& f) override {
        f("autoDeliveryPanel", autoDeliveryPanel)("readyLinePrefab", readyLinePrefab)("spawnParent", spawnParent);
    }
};

}  // namespace outpost
