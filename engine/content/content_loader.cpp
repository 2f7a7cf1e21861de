// Index of this file (search for "[SECTION] Name"):
//   Small helpers
//   Locations
//   Content paths
//   Files being read
//   Templates and scenes
//   Objects
//   Values
//   Assets and folders
//   Public calls
#include "engine/content/content_loader.h"

#include <algorithm>
#include <cctype>
#include <cfloat>
#include <climits>
#include <cmath>
#include <deque>
#include <exception>
#include <functional>
#include <map>
#include <set>
#include <unordered_map>

#include "engine/content/asset_files.h"
#include "engine/content/json_document.h"
#include "engine/content/object_copy.h"
#include "engine/core/printable.h"
#include "engine/scene/enum_names.h"

namespace engine {

using content_detail::Document;
using content_detail::Json;
using content_detail::LoadFailure;
using content_detail::PointerToken;

// What one resource folder holds, in the folder's order.
struct FolderIndex {
    // These pointers don't own anything. While a folder loads, the session's batch owns the items,
    // and Session::Commit hands them on to the ResourceStore. The pointers stay good through that,
    // since moving a unique_ptr leaves the object where it is.
    std::vector<SceneObject*> templates;
    std::vector<const Picture*> pictures;
    std::vector<const AudioClip*> clips;
};

// Everything the loader has kept. Scenes and scene entries share it, so the
// templates and pictures their objects point to live as long as they do.
struct ContentLibrary {
    // FullPath joins relative content paths to this folder. NormalizePath strips it from absolute
    // paths that lie under it, so a file reached either way has one key in the maps below.
    std::filesystem::path root;
    // Borrowed from the caller that made the loader, so the registry has to outlive the loads made
    // with this library.
    const ComponentRegistry* registry = nullptr;
    ResourceStore store;  // owns what the resource folders hold
    // The pointers are owned elsewhere: by `store` for a resource folder's templates, by
    // `ownedTemplates` for the others. Session::Commit writes this map and `templatePaths` in the
    // same loop, which keeps each the inverse of the other.
    std::map<std::string, SceneObject*> templates;  // by content path
    std::map<const SceneObject*, std::string> templatePaths;
    std::vector<std::unique_ptr<SceneObject>> ownedTemplates;  // those outside resource folders
    // Keys come in three forms: "file:" and a content path, "named:" with the word picture or clip
    // and a bare name, and "folder:" with the folder, the word and the name of a listed item that
    // has no file. The prefixes keep a file and a name of the same spelling apart.
    std::map<std::string, const Asset*> assets;                // by asset key (see AssetKey)
    std::vector<std::unique_ptr<Asset>> ownedAssets;
    std::map<std::string, FolderIndex> folders;
};

namespace {

const char* const kResourcesFolder = "resources";
// Deeper object trees are refused rather than risk the stack.
const int kMaxDepth = 200;

// [SECTION] Small helpers

std::size_t EditDistance(const std::string& a, const std::string& b) {
    // Counts the insertions, deletions and replacements that turn `a` into `b`, ignoring ASCII
    // case. Only one row of the usual table is kept: before pass i it holds the distances from the
    // first i - 1 characters of `a` to each prefix of `b`.
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diag = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            // row[j] still holds the value of the previous pass here. It has to be saved before
            // the overwrite, because it is the diagonal neighbour of the next column.
            const std::size_t up = row[j];
            const bool same = std::tolower(static_cast<unsigned char>(a[i - 1])) ==
                              std::tolower(static_cast<unsigned char>(b[j - 1]));
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diag + (same ? 0 : 1)});
            diag = up;
        }
    }
    return row[b.size()];
}

// ` (did you mean "X"?)` for a close candidate, else empty.
std::string Suggest(const std::string& given, const std::vector<std::string>& candidates) {
    std::string best;
    // The limit grows with the length of the name: 6 letters give max(2, 2) + 1 = 3, so a
    // candidate at distance 2 or less is offered, while 12 letters allow up to 4. The strict
    // comparison below keeps the earliest of equally close candidates.
    std::size_t bestDistance = std::max<std::size_t>(2, given.size() / 3) + 1;
    for (const auto& c : candidates) {
        const std::size_t d = EditDistance(given, c);
        if (d < bestDistance) {
            bestDistance = d;
            best = c;
        }
    }
    return best.empty() ? std::string() : " (did you mean \"" + best + "\"?)";
}

// Lists at most `max` names and marks the cut with "...". An empty list reads "none", so a message
// built around it still makes sense.
std::string JoinNames(const std::vector<std::string>& names, std::size_t max = 12) {
    std::string out;
    for (std::size_t i = 0; i < names.size() && i < max; ++i) {
        if (i) out += ", ";
        out += names[i];
    }
    if (names.size() > max) out += ", ...";
    return out.empty() ? std::string("none") : out;
}

// A JSON value as a message shows it: `string "big"`, `number 2.5`, `an array of 2`.
std::string Describe(const Json& v) {
    // Arrays are shown by their length and objects by their kind alone, so a large value can't
    // flood the message.
    switch (v.type()) {
        case Json::value_t::null: return "null";
        case Json::value_t::boolean: return v.get<bool>() ? "true" : "false";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
        case Json::value_t::number_float: return "number " + v.dump();
        case Json::value_t::string: {
            std::string s = v.get<std::string>();
            if (s.size() > 40) {
                // A string over 40 bytes becomes 37 bytes plus "...", 40 in all. If byte 37 is a
                // UTF-8 continuation byte, the cut moves back to the start of that character,
                // which drops it whole instead of leaving half of it.
                std::size_t cut = 37;
                while (cut > 0 && (static_cast<unsigned char>(s[cut]) & 0xC0) == 0x80) --cut;  // whole UTF-8 characters
                s = s.substr(0, cut) + "...";
            }
            return "string \"" + s + "\"";
        }
        case Json::value_t::array: return "an array of " + std::to_string(v.size());
        case Json::value_t::object: return "an object";
        default: return "a value of another kind";
    }
}

bool EndsWith(const std::string& s, const std::string& suffix) {
    // Only `s` is lowered before the comparison, so `suffix` must be given in lower case:
    // "Axe.PNG" ends with ".png", but no string ends with ".PNG" here.
    if (s.size() < suffix.size()) return false;
    for (std::size_t i = 0; i < suffix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(s[s.size() - suffix.size() + i])) != suffix[i]) return false;
    }
    return true;
}

// [SECTION] Locations

struct Location {
    // Where the loader is while it reads: the place in the JSON text by `pointer`, and the names a
    // message shows. Copies are made on the way down, so a nested value can change its own without
    // touching the caller's. `doc` is borrowed and may be null when no parsed file is involved.
    const Document* doc = nullptr;
    std::string file;
    std::string pointer;
    std::string object;
    std::string component;
    std::string field;

    Location At(const std::string& childPointer) const {
        Location l = *this;
        l.pointer = childPointer;
        return l;
    }
    // Keeps the object and component and changes only the field label and the pointer. The label
    // is what the reader sees, such as "steps[2].speed"; the pointer is what finds the line.
    Location Field(const std::string& label, const std::string& childPointer) const {
        Location l = At(childPointer);
        l.field = label;
        return l;
    }
    ContentError Error(std::string problem) const {
        ContentError e;
        e.file = file;
        // Without a document the line stays 0, and ContentError::Where() then leaves line and
        // column out.
        if (doc) doc->PositionOf(pointer, e.line, e.column);
        e.object = object;
        e.component = component;
        e.field = field;
        e.problem = std::move(problem);
        return e;
    }
    // Used for the `via` chain: the place of a reference, written just like the location part of
    // an error message.
    std::string Text() const { return Error("").Where(); }
};

// Being [[noreturn]], this lets functions with a result end in a call of Fail without a return
// statement after it.
[[noreturn]] void Fail(const Location& at, std::string problem) { throw LoadFailure{at.Error(std::move(problem))}; }

// Runs `f`; a failure inside gets `via` added to its chain of references.
template <class F>
auto Via(const std::string& via, F&& f) -> decltype(f()) {
    try {
        return f();
    } catch (LoadFailure& failure) {
        // The failure is caught by reference, changed and rethrown, so each enclosing Via adds to
        // the same error. If a scene uses template A and A uses a broken B, the place in A is
        // added first and the place in the scene second: innermost first.
        failure.error.via.push_back(via);
        throw;
    }
}

// A member of a JSON object with its pointer.
struct Member {
    std::string key;
    const Json* value;
    std::string pointer;
};

