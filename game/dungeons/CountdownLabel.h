#pragma once
// A label that shows a number of seconds as days, hours, minutes and
// seconds: "Day:1 H:1 Min:1 Sec:1", "H:1 M:2 S:5", "Min:1 Sec:5", plain
// numbers without leading zeros; nothing for zero or less. Content binds
// ShowCooldown to whatever should show a time.
#include <string>

#include "engine/scene/component.h"
#include "engine/ui/text_label.h"

namespace outpost {

class CountdownLabel : public engine::ComponentOf<CountdownLabel> {
public:
    engine::LabelBase* timerText = nullptr;

    void ShowCooldown(float time);
    // The text ShowCooldown shows for `time` seconds.
    static std::string Format(float time);

    void DeclareFields(engine::Fields& f) override { f("timerText", timerText); }
};

}  // namespace outpost
