/*
 * Matches each argument against flags registered beforehand in two maps: switches that set a bool,
 * and values handed to a setter. Setters and checks report failure by returning a non-empty
 * string, and Parse stops at the first one and passes it up unchanged. The parser keeps pointers
 * and references to the caller's variables, so these must outlive Parse.
 */
#include "apps/common/command_line.h"

#include <cstdio>

#include "engine/core/printable.h"

namespace outpost_app {

int UsageError(std::string_view program, std::string_view error) {
    const std::string p(program);
    // The precision bounds the print of error, since a string_view need not end in a null byte;
    // program is copied into a string for the same reason.
    std::fprintf(stderr, "%s: %.*s\nTry '%s --help' for the options.\n", p.c_str(), static_cast<int>(error.size()),
                 error.data(), p.c_str());
    return kUsageExitCode;
}

std::string Quoted(std::string_view text) { return "'" + engine::Printable(text) + "'"; }

std::string NumberError(std::string_view flag, std::string_view value, std::string_view min, std::string_view max) {
    return std::string(flag) + " must be a whole number from " + std::string(min) + " to " + std::string(max) +
           ", not " + Quoted(value);
}

void CommandLine::Switch(const std::string& name, bool& target) { switches_[name] = &target; }

void CommandLine::Value(const std::string& name, Setter set) { values_[name] = std::move(set); }

void CommandLine::Text(const std::string& name, std::string& target, const std::string& what) {
    Value(name, [&target, name, what](const std::string& v) {
        if (v.empty()) return name + " needs " + what;
        target = v;
        return std::string();
    });
}

std::string CommandLine::Parse(const std::vector<std::string>& args) const {
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string flag = args[i];
        if (flag.empty() || flag[0] != '-' || flag == "-") {
            if (!arguments_) return "unexpected argument " + Quoted(flag);
            arguments_->push_back(flag);
            continue;
        }
        std::optional<std::string> value;
        // Splits at the first '=', so "--library=a=b" gives the value "a=b", and "--library="
        // gives an empty value rather than none.
        if (const auto eq = flag.find('='); flag.starts_with("--") && eq != std::string::npos) {
            value = flag.substr(eq + 1);
            flag.resize(eq);
        }
        if (auto s = switches_.find(flag); s != switches_.end()) {
            if (value) return flag + " takes no value";
            *s->second = true;
            continue;
        }
        const auto v = values_.find(flag);
        if (v == values_.end()) return "unknown option " + Quoted(flag);
        if (!value) {
            if (i + 1 >= args.size()) return flag + " needs a value";
            // The next argument is taken as it stands, even when it starts with '-', and the loop
            // then skips it.
            value = args[++i];
        }
        if (std::string error = v->second(*value); !error.empty()) return error;
    }
    for (const auto& check : checks_) {
        if (std::string error = check(); !error.empty()) return error;
    }
    return {};
}

}  // namespace outpost_app
