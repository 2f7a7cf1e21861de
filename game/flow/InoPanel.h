#pragma once
// The information panel, reached through EventMenu::_infoPanel: shows a menu
// text (nothing for an id without text) until its close button is pressed.
#include "engine/scene/component.h"
#include "engine/ui/text_label.h"

namespace outpost {

class InoPanel : public engine::ComponentOf<InoPanel> {
public:
    engine::SceneObject* _infoPanel = nullptr;
    engine::RichLabel* _textInfo = nullptr;

    void InfoPan(int IdText);
    // Designer-wired: the panel's close button.
    void ClosePan();

    void OnStart() override;
    void DeclareFields(engine::Fields& f) override { f("_infoPanel", _infoPanel)("_textInfo", _textInfo); }
};

}  // namespace outpost