// The members of an object in the order the file gives them.
std::vector<Member> Members(const Document& doc, const Json& object, const std::string& pointer) {
    std::vector<std::pair<std::size_t, Member>> items;
    for (auto it = object.begin(); it != object.end(); ++it) {
        // The offset of each value in the text is the sort key, because iterating a JSON object
        // need not follow the order in which the file was written. `value` points into the
        // document's tree, so the members must not outlive the document.
        items.push_back({doc.OffsetOf(it.value()), Member{it.key(), &it.value(), pointer + "/" + PointerToken(it.key())}});
    }
    // With the file's order restored, the first error reported is the first one a reader of the
    // file meets, and fields are set in the order written.
    std::stable_sort(items.begin(), items.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<Member> out;
    for (auto& [pos, m] : items) out.push_back(std::move(m));
    return out;
}

// Stops at the first key outside `allowed`, so a misspelt key is an error and not a setting that
// silently does nothing. `at.pointer` must be the pointer of `object` itself, since the members'
// pointers are built from it.
void CheckKeys(const Location& at, const Document& doc, const Json& object, const std::vector<std::string>& allowed,
               const char* what) {
    for (const Member& m : Members(doc, object, at.pointer)) {
        if (std::find(allowed.begin(), allowed.end(), m.key) == allowed.end()) {
            Fail(at.At(m.pointer), "unknown key \"" + m.key + "\" in " + what + Suggest(m.key, allowed) +
                                       " (keys: " + JoinNames(allowed) + ")");
        }
    }
}

// Null means the key is absent. A key written with the value null gives a pointer to a JSON null,
// so callers can tell the two apart.
const Json* Find(const Json& object, const char* key) {
    auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

// [SECTION] Content paths

// A path written in a file or given to a call, made relative to the content
// folder. Absolute paths are allowed in calls (`allowAbsolute`), not in files.
std::string NormalizePath(const Location& at, const std::filesystem::path& root, const std::string& written,
                          bool allowAbsolute) {
    // The result is the key under which templates and assets are kept, so different spellings of a
    // path have to end up equal here; otherwise one file would be loaded as two objects.
    if (written.empty()) Fail(at, "empty file path");
    std::filesystem::path p(written);
    if (p.is_absolute()) {
        if (!allowAbsolute) Fail(at, "file path \"" + written + "\" must be relative to the content folder");
        // With root "/game/content", "/game/content/scenes/yard.json" becomes "scenes/yard.json".
        // A path outside the root would start with ".." once made relative, so it stays absolute
        // instead.
        const auto rel = p.lexically_normal().lexically_relative(root.lexically_normal());
        if (!rel.empty() && *rel.begin() != "..") return rel.generic_string();
        return p.lexically_normal().generic_string();
    }
    const std::string normal = p.lexically_normal().generic_string();
    // The check runs on the normalised text: "scenes/../yard.json" is just "yard.json" and passes,
    // while "scenes/../../yard.json" becomes "../yard.json" and is refused. The content folder
    // itself (".") is no file either.
    if (normal == "." || normal.rfind("..", 0) == 0) {
        Fail(at, "file path \"" + written + "\" leaves the content folder");
    }
    return normal;
}

// Takes a path as NormalizePath returns it. One that stayed absolute is used as it stands.
std::filesystem::path FullPath(const std::filesystem::path& root, const std::string& path) {
    std::filesystem::path p(path);
    return p.is_absolute() ? p : root / p;
}

// "resources/ItemGo/Axe.json" is an item of folder "ItemGo".
bool FolderItem(const std::string& path, std::string& folder) {
    const std::filesystem::path p(path);
    std::vector<std::string> parts;
    for (const auto& part : p) parts.push_back(part.string());
    // Exactly three parts are needed: "resources/Axe.json" lies in no folder, and
    // "resources/ItemGo/Old/Axe.json" lies too deep. Both are then treated as ordinary files.
    // `folder` is set only when the result is true.
    if (parts.size() != 3 || parts[0] != kResourcesFolder) return false;
    folder = parts[1];
    return true;
}

// [SECTION] Files being read

struct ObjectRecord {
    // One object written in the file being read. `path` is made of names and serves messages;
    // `pointer` is its place in the JSON.
    SceneObject* object;
    std::string path;
    std::string pointer;
};

// A component whose fields still have to be read. ReadComponents adds these and FillFields works
// through them in the same order, after the whole object tree is built.
struct ComponentRecord {
    Component* component;
    std::string type;
    const Json* fields;    // the "fields" member, or nullptr
    std::string pointer;   // of the "fields" member
    std::string objectPath;
};

struct IdTarget {
    // An id names either an object or a component, and AddId is given exactly one of the two
    // pointers. They point at records in the FileContext of the same file.
    const ObjectRecord* object = nullptr;
    const ComponentRecord* component = nullptr;
    std::string where;  // for the duplicate message
};

struct FileContext {
    // The state of one file while it is read. Each scene, and each template it pulls in, has its
    // own, so ids and paths reach only what that file itself builds. `doc` must outlive it: the
    // component records point into the parsed JSON.
    const Document* doc = nullptr;
    std::vector<std::unique_ptr<SceneObject>> roots;
    // A deque and not a vector, here and for `components`: IdTarget keeps pointers to these
    // records, and push_back on a deque leaves references to existing elements valid, while a
    // growing vector would move them.
    std::deque<ObjectRecord> objects;
    std::deque<ComponentRecord> components;
    std::map<std::string, IdTarget> ids;

    Location Loc(const std::string& pointer) const {
        Location l;
        l.doc = doc;
        l.file = doc->DisplayName();
        l.pointer = pointer;
        return l;
    }
};

// CheckKeys refuses what isn't named here, so a new key for objects has to be added to this list
// as well as read in ReadObject.
const std::vector<std::string> kObjectKeys = {"id",       "name",  "template", "tag",        "layer",   "active",
                                              "position", "rotation", "scale", "components", "children"};
const std::vector<std::string> kComponentKeys = {"type", "id", "enabled", "fields"};

// Content added by one call; kept only when the whole call succeeds.
struct Batch {
    // Owns the new templates until Commit. FindTemplate looks here after the library, so a
    // template used twice in one call is read once.
    std::map<std::string, std::unique_ptr<SceneObject>> templates;  // by content path
    std::map<std::string, std::unique_ptr<Asset>> assets;           // by asset key
    // An entry appears as soon as its folder starts to load. FindFolder therefore also answers for
    // a folder that is still being read, which stops Folder from starting it again.
    std::map<std::string, FolderIndex> folders;                     // loading or loaded
    std::vector<std::string> folderOrder;                            // as they completed
    // Serves two checks: a path met again while it is on the stack is a loop of templates, and the
    // size of the stack counts towards the nesting limit in ReadObject.
    std::vector<std::string> templateStack;                          // being read, outermost first
};

// One call of the loader: reads files into a batch, then commits it.
class Session {
public:
    // A session changes the library only in Commit. When a call fails, dropping the session drops
    // its batch, and the library stays as it was.
    explicit Session(ContentLibrary& lib) : lib_(lib) {}

    Location CallLocation(const std::string& display) const {
        Location l;
        l.file = display;
        return l;
    }

    // For paths given by the program and not by a file: absolute ones are accepted, and an error
    // shows the path as the caller wrote it.
    std::string CallPath(const std::string& written) {
        return NormalizePath(CallLocation(written), lib_.root, written, true);
    }

    // `from` is the reference that asked for it; nullptr for a call or a folder item.
    SceneObject* Template(const std::string& path, const Location* from);
    // A scene belongs to the caller and is not kept in the batch. Its objects may point at
    // templates and assets that are, so Commit has to follow before the scene is handed out.
    struct SceneData {
        std::string name;
        std::vector<std::unique_ptr<SceneObject>> roots;
    };
    SceneData Scene(const std::string& path);
    void Folder(const std::string& name, const Location* from);
    void Commit();

private:
    // --- reading objects
    SceneObject* ReadObject(FileContext& ctx, const Json& j, const std::string& pointer, SceneObject* parent,
                            const std::string& parentPath, int depth = 0);
    void ReadComponents(FileContext& ctx, const Location& at, const Json& list, SceneObject* object,
                        const std::string& objectPath, bool fromTemplate);
    void AddId(FileContext& ctx, const Location& at, const Json& id, const ObjectRecord* object,
               const ComponentRecord* component, const std::string& where);
    void ReadTransform(const Location& at, const Json& j, SceneObject* object);
    void FillFields(FileContext& ctx);

    // --- values
    void ReadValue(FileContext& ctx, const Location& at, const Json& v, void* addr, const FieldOps* ops);
    void ReadRecord(FileContext& ctx, const Location& at, const Json& v, Fields& fields, const char* typeName);
    void ReadRecords(FileContext& ctx, const Location& at, const Json& v, void* addr, const FieldOps* ops);
    std::int64_t EnumValue(const Location& at, const Json& v, const FieldOps* ops);
    void ReadAsset(const Location& at, const Json& v, void* addr, const FieldOps* ops);
    SceneObject* ObjectRef(FileContext& ctx, const Location& at, const Json& v);
    SceneObject* ObjectAtPath(FileContext& ctx, const Location& at, const std::string& path);
    const IdTarget& IdRef(FileContext& ctx, const Location& at, const std::string& id);
    SceneObject* TemplateRef(const Location& at, const Json& v);
    void ComponentRef(FileContext& ctx, const Location& at, const Json& v, void* addr, const FieldOps* ops);
    std::string ComponentTypesTaken(void* addr, const FieldOps* ops) const;
    const Asset* AssetRef(const Location& at, const std::string& ref, AssetType type);

    // --- assets
    const Asset* FindAsset(const std::string& key) const;
    const Asset* AssetFile(const Location* from, const std::string& path, AssetType type);
    const Asset* NamedAsset(const std::string& key, const std::string& name, AssetType type);
    FolderIndex* FindFolder(const std::string& name);
    SceneObject* FindTemplate(const std::string& path) const;
    std::string NameOf(const Component& c) const {
        // Falls back on the component's own TypeName() when the registry gives no name for it.
        std::string n = lib_.registry->NameOf(c);
        return n.empty() ? c.TypeName() : n;
    }

    ContentLibrary& lib_;
    Batch batch_;
};

// [SECTION] Templates and scenes

SceneObject* Session::FindTemplate(const std::string& path) const {
    // Kept templates come before those of this call. Reusing either one is what makes two
    // references to the same file point at one and the same object.
    if (auto it = lib_.templates.find(path); it != lib_.templates.end()) return it->second;
    if (auto it = batch_.templates.find(path); it != batch_.templates.end()) return it->second.get();
    return nullptr;
}

// Gives the one shared object for a path and reads the file the first time it is asked for. The
// order matters: first what is already loaded, then the loop check, then the item's whole resource
// folder, and only then the file by itself.
SceneObject* Session::Template(const std::string& path, const Location* from) {
    if (SceneObject* t = FindTemplate(path)) return t;
    const auto& stack = batch_.templateStack;
    if (std::find(stack.begin(), stack.end(), path) != stack.end()) {
        std::string loop;
        // The message starts at the first use of the path and not at the bottom of the stack: with
        // x, a, b being read and b asking for a, it says "a -> b -> a".
        for (auto it = std::find(stack.begin(), stack.end(), path); it != stack.end(); ++it) loop += *it + " -> ";
        Fail(from ? *from : CallLocation(path), "templates refer to each other in a loop: " + loop + path);
    }
    std::string folder;
    if (FolderItem(path, folder) && !FindFolder(folder)) {
        // An item of a resource folder is loaded with its whole folder, so
        // that a reference and the folder give the same object.
        std::error_code ec;
        // If the folder is not there, or can't be examined, the path goes on as a single file and
        // the read below reports on that file.
        if (std::filesystem::is_directory(FullPath(lib_.root, std::string(kResourcesFolder) + "/" + folder), ec)) {
            Folder(folder, from);
            if (SceneObject* t = FindTemplate(path)) return t;
        }
    }
    auto read = [&]() -> SceneObject* {
        // `doc` is declared before `ctx` and so is destroyed after it; the context holds pointers
        // into the parsed tree.
        const Document doc = Document::Read(FullPath(lib_.root, path), path);
        FileContext ctx;
        ctx.doc = &doc;
        if (!doc.Root().is_object()) {
            Fail(ctx.Loc(""), "a template file holds one object {...}, got " + Describe(doc.Root()));
        }
        // Stays on the stack through FillFields too, so a field that refers back to this template
        // counts as a loop, just like a "template" key does. After a failure it is not popped,
        // which does no harm because the batch is dropped with the session.
        batch_.templateStack.push_back(path);
        ReadObject(ctx, doc.Root(), "", nullptr, "");
        FillFields(ctx);
        batch_.templateStack.pop_back();
        // The raw pointer is taken before the owner moves into the batch; it stays valid because
        // only the ownership moves. From here on FindTemplate finds the path.
        SceneObject* root = ctx.roots.front().get();
        batch_.templates[path] = std::move(ctx.roots.front());
        return root;
    };
    // With a reference, a failure inside gets the place of that reference added. A call or a
    // folder item has none to add.
    return from ? Via(from->Text(), read) : read();
}

Session::SceneData Session::Scene(const std::string& path) {
    // Unlike templates, scenes are not looked up first: each call reads the file again and builds
    // new objects.
    const Document doc = Document::Read(FullPath(lib_.root, path), path);
    FileContext ctx;
    ctx.doc = &doc;
    const Json& root = doc.Root();
    const Location at = ctx.Loc("");
    if (!root.is_object()) Fail(at, "a scene file holds {\"objects\": [...]}, got " + Describe(root));
    CheckKeys(at, doc, root, {"name", "objects"}, "a scene file");
    SceneData data;
    // The file name without its extension is the default, "yard" for "scenes/yard.json"; a "name"
    // key replaces it.
    data.name = std::filesystem::path(path).stem().string();
    if (const Json* name = Find(root, "name")) {
        if (!name->is_string()) Fail(at.At("/name"), "a scene name is a string, got " + Describe(*name));
        data.name = name->get<std::string>();
    }
    const Json* objects = Find(root, "objects");
    if (!objects) Fail(at, "missing key \"objects\" (the scene's root objects)");
    if (!objects->is_array()) Fail(at.At("/objects"), "\"objects\" is an array of objects, got " + Describe(*objects));
    for (std::size_t i = 0; i < objects->size(); ++i) {
        ReadObject(ctx, (*objects)[i], "/objects/" + std::to_string(i), nullptr, "");
    }
    // Runs after the loop, when all root objects exist, and before the roots are moved out,
    // because ObjectAtPath searches ctx.roots.
    FillFields(ctx);
    data.roots = std::move(ctx.roots);
    return data;
}

// [SECTION] Objects

SceneObject* Session::ReadObject(FileContext& ctx, const Json& j, const std::string& pointer, SceneObject* parent,
                                 const std::string& parentPath, int depth) {
    Location at = ctx.Loc(pointer);
    // Until the object's own name is known, messages give its parent's path.
    at.object = parentPath;
    if (!j.is_object()) Fail(at, "an object is written {\"name\": ...}, got " + Describe(j));
    // Each template being read counts as one level, since reading it adds to the same call stack.
    // In a scene file the roots have depth 0 and 200 is the last depth accepted; directly inside
    // one template the stack holds one entry, so 199 is the last.
    if (depth + static_cast<int>(batch_.templateStack.size()) > kMaxDepth) {
        Fail(at, "objects nested more than " + std::to_string(kMaxDepth) + " deep");
    }
    const Json* name = Find(j, "name");
    const Json* templ = Find(j, "template");
    if (name && (!name->is_string() || name->get<std::string>().empty())) {
        Fail(at.At(pointer + "/name"), "a name is a non-empty string, got " + Describe(*name));
    }
    // Messages name the object by its path as soon as its name is known.
    if (name) at.object = parentPath.empty() ? name->get<std::string>() : parentPath + "/" + name->get<std::string>();
    CheckKeys(at, *ctx.doc, j, kObjectKeys, "an object");
    // Only a copy of a template may go without a name; it then keeps the name of the template's
    // root.
    if (!name && !templ) Fail(at, "missing key \"name\"");

    SceneObject* object = nullptr;
    if (templ) {
        // The original may be loaded right here, from within this file's read. It is shared, so
        // what follows is applied to a copy of it.
        const SceneObject* original = TemplateRef(at.At(pointer + "/template"), *templ);
        SceneObject* under = parent;
        // Tells the copier where new objects go: under their parent if they have one, else into
        // this file's roots, which then own them.
        auto make = [&](const std::string& n, SceneObject* p) -> SceneObject* {
            if (p) return p->CreateChild(n);
            ctx.roots.push_back(std::make_unique<SceneObject>(n));
            return ctx.roots.back().get();
        };
        object = CopyObjectTrees({original}, {under}, make).front();
        // The name has to be set before `path` is worked out below, since that path is built from
        // object->Name().
        if (name) object->SetName(name->get<std::string>());
    } else if (parent) {
        object = parent->CreateChild(name->get<std::string>());
    } else {
        ctx.roots.push_back(std::make_unique<SceneObject>(name->get<std::string>()));
        object = ctx.roots.back().get();
    }
    const std::string path = parentPath.empty() ? object->Name() : parentPath + "/" + object->Name();
    at.object = path;
    // Only objects written in this file get a record. Children that come with a template copy get
    // none, and ids inside the template's file are unknown here, so such a child is reached by its
    // path and not by "#id".
    ctx.objects.push_back(ObjectRecord{object, path, pointer});
    const ObjectRecord* record = &ctx.objects.back();

    if (const Json* id = Find(j, "id")) AddId(ctx, at.At(pointer + "/id"), *id, record, nullptr, "object \"" + path + "\"");
    if (const Json* tag = Find(j, "tag")) {
        if (!tag->is_string()) Fail(at.At(pointer + "/tag"), "a tag is a string, got " + Describe(*tag));
        object->SetTag(tag->get<std::string>());
    }
    if (const Json* layer = Find(j, "layer")) {
        // The sign and range are tested on 64 bits before the value is narrowed to int. A float
        // such as 2.0 is not a whole number in JSON's sense here and is refused.
        if (!layer->is_number_integer() || layer->get<std::int64_t>() < 0 || layer->get<std::int64_t>() > 31) {
            Fail(at.At(pointer + "/layer"), "a layer is a whole number from 0 to 31, got " + Describe(*layer));
        }
        object->SetLayer(layer->get<int>());
    }
    if (const Json* active = Find(j, "active")) {
        if (!active->is_boolean()) Fail(at.At(pointer + "/active"), "\"active\" is true or false, got " + Describe(*active));
        object->SetActive(active->get<bool>());
    }
    // On a copy of a template, the keys that are absent leave the template's values in place, for
    // the transform as for tag, layer and active.
    ReadTransform(at, j, object);
    if (const Json* components = Find(j, "components")) {
        ReadComponents(ctx, at.At(pointer + "/components"), *components, object, path, templ != nullptr);
    }
    if (const Json* children = Find(j, "children")) {
        if (!children->is_array()) {
            Fail(at.At(pointer + "/children"), "\"children\" is an array of objects, got " + Describe(*children));
        }
        for (std::size_t i = 0; i < children->size(); ++i) {
            // Children are added to whatever a template copy already brought. An entry with the
            // name of an existing child makes a second child and doesn't change the first.
            ReadObject(ctx, (*children)[i], pointer + "/children/" + std::to_string(i), object, path, depth + 1);
        }
    }
    return object;
}

void Session::AddId(FileContext& ctx, const Location& at, const Json& id, const ObjectRecord* object,
                    const ComponentRecord* component, const std::string& where) {
    // "#" is refused at the start because references use it to mark an id: with id "door" the
    // reference is "#door".
    if (!id.is_string() || id.get<std::string>().empty() || id.get<std::string>()[0] == '#') {
        Fail(at, "an id is a non-empty string (written without \"#\"), got " + Describe(id));
    }
    const std::string key = id.get<std::string>();
    // Objects and components share one set of ids per file. try_emplace leaves the first entry
    // alone when the key is taken, so the message can say who has it.
    auto [it, inserted] = ctx.ids.try_emplace(key, IdTarget{object, component, where});
    if (!inserted) Fail(at, "duplicate id \"" + key + "\" (already used by " + it->second.where + ")");
}

// Needs an array of exactly `count` numbers, and `out` must have room for them. On false, part of
// `out` may already be written, so callers must not use it.
bool ReadNumbers(const Json& v, std::size_t count, float* out) {
    if (!v.is_array() || v.size() != count) return false;
    for (std::size_t i = 0; i < count; ++i) {
        if (!v[i].is_number()) return false;
        const double d = v[i].get<double>();
        // Tested as a double, before the cast: converting a double beyond the range of float is
        // undefined behaviour.
        if (!std::isfinite(d) || std::fabs(d) > FLT_MAX) return false;
        out[i] = static_cast<float>(d);
    }
    return true;
}

// A rotation: [x, y, z] Euler angles in degrees, or a quaternion [x, y, z, w].
bool ReadRotation(const Json& v, Quat& q) {
    float n[4];
    // The length of the array decides the form: three numbers are angles, four a quaternion. `q`
    // is left alone when the result is false.
    if (v.is_array() && v.size() == 3 && ReadNumbers(v, 3, n)) {
        q = EulerDegrees(Vec3(n[0], n[1], n[2]));
        return true;
    }
    if (v.is_array() && v.size() == 4 && ReadNumbers(v, 4, n)) {
        // The file gives x, y, z, w, but this constructor takes w first.
        const Quat raw(n[3], n[0], n[1], n[2]);
        // Quaternions are brought to length 1, so [0, 0, 0, 2] counts as [0, 0, 0, 1]. One of
        // length about zero has no direction to normalise and is refused.
        if (glm::length(raw) < 1e-6f) return false;
        q = glm::normalize(raw);
        return true;
    }
    return false;
}

void Session::ReadTransform(const Location& at, const Json& j, SceneObject* object) {
    // The values are relative to the parent. `at.pointer` must be the object's own pointer, as the
    // keys are appended to it for messages.
    float n[3];
    if (const Json* p = Find(j, "position")) {
        if (!ReadNumbers(*p, 3, n)) Fail(at.At(at.pointer + "/position"), "a position is [x, y, z], got " + Describe(*p));
        object->SetLocalPosition(Vec3(n[0], n[1], n[2]));
    }
    if (const Json* r = Find(j, "rotation")) {
        Quat q;
        if (!ReadRotation(*r, q)) {
            Fail(at.At(at.pointer + "/rotation"),
                 "a rotation is [x, y, z] in degrees or a non-zero quaternion [x, y, z, w], got " + Describe(*r));
        }
        object->SetLocalRotation(q);
    }
    if (const Json* s = Find(j, "scale")) {
        if (!ReadNumbers(*s, 3, n)) Fail(at.At(at.pointer + "/scale"), "a scale is [x, y, z], got " + Describe(*s));
        object->SetLocalScale(Vec3(n[0], n[1], n[2]));
    }
}

void Session::ReadComponents(FileContext& ctx, const Location& at, const Json& list, SceneObject* object,
                             const std::string& objectPath, bool fromTemplate) {
    if (!list.is_array()) Fail(at, "\"components\" is an array, got " + Describe(list));
    // On a copy of a template, an entry first sets the fields of a component
    // of its type that the copy already has (in order); further entries add.
    std::set<const Component*> matched;
    for (std::size_t i = 0; i < list.size(); ++i) {
        // Example: a template has two components of one type and the copy lists three entries of
        // that type. The first sets the first component, the second sets the second, and the third
        // finds none left and adds a new one.
        const Json& entry = list[i];
        Location here = at.At(at.pointer + "/" + std::to_string(i));
        if (!entry.is_object()) Fail(here, "a component is written {\"type\": ...}, got " + Describe(entry));
        CheckKeys(here, *ctx.doc, entry, kComponentKeys, "a component");
        const Json* type = Find(entry, "type");
        if (!type) Fail(here, "missing key \"type\"");
        if (!type->is_string()) Fail(here.At(here.pointer + "/type"), "a component type is a string, got " + Describe(*type));
        // An old name of a type stands for its new one (name_aliases.h);
        // messages name the new one.
        const std::string typeName = lib_.registry->Canonical(type->get<std::string>());
        here.component = typeName;

        Component* component = nullptr;
        // Without a template each entry makes a new component, so listing a type twice gives two
        // of them.
        if (fromTemplate) {
            for (std::size_t k = 0; k < object->ComponentCount(); ++k) {
                Component* c = object->ComponentAt(k);
                // Compared by registered name, which is why `typeName` was made canonical first:
                // an old name in the file still finds the component on the copy.
                if (!matched.count(c) && NameOf(*c) == typeName) {
                    component = c;
                    break;
                }
            }
        }
        if (!component) {
            std::unique_ptr<Component> made = lib_.registry->Create(typeName);
            if (!made) {
                Location t = here.At(here.pointer + "/type");
                // The name stands for no component, so it is taken out of the location and appears
                // only in the message itself.
                t.component.clear();
                Fail(t, "unknown component type \"" + typeName + "\"" + Suggest(typeName, lib_.registry->Names()));
            }
            component = object->AddComponent(std::move(made));
        }
        // New components are marked as well. Otherwise a later entry of the same type would find
        // the one just added and overwrite it.
        matched.insert(component);

        if (const Json* enabled = Find(entry, "enabled")) {
            if (!enabled->is_boolean()) {
                Fail(here.At(here.pointer + "/enabled"), "\"enabled\" is true or false, got " + Describe(*enabled));
            }
            component->SetEnabled(enabled->get<bool>());
        }
        const Json* fields = Find(entry, "fields");
        if (fields && !fields->is_object()) {
            Fail(here.At(here.pointer + "/fields"), "\"fields\" is an object {\"name\": value}, got " + Describe(*fields));
        }
        // Recorded even without "fields", because FillFields still has to run the component's own
        // check. The record must be added before AddId below, which keeps a pointer to it.
        ctx.components.push_back(ComponentRecord{component, typeName, fields, here.pointer + "/fields", objectPath});
        if (const Json* id = Find(entry, "id")) {
            AddId(ctx, here.At(here.pointer + "/id"), *id, nullptr, &ctx.components.back(),
                  typeName + " on object \"" + objectPath + "\"");
        }
    }
}

// Fields are read once every object of the file exists, so references may
// point forward.
void Session::FillFields(FileContext& ctx) {
    // All ids and objects of the file are known by now. Components are filled one after the other,
    // so a reference may lead to a component whose own fields are not read yet; only its address
    // may be relied on.
    for (const ComponentRecord& rec : ctx.components) {
        Location at = ctx.Loc(rec.pointer);
        at.object = rec.objectPath;
        at.component = rec.type;
        if (!rec.fields) {
            // A component can need a field that the file doesn't give, so its check runs here as
            // well.
            if (std::string problem = rec.component->CheckFields(); !problem.empty()) Fail(at, problem);
            continue;
        }
        Fields declared;
        // The component lists its fields by name, each with its address and the operations of its
        // type. Values are written straight into the component through those addresses, and fields
        // the file doesn't name keep what they have.
        rec.component->DeclareFields(declared);
        for (const Member& m : Members(*ctx.doc, *rec.fields, rec.pointer)) {
            // The component's type is passed along as the scope in which an old field name is
            // looked up.
            const FieldSlot* slot = declared.Find(m.key, rec.type);
            if (!slot) {
                std::vector<std::string> names;
                for (const auto& s : declared.Slots()) names.push_back(s.name);
                Location f = at.Field(m.key, m.pointer);
                Fail(f, "unknown field" + Suggest(m.key, names) + " (" + rec.type + " has: " + JoinNames(names, 40) + ")");
            }
            ReadValue(ctx, at.Field(m.key, m.pointer), *m.value, slot->addr, slot->ops);
        }
        // The check comes after the last field of this component, so it can judge fields against
        // each other.
        if (std::string problem = rec.component->CheckFields(); !problem.empty()) Fail(at, problem);
    }
}

// [SECTION] Values

const char* KindName(const FieldOps* ops) { return ops->typeName ? ops->typeName : "value"; }

// The scope of a record's field aliases: the record's type, "Bonus" for a
// "List<Bonus>".
std::string RecordScope(std::string_view typeName) {
    // "List<Bonus>" has 11 characters, so 11 - 6 = 5 are taken from position 5: "Bonus". The size
    // test demands at least one character between the brackets; other names pass unchanged.
    if (typeName.size() > 6 && typeName.substr(0, 5) == "List<" && typeName.back() == '>') {
        typeName = typeName.substr(5, typeName.size() - 6);
    }
    return std::string(typeName);
}

bool ReadColor(const Json& v, Color& c) {
    // Alpha starts at 1, so three numbers give an opaque colour. Numbers in an array are taken as
    // they are and not held to 0..1.
    float n[4] = {0, 0, 0, 1};
    if (v.is_array() && (v.size() == 3 || v.size() == 4) && ReadNumbers(v, v.size(), n)) {
        c = Color{n[0], n[1], n[2], n[3]};
        return true;
    }
    if (!v.is_string()) return false;
    const std::string s = v.get<std::string>();
    // "#" with 6 or 8 hex digits; short forms such as "#F80" are refused.
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
    unsigned channel[4] = {0, 0, 0, 255};
    // One pass per pair of digits: 7 characters give passes 0 to 2 and leave alpha at 255, 9
    // characters give a fourth pass for alpha. "#FF8000" reads as 255, 128, 0, so the colour is 1,
    // about 0.502, 0 and alpha 1.
    for (std::size_t i = 0; i + 1 < s.size() / 2 + 1 && 1 + 2 * i < s.size(); ++i) {
        unsigned value = 0;
        for (std::size_t k = 0; k < 2; ++k) {
            const char h = s[1 + 2 * i + k];
            value *= 16;
            if (h >= '0' && h <= '9') {
                value += static_cast<unsigned>(h - '0');
            } else if (h >= 'a' && h <= 'f') {
                value += static_cast<unsigned>(h - 'a' + 10);
            } else if (h >= 'A' && h <= 'F') {
                value += static_cast<unsigned>(h - 'A' + 10);
            } else {
                return false;
            }
        }
        channel[i] = value;
    }
    c = Color{channel[0] / 255.0f, channel[1] / 255.0f, channel[2] / 255.0f, channel[3] / 255.0f};
    return true;
}

void Session::ReadValue(FileContext& ctx, const Location& at, const Json& v, void* addr, const FieldOps* ops) {
    float n[4];
    // `addr` must point to a value of exactly the type that `ops` describes; the casts below rely
    // on it. Apart from lists and records, a value is checked before it is written, so a bad one
    // leaves the field as it was.
    switch (ops->kind) {
        case FieldKind::Bool:
            if (!v.is_boolean()) Fail(at, "expected true or false, got " + Describe(v));
            *static_cast<bool*>(addr) = v.get<bool>();
            return;
        case FieldKind::Int: {
            if (!v.is_number_integer()) Fail(at, "expected a whole number (int), got " + Describe(v));
            // Unsigned values are compared as unsigned, because one above the int64 range would
            // turn negative in a signed read and could slip past the test. 3000000000 is above
            // 2147483647 and is refused rather than wrapped.
            const bool fits = v.is_number_unsigned() ? v.get<std::uint64_t>() <= static_cast<std::uint64_t>(INT_MAX)
                                                     : v.get<std::int64_t>() >= INT_MIN && v.get<std::int64_t>() <= INT_MAX;
            if (!fits) Fail(at, v.dump() + " is out of range for an int");
            *static_cast<int*>(addr) = v.get<int>();
            return;
        }
        case FieldKind::Float: {
            if (!v.is_number()) Fail(at, "expected a number (float), got " + Describe(v));
            const double d = v.get<double>();
            // Only the size is checked. A number with more digits than a float holds is rounded
            // without a message.
            if (std::fabs(d) > FLT_MAX) Fail(at, v.dump() + " is out of range for a float");
            *static_cast<float*>(addr) = static_cast<float>(d);
            return;
        }
        case FieldKind::Double:
            if (!v.is_number()) Fail(at, "expected a number (double), got " + Describe(v));
            *static_cast<double*>(addr) = v.get<double>();
            return;
        case FieldKind::String:
            if (!v.is_string()) Fail(at, "expected a string, got " + Describe(v));
            *static_cast<std::string*>(addr) = v.get<std::string>();
            return;
        case FieldKind::Vec2:
            if (!ReadNumbers(v, 2, n)) Fail(at, "expected a Vector2 [x, y], got " + Describe(v));
            *static_cast<Vec2*>(addr) = Vec2(n[0], n[1]);
            return;
        case FieldKind::Vec3:
            if (!ReadNumbers(v, 3, n)) Fail(at, "expected a Vector3 [x, y, z], got " + Describe(v));
            *static_cast<Vec3*>(addr) = Vec3(n[0], n[1], n[2]);
            return;
        case FieldKind::Quat: {
            Quat q;
            if (!ReadRotation(v, q)) {
                Fail(at, "expected a rotation: [x, y, z] in degrees or a non-zero quaternion [x, y, z, w], got " +
                             Describe(v));
            }
            *static_cast<Quat*>(addr) = q;
            return;
        }
        case FieldKind::Color: {
            Color c;
            if (!ReadColor(v, c)) Fail(at, "expected a colour [r, g, b], [r, g, b, a] or \"#RRGGBB[AA]\", got " + Describe(v));
            *static_cast<Color*>(addr) = c;
            return;
        }
        case FieldKind::Enum:
            ops->setInt(addr, EnumValue(at, v, ops));
            return;
        case FieldKind::ObjectRef:
            *static_cast<SceneObject**>(addr) = ObjectRef(ctx, at, v);
            return;
        case FieldKind::ComponentRef:
            ComponentRef(ctx, at, v, addr, ops);
            return;
        case FieldKind::AssetRef:
            ReadAsset(at, v, addr, ops);
            return;
        case FieldKind::List: {
            if (!v.is_array()) Fail(at, std::string("expected a list [...], got ") + Describe(v));
            // The list takes the length of the JSON array and doesn't append to what was there; []
            // empties it. It is sized before the loop so that the element addresses don't change
            // while the elements are read.
            ops->resize(addr, v.size());
            for (std::size_t i = 0; i < v.size(); ++i) {
                // The label grows with the nesting: element 2 of "steps" is "steps[2]", and
                // element 0 of a list inside that is "steps[2][0]".
                Location element = at.Field(at.field + "[" + std::to_string(i) + "]", at.pointer + "/" + std::to_string(i));
                ReadValue(ctx, element, v[i], ops->element(addr, i), ops->elementOps);
            }
            return;
        }
        case FieldKind::Custom:
            ReadRecords(ctx, at, v, addr, ops);
            return;
    }
}

// An enumeration's value: its name (or an old name of it), or a number that
// must be one of the named values when the enumeration has names.
std::int64_t Session::EnumValue(const Location& at, const Json& v, const FieldOps* ops) {
    // The table is found by the field's operations. It may be absent, and then only numbers can be
    // given for this enumeration.
    const EnumTable* table = EnumNames::Global().Find(ops);
    const std::string typeName = table ? table->typeName : std::string("enumeration");
    std::int64_t value = 0;
    if (v.is_string()) {
        const std::string name = v.get<std::string>();
        if (!table) Fail(at, "this enumeration has no value names; give its number, got " + Describe(v));
        const std::int64_t* found = table->ValueOf(name);
        if (!found) {
            std::vector<std::string> names;
            for (const auto& [nm, val] : table->values) names.push_back(nm);
            Fail(at, "unknown " + typeName + " value \"" + name + "\"" + Suggest(name, names) +
                         " (values: " + JoinNames(names, 40) + ")");
        }
        value = *found;
    } else if (v.is_number_integer()) {
        // Has to come before the signed read: an unsigned value beyond the int64 range would wrap
        // to a negative number there and might look valid.
        if (v.is_number_unsigned() && v.get<std::uint64_t>() > static_cast<std::uint64_t>(INT_MAX)) {
            Fail(at, v.dump() + " is out of range for " + typeName);
        }
        value = v.get<std::int64_t>();
        if (value < INT_MIN || value > INT_MAX) Fail(at, v.dump() + " is out of range for " + typeName);
        // With a table, a number counts only if it has a name, so a sum of flags without a name of
        // its own is refused. Without a table, any number in the int range is taken.
        if (table && !table->NameOf(value)) {
            std::vector<std::string> names;
            for (const auto& [nm, val] : table->values) names.push_back(nm + " " + std::to_string(val));
            Fail(at, v.dump() + " is not a " + typeName + " value (values: " + JoinNames(names, 40) + ")");
        }
    } else {
        Fail(at, "expected " + typeName + " as a value name or a whole number, got " + Describe(v));
    }
    return value;
}

void Session::ReadAsset(const Location& at, const Json& v, void* addr, const FieldOps* ops) {
    const char* what = ops->assetType == AssetType::Picture ? "picture" : "clip";
    if (v.is_null()) {
        ops->setAsset(addr, nullptr);
        return;
    }
    if (!v.is_string()) {
        Fail(at, std::string("expected a ") + what + ": a file \"path.png\", \"Folder/Name\", a name or null, got " +
                     Describe(v));
    }
    const Asset* asset = AssetRef(at, v.get<std::string>(), ops->assetType);
    // The field has the last word: setAsset returns false when it can't hold the asset it is
    // given.
    if (!ops->setAsset(addr, asset)) Fail(at, std::string("this field doesn't take a ") + what);
}

// A value with a record form: one record, or a list of them.
void Session::ReadRecords(FileContext& ctx, const Location& at, const Json& v, void* addr, const FieldOps* ops) {
    // A type that offers no list of its fields has no form in JSON, so naming such a field in a
    // file is an error.
    if (!ops->recordFields) Fail(at, std::string("a ") + KindName(ops) + " can't be given in a content file");
    // The presence of `resize` is what tells a list of records from a single one.
    if (ops->resize) {
        if (!v.is_array()) Fail(at, std::string("expected a list of records [{...}], got ") + Describe(v));
        ops->resize(addr, v.size());
        for (std::size_t i = 0; i < v.size(); ++i) {
            Location element =
                at.Field(at.field + "[" + std::to_string(i) + "]", at.pointer + "/" + std::to_string(i));
            // The slots are asked for anew for each element, after the resize, because they hold
            // addresses inside that one element.
            Fields fields;
            ops->recordFields(addr, i, fields);
            ReadRecord(ctx, element, v[i], fields, KindName(ops));
        }
    } else {
        Fields fields;
        ops->recordFields(addr, 0, fields);
        ReadRecord(ctx, at, v, fields, KindName(ops));
    }
}

void Session::ReadRecord(FileContext& ctx, const Location& at, const Json& v, Fields& fields, const char* typeName) {
    if (!v.is_object()) Fail(at, std::string("expected a record {\"field\": value}, got ") + Describe(v));
    for (const Member& m : Members(*ctx.doc, v, at.pointer)) {
        // Old field names are looked up under the record's type and not the component's, so equal
        // names in different records don't mix.
        const FieldSlot* slot = fields.Find(m.key, RecordScope(typeName));
        if (!slot) {
            std::vector<std::string> names;
            for (const auto& s : fields.Slots()) names.push_back(s.name);
            Fail(at.Field(at.field + "." + m.key, m.pointer), std::string("unknown field of ") + typeName +
                                                                 Suggest(m.key, names) + " (fields: " + JoinNames(names, 40) + ")");
        }
        // The record's own label goes in front, giving "steps[2].speed". The field may be a list
        // or a record again, so this leads back into ReadValue for any depth.
        ReadValue(ctx, at.Field(at.field + "." + m.key, m.pointer), *m.value, slot->addr, slot->ops);
    }
}

SceneObject* Session::TemplateRef(const Location& at, const Json& v) {
    // Accepts both spellings: the plain string after an object's "template" key, and {"template":
    // "file.json"} as a field value, which must hold that one key and no other.
    const Json* path = v.is_object() && v.size() == 1 ? Find(v, "template") : (v.is_string() ? &v : nullptr);
    if (!path || !path->is_string()) Fail(at, "expected a template file path, got " + Describe(v));
    const std::string normal = NormalizePath(at, lib_.root, path->get<std::string>(), false);
    // `at` goes along as the referrer, so an error inside the template's file also names this
    // place.
    return Template(normal, &at);
}

const IdTarget& Session::IdRef(FileContext& ctx, const Location& at, const std::string& id) {
    auto it = ctx.ids.find(id);
    // Ids reach only within one file, and the whole file's ids are collected before the first
    // field is read, so it doesn't matter whether the target stands earlier or later.
    if (it == ctx.ids.end()) {
        std::vector<std::string> ids;
        for (const auto& [k, t] : ctx.ids) ids.push_back(k);
        Fail(at, "no object or component with id \"" + id + "\" in this file" + Suggest(id, ids));
    }
    return it->second;
}

SceneObject* Session::ObjectAtPath(FileContext& ctx, const Location& at, const std::string& path) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    // Splits at each slash and keeps empty pieces, so "A//B" and "A/" show up as bad paths in the
    // next loop. An object whose own name holds a slash can't be reached this way and needs an id.
    while (true) {
        const std::size_t slash = path.find('/', start);
        parts.push_back(path.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    for (const auto& p : parts) {
        if (p.empty()) Fail(at, "bad object path \"" + path + "\" (an empty name between slashes)");
    }
    std::vector<SceneObject*> found;
    // Paths start at the top of the file, not at the object that holds the reference.
    for (const auto& r : ctx.roots) {
        if (r->Name() == parts[0]) found.push_back(r.get());
    }
    if (found.empty()) Fail(at, "no object \"" + parts[0] + "\" at the top of this file");
    std::string reached = parts[0];
    for (std::size_t k = 1; k < parts.size(); ++k) {
        // All matches are followed at each step, not just the first. With two roots named "Crate"
        // of which one has a child "Lid", "Crate/Lid" is still clear; only several matches at the
        // end are an error.
        std::vector<SceneObject*> next;
        for (SceneObject* o : found) {
            for (std::size_t c = 0; c < o->ChildCount(); ++c) {
                if (o->Child(c)->Name() == parts[k]) next.push_back(o->Child(c));
            }
        }
        if (next.empty()) Fail(at, "no object at path \"" + path + "\": \"" + reached + "\" has no child \"" + parts[k] + "\"");
        found = std::move(next);
        reached += "/" + parts[k];
    }
    if (found.size() > 1) {
        Fail(at, "path \"" + path + "\" matches " + std::to_string(found.size()) +
                     " objects; give the one meant an \"id\" and refer to it as \"#id\"");
    }
    return found.front();
}

SceneObject* Session::ObjectRef(FileContext& ctx, const Location& at, const Json& v) {
    if (v.is_null()) return nullptr;
    // The field gets the shared template itself and not a copy, so it does not point into the
    // scene.
    if (v.is_object()) return TemplateRef(at, v);
    if (!v.is_string()) {
        Fail(at, "expected an object: \"#id\", a path \"Parent/Child\", {\"template\": \"file.json\"} or null, got " +
                     Describe(v));
    }
    const std::string s = v.get<std::string>();
    if (!s.empty() && s[0] == '#') {
        const IdTarget& t = IdRef(ctx, at, s.substr(1));
        // An id may name a component, and its object is not put in its place: the reference has to
        // say what the field takes.
        if (!t.object) Fail(at, "id \"" + s.substr(1) + "\" names a component (" + t.where + "); this field takes an object");
        return t.object->object;
    }
    if (s.empty()) Fail(at, "expected an object, got an empty string (write null for none)");
    return ObjectAtPath(ctx, at, s);
}

std::string Session::ComponentTypesTaken(void* addr, const FieldOps* ops) const {
    // Which registered types the field takes, by trying one of each.
    Component* previous = ops->getComponent(addr);
    std::vector<std::string> taken;
    for (const std::string& name : lib_.registry->Names()) {
        // Each probe is destroyed at the end of its pass, and the field may still point at it
        // until the next assignment. That is why the old value has to be put back after the loop,
        // before anything reads the field.
        std::unique_ptr<Component> probe = lib_.registry->Create(name);
        if (probe && ops->setComponent(addr, probe.get())) taken.push_back(name);
    }
    ops->setComponent(addr, previous);
    if (taken.empty()) return "a component of another type";
    std::string out;
    // Names at most four types; " or ..." stands for the rest.
    for (std::size_t i = 0; i < taken.size() && i < 4; ++i) out += (i ? " or " : "") + taken[i];
    return out + (taken.size() > 4 ? " or ..." : "");
}

void Session::ComponentRef(FileContext& ctx, const Location& at, const Json& v, void* addr, const FieldOps* ops) {
    if (v.is_null()) {
        ops->setComponent(addr, nullptr);
        return;
    }
    // From here there are two cases: an id of a component must fit the field itself, while an
    // object, however it was named, is searched for its first component that fits.
    SceneObject* object = nullptr;
    std::string objectText;
    if (v.is_string() && !v.get<std::string>().empty() && v.get<std::string>()[0] == '#') {
        const std::string id = v.get<std::string>().substr(1);
        const IdTarget& t = IdRef(ctx, at, id);
        if (t.component) {
            // setComponent is the type test as well as the assignment: false means that the
            // field's type doesn't take this component.
            if (!ops->setComponent(addr, t.component->component)) {
                Fail(at, "component \"#" + id + "\" is a " + t.component->type + "; this field takes " +
                             ComponentTypesTaken(addr, ops));
            }
            return;
        }
        object = t.object->object;
        objectText = t.object->path;
    } else if (v.is_string() || v.is_object()) {
        if (v.is_string() && v.get<std::string>().empty()) Fail(at, "expected a component, got an empty string (write null for none)");
        object = ObjectRef(ctx, at, v);
        // `object` can't be null here: null was dealt with at the top, and ObjectRef fails on
        // whatever it can't resolve. A template reference has no text of its own, so the object's
        // name stands in.
        objectText = v.is_string() ? v.get<std::string>() : object->Name();
    } else {
        Fail(at, "expected a component: \"#componentId\", an object \"#id\" or \"Parent/Child\" (its first component "
                 "of the field's type), {\"template\": \"file.json\"} or null, got " +
                     Describe(v));
    }
    std::vector<std::string> has;
    for (std::size_t i = 0; i < object->ComponentCount(); ++i) {
        Component* c = object->ComponentAt(i);
        // Components are tried in the object's order and the first that fits wins. To mean a later
        // one of the same type, the file has to give that component an id.
        if (ops->setComponent(addr, c)) return;
        has.push_back(NameOf(*c));
    }
    Fail(at, "object \"" + objectText + "\" has no component this field takes (" + ComponentTypesTaken(addr, ops) +
                 "); it has: " + JoinNames(has));
}

// [SECTION] Assets and folders

const char* AssetWord(AssetType type) { return type == AssetType::Picture ? "picture" : "clip"; }

const Asset* Session::FindAsset(const std::string& key) const {
    // As in FindTemplate, the library comes before the batch, so one key gives one asset however
    // often it is used.
    if (auto it = lib_.assets.find(key); it != lib_.assets.end()) return it->second;
    if (auto it = batch_.assets.find(key); it != batch_.assets.end()) return it->second.get();
    return nullptr;
}

FolderIndex* Session::FindFolder(const std::string& name) {
    // Folders still being loaded are found too, and their index may then be incomplete. The
    // pointer stays valid while other folders are added, since map entries don't move.
    if (auto it = lib_.folders.find(name); it != lib_.folders.end()) return &it->second;
    if (auto it = batch_.folders.find(name); it != batch_.folders.end()) return &it->second;
    return nullptr;
}

const Asset* Session::AssetFile(const Location* from, const std::string& path, AssetType type) {
    // The key doesn't hold the type, so `type` must follow from the path's extension, as it does
    // for the callers here.
    const std::string key = std::string("file:") + path;
    if (const Asset* a = FindAsset(key)) return a;
    std::string folder;
    // As for templates, an item brings in its whole folder, unless that folder is loaded or just
    // loading. In the latter case the single file is read below and the folder later finds it by
    // its key.
    if (FolderItem(path, folder) && !FindFolder(folder)) {
        std::error_code ec;
        if (std::filesystem::is_directory(FullPath(lib_.root, std::string(kResourcesFolder) + "/" + folder), ec)) {
            Folder(folder, from);
            if (const Asset* a = FindAsset(key)) return a;
        }
    }
    std::string problem;
    std::unique_ptr<Asset> asset;
    const std::string name = std::filesystem::path(path).stem().string();
    if (type == AssetType::Picture) {
        asset = ReadPictureFile(FullPath(lib_.root, path), name, problem);
    } else {
        asset = ReadClipFile(FullPath(lib_.root, path), name, problem);
    }
    // The error is about the asset's own file, so it has no line; the place that asked for it goes
    // into `via`, if there is one.
    if (!asset) {
        ContentError e;
        e.file = path;
        e.problem = problem;
        if (from) e.via.push_back(from->Text());
        throw LoadFailure{e};
    }
    const Asset* raw = asset.get();
    batch_.assets[key] = std::move(asset);
    return raw;
}

const Asset* Session::NamedAsset(const std::string& key, const std::string& name, AssetType type) {
    if (const Asset* a = FindAsset(key)) return a;
    std::unique_ptr<Asset> asset;
    if (type == AssetType::Picture) {
        // The asset holds no pixels or samples, only its name. It is created once per key, so all
        // fields that give the same name share one object.
        asset = std::make_unique<Picture>();
    } else {
        asset = std::make_unique<AudioClip>();
    }
    asset->name = name;
    const Asset* raw = asset.get();
    batch_.assets[key] = std::move(asset);
    return raw;
}

// A picture or clip as a field gives it: "path/file.png" (a file), "Folder/Name"
// (an item of a resource folder) or "Name" (an asset with only a name).
const Asset* Session::AssetRef(const Location& at, const std::string& ref, AssetType type) {
    const char* word = AssetWord(type);
    // The extension is tested first, so "ItemGo/Axe.png" is a path from the content folder, while
    // "ItemGo/Axe" is the item "Axe" of resource folder "ItemGo".
    const bool isFile = type == AssetType::Picture ? EndsWith(ref, ".png") : EndsWith(ref, ".wav");
    if (isFile) return AssetFile(&at, NormalizePath(at, lib_.root, ref, false), type);
    if (ref.empty()) Fail(at, std::string("expected a ") + word + ", got an empty string (write null for none)");
    const auto slash = ref.find('/');
    if (slash == std::string::npos) return NamedAsset(std::string("named:") + word + ":" + ref, ref, type);
    const std::string folder = ref.substr(0, slash);
    const std::string name = ref.substr(slash + 1);
    if (name.find('/') != std::string::npos) {
        Fail(at, std::string("\"") + ref + "\" is neither \"Folder/Name\" nor a file (" +
                     (type == AssetType::Picture ? ".png" : ".wav") + ")");
    }
    // Loads the folder if need be and returns at once otherwise. Even from a template of that same
    // folder this works, because Folder finishes the pictures and clips before the templates.
    Folder(folder, &at);
    FolderIndex* index = FindFolder(folder);
    std::vector<std::string> names;
    // Gathers the names it passes, so that the message after a failed search can list them and
    // suggest one.
    auto consider = [&](const Asset* a) -> bool {
        names.push_back(a->name);
        return a->name == name;
    };
    if (type == AssetType::Picture) {
        for (const Picture* p : index->pictures) {
            if (consider(p)) return p;
        }
    } else {
        for (const AudioClip* c : index->clips) {
            if (consider(c)) return c;
        }
    }
    Fail(at, std::string("no ") + word + " \"" + name + "\" in resource folder \"" + folder + "\"" + Suggest(name, names) +
                 " (it has: " + JoinNames(names) + ")");
}

void Session::Folder(const std::string& name, const Location* from) {
    if (FindFolder(name)) return;  // loaded, or being loaded (its items then load one by one)
    const std::string display = std::string(kResourcesFolder) + "/" + name;
    Location at = from ? *from : CallLocation(display);
    // The name must be a single path component, since it is joined to the resources folder; a
    // separator or ".." would lead elsewhere.
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos ||
        name.find('\\') != std::string::npos) {
        Fail(at, "bad resource folder name \"" + name + "\"");
    }
    const std::filesystem::path dir = FullPath(lib_.root, display);
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec)) Fail(at, "no resource folder \"" + name + "\" (" + display + " is not a folder)");

    auto load = [&] {
        // Creating the entry marks the folder as loading before a single item is read. A template
        // inside that refers to a neighbour then gets just that file instead of starting the
        // folder again without end.
        FolderIndex& index = batch_.folders[name];
        // The folder's items in order: folder.json lists them, else file name order.
        struct Item {
            AssetType type;
            bool isTemplate;
            std::string file;  // empty: a picture or clip with only a name
            std::string name;
        };
        std::vector<Item> items;
        // A sorted set, so an unlisted folder has the same order on each system, whatever order
        // the directory gives. Subfolders are passed over, since only regular files are taken.
        std::set<std::string> files;
        for (const auto& e : std::filesystem::directory_iterator(dir, ec)) {
            if (e.is_regular_file(ec)) files.insert(e.path().filename().string());
        }
        const bool listed = files.count("folder.json") != 0;
        auto classify = [&](const std::string& file, const Location& loc) {
            if (EndsWith(file, ".json")) {
                // The asset type is only a filler for templates; `isTemplate` is looked at first.
                items.push_back({AssetType::Picture, true, file, ""});
            } else if (EndsWith(file, ".png")) {
                items.push_back({AssetType::Picture, false, file, std::filesystem::path(file).stem().string()});
            } else if (EndsWith(file, ".wav")) {
                items.push_back({AssetType::AudioClip, false, file, std::filesystem::path(file).stem().string()});
            } else {
                Fail(loc, "\"" + file + "\" is not a resource (a folder holds .json templates, .png pictures and .wav clips)");
            }
        };
        if (listed) {
            const std::string listPath = display + "/folder.json";
            const Document doc = Document::Read(dir / "folder.json", listPath);
            Location l;
            l.doc = &doc;
            l.file = listPath;
            if (!doc.Root().is_object()) Fail(l, "folder.json holds {\"templates\": [...], \"pictures\": [...], \"clips\": [...]}");
            CheckKeys(l, doc, doc.Root(), {"templates", "pictures", "clips"}, "folder.json");
            std::set<std::string> seen;
            for (const char* key : {"pictures", "clips", "templates"}) {
                const Json* list = Find(doc.Root(), key);
                if (!list) continue;
                const std::string pointer = std::string("/") + key;
                if (!list->is_array()) Fail(l.At(pointer), std::string("\"") + key + "\" is an array of names, got " + Describe(*list));
                for (std::size_t i = 0; i < list->size(); ++i) {
                    const Location il = l.At(pointer + "/" + std::to_string(i));
                    const Json& entry = (*list)[i];
                    if (!entry.is_string() || entry.get<std::string>().empty()) Fail(il, "expected a file or name, got " + Describe(entry));
                    const std::string e = entry.get<std::string>();
                    const bool templates = std::string(key) == "templates";
                    const AssetType type = std::string(key) == "clips" ? AssetType::AudioClip : AssetType::Picture;
                    const char* ext = templates ? ".json" : (type == AssetType::Picture ? ".png" : ".wav");
                    // An entry with the right extension is a file, which must be there and be
                    // listed once.
                    if (EndsWith(e, ext)) {
                        if (!files.count(e)) Fail(il, "\"" + e + "\" is listed but not in the folder");
                        if (!seen.insert(e).second) Fail(il, "\"" + e + "\" is listed twice");
                        items.push_back({type, templates, e, templates ? "" : std::filesystem::path(e).stem().string()});
                    } else if (templates || e.find('.') != std::string::npos || e.find('/') != std::string::npos) {
                        Fail(il, "\"" + e + "\" is not a " + (templates ? "template file (.json)" : std::string(ext) + " file or a name"));
                    } else {
                        items.push_back({type, false, "", e});  // drawn or synthesised from its name
                    }
                }
            }
            // The list and the folder have to agree both ways: above, a listed file must exist;
            // here, an existing file must be listed.
            for (const auto& f : files) {
                Location whole = l;
                whole.doc = nullptr;  // about the file as a whole
                if (f != "folder.json" && !seen.count(f)) Fail(whole, "\"" + f + "\" is in the folder but not listed in folder.json");
            }
        } else {
            for (const auto& f : files) classify(f, CallLocation(display + "/" + f));
        }

        // Pictures and clips first: the folder's templates may use them.
        std::set<std::string> pictureNames, clipNames;
        for (const Item& item : items) {
            if (item.isTemplate) continue;
            const Location il = CallLocation(display + (item.file.empty() ? std::string("/folder.json") : "/" + item.file));
            auto& names = item.type == AssetType::Picture ? pictureNames : clipNames;
            // A file's name is its stem, so "Coin.png" and a listed "Coin" clash: "Folder/Coin"
            // could mean either. A picture and a clip may share a name, since the field's type
            // tells them apart.
            if (!names.insert(item.name).second) {
                Fail(il, std::string("two ") + AssetWord(item.type) + "s named \"" + item.name + "\" in the folder");
            }
            const Asset* asset =
                item.file.empty()
                    ? NamedAsset(std::string("folder:") + name + ":" + AssetWord(item.type) + ":" + item.name, item.name, item.type)
                    : AssetFile(nullptr, display + "/" + item.file, item.type);
            if (item.type == AssetType::Picture) {
                index.pictures.push_back(static_cast<const Picture*>(asset));
            } else {
                index.clips.push_back(static_cast<const AudioClip*>(asset));
            }
        }
        for (const Item& item : items) {
            if (!item.isTemplate) continue;
            // May return a template that an earlier one of this folder already pulled in; the
            // index still lists it in the folder's order.
            index.templates.push_back(Template(display + "/" + item.file, nullptr));
        }
        // Noted only on completion, so a folder that this one's templates needed stands before it.
        batch_.folderOrder.push_back(name);
    };
    if (from) {
        Via(from->Text(), load);
    } else {
        load();
    }
}

