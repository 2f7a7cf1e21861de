#pragma once
// One cost line of the buy panel: the resource's picture and "price/stock".
#include <string>

#include "engine/scene/component.h"
#include "engine/ui/text_label.h"
#include "engine/ui/widgets.h"

namespace outpost {

class CostPanel : public engine::ComponentOf<CostPanel> {
public:
    engine::Image* _icon = nullptr;
    engine::LabelBase* _textCost = nullptr;

    void UpdateInfoCostPanel(const engine::Picture* sprite, const std::string& textCost);

    void DeclareFields(engine::Fields& f) override { f("_icon", _icon)("_textCost", _textCost); }
};

}  // namespace outpost
