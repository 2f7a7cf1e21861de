#include "engine/content/json_document.h"

#include "engine/content/content_file.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <vector>

namespace engine::content_detail {
namespace {

// Deeper JSON is refused, so that nothing that goes down a value
// recursively can run out of stack.
const std::size_t kMaxJsonDepth = 1000;

// An input iterator over the text that remembers how far the parser has
// read: the offset of each value is taken when the parser reports it.
class CountingIterator {
public:
    using iterator_category = std::input_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char*;
    using reference = const char&;

    CountingIterator(const char* p, const char* base, std::size_t* readTo) : p_(p), base_(base), readTo_(readTo) {}
    reference operator*() const { return *p_; }
    CountingIterator& operator++() {
        ++p_;
        *readTo_ = static_cast<std::size_t>(p_ - base_);
        return *this;
    }
    CountingIterator operator++(int) {
        CountingIterator old = *this;
        ++*this;
        return old;
    }
    [[maybe_unused]] friend bool operator==(const CountingIterator& a, const CountingIterator& b) { return a.p_ == b.p_; }
    friend bool operator!=(const CountingIterator& a, const CountingIterator& b) { return a.p_ != b.p_; }

private:
    const char* p_;
    const char* base_;
    std::size_t* readTo_;
};

// The array index a pointer token names, written the one way JSON pointers
// allow ("0", "17"; not "017" or "+1"); SIZE_MAX for anything else.
std::size_t ArrayIndex(const std::string& token) {
    if (token.empty() || token.size() > 18 || (token.size() > 1 && token[0] == '0')) return SIZE_MAX;
    std::size_t index = 0;
    for (char c : token) {
        if (c < '0' || c > '9') return SIZE_MAX;
        index = index * 10 + static_cast<std::size_t>(c - '0');
    }
    return index;
}

std::string UnescapePointerToken(const std::string& token) {
    std::string out;
    for (std::size_t i = 0; i < token.size(); ++i) {
        if (token[i] == '~' && i + 1 < token.size() && (token[i + 1] == '0' || token[i + 1] == '1')) {
            out += token[i + 1] == '0' ? '~' : '/';
            ++i;
        } else {
            out += token[i];
        }
    }
    return out;
}

}  // namespace

std::string PointerToken(const std::string& key) {
    std::string out;
    for (char c : key) {
        if (c == '~') {
            out += "~0";
        } else if (c == '/') {
            out += "~1";
        } else {
            out += c;
        }
    }
    return out;
}

// Builds the tree from parser events and records where each value starts.
class DomBuilder {
public:
    using number_integer_t = Json::number_integer_t;
    using number_unsigned_t = Json::number_unsigned_t;
    using number_float_t = Json::number_float_t;
    using string_t = Json::string_t;
    using binary_t = Json::binary_t;

    DomBuilder(Document& doc, const std::size_t* readTo) : doc_(doc), readTo_(readTo) {}

    bool null() { return Put(Json(nullptr), ScalarStart()); }
    bool boolean(bool v) { return Put(Json(v), ScalarStart()); }
    bool number_integer(number_integer_t v) { return Put(Json(v), ScalarStart()); }
    bool number_unsigned(number_unsigned_t v) { return Put(Json(v), ScalarStart()); }
    bool number_float(number_float_t v, const string_t&) { return Put(Json(v), ScalarStart()); }
    bool string(string_t& v) { return Put(Json(std::move(v)), StringStart()); }
    bool binary(binary_t& v) { return Put(Json::binary(std::move(v))); }

    bool start_object(std::size_t) { return Open(Json::object()); }
    bool start_array(std::size_t) { return Open(Json::array()); }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }

    bool key(string_t& k) {
        Frame& f = frames_.back();
        // Each member is placed before the next key is read.
        if (f.value->contains(k)) {
            duplicateKey_ = k;
            duplicateAt_ = StringStart();
            return false;
        }
        f.key = k;
        // A member is best found by its key: record the key's place.
        f.keyAt = StringStart();
        return true;
    }

    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& ex) {
        errorAt_ = position;
        errorText_ = ex.what();
        return false;
    }

    bool Failed() const { return !errorText_.empty() || !duplicateKey_.empty() || tooDeep_; }
    void Throw() const {
        ContentError e;
        e.file = doc_.displayName_;
        if (tooDeep_) {
            doc_.LineColumnAt(tooDeepAt_, e.line, e.column);
            e.problem = "values nested more than " + std::to_string(kMaxJsonDepth) + " deep";
        } else if (!duplicateKey_.empty()) {
            doc_.LineColumnAt(duplicateAt_, e.line, e.column);
            e.problem = "key \"" + duplicateKey_ + "\" is given twice in the same object";
        } else {
            doc_.LineColumnAt(errorAt_ > 0 ? errorAt_ - 1 : 0, e.line, e.column);
            // "[json.exception.parse_error.101] parse error at line 3, column 5: syntax error ..."
            std::string text = errorText_;
            const auto colon = text.find(": ");
            if (colon != std::string::npos) text = text.substr(colon + 2);
            e.problem = "bad JSON: " + text;
        }
        throw LoadFailure{e};
    }