void Session::Commit() {
    // Folder items go to the resource store, which then owns them.
    std::map<const SceneObject*, std::string> templatePath;
    // The raw pointers are noted with their keys before any owner is moved, because the loops
    // below empty the batch's owners and still need to know which key belongs to which object.
    for (const auto& [path, t] : batch_.templates) templatePath[t.get()] = path;
    std::map<const Asset*, std::string> assetKey;
    for (const auto& [key, a] : batch_.assets) assetKey[a.get()] = key;

    for (const std::string& folder : batch_.folderOrder) {
        FolderIndex& index = batch_.folders[folder];
        for (SceneObject* t : index.templates) {
            auto& owned = batch_.templates[templatePath[t]];
            // The move leaves a null owner behind in the batch. The later loops use that to tell
            // what is left for ownedTemplates and ownedAssets.
            if (owned) lib_.store.AddTemplate(folder, std::move(owned));
        }
        for (const Picture* p : index.pictures) {
            auto& owned = batch_.assets[assetKey[p]];
            // The batch holds assets by their base type, so the owner is released and wrapped
            // again as what it is. The cast is right because Folder puts only pictures in this
            // list.
            if (owned) lib_.store.AddPicture(folder, std::unique_ptr<Picture>(static_cast<Picture*>(owned.release())));
        }
        for (const AudioClip* c : index.clips) {
            auto& owned = batch_.assets[assetKey[c]];
            if (owned) lib_.store.AddClip(folder, std::unique_ptr<AudioClip>(static_cast<AudioClip*>(owned.release())));
        }
        lib_.folders[folder] = index;
    }
    for (auto& [t, path] : templatePath) {
        // Registers all new templates, in folders or not, in both directions, so later calls find
        // them by path and PathOf finds them by object.
        lib_.templates[path] = const_cast<SceneObject*>(t);
        lib_.templatePaths[t] = path;
    }
    // What still has an owner belongs to no folder; the library keeps it alive from here on.
    for (auto& [path, owned] : batch_.templates) {
        if (owned) lib_.ownedTemplates.push_back(std::move(owned));
    }
    for (auto& [a, key] : assetKey) lib_.assets[key] = a;
    for (auto& [key, owned] : batch_.assets) {
        if (owned) lib_.ownedAssets.push_back(std::move(owned));
    }
    // Leaves the session empty, so a second Commit would add nothing.
    batch_ = Batch{};
}

