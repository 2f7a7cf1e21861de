/*
 * Formats a content error as one line of text, the place first, then the problem and the
 * references that led there.
 */
#include "engine/content/content_error.h"

namespace engine {

std::string ContentError::Where() const {
    std::string out = file.empty() ? std::string("(content)") : file;
    if (line > 0) out += ":" + std::to_string(line) + ":" + std::to_string(column);
    std::string parts;
    auto add = [&parts](const std::string& piece) {
        if (!parts.empty()) parts += ", ";
        parts += piece;
    };
    if (!object.empty()) add("object \"" + object + "\"");
    if (!component.empty()) add("component " + component);
    if (!field.empty()) add("field \"" + field + "\"");
    if (!parts.empty()) out += ": " + parts;
    return out;
}

std::string ContentError::Message() const {
    std::string out = Where() + ": " + problem;
    for (const auto& v : via) out += "; referenced from " + v;
    return out;
}

}  // namespace engine
