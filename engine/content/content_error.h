#pragma once
// What is wrong with a content file: one error, with where it is.
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

struct ContentError {
    std::string file;       // as named to the loader (relative to the content folder)
    int line = 0;           // 1-based; 0 when unknown
    int column = 0;
    std::string object;     // path of names from the file's root: "Canvas/Panel/Button"
    std::string component;  // registered type name
    std::string field;      // "speed", "steps[2]", "onClick[0].target"
    std::string problem;
    // The references that led to this file, innermost first, each one
    // formatted like a location: `scenes/yard.json:12:9: object "Menu", ...`.
    std::vector<std::string> via;

    // One line: file:line:column: object "...", component X, field "...": problem
    std::string Message() const;
    // The location part of Message() (no problem, no via).
    std::string Where() const;
};

// The result of a load: a value, or the error that stopped it.
template <class T>
struct ContentResult {
    T value{};
    std::optional<ContentError> error;

    explicit operator bool() const { return !error.has_value(); }
    std::string Message() const { return error ? error->Message() : std::string(); }
};

}  // namespace engine