template <class F>
std::optional<ContentError> Guard(F&& f) {
    try {
        // Runs the body of a public call and turns its exceptions into a returned error. `f` has
        // to store its result through its captures, and whatever it set before throwing stays set.
        f();
        return std::nullopt;
    } catch (const LoadFailure& failure) {
        return failure.error;
    } catch (const std::exception& e) {
        // Not a fault of a file we could name (the file system failed, memory ran out).
        ContentError error;
        error.problem = std::string("content could not be read: ") + e.what();
        return error;
    }
}

}  // namespace

// [SECTION] Public calls

void SceneFile::Build(Runtime& runtime) const {
    // Builds from copies, so one file can be built again and again and stays unchanged itself.
    // Null parents make the roots into top-level objects of the runtime.
    std::vector<const SceneObject*> originals;
    for (const auto& r : roots_) originals.push_back(r.get());
    auto make = [&runtime](const std::string& name, SceneObject* parent) { return runtime.CreateObject(name, parent); };
    CopyObjectTrees(originals, std::vector<SceneObject*>(originals.size(), nullptr), make);
}

SceneEntry MakeSceneEntry(std::shared_ptr<const SceneFile> scene) {
    SceneEntry entry;
    entry.name = scene->Name();
    // The lambda holds the scene by shared_ptr, and the scene holds the library, so the entry goes
    // on working after the loader is gone. `scene` must not be null.
    entry.build = [scene](Runtime& runtime) { scene->Build(runtime); };
    return entry;
}

