#pragma once
// Short display of amounts: thousands as K strictly above 1000.
//
//   Format(7.26f) == "7.3"   Format(1000) == "1000.0"   Format(123456) == "123.46K"
//   FormatOrZero(7.6f) == "8"  FormatOrZero(1234) == "1.23K" FormatOrZero(-5000) == "-5000"
//
// Rounding: the float is first written with 7 significant digits (correctly
// rounded from its exact binary value), and those digits are then rounded
// half away from zero at the last digit shown. So 0.05f (0.0500000007...)
// and 0.35f (0.3499999940...) both round up, as their decimal forms suggest,
// rather than following the binary value's side of the tie. A value whose
// shown digits are all zero gets no minus sign ("0.0" for -0.04f). The
// decimal separator is the system's (engine::SystemLocale). NaN and the
// infinities are written "NaN", "Infinity" and "-Infinity".
#include <string>

namespace outpost {

class NumberText {
public:
    // One decimal; above 1000, st / 1000 with two decimals and K.
    static std::string Format(float st);
    // No decimals; above 1000 the same K form as Format.
    static std::string FormatOrZero(float st);
};

// `value` with exactly `decimals` decimals and no K form (the patterns "0.0"
// and "0"), rounded as above, with the system's decimal separator.
std::string FormatFixed(float value, int decimals);
// `value` in the general number format of a single-precision float: at most
// 7 significant digits ("60" for 60.000004f, "30" for 30.000002f, "70.5",
// "1234568" for 1234567.8f, "1.234568E+07" from ten million on), with the
// system's decimal separator. What is charged or paid stays the exact float;
// only the text is rounded.
std::string FormatDefault(float value);

}  // namespace outpost
