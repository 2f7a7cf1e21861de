#pragma once
// The command-line parser of the programs. A flag is written "--flag VALUE"
// or "--flag=VALUE"; a switch takes no value. Every refusal is one line that
// names the flag and quotes what was wrong; the program prints it with
// UsageError and exits with kUsageExitCode.
//
//   CommandLine line;
//   line.Switch("--list", list);
//   line.Number("--frames", frames, 0, std::numeric_limits<int>::max());
//   if (const std::string error = line.Parse(args); !error.empty()) return UsageError("outpost-sim", error);
//
// Numbers are plain decimal digits (a '-' only where the range goes below 0):
// no '+', no spaces, no hexadecimal, and nothing is wrapped or clamped. A
// value outside the range is refused with the range in the message.
#include <charconv>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace outpost_app {

// The exit code for a command line that cannot be used.
inline constexpr int kUsageExitCode = 2;

// Prints "PROGRAM: ERROR" and a pointer to --help on stderr; returns kUsageExitCode.
int UsageError(std::string_view program, std::string_view error);

// `text` quoted for a message, control characters escaped: 'text'.
std::string Quoted(std::string_view text);

// `text` as a whole number of type Int, or nothing when it is not one or does
// not fit.
template <class Int>
std::optional<Int> ParseWholeNumber(std::string_view text) {
    Int value{};
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

// "--frames must be a whole number from 1 to 2147483647, not '2147483648'"
std::string NumberError(std::string_view flag, std::string_view value, std::string_view min, std::string_view max);

class CommandLine {
public:
    // Takes the value of a flag; returns the error line, or "" when taken.
    using Setter = std::function<std::string(const std::string& value)>;

    void Switch(const std::string& name, bool& target);
    void Value(const std::string& name, Setter set);
    // A value that may not be empty: "--font needs a TTF file" names `what`.
    void Text(const std::string& name, std::string& target, const std::string& what);

    // A whole number from `min` to `max` into `target`: an Int, or an
    // std::optional<Int> that stays empty when the flag is not given.
    template <class Int, class Target>
    void Number(const std::string& name, Target& target, Int min, Int max) {
        Value(name, [&target, name, min, max](const std::string& v) {
            const std::optional<Int> n = ParseWholeNumber<Int>(v);
            if (!n || *n < min || *n > max) return NumberError(name, v, std::to_string(min), std::to_string(max));
            target = *n;
            return std::string();
        });
    }

    // Plain arguments (not starting with '-', or "-" alone) go to `target`;
    // without this call they are refused.
    void Arguments(std::vector<std::string>& target) { arguments_ = &target; }

    // A check of the whole line, run in order after every flag is taken
    // (a value that depends on another flag); returns the error line, or "".
    void Check(std::function<std::string()> check) { checks_.push_back(std::move(check)); }

    // Applies the flags in order, then the checks; returns the first error
    // line, or "".
    std::string Parse(const std::vector<std::string>& args) const;

private:
    std::vector<std::function<std::string()>> checks_;
    std::map<std::string, bool*, std::less<>> switches_;
    std::map<std::string, Setter, std::less<>> values_;
    std::vector<std::string>* arguments_ = nullptr;
};

}  // namespace outpost_app