ContentLoader::ContentLoader(std::filesystem::path root, const ComponentRegistry& registry)
    : library_(std::make_shared<ContentLibrary>()) {
    library_->root = std::move(root);
    // Only the address is kept; the caller's registry has to stay alive.
    library_->registry = &registry;
}

ContentLoader::~ContentLoader() = default;

const std::filesystem::path& ContentLoader::Root() const { return library_->root; }

const ResourceStore& ContentLoader::Resources() const { return library_->store; }

std::string ContentLoader::PathOf(const SceneObject& templ) const {
    // Looks the object up by address, so only a template itself has a path. A copy of one, or an
    // object from elsewhere, gives an empty string.
    auto it = library_->templatePaths.find(&templ);
    return it == library_->templatePaths.end() ? std::string() : it->second;
}

ContentResult<const SceneObject*> ContentLoader::LoadTemplate(const std::string& path) {
    ContentResult<const SceneObject*> result;
    Session session(*library_);
    result.error = Guard([&] {
        const std::string normal = session.CallPath(path);
        // The template belongs to the library; the caller gets a pointer to look through, not to
        // delete.
        result.value = session.Template(normal, nullptr);
        session.Commit();
    });
    // The value is set before Commit runs. If Commit throws, it would point at an object that goes
    // away with the session's batch.
    if (result.error) result.value = nullptr;
    return result;
}

