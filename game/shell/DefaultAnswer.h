#pragma once
// The answer a question panel gives to Enter or a gamepad's A: the panel's
// object carries this component, and while the panel is shown `answer` has
// the keyboard focus. The answer is the one that loses nothing (No to a
// question that discards or spends, the way forward where neither does).
// Hiding the panel drops the focus when it was still on the answer.
//
//   {"type": "DefaultAnswer", "fields": {"answer": "Menu/Canvas/Character Confirmation/Card/Yes"}}
#include "engine/scene/component.h"
#include "engine/ui/widgets.h"

namespace outpost {

class DefaultAnswer : public engine::ComponentOf<DefaultAnswer> {
public:
    engine::Button* answer = nullptr;

    void OnEnable() override;
    void OnDisable() override;
    void DeclareFields(engine::Fields& f) override { f("answer", answer); }
    std::string CheckFields() const override;
};

}  // namespace outpost
