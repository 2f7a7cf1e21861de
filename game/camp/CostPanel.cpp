/*
 * Puts a picture and a text into one cost line, passing over a widget that is unset.
 */
#include "game/camp/CostPanel.h"

#include "engine/scene/component_registry.h"

namespace outpost {

OUTPOST_COMPONENT(CostPanel)

void CostPanel::UpdateInfoCostPanel(const engine::Picture* sprite, const std::string& textCost) {
    if (_icon) _icon->SetSprite(sprite);
    if (_textCost) _textCost->SetText(textCost);
}

}  // namespace outpost