ContentResult<std::shared_ptr<const SceneFile>> ContentLoader::LoadScene(const std::string& path) {
    ContentResult<std::shared_ptr<const SceneFile>> result;
    Session session(*library_);
    result.error = Guard([&] {
        const std::string normal = session.CallPath(path);
        Session::SceneData data = session.Scene(normal);
        // Committed before the scene is handed out, so that the templates and assets its objects
        // point to have an owner that outlives this session.
        session.Commit();
        auto scene = std::make_shared<SceneFile>();
        scene->name_ = std::move(data.name);
        scene->path_ = normal;
        scene->roots_ = std::move(data.roots);
        // Keeps the library alive for as long as the scene exists, even past the loader.
        scene->library_ = library_;
        result.value = std::move(scene);
    });
    return result;
}

ContentResult<std::vector<SceneEntry>> ContentLoader::LoadSceneList(const std::string& path, const SceneCheck& check) {
    ContentResult<std::vector<SceneEntry>> result;
    // Collected apart from the result, so a list that fails at its last entry returns no entries
    // at all.
    std::vector<std::shared_ptr<SceneFile>> scenes;
    Session session(*library_);
    result.error = Guard([&] {
        const std::string normal = session.CallPath(path);
        const Document doc = Document::Read(FullPath(library_->root, normal), normal);
        Location at;
        at.doc = &doc;
        at.file = normal;
        if (!doc.Root().is_object()) Fail(at, "a scene list holds {\"scenes\": [\"file.json\", ...]}, got " + Describe(doc.Root()));
        CheckKeys(at, doc, doc.Root(), {"scenes"}, "a scene list");
        const Json* list = Find(doc.Root(), "scenes");
        if (!list) Fail(at, "missing key \"scenes\" (scene files by build index)");
        if (!list->is_array()) Fail(at.At("/scenes"), "\"scenes\" is an array of scene files, got " + Describe(*list));
        if (list->empty()) Fail(at.At("/scenes"), "the scene list names no scene: build index 0 is the first scene loaded");
        // Compared after normalising, so "yard.json" and "scenes/../yard.json" count as the same
        // file.
        std::map<std::string, std::size_t> listed;  // file -> its build index
        for (std::size_t i = 0; i < list->size(); ++i) {
            const Location entry = at.At("/scenes/" + std::to_string(i));
            const Json& file = (*list)[i];
            if (!file.is_string()) Fail(entry, "expected a scene file path, got " + Describe(file));
            const std::string scenePath = NormalizePath(entry, library_->root, file.get<std::string>(), false);
            if (const auto [it, fresh] = listed.emplace(scenePath, i); !fresh) {
                Fail(entry, Printable(scenePath) + " is already build index " + std::to_string(it->second) +
                                ": a scene list names each file once");
            }
            // An error inside a scene file names that file and adds the list entry with its build
            // index as the referrer.
            Session::SceneData data = Via(entry.Text() + " (build index " + std::to_string(i) + ")",
                                          [&] { return session.Scene(scenePath); });
            auto scene = std::make_shared<SceneFile>();
            scene->name_ = std::move(data.name);
            scene->path_ = scenePath;
            scene->roots_ = std::move(data.roots);
            if (check) {
                // The caller's check may refuse a scene, and its text is then reported at the list
                // entry. It runs before Commit, when the scene isn't tied to the library yet.
                if (std::string problem = check(*scene, i); !problem.empty()) Fail(entry, std::move(problem));
            }
            scenes.push_back(std::move(scene));
        }
        // One commit for the whole list: a single bad scene leaves the library without anything
        // from this call.
        session.Commit();
    });
    if (!result.error) {
        for (auto& s : scenes) {
            s->library_ = library_;
            // The order of the file is kept, so an entry's position in the result is its build
            // index.
            result.value.push_back(MakeSceneEntry(std::move(s)));
        }
    }
    return result;
}

