#include "engine/content/content_error.h"

#include "engine/core/printable.h"

namespace engine {

std::string ContentError::Where() const {
    std::string out = file.empty() ? std::string("(content)") : file;
    if (line > 0) out += ":" + std::to_string(line) + ":" + std::to_string(column);
    std::string parts;
    auto add = [&parts](const std::string& piece) {
        if (!parts.empty()) parts += ", ";
        parts += piece;
    };
    // Names come from the file: a message quotes at most an excerpt of each.
    if (!object.empty()) add("object \"" + Clipped(object) + "\"");
    if (!component.empty()) add("component " + Clipped(component));
    if (!field.empty()) add("field \"" + Clipped(field) + "\"");
    if (!parts.empty()) out += ": " + parts;
    return out;
}

std::string ContentError::Message() const {
    // A problem quotes the file (a parser's "last read" included): held to
    // twice the excerpt of one line.
    std::string out = Where() + ": " + Clipped(problem, 2 * kExcerptLimit);
    for (const auto& v : via) out += "; referenced from " + v;
    return out;
}

}  // namespace engine
