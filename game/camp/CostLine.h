#pragma once
// One cost line of the buy panel: the resource's picture and "price/stock".
#include <string>

#include "engine/scene/component.h"
#include "engine/ui/text_label.h"
#include "engine/ui/widgets.h"

namespace outpost {

class CostLine : public engine::ComponentOf<CostLine> {
public:
    engine::Image* icon = nullptr;
    engine::LabelBase* costLabel = nullptr;

    void UpdateCostLines(const engine::Picture* sprite, const std::string& textCost);

    void DeclareFields(engine::Fields& f) override { f("icon", icon)("costLabel", costLabel); }
};

}  // namespace outpost