private:
    struct Frame {
        Json* value;
        std::string key;                 // of the member being read (objects)
        std::size_t keyAt = 0;
        std::vector<std::size_t> items;  // where each element starts (arrays)
    };

    // The last character read: the end of the token just reported (one past
    // it for numbers, which the parser reads one character beyond).
    std::size_t Offset() const { return *readTo_ > 0 ? *readTo_ - 1 : 0; }
    // The opening quote of the string token that has just been read.
    std::size_t StringStart() const {
        const std::string& t = doc_.text_;
        std::size_t i = Offset();
        while (i > 0) {
            --i;
            if (t[i] == '"' && (i == 0 || t[i - 1] != '\\')) return i;
        }
        return 0;
    }

    // The first character of the number or literal just read. The parser
    // reads one character past a number; a literal ends at its last letter.
    std::size_t ScalarStart() const {
        const std::string& t = doc_.text_;
        auto scalar = [](char c) {
            return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '+' ||
                   c == '-' || c == '.';
        };
        std::size_t i = Offset();
        if (i >= t.size()) return t.size();
        if (!scalar(t[i]) && i > 0) --i;
        while (i > 0 && scalar(t[i - 1])) --i;
        return i;
    }

    // Places a value in the current container; returns where it went.
    // A member of an object keeps its address, so its key's place is
    // recorded at once; the elements of an array move while it grows, so
    // theirs are recorded when it is closed.
    Json* Place(Json&& v, std::size_t at) {
        if (frames_.empty()) {
            doc_.root_ = std::move(v);
            doc_.rootOffset_ = at;
            return &doc_.root_;
        }
        Frame& f = frames_.back();
        if (f.value->is_array()) {
            f.items.push_back(at);
            f.value->push_back(std::move(v));
            return &f.value->back();
        }
        Json& slot = (*f.value)[f.key];
        slot = std::move(v);
        doc_.offsets_.emplace_back(&slot, f.keyAt);
        return &slot;
    }
    bool Put(Json&& v) { return Put(std::move(v), Offset()); }
    bool Put(Json&& v, std::size_t at) {
        Place(std::move(v), at);
        return true;
    }
    // Containers inside an array stay put while they are being filled: the
    // array only grows again after they are closed. The values inside a
    // container do not move when the container does.
    bool Open(Json&& v) {
        if (frames_.size() >= kMaxJsonDepth) {
            tooDeep_ = true;
            tooDeepAt_ = Offset();
            return false;
        }
        Json* placed = Place(std::move(v), Offset());
        frames_.push_back(Frame{placed});
        return true;
    }
    bool Close() {
        Frame& f = frames_.back();
        for (std::size_t i = 0; i < f.items.size(); ++i) doc_.offsets_.emplace_back(&(*f.value)[i], f.items[i]);
        frames_.pop_back();
        return true;
    }

    Document& doc_;
    const std::size_t* readTo_;
    std::vector<Frame> frames_;
    std::string duplicateKey_;
    std::size_t duplicateAt_ = 0;
    std::string errorText_;
    std::size_t errorAt_ = 0;
    bool tooDeep_ = false;
    std::size_t tooDeepAt_ = 0;
};

Document Document::Read(const std::filesystem::path& file, const std::string& displayName) {
    std::vector<std::uint8_t> bytes;
    std::string problem;
    if (!ReadContentFile(file, bytes, problem)) {
        ContentError e;
        e.file = displayName;
        e.problem = problem;
        throw LoadFailure{e};
    }
    return Parse(std::string(bytes.begin(), bytes.end()), displayName);
}

Document Document::Parse(std::string text, const std::string& displayName) {
    Document doc;
    doc.displayName_ = displayName;
    doc.text_ = std::move(text);
    for (std::size_t i = doc.text_.find('\n'); i != std::string::npos; i = doc.text_.find('\n', i + 1)) {
        doc.lineStarts_.push_back(i + 1);
    }
    std::size_t readTo = 0;
    DomBuilder builder(doc, &readTo);
    const char* base = doc.text_.data();
    CountingIterator first(base, base, &readTo);
    CountingIterator last(base + doc.text_.size(), base, &readTo);
    const bool ok = Json::sax_parse(first, last, &builder, Json::input_format_t::json, true, true);
    if (!ok || builder.Failed()) builder.Throw();
    std::sort(doc.offsets_.begin(), doc.offsets_.end(), [](const auto& a, const auto& b) {
        return std::less<const Json*>()(a.first, b.first);
    });
    return doc;
}

void Document::LineColumnAt(std::size_t offset, int& line, int& column) const {
    if (offset > text_.size()) offset = text_.size();
    // The last line that starts at or before the offset.
    const auto next = std::upper_bound(lineStarts_.begin(), lineStarts_.end(), offset);
    const std::size_t lineStart = *(next - 1);
    line = static_cast<int>(next - lineStarts_.begin());
    column = static_cast<int>(offset - lineStart) + 1;
}

std::size_t Document::OffsetOf(const Json& value) const {
    if (&value == &root_) return rootOffset_;
    const auto it = std::lower_bound(offsets_.begin(), offsets_.end(), &value, [](const auto& entry, const Json* v) {
        return std::less<const Json*>()(entry.first, v);
    });
    return it != offsets_.end() && it->first == &value ? it->second : rootOffset_;
}

void Document::PositionOf(const std::string& pointer, int& line, int& column) const {
    // Follows the pointer down the tree as far as it leads.
    const Json* value = &root_;
    std::size_t from = 0;
    while (from < pointer.size() && pointer[from] == '/') {
        const std::size_t end = std::min(pointer.find('/', from + 1), pointer.size());
        const std::string token = UnescapePointerToken(pointer.substr(from + 1, end - from - 1));
        const Json* next = nullptr;
        if (value->is_object()) {
            const auto it = value->find(token);
            if (it != value->end()) next = &*it;
        } else if (value->is_array()) {
            const std::size_t index = ArrayIndex(token);
            if (index < value->size()) next = &(*value)[index];
        }
        if (!next) break;
        value = next;
        from = end;
    }
    LineColumnAt(OffsetOf(*value), line, column);
}

}  // namespace engine::content_detail
