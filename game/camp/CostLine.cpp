/*
 * Fills one cost line with a picture and a text, skipping a widget left unset.
 */
#include "game/camp/CostLine.h"

#include "engine/scene/component_registry.h"

namespace outpost {

OUTPOST_COMPONENT(CostLine)

void CostLine::UpdateCostLines(const engine::Picture* sprite, const std::string& textCost) {
    if (icon) icon->SetSprite(sprite);
    if (costLabel) costLabel->SetText(textCost);
}

}  // namespace outpost
