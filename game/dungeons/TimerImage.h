#pragma once
// A label that shows a number of seconds as days, hours, minutes and
// seconds: "Day:1 H:1 Min:1 Sec:1", "H:1 M:2 S:5", "Min:1 Sec:5", plain
// numbers without leading zeros; nothing for zero or less. Content binds
// TimeVewer to whatever should show a time.
#include <string>

#include "engine/scene/component.h"
#include "engine/ui/text_label.h"

namespace outpost {

class TimerImage : public engine::ComponentOf<TimerImage> {
public:
    engine::LabelBase* _timerText = nullptr;

    void TimeVewer(float _time);
    // The text TimeVewer shows for `_time` seconds.
    static std::string Format(float _time);

    void DeclareFields(engine::Fields& f) override { f("_timerText", _timerText); }
};

}  // namespace outpost
