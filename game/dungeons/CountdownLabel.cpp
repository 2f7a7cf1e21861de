/*
 * Turns a number of seconds into a label text, leaving out days and hours while they are zero, and
 * offers ShowCooldown as a named UI action.
 */
#include "game/dungeons/CountdownLabel.h"

#include <cmath>

#include "engine/scene/component_registry.h"
#include "engine/ui/actions.h"

namespace outpost {

OUTPOST_COMPONENT(CountdownLabel)

namespace {

[[maybe_unused]] const bool actionsOfCountdownLabel = [] {
    engine::ui::Actions::Register("CountdownLabel", "ShowCooldown", &CountdownLabel::ShowCooldown);
    return true;
}();

// The whole part, saturated: a huge or broken time shows a huge number, not
// an overflow.
long long Whole(double v) {
    // The negated comparison also catches NaN, whose conversion to an integer would be undefined.
    if (!(v < 9.0e18)) return 9000000000000000000LL;
    return static_cast<long long>(v);
}

}  // namespace

std::string CountdownLabel::Format(float time) {
    if (!(time > 0.0f)) return "";
    const double t = time;
    const long long s = Whole(t);
    // Each remainder drops the larger units first: 93784 s leaves 7384 s after the day, giving
    // "Day:1 H:2 Min:3 Sec:4".
    const std::string hours = std::to_string(Whole(std::fmod(t, 86400.0)) / 3600);
    const std::string minutes = std::to_string(Whole(std::fmod(t, 3600.0) / 60.0));
    const std::string seconds = std::to_string(Whole(std::fmod(t, 60.0)));
    if (s >= 86400) {
        return "Day:" + std::to_string(s / 86400) + " H:" + hours + " Min:" + minutes + " Sec:" + seconds;
    }
    if (Whole(std::fmod(t, 86400.0)) >= 3600) return "H:" + hours + " M:" + minutes + " S:" + seconds;
    return "Min:" + minutes + " Sec:" + seconds;
}

void CountdownLabel::ShowCooldown(float time) {
    if (timerText) timerText->SetText(Format(time));
}

}  // namespace outpost
