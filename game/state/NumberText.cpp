#include "game/state/NumberText.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "engine/platform/system_locale.h"

namespace outpost {
namespace {

// Finite `value` with exactly `decimals` decimals (at least one integer
// digit), rounded as described in NumberText.h.
std::string FixedDigits(float value, int decimals, const std::string& separator) {
    // digits: the 7 significant digits d1..d7 (none for zero); the value is
    // 0.d1d2d3... * 10^scale.
    std::string digits;
    int scale = 0;
    if (value != 0.0f) {
        char buffer[32];
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(static_cast<double>(value)),
                                          std::chars_format::scientific, 6);
        const std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));  // d.dddddde±XX
        const std::size_t e = text.find('e');
        digits = std::string(1, text[0]) + std::string(text.substr(2, e - 2));
        int exponent = 0;
        std::from_chars(text.data() + e + (text[e + 1] == '+' ? 2 : 1), text.data() + text.size(), exponent);
        scale = exponent + 1;
    }

    // Keep the digits down to the last one shown, rounding half away from zero.
    const int keep = scale + decimals;
    if (keep < 0) {
        digits.clear();
    } else if (keep < static_cast<int>(digits.size())) {
        const bool up = digits[static_cast<std::size_t>(keep)] >= '5';
        digits.resize(static_cast<std::size_t>(keep));
        if (up) {
            int i = keep - 1;
            for (; i >= 0 && digits[static_cast<std::size_t>(i)] == '9'; --i) digits[static_cast<std::size_t>(i)] = '0';
            if (i >= 0) {
                ++digits[static_cast<std::size_t>(i)];
            } else {
                digits.insert(digits.begin(), '1');
                ++scale;
            }
        }
    }
    auto digitAt = [&](int position) {  // position 0 is d1
        return position >= 0 && position < static_cast<int>(digits.size()) ? digits[static_cast<std::size_t>(position)]
                                                                            : '0';
    };

    std::string out;
    if (scale <= 0) {
        out = "0";
    } else {
        for (int i = 0; i < scale; ++i) out += digitAt(i);
    }
    if (decimals > 0) {
        out += separator;
        for (int i = 0; i < decimals; ++i) out += digitAt(scale + i);
    }
    const bool shownNonZero = digits.find_first_not_of('0') != std::string::npos;
    if (value < 0 && shownNonZero) out.insert(out.begin(), '-');
    return out;
}

std::string Shorten(float st, int decimals) {
    // Not numbers to shorten: the symbol alone, without K.
    if (std::isnan(st)) return "NaN";
    if (std::isinf(st)) return st < 0 ? "-Infinity" : "Infinity";
    const std::string separator = engine::SystemLocale::DecimalSeparator();
    if (st > 1000.0f) return FixedDigits(st / 1000.0f, 2, separator) + "K";
    return FixedDigits(st, decimals, separator);
}

}  // namespace

std::string NumberText::Format(float st) { return Shorten(st, 1); }

std::string NumberText::FormatOrZero(float st) { return Shorten(st, 0); }

std::string FormatFixed(float value, int decimals) {
    if (!std::isfinite(value)) return Shorten(value, decimals);
    return FixedDigits(value, decimals, engine::SystemLocale::DecimalSeparator());
}

std::string FormatDefault(float value) {
    if (!std::isfinite(value)) return Shorten(value, 0);
    if (value == 0.0f) return "0";  // -0 too: a player never reads "-0"
    // Seven significant digits from the float's exact value, trailing zeros
    // dropped; scientific only where the exponent is below -5 or above 6,
    // then written as E+XX (at least two exponent digits): 1.5E+07.
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.7g", static_cast<double>(value));
    std::string out(buffer);
    if (const std::size_t e = out.find('e'); e != std::string::npos) out[e] = 'E';
    const std::size_t dot = out.find('.');
    if (dot != std::string::npos) out.replace(dot, 1, engine::SystemLocale::DecimalSeparator());
    return out;
}

}  // namespace outpost
