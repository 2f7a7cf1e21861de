/*
 * Turns the text of a play script into a list of commands, and text such as a print line's query
 * into a Query. ParseScript cuts the text into lines, Split cuts a line into words, and ParseLine
 * looks the first word up in a table and hands the words to that command's parser, which fills a
 * Command or explains what is wrong. Quoted words carry a leading quote mark from Split onwards,
 * so parsers can tell quoted text from keywords, operators and numbers, and strip it with Plain.
 * Parsing stops at the first bad line, so a script with an error anywhere yields no commands at
 * all. What needs the running game, such as whether an object exists, is not checked here.
 */
#include "apps/play/play_script.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "apps/play/old_names.h"
#include "apps/play/play_layout.h"
#include "apps/play/play_state.h"
#include "engine/core/printable.h"
#include "engine/platform/advert_service.h"

namespace outpost_play {
namespace {

using Verb = Command::Verb;

// The escapes a quoted word knows: \n, \t, \" and \\.
bool Unescape(char c, std::string& word) {
    // Appends the character that the escape stands for. On false the word is untouched, and the
    // caller reports the unknown escape instead of keeping the backslash.
    switch (c) {
        case 'n': word += '\n'; return true;
        case 't': word += '\t'; return true;
        case '"': word += '"'; return true;
        case '\\': word += '\\'; return true;
        default: return false;
    }
}

// A JSON value written as one word, from its opening { or [ to the bracket
// that closes it (strings inside may hold spaces, brackets and '#').
bool JsonWord(const std::string& line, std::size_t& i, std::string& word, std::string* error) {
    // The caller leaves i on the opening bracket, so depth reaches 1 on the first pass and the
    // value ends when it returns to 0. Braces and square brackets share one count: this finds
    // where the word ends, and does not check that the text is valid JSON.
    int depth = 0;
    bool inString = false;
    while (i < line.size()) {
        const char c = line[i++];
        word += c;
        if (inString) {
            // Copies an escaped character together with its backslash, so that \" does not end the
            // string. Both are kept as written because the word stays JSON text.
            if (c == '\\' && i < line.size()) {
                word += line[i++];
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            ++depth;
        } else if (c == '}' || c == ']') {
            // Here i is already past the closing bracket, so text that touches it starts a new
            // word: {"a":1}x splits into {"a":1} and x.
            if (--depth == 0) return true;
        }
    }
    *error = "unterminated JSON value";
    return false;
}

// Words of a line. A word that starts with a double quote runs to the next
// unescaped quote and loses its quotes (escapes: \n \t \" \\); one that
// starts with { or [ is a JSON value to its closing bracket. A '#' outside
// both starts a comment.
bool Split(const std::string& line, std::vector<std::string>& words, std::string* error) {
    // On success words may still be empty, which is how a blank or comment-only line shows. Only a
    // quote or bracket at the start of a word is special: a"b is one plain word with the quote in
    // it.
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        if (i >= line.size() || line[i] == '#') break;
        std::string word;
        if (line[i] == '"') {
            ++i;
            bool closed = false;
            while (i < line.size()) {
                const char c = line[i++];
                // A backslash that is the last character of the line has nothing to escape. It is
                // added as text, and the line then fails as unterminated.
                if (c == '\\' && i < line.size()) {
                    if (!Unescape(line[i], word)) {
                        *error = std::string("unknown escape '\\") + engine::Printable(std::string(1, line[i])) +
                                 "' in quoted text (escapes: \\n \\t \\\" \\\\)";
                        return false;
                    }
                    ++i;
                } else if (c == '"') {
                    closed = true;
                    break;
                } else {
                    word += c;
                }
            }
            if (!closed) {
                *error = "unterminated quoted text";
                return false;
            }
            // The mark cannot be confused with script text, since a word starting with a quote
            // always takes this branch. Empty quoted text "" is stored as the mark alone, so it
            // still counts as a word and Plain turns it into an empty string.
            words.push_back("\"" + word);  // marked as quoted; unmarked below
            continue;
        }
        if (line[i] == '{' || line[i] == '[') {
            if (!JsonWord(line, i, word, error)) return false;
            words.push_back(word);
            continue;
        }
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '#') word += line[i++];
        words.push_back(word);
    }
    return true;
}

// Reads the mark that Split puts in front of quoted words. Text that has been through Plain has
// lost it, so this question must be asked first.
bool Quoted(const std::string& w) { return !w.empty() && w[0] == '"'; }
std::string Plain(const std::string& w) { return Quoted(w) ? w.substr(1) : w; }

// Joins words from up to but not including to, with one space between them. This lets object paths
// with spaces go unquoted; a run of several spaces becomes one, so a name that has such a run must
// be quoted.
std::string JoinPlain(const std::vector<std::string>& words, std::size_t from, std::size_t to) {
    std::string out;
    for (std::size_t i = from; i < to; ++i) {
        if (i > from) out += ' ';
        out += Plain(words[i]);
    }
    return out;
}

// Reads a whole word as a finite number. A quoted word is never a number, so "3" in quotes can be
// part of a name.
std::optional<double> Number(const std::string& w) {
    if (Quoted(w) || w.empty()) return std::nullopt;
    const char* begin = w.data();
    // std::from_chars does not accept a leading plus sign, so it is skipped here.
    if (*begin == '+') ++begin;
    double v = 0.0;
    auto [end, ec] = std::from_chars(begin, w.data() + w.size(), v);
    // The end check refuses words with something after the number, such as 5s. The finite check is
    // needed because from_chars also reads inf and nan, which would slip through or upset the
    // range checks of the command parsers.
    if (ec != std::errc() || end != w.data() + w.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

// Splits "a.b.c" at dots; empty parts are an error.
bool DotPath(const std::string& text, std::vector<std::string>& parts) {
    // Parts are appended, so the caller passes an empty vector. On false, for example for a..b or
    // a trailing dot, the parts before the empty one have already been added.
    std::size_t start = 0;
    while (true) {
        const std::size_t dot = text.find('.', start);
        const std::string part = text.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        if (part.empty()) return false;
        parts.push_back(part);
        if (dot == std::string::npos) return true;
        start = dot + 1;
    }
}

// "PATH.property" with the property one of `allowed`.
bool TargetAndProperty(const std::string& rest, std::initializer_list<const char*> allowed, Query& q,
                       std::string* error) {
    // Cuts at the last dot, so the target may hold dots itself: Lv. 3.text gives target Lv. 3 and
    // property text. On success the target is never empty, which ParseQuery relies on when it
    // looks at its first character.
    const std::size_t dot = rest.rfind('.');
    std::string names;
    for (const char* a : allowed) names += std::string(names.empty() ? "" : " or ") + "." + a;
    if (dot == std::string::npos || dot == 0) {
        *error = "query '" + engine::Clipped(q.text) + "' needs a target and " + names;
        return false;
    }
    q.target = rest.substr(0, dot);
    q.property = rest.substr(dot + 1);
    for (const char* a : allowed) {
        if (q.property == a) return true;
    }
    *error = "query '" + engine::Clipped(q.text) + "' ends in '." + engine::Clipped(q.property) + "'; expected " + names;
    return false;
}

// Cuts at the first equals sign, so the value may contain more of them or be empty, but the field
// may not be empty: a=b=c gives field a and value b=c.
bool FieldFilter(const std::string& word, std::string& field, std::string& value, std::string* error) {
    const std::size_t eq = word.find('=');
    if (eq == std::string::npos || eq == 0) {
        *error = "expected FIELD=VALUE, got '" + engine::Clipped(word) + "'";
        return false;
    }
    field = word.substr(0, eq);
    value = word.substr(eq + 1);
    return true;
}

// A name a component, a field or an animator parameter may have, or a list
// index.
bool IsMemberName(const std::string& part) {
    // The empty case must go first: std::all_of is true for an empty range, so an empty part would
    // otherwise pass as a list index.
    if (part.empty()) return false;
    const bool digits = std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (digits) return true;
    const auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; };
    return letter(part[0]) &&
           std::all_of(part.begin(), part.end(), [&](char c) { return letter(c) || (c >= '0' && c <= '9'); });
}

// "PATH.MEMBER[.MEMBER...]": the path ends at the first dot of its last
// segment after which only member names follow (so "Lv. 3.active" is the
// object "Lv. 3"); false when no such dot is found.
bool PathAndMembers(const std::string& rest, std::string& path, std::vector<std::string>& members) {
    const std::size_t slash = rest.rfind('/');
    // The search starts after the last slash, so dots in parent names are never taken for the end
    // of the path. The first dot that fits wins: Box.Lid.active is member active of Lid on object
    // Box, not the object Box.Lid.
    for (std::size_t dot = rest.find('.', slash == std::string::npos ? 0 : slash + 1); dot != std::string::npos;
         dot = rest.find('.', dot + 1)) {
        std::vector<std::string> parts;
        if (dot == 0 || !DotPath(rest.substr(dot + 1), parts)) continue;
        // For "Lv. 3.active" the first dot leaves " 3" and "active"; the space rules it out and
        // the next dot is tried. A first member starting with a digit is refused too, so
        // Item.2.active names the object Item.2, while later members may be list indexes.
        if (!std::all_of(parts.begin(), parts.end(), IsMemberName) || !IsMemberName(parts[0]) ||
            std::isdigit(static_cast<unsigned char>(parts[0][0]))) {
            continue;
        }
        path = rest.substr(0, dot);
        members = std::move(parts);
        return true;
    }
    return false;
}

// A path's segments may end in [N], the N-th (from 0) of the siblings of
// that name: "Lines/Cost Line[2]/Label".
bool CheckIndexedPath(const std::string& path, std::string* error) {
    // Checks only the form of the indexes, segment by segment; a path without any passes
    // unchanged.
    std::size_t start = 0;
    while (true) {
        const std::size_t slash = path.find('/', start);
        const std::string segment = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        const std::size_t open = segment.rfind('[');
        // A bracket that is not closed at the very end of the segment is just part of the name.
        // For Cost Line[2] the bracket is at 9 and the length is 12, so the index is the 12 - 9 -
        // 2 = 1 character after it. At most nine digits are allowed, which keeps the number within
        // a 32-bit int.
        if (open != std::string::npos && segment.back() == ']') {
            const std::string index = segment.substr(open + 1, segment.size() - open - 2);
            if (open == 0 || index.empty() ||
                !std::all_of(index.begin(), index.end(), [](char c) { return c >= '0' && c <= '9'; }) ||
                index.size() > 9) {
                *error = "'" + engine::Clipped(segment) + "' in path '" + engine::Clipped(path) +
                         "': an index is NAME[N] with N a whole number from 0";
                return false;
            }
        }
        if (slash == std::string::npos) return true;
        start = slash + 1;
    }
}

// object:PATH.active, object:PATH.position, object:PATH.COMPONENT.FIELD[.MEMBER...]
bool ObjectQuery(const std::string& rest, Query& q, std::string* error) {
    std::vector<std::string> members;
    const char* usage = "expected .active, .position or .COMPONENT.FIELD";
    if (!PathAndMembers(rest, q.target, members)) {
        *error = "query '" + engine::Clipped(q.text) + "' needs a target and " + usage;
        return false;
    }
    // A lone active or position is a property of the object itself. With more members after it,
    // the same word is read as a component name.
    if (members.size() == 1 && (members[0] == "active" || members[0] == "position")) {
        q.property = members[0];
    } else if (members.size() >= 2) {
        // The path keeps the component as its first element: object:Box.Health.hp gives component
        // Health and path Health, hp. The component is copied before the members are moved away.
        q.property = "component";
        q.component = members[0];
        q.path = std::move(members);
    } else {
        *error = "query '" + engine::Clipped(q.text) + "' ends in '." + engine::Clipped(members[0]) + "'; " + usage;
        return false;
    }
    return CheckIndexedPath(q.target, error);
}

// animator:PATH.PARAMETER
bool AnimatorQuery(const std::string& rest, Query& q, std::string* error) {
    // Exactly one member may follow the path. Because the first fitting dot wins,
    // animator:Box.Lid.Open is read as two members and refused.
    std::vector<std::string> members;
    if (!PathAndMembers(rest, q.target, members) || members.size() != 1) {
        *error = "query '" + engine::Clipped(q.text) + "': expected animator:PATH.PARAMETER";
        return false;
    }
    q.property = members[0];
    return CheckIndexedPath(q.target, error);
}

}  // namespace

// Reads one query from words that may still carry their quote marks; nullopt comes with error set.
// The forms are tried in order: count, the layout queries, the prefixes ending in a colon, and
// last the dotted names. The colon forms must come before the split at dots, since their paths and
// file names may contain dots and spaces.
std::optional<Query> ParseQuery(const std::vector<std::string>& words, std::string* error) {
    Query q;
    if (words.empty()) {
        *error = "no query";
        return std::nullopt;
    }
    q.text = JoinPlain(words, 0, words.size());
    // An unquoted first word is required here, so quoting it keeps the line from being read as a
    // count.
    if (!Quoted(words[0]) && words[0] == "count") {
        q.kind = Query::Kind::Count;
        // count object:PATH: how many objects the path names.
        if (words.size() >= 2 && Plain(words[1]).rfind("object:", 0) == 0) {
            // Drops the 7 characters of "object:". The remaining words are joined, so the path may
            // have spaces. Component stays unset in this form, which is what tells it from
            // counting components.
            q.target = JoinPlain(words, 1, words.size()).substr(7);
            if (q.target.empty()) {
                *error = "expected 'count object:PATH'";
                return std::nullopt;
            }
            if (!CheckIndexedPath(q.target, error)) return std::nullopt;
            return q;
        }
        if (words.size() < 2 || words.size() > 3) {
            *error = "expected 'count COMPONENT [FIELD=VALUE]'";
            return std::nullopt;
        }
        q.component = Plain(words[1]);
        if (words.size() == 3 && !FieldFilter(Plain(words[2]), q.field, q.value, error)) return std::nullopt;
        return q;
    }
    const std::string& t = q.text;
    auto starts = [&](const char* prefix) { return t.rfind(prefix, 0) == 0; };
    // Three outcomes: no value means the text is not a layout query and the other forms are tried;
    // false means it is one but malformed, with error set; true means q is filled.
    if (auto layout = ParseLayoutQuery(t, q, error)) {
        if (!*layout) return std::nullopt;
        return q;
    }
    if (starts("object:")) {
        q.kind = Query::Kind::Object;
        if (!ObjectQuery(t.substr(7), q, error)) return std::nullopt;
        return q;
    }
    if (starts("animator:")) {
        q.kind = Query::Kind::Animator;
        if (!AnimatorQuery(t.substr(9), q, error)) return std::nullopt;
        return q;
    }
    if (starts("button:")) {
        q.kind = Query::Kind::Button;
        if (!TargetAndProperty(t.substr(7), {"interactable", "color"}, q, error)) return std::nullopt;
        // A target starting with @ is not an object path, so the index rule does not apply to it.
        if (q.target[0] != '@' && !CheckIndexedPath(q.target, error)) return std::nullopt;
        return q;
    }
    if (starts("label:")) {
        q.kind = Query::Kind::Label;
        if (!TargetAndProperty(t.substr(6), {"text"}, q, error)) return std::nullopt;
        if (!CheckIndexedPath(q.target, error)) return std::nullopt;
        return q;
    }
    if (starts("file:")) {
        q.kind = Query::Kind::File;
        q.target = t.substr(5);
        // The target must be a bare name: a slash or one of the two dot names would refer to
        // something other than a file directly in the folder.
        if (q.target.empty() || q.target.find('/') != std::string::npos || q.target == "." || q.target == "..") {
            *error = "query '" + engine::Clipped(t) + "' needs a file name inside the data folder";
            return std::nullopt;
        }
        return q;
    }
    std::vector<std::string> parts;
    if (!DotPath(t, parts)) {
        *error = "query '" + engine::Clipped(t) + "' has an empty name between dots";
        return std::nullopt;
    }
    // A copy, not a reference, because the erase on the next line shifts the remaining parts into
    // its place. From here on parts holds only what follows the first name.
    const std::string head = parts[0];
    parts.erase(parts.begin());
    if (head == "state") {
        q.kind = Query::Kind::State;
        if (parts.empty()) {
            *error = "query 'state' needs a field: state.FIELD";
            return std::nullopt;
        }
    } else if (head == "scene") {
        q.kind = Query::Kind::Scene;
        if (parts.size() != 1 || (parts[0] != "index" && parts[0] != "name")) {
            *error = "query '" + engine::Clipped(t) + "': expected scene.index or scene.name";
            return std::nullopt;
        }
    } else if (head == "time") {
        q.kind = Query::Kind::Time;
        if (parts.size() != 1 || (parts[0] != "real" && parts[0] != "game" && parts[0] != "factor")) {
            *error = "query '" + engine::Clipped(t) + "': expected time.real, time.game or time.factor";
            return std::nullopt;
        }
    } else if (head == "player") {
        q.kind = Query::Kind::Player;
        // position stands alone, so player.position.x is refused; any other first name is a
        // component and needs at least one field after it.
        if (parts.empty() || (parts[0] == "position" && parts.size() != 1) || (parts[0] != "position" && parts.size() < 2)) {
            *error = "query '" + engine::Clipped(t) + "': expected player.position or player.COMPONENT.FIELD";
            return std::nullopt;
        }
    } else if (head == "settings") {
        q.kind = Query::Kind::Settings;
        // Two parts are allowed only under keys: settings.keys.jump passes, settings.volume.x does
        // not. Whether the key exists is not checked here.
        if (parts.empty() || parts.size() > 2 || (parts.size() == 2 && parts[0] != "keys")) {
            *error = "query '" + engine::Clipped(t) + "': expected settings.KEY or settings.keys.ACTION";
            return std::nullopt;
        }
    } else if (head == "ui") {
        q.kind = Query::Kind::Focus;
        if (parts.size() != 1 || parts[0] != "focus") {
            *error = "query '" + engine::Clipped(t) + "': expected ui.focus";
            return std::nullopt;
        }
    } else {
        *error = "unknown query '" + engine::Clipped(t) +
                 "' (queries: state. scene. time. player. object: animator: button: label: count file: settings. ui.focus window. rect:)";
        return std::nullopt;
    }
    // The path leaves out the first name, which the kind already tells: state.a.b becomes kind
    // State with path a, b.
    q.path = std::move(parts);
    return q;
}

namespace {

// One parser per command: each reads the words of its line (the verb first)
// into `c`, or says in `error` what is wrong with them.
using Words = std::vector<std::string>;

// Exactly `count` numbers after the verb, appended to c.numbers.
bool Numbers(const Words& w, std::size_t count, const char* usage, Command& c, std::string* error) {
    // The size includes the verb, hence count + 1: a stick line with two numbers has three words.
    // Range checks are left to the caller, which can count on each number being finite.
    const std::size_t n = w.size();
    if (n != count + 1) {
        *error = std::string("expected '") + usage + "'";
        return false;
    }
    for (std::size_t i = 1; i < n; ++i) {
        auto v = Number(w[i]);
        if (!v) {
            *error = "'" + engine::Clipped(Plain(w[i])) + "' is not a number (" + usage + ")";
            return false;
        }
        c.numbers.push_back(*v);
    }
    return true;
}

// --- input: buttons, stick, axes, keys, focus ---

bool ParsePress(const Words& w, Command& c, std::string* error) {
    const std::size_t n = w.size();
    if (n < 2) {
        *error = "expected 'press @Component.Operation' or 'press OBJECT/PATH'";
        return false;
    }
    // All words after the verb form one target, so an object path with spaces needs no quotes.
    c.target = JoinPlain(w, 1, n);
    if (c.target[0] == '@') {
        const std::string op = c.target.substr(1);
        const std::size_t dot = op.find('.');
        // Needs text on both sides of the first dot and no space: @Shop.Buy passes, while @Shop,
        // @.Buy and @Shop. do not.
        if (dot == std::string::npos || dot == 0 || dot + 1 == op.size() || op.find(' ') != std::string::npos) {
            *error = "'" + engine::Clipped(c.target) + "' is not @Component.Operation";
            return false;
        }
    }
    return true;
}

// Each axis is limited by itself, so the corner 1 1 is accepted although its length is more than
// 1.
bool ParseStick(const Words& w, Command& c, std::string* error) {
    if (!Numbers(w, 2, "stick X Y", c, error)) return false;
    for (double v : c.numbers) {
        if (v < -1.0 || v > 1.0) {
            *error = "stick values lie between -1 and 1";
            return false;
        }
    }
    return true;
}

bool ParseAxis(const Words& w, Command& c, std::string* error) {
    if (w.size() != 3) {
        *error = "expected 'axis Horizontal|Vertical VALUE'";
        return false;
    }
    c.target = Plain(w[1]);
    if (c.target != "Horizontal" && c.target != "Vertical") {
        *error = "unknown axis '" + engine::Clipped(c.target) + "' (Horizontal or Vertical)";
        return false;
    }
    auto v = Number(w[2]);
    if (!v || *v < -1.0 || *v > 1.0) {
        *error = "axis value '" + engine::Clipped(Plain(w[2])) + "' is not a number from -1 to 1";
        return false;
    }
    c.numbers.push_back(*v);
    return true;
}

// Accepts any name that is not empty; whether such a key exists is not decided here.
bool ParseKey(const Words& w, Command& c, std::string* error) {
    if (w.size() != 2 || Plain(w[1]).empty()) {
        *error = "expected 'key escape', 'key backpack' or 'key NAME' (a key named as the window names it)";
        return false;
    }
    c.target = Plain(w[1]);
    return true;
}

bool ParseFocus(const Words& w, Command& c, std::string* error) {
    if (w.size() != 2 || (Plain(w[1]) != "lost" && Plain(w[1]) != "gained")) {
        *error = "expected 'focus lost' or 'focus gained'";
        return false;
    }
    c.focus = Plain(w[1]) == "gained";
    return true;
}

// --- time ---

bool ParseWait(const Words& w, Command& c, std::string* error) {
    if (!Numbers(w, 1, "wait SECONDS", c, error)) return false;
    if (c.numbers[0] < 0 || c.numbers[0] > 1e7) {
        *error = "wait takes 0 to 10000000 seconds";
        return false;
    }
    return true;
}

bool ParseFrames(const Words& w, Command& c, std::string* error) {
    if (!Numbers(w, 1, "frames N", c, error)) return false;
    const double f = c.numbers[0];
    // The range is checked before the cast, since converting a double that does not fit into an
    // int is undefined behaviour. Zero frames is allowed.
    if (f < 0 || f != std::floor(f) || f > std::numeric_limits<int>::max()) {
        *error = "frames takes a whole number from 0 to 2147483647";
        return false;
    }
    c.frames = static_cast<int>(f);
    return true;
}

// --- the session and the world around the game ---

bool ParseRelaunch(const Words& w, Command&, std::string* error) {
    if (w.size() != 1) {
        *error = "relaunch takes no argument";
        return false;
    }
    return true;
}

bool ParseNewGame(const Words& w, Command& c, std::string* error) {
    const std::size_t n = w.size();
    // With no argument the boy is used. The same default is set when there are too many words, but
    // the count check that follows refuses the line.
    c.target = n == 2 ? Plain(w[1]) : "boy";
    if (n > 2 || (c.target != "boy" && c.target != "girl")) {
        *error = "expected 'new-game', 'new-game boy' or 'new-game girl'";
        return false;
    }
    return true;
}

bool ParseAd(const Words& w, Command& c, std::string* error) {
    // The outcome is parsed only to check the word; the command keeps the word itself.
    if (w.size() != 2 || !engine::ParseAdOutcome(Plain(w[1]))) {
        *error = "expected 'ad watch', 'ad close', 'ad fail' or 'ad none'";
        return false;
    }
    c.target = Plain(w[1]);
    return true;
}

bool ParseNetwork(const Words& w, Command& c, std::string* error) {
    if (w.size() != 2 || (Plain(w[1]) != "on" && Plain(w[1]) != "off")) {
        *error = "expected 'network on' or 'network off'";
        return false;
    }
    c.networkOn = Plain(w[1]) == "on";
    return true;
}

// --- test aids: changing the state and the player directly ---

// set settings.KEY VALUE: the query names the key, the value is checked now.
bool ParseSetSetting(const Words& w, Command& c, std::string* error) {
    if (w.size() != 3) {
        *error = "expected 'set settings.KEY VALUE'";
        return false;
    }
    // Drops the 9 characters of "settings.". ParseSet has already matched that prefix on the
    // unquoted word, so the cut is within range.
    const std::string key = Plain(w[1]).substr(9);
    if (!CheckSetting(key, Plain(w[2]), error)) return false;
    Query& q = c.query.Set();
    q.kind = Query::Kind::Settings;
    q.text = Plain(w[1]);
    // The whole key is a single path element: settings.keys.jump is stored here as keys.jump,
    // whereas ParseQuery splits it into keys and jump. Code that reads the path has to allow for
    // both.
    q.path = {key};
    c.value.push_back(Plain(w[2]));
    return true;
}

// set state.PATH[.append|.remove] VALUE: checked against the state's
// records now; the change is kept as JSON.
bool ParseSetState(const Words& w, Command& c, std::string* error) {
    if (w.size() < 3) {
        *error = "expected 'set state.FIELD[.MEMBER...] VALUE'";
        return false;
    }
    // Only one word is read as the query, so the state path cannot contain spaces. A final .append
    // or .remove travels along as the last path element for ReadStateChange to interpret.
    auto q = ParseQuery({w[1]}, error);
    if (!q) return false;
    std::vector<ValueWord> words;
    // The quoted flag is passed on beside the stripped text, so that 5 and "5" can still be told
    // apart when the value is read.
    for (std::size_t i = 2; i < w.size(); ++i) words.push_back({Plain(w[i]), Quoted(w[i])});
    auto change = ReadStateChange(q->path, words, error);
    if (!change) {
        *error = "set " + *error;
        return false;
    }
    c.query.Set() = std::move(*q);
    c.value.push_back(change->value.dump());
    return true;
}

// set object:PATH.COMPONENT.FIELD[.MEMBER...] VALUE...: the path may have
// spaces; it ends with the first word that completes a component's field.
bool ParseSetObject(const Words& w, Command& c, std::string* error) {
    std::string why = "expected 'set object:PATH.COMPONENT.FIELD VALUE'";
    // Tries ever longer paths, always leaving at least one word for the value. In "set object:Big
    // Box.Health.hp 5", object:Big alone has no member; adding the next word gives object Big Box
    // with field Health.hp, and 5 is the value.
    for (std::size_t valueAt = 2; valueAt < w.size(); ++valueAt) {
        std::string problem;
        auto q = ParseQuery({JoinPlain(w, 1, valueAt)}, &problem);
        if (!q) {
            // "needs a target" only means that the path is not complete yet, so it does not
            // replace the usage text. The test matches the wording of the message in ObjectQuery;
            // change the two together or the reported reason changes.
            if (problem.find("needs a target") == std::string::npos) why = problem;
            continue;
        }
        // active and position are readable but cannot be set this way. The loop still goes on,
        // since a further word may turn the text into a longer object name followed by a
        // component's field.
        if (q->kind != Query::Kind::Object || q->property != "component") {
            why = "set object: changes a component's field: expected object:PATH.COMPONENT.FIELD, not '." + q->property + "'";
            continue;
        }
        c.query.Set() = std::move(*q);
        for (std::size_t i = valueAt; i < w.size(); ++i) c.value.push_back(Plain(w[i]));
        return true;
    }
    *error = why;
    return false;
}

// What `set` changes, by the prefix of its target.
struct SetTarget {
    const char* prefix;
    bool (*parse)(const Words&, Command&, std::string*);
};
// The prefixes include their dot or colon, so a bare "state" matches none. No prefix begins
// another, so their order does not matter.
constexpr SetTarget kSetTargets[] = {
    {"state.", &ParseSetState},
    {"object:", &ParseSetObject},
    {"settings.", &ParseSetSetting},
};

bool ParseSet(const Words& w, Command& c, std::string* error) {
    // A quoted target is refused here, which lets the three parsers use the word without removing
    // a quote mark.
    if (w.size() >= 2 && !Quoted(w[1])) {
        for (const SetTarget& t : kSetTargets) {
            if (w[1].rfind(t.prefix, 0) == 0) return t.parse(w, c, error);
        }
    }
    *error = "expected 'set state.FIELD[.MEMBER...] VALUE', 'set object:PATH.COMPONENT.FIELD VALUE' or 'set settings.KEY VALUE'";
    return false;
}

// place PATH X Y Z
bool ParsePlace(const Words& w, Command& c, std::string* error) {
    const std::size_t n = w.size();
    // The coordinates are taken from the end, so the path may have spaces: in "place Big Box 1 0
    // 2" the last three words are the position and the rest is Big Box. The length test comes
    // first because the indexes count back from the end.
    if (n < 5 || !Number(w[n - 3]) || !Number(w[n - 2]) || !Number(w[n - 1])) {
        *error = "expected 'place OBJECT/PATH X Y Z'";
        return false;
    }
    c.target = JoinPlain(w, 1, n - 3);
    for (std::size_t i = n - 3; i < n; ++i) c.numbers.push_back(*Number(w[i]));
    return CheckIndexedPath(c.target, error);
}

// Unlike place, this takes exactly three words, so a path with spaces must be quoted. Any other
// word count leaves damage empty and ends in the same usage message.
bool ParseHit(const Words& w, Command& c, std::string* error) {
    const auto damage = w.size() == 3 ? Number(w[2]) : std::nullopt;
    if (!damage || *damage <= 0) {
        *error = "expected 'hit OBJECT/PATH DAMAGE' with a damage above 0";
        return false;
    }
    c.target = Plain(w[1]);
    c.numbers.push_back(*damage);
    return CheckIndexedPath(c.target, error);
}

bool ParseTeleport(const Words& w, Command& c, std::string* error) { return Numbers(w, 3, "teleport X Y Z", c, error); }

// Zero is accepted here, while hit demands more than zero.
bool ParseDamage(const Words& w, Command& c, std::string* error) {
    if (!Numbers(w, 1, "damage AMOUNT", c, error)) return false;
    if (!(c.numbers[0] >= 0.0 && c.numbers[0] <= 1e9)) {
        *error = "damage takes 0 to 1000000000";
        return false;
    }
    return true;
}

// --- the window headless play lays out for ---

bool ParseWindow(const Words& w, Command& c, std::string* error) {
    // Both limits are themselves allowed, and the same limits apply to width and height.
    if (!Numbers(w, 2, "window WIDTH HEIGHT", c, error)) return false;
    for (double v : c.numbers) {
        if (v != std::floor(v) || v < kMinWindowSide || v > kMaxWindowSide) {
            *error = "window sides are whole numbers of pixels from " + std::to_string(kMinWindowSide) + " to " +
                     std::to_string(kMaxWindowSide);
            return false;
        }
    }
    return true;
}

// --- walking ---

bool ParseWalkTo(const Words& w, Command& c, std::string* error) {
    const std::size_t n = w.size();
    std::size_t end = n;
    if (n >= 3) {
        // A last word that is an unquoted number is always the timeout: "walk-to Door 3" walks to
        // Door within 3 seconds. An object named Door 3 must be quoted. With only two words the
        // number is the path. If no timeout is given, c.timeout keeps its initial value.
        if (auto t = Number(w[n - 1])) {
            if (*t <= 0) {
                *error = "walk-to timeout must be more than 0 seconds";
                return false;
            }
            c.timeout = *t;
            end = n - 1;
        }
    }
    if (end < 2) {
        *error = "expected 'walk-to OBJECT/PATH [TIMEOUT]' or 'walk-to nearest COMPONENT [FIELD=VALUE] [TIMEOUT]'";
        return false;
    }
    WalkTarget& walk = c.walk.Set();
    // Quoting the word makes it an ordinary object path, so an object called nearest can still be
    // reached.
    if (!Quoted(w[1]) && w[1] == "nearest") {
        walk.nearest = true;
        if (end < 3 || end > 4) {
            *error = "expected 'walk-to nearest COMPONENT [FIELD=VALUE] [TIMEOUT]'";
            return false;
        }
        walk.component = Plain(w[2]);
        if (end == 4 && !FieldFilter(Plain(w[3]), walk.field, walk.value, error)) return false;
    } else {
        walk.path = JoinPlain(w, 1, end);
        return CheckIndexedPath(walk.path, error);
    }
    return true;
}

// --- checks and output ---

bool ParseExpect(const Words& w, Command& c, std::string* error) {
    const std::size_t n = w.size();
    // Zero means that no operator was found; it cannot be a real position because word 0 is the
    // verb. The first unquoted operator ends the query, so a name containing a word such as == has
    // to be quoted.
    std::size_t opAt = 0;
    for (std::size_t i = 1; i < n; ++i) {
        if (!Quoted(w[i]) && ParseCompareOp(w[i])) {
            opAt = i;
            break;
        }
    }
    if (opAt == 0) {
        *error = "expected 'expect QUERY OP VALUE [TOLERANCE]' with OP one of == != < <= > >=";
        return false;
    }
    if (opAt + 1 >= n) {
        *error = "no value after '" + engine::Clipped(w[opAt]) + "'";
        return false;
    }
    c.op = *ParseCompareOp(w[opAt]);
    // The query is everything between the verb and the operator. If the operator comes directly
    // after the verb, the list is empty and ParseQuery reports "no query".
    auto q = ParseQuery(Words(w.begin() + 1, w.begin() + static_cast<long>(opAt)), error);
    if (!q) return false;
    c.query.Set() = std::move(*q);
    // Values and a possible tolerance stay in one list, because how many words belong to the value
    // depends on what the query reads: "== 1 0 2 0.5" is kept as four words. The quote marks are
    // gone from here on.
    for (std::size_t i = opAt + 1; i < n; ++i) c.value.push_back(Plain(w[i]));
    return true;
}

// wait-until QUERY OP VALUE [TIMEOUT]: the value and the timeout are told
// apart when the query is first read (play_runner.h).
bool ParseWaitUntil(const Words& w, Command& c, std::string* error) {
    if (!ParseExpect(w, c, error)) {
        // This must match the start of the usage message in ParseExpect. If the two drift apart, a
        // malformed wait-until line is explained with the usage of expect. Other messages pass
        // through unchanged.
        const std::string prefix = "expected 'expect QUERY OP VALUE [TOLERANCE]'";
        if (error->rfind(prefix, 0) == 0) {
            *error = "expected 'wait-until QUERY OP VALUE [TIMEOUT]'" + error->substr(prefix.size());
        }
        return false;
    }
    return true;
}

// A line with the verb alone gives an empty word list, which ParseQuery turns into "no query".
bool ParsePrint(const Words& w, Command& c, std::string* error) {
    auto q = ParseQuery(Words(w.begin() + 1, w.end()), error);
    if (!q) return false;
    c.query.Set() = std::move(*q);
    return true;
}

bool ParseDump(const Words& w, Command& c, std::string* error) {
    if (w.size() > 2) {
        *error = "expected 'dump [FILE]'";
        return false;
    }
    // Without a file the target stays empty, which is how the two forms of the command are told
    // apart.
    if (w.size() == 2) c.target = Plain(w[1]);
    return true;
}

// Ties the word in the script to the verb stored in the command and to the function that reads the
// rest of the line.
struct CommandParser {
    const char* verb;
    Verb kind;
    bool (*parse)(const Words&, Command&, std::string*);
};
// A new command needs an entry here and its name in the list of commands in ParseLine's error
// message, which is written out by hand.
constexpr CommandParser kCommands[] = {
    {"press", Verb::Press, &ParsePress},
    {"stick", Verb::Stick, &ParseStick},
    {"axis", Verb::Axis, &ParseAxis},
    {"key", Verb::Key, &ParseKey},
    {"focus", Verb::Focus, &ParseFocus},
    {"wait", Verb::Wait, &ParseWait},
    {"frames", Verb::Frames, &ParseFrames},
    {"relaunch", Verb::Relaunch, &ParseRelaunch},
    {"new-game", Verb::NewGame, &ParseNewGame},
    {"ad", Verb::Ad, &ParseAd},
    {"network", Verb::Network, &ParseNetwork},
    {"set", Verb::Set, &ParseSet},
    {"hit", Verb::Hit, &ParseHit},
    {"teleport", Verb::Teleport, &ParseTeleport},
    {"place", Verb::Place, &ParsePlace},
    {"damage", Verb::Damage, &ParseDamage},
    {"walk-to", Verb::WalkTo, &ParseWalkTo},
    {"expect", Verb::Expect, &ParseExpect},
    {"wait-until", Verb::WaitUntil, &ParseWaitUntil},
    {"print", Verb::Print, &ParsePrint},
    {"dump", Verb::Dump, &ParseDump},
    {"window", Verb::Window, &ParseWindow},
};

// Needs at least one word, which ParseScript ensures by skipping empty lines. The whole verb is
// compared, so wait does not catch wait-until, whatever the order of the table. Quotes around the
// verb make no difference.
bool ParseLine(const Words& w, Command& c, std::string* error) {
    const std::string verb = Plain(w[0]);
    for (const CommandParser& p : kCommands) {
        if (verb != p.verb) continue;
        c.verb = p.kind;
        return p.parse(w, c, error);
    }
    *error = "unknown command '" + engine::Clipped(verb) +
             "' (commands: press stick axis wait wait-until frames focus relaunch new-game ad network set key teleport place hit damage walk-to expect print dump window)";
    return false;
}

}  // namespace

// Returns nullopt with error as FILE:LINE: reason at the first line that cannot be read. Text that
// is empty or holds only comments gives a script without commands.
std::optional<Script> ParseScript(const std::string& text, const std::string& fileName, std::string* error) {
    Script script;
    script.file = fileName;
    std::string line;
    int number = 0;
    for (std::size_t at = 0; at < text.size();) {
        // find returns npos on a last line without a newline, and min turns that into the end of
        // the text. Moving on to end + 1 then ends the loop; a newline at the very end therefore
        // adds no extra line.
        const std::size_t end = std::min(text.find('\n', at), text.size());
        line.assign(text, at, end - at);
        at = end + 1;
        ++number;
        // Files with Windows line ends leave a carriage return here, which would otherwise become
        // part of the last word.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::string why;
        std::vector<std::string> words;
        if (!Split(line, words, &why)) {
            *error = fileName + ":" + std::to_string(number) + ": " + why;
            return std::nullopt;
        }
        // Skipped only after the number was raised, so blank and comment lines count and messages
        // give the line as an editor shows it.
        if (words.empty()) continue;
        Command c;
        c.line = number;
        // These messages can quote script text, so the whole reason goes through Printable. Split
        // needs this less: it already does so for the one character it quotes.
        if (!ParseLine(words, c, &why)) {
            *error = fileName + ":" + std::to_string(number) + ": " + engine::Printable(why);
            return std::nullopt;
        }
        // Runs after parsing, on the finished command, so the parsers see the names just as the
        // script wrote them.
        UseCurrentNames(c);
        script.commands.push_back(std::move(c));
    }
    return script;
}

}  // namespace outpost_play
