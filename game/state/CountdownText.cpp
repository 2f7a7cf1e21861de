#include "game/state/CountdownText.h"

#include <climits>
#include <cmath>

namespace outpost {
namespace {

// Truncation to int that saturates at the int range (NaN gives 0) instead of
// leaving the result undefined.
int Truncate(float v) {
    if (std::isnan(v)) return 0;
    if (v >= 2147483648.0f) return INT_MAX;
    if (v <= -2147483648.0f) return INT_MIN;
    return static_cast<int>(v);
}

// Pattern "00": at least two digits (the parts are never negative here).
std::string TwoDigits(int v) {
    std::string s = std::to_string(v);
    if (s.size() < 2) s.insert(s.begin(), '0');
    return s;
}

}  // namespace

std::string CountdownText::ShowCooldown(float time) {
    if (time <= 0.0f) return "";
    const int days = Truncate(time) / 86400;
    const int hours = Truncate(std::fmod(time, 86400.0f)) / 3600;
    const int minutes = Truncate(std::fmod(time, 3600.0f) / 60.0f);
    const int seconds = Truncate(std::fmod(time, 60.0f));
    const std::string clock = TwoDigits(hours) + ":" + TwoDigits(minutes) + ":" + TwoDigits(seconds);
    if (days < 1) return clock;
    return "Day:" + TwoDigits(days) + " - " + clock;
}

}  // namespace outpost