std::optional<ContentError> ContentLoader::LoadResourceFolder(const std::string& folder) {
    Session session(*library_);
    return Guard([&] {
        // A folder loaded before returns at once, and Commit then has nothing to add; such a call
        // succeeds.
        session.Folder(folder, nullptr);
        session.Commit();
    });
}

std::optional<ContentError> ContentLoader::LoadResourceFolders() {
    Session session(*library_);
    return Guard([&] {
        const std::filesystem::path dir = library_->root / kResourcesFolder;
        std::error_code ec;
        if (!std::filesystem::is_directory(dir, ec)) return;  // no folders at all
        // Sorted, so the folders load in the same order on each system.
        std::set<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(dir, ec)) {
            if (e.is_directory(ec)) names.insert(e.path().filename().string());
        }
        // All folders share one session, so an error in one keeps the others out of the library
        // too. A folder that another one already pulled in is skipped.
        for (const auto& name : names) session.Folder(name, nullptr);
        session.Commit();
    });
}

std::optional<ContentError> LoadSceneFileNow(Runtime& runtime, ContentLoader& loader, const std::string& path,
                                             int buildIndex) {
    if (buildIndex < 0) {
        ContentError e;
        e.file = path;
        e.problem = "a build index is 0 or more, got " + std::to_string(buildIndex);
        return e;
    }
    // Loaded before the runtime is touched: if the file is bad, the scene list and the running
    // scene stay as they are.
    auto scene = loader.LoadScene(path);
    if (!scene) return scene.error;
    std::vector<SceneEntry> list;
    for (int i = 0; i < runtime.SceneCount(); ++i) list.push_back(*runtime.SceneAt(i));
    if (list.size() <= static_cast<std::size_t>(buildIndex)) {
        // Fills the gap with nameless scenes that build nothing. With 2 scenes and build index 4
        // the list grows to 5: entries 2 and 3 are empty and 4 is the new one.
        list.resize(static_cast<std::size_t>(buildIndex) + 1, SceneEntry{"", [](Runtime&) {}});
    }
    // An entry already at this index is replaced, while the others keep their indices.
    list[static_cast<std::size_t>(buildIndex)] = MakeSceneEntry(scene.value);
    runtime.SetSceneList(std::move(list));
    runtime.LoadSceneNow(buildIndex);
    return std::nullopt;
}

}  // namespace engine
