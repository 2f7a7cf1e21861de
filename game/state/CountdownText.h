#pragma once
// Countdown text: "HH:MM:SS" below one day, "Day:DD - HH:MM:SS" from one day
// on (days take three or more digits from 100 days). Zero or less gives "".
#include <string>

namespace outpost {

class CountdownText {
public:
    // time in seconds. The parts are taken with single-precision remainders
    // and truncation, so 0.5 s shows as 00:00:00.
    static std::string ShowCooldown(float time);
};

}  // namespace outpost
