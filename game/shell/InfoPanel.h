#pragma once
// The information panel, reached through EventHub::infoPanel: shows a menu
// text (nothing for an id without text) until its close button is pressed.
#include "engine/scene/component.h"
#include "engine/ui/text_label.h"

namespace outpost {

class InfoPanel : public engine::ComponentOf<InfoPanel> {
public:
    engine::SceneObject* infoPanel = nullptr;
    engine::RichLabel* infoText = nullptr;

    void InfoPanelOf(int IdText);
    // Designer-wired: the panel's close button.
    void CloseInfo();

    void OnStart() override;
    void DeclareFields(engine::Fields& f) override { f("infoPanel", infoPanel)("infoText", infoText); }
};

}  // namespace outpost
