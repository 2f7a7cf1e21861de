// Fuzz target of the content files: the input is read as JSON text, then
// loaded through the real loader as a scene file, a template file and a scene
// list, from a content folder that also holds a template, a picture, a clip
// and a resource folder the input may refer to. Every load must either
// succeed or stop with a ContentError naming a file and a problem; nothing may
// throw out of the loader. A scene that loads must also build into a runtime.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/content_loader.h"
#include "engine/content/json_document.h"
#include "engine/core/log.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/enum_names.h"
#include "engine/scene/fields.h"
#include "engine/scene/runtime.h"

namespace fs = std::filesystem;

namespace fuzz_content {

enum class Kind { Tree = 0, Stone = 1, Steel = 2 };  // value names registered
enum class Raw { A = 0, B = 5 };                      // no value names

// A list of records shared by reference.
struct Bonus {
    Kind kind = Kind::Tree;
    float point = 0.0f;
};
using BonusList = std::shared_ptr<std::vector<std::shared_ptr<Bonus>>>;

// A record that refers to an object.
struct Link {
    engine::SceneObject* target = nullptr;
    std::string note;
};

}  // namespace fuzz_content

namespace engine {

inline void DeclareFuzzBonusFields(fuzz_content::Bonus& b, Fields& f) { f("kind", b.kind)("point", b.point); }

template <>
struct FieldTraits<fuzz_content::BonusList> {
    static const FieldOps* Ops() {
        return SharedRecordListOps<fuzz_content::Bonus, &DeclareFuzzBonusFields>("List<Bonus>");
    }
};

template <>
struct FieldTraits<fuzz_content::Link> {
    static const FieldOps* Ops() {
        static const FieldOps ops = [] {
            FieldOps o{FieldKind::Custom, "Link"};
            o.copy = [](void* dst, const void* src) {
                *static_cast<fuzz_content::Link*>(dst) = *static_cast<const fuzz_content::Link*>(src);
            };
            o.recordFields = [](void* a, std::size_t, Fields& f) {
                auto& link = *static_cast<fuzz_content::Link*>(a);
                f("target", link.target)("note", link.note);
            };
            return o;
        }();
        return &ops;
    }
};

}  // namespace engine

namespace fuzz_content {

OUTPOST_ENUM_NAMES(Kind, {{"Tree", Kind::Tree}, {"Stone", Kind::Stone}, {"Steel", Kind::Steel}})

class Health : public engine::ComponentOf<Health> {
public:
    float max = 10.0f;
    void DeclareFields(engine::Fields& f) override { f("max", max); }
};

// References of every kind: component, object, template, lists of them.
class Bar : public engine::ComponentOf<Bar> {
public:
    Health* target = nullptr;
    engine::SceneObject* fill = nullptr;
    engine::SceneObject* prefab = nullptr;
    std::vector<engine::SceneObject*> marks;
    std::vector<Link> links;
    void DeclareFields(engine::Fields& f) override {
        f("target", target)("fill", fill)("prefab", prefab)("marks", marks)("links", links);
    }
};

// A field of every value kind.
class Everything : public engine::ComponentOf<Everything> {
public:
    bool flag = false;
    int count = 0;
    float speed = 0.0f;
    double ratio = 0.0;
    std::string label;
    engine::Vec2 offset{0.0f};
    engine::Vec3 size{0.0f};
    engine::Quat turn = engine::IdentityQuat();
    engine::Color tint;
    Kind kind = Kind::Tree;
    Raw raw = Raw::A;
    std::vector<int> steps;
    std::vector<std::vector<float>> grid;
    BonusList bonuses;
    const engine::Picture* icon = nullptr;
    const engine::AudioClip* sound = nullptr;
    std::vector<const engine::Picture*> icons;
    void DeclareFields(engine::Fields& f) override {
        f("flag", flag)("count", count)("speed", speed)("ratio", ratio)("label", label)("offset", offset)(
            "size", size)("turn", turn)("tint", tint)("kind", kind)("raw", raw)("steps", steps)("grid", grid)(
            "bonuses", bonuses)("icon", icon)("sound", sound)("icons", icons);
    }
};

const engine::ComponentRegistry& Registry() {
    static const engine::ComponentRegistry registry = [] {
        engine::ComponentRegistry r;
        r.Register<Health>("Health");
        r.Register<Bar>("Bar");
        r.Register<Everything>("Everything");
        return r;
    }();
    return registry;
}

void WriteFile(const fs::path& path, const void* data, std::size_t size) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
}

void WriteText(const fs::path& path, const std::string& text) { WriteFile(path, text.data(), text.size()); }

// A 2x1 PNG: an opaque red pixel, then a half-transparent blue one.
const unsigned char kTinyPng[] = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00,
    0x00, 0x02, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00, 0x00, 0xf4, 0x22, 0x7f, 0x8a, 0x00, 0x00, 0x00,
    0x0e, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0xf8, 0xcf, 0xc0, 0x00, 0x42, 0x0d, 0x00, 0x0f, 0x7a, 0x03,
    0x7e, 0x77, 0xe9, 0x7f, 0x97, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

// An 8-bit mono WAV of four samples.
const unsigned char kTinyWav[] = {'R', 'I', 'F', 'F', 40, 0,   0,   0,   'W', 'A', 'V', 'E', 'f', 'm', 't', ' ',
                                  16,  0,   0,   0,   1,  0,   1,   0,   0x40, 0x1f, 0, 0, 0x40, 0x1f, 0, 0,
                                  1,   0,   8,   0,   'd', 'a', 't', 'a', 4, 0, 0, 0, 0x80, 0xff, 0x80, 0x00};

// The content folder every input is loaded from, made once per process and
// removed at exit. The input itself is written to "fuzz/input.json".
class ContentFolder {
public:
    ContentFolder() {
        root_ = fs::temp_directory_path() / ("outpost-content-fuzz-" + std::to_string(::getpid()));
        fs::remove_all(root_);
        WriteText(root_ / "templates/Crate.json",
                  R"({"name": "Crate", "components": [{"type": "Health", "id": "hp", "fields": {"max": 3}}],
                      "children": [{"name": "Lid", "components": [{"type": "Bar", "fields": {"target": "#hp"}}]}]})");
        WriteText(root_ / "templates/Pile.json", R"({"template": "templates/Crate.json", "name": "Pile"})");
        WriteText(root_ / "resources/Props/Barrel.json", R"({"name": "Barrel", "components": [{"type": "Health"}]})");
        WriteFile(root_ / "resources/Props/Leaf.png", kTinyPng, sizeof kTinyPng);
        WriteFile(root_ / "pictures/dot.png", kTinyPng, sizeof kTinyPng);
        WriteFile(root_ / "sounds/tick.wav", kTinyWav, sizeof kTinyWav);
        WriteText(root_ / "scenes/empty.json", R"({"objects": []})");
    }
    ~ContentFolder() {
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    const fs::path& Root() const { return root_; }

private:
    fs::path root_;
};

[[noreturn]] void Die(const std::string& what) {
    std::fprintf(stderr, "content fuzz: %s\n", what.c_str());
    std::abort();
}

// With OUTPOST_FUZZ_VERBOSE set, each load's outcome is printed: to see
// how far a seed gets before it is refused.
bool Verbose() {
    static const bool verbose = std::getenv("OUTPOST_FUZZ_VERBOSE") != nullptr;
    return verbose;
}

// A failed load must say which file and what is wrong.
void CheckError(const char* load, const engine::ContentError& error) {
    if (error.file.empty() || error.problem.empty()) {
        Die(std::string(load) + " failed without a file or a problem: \"" + error.Message() + "\"");
    }
    if (Verbose()) std::fprintf(stderr, "%s: %s\n", load, error.Message().c_str());
}

void Succeeded(const char* load) {
    if (Verbose()) std::fprintf(stderr, "%s: loaded\n", load);
}

}  // namespace fuzz_content

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace fuzz_content;
    static const int quiet = engine::Log::AddSink([](const engine::LogLine&) {});
    (void)quiet;
    static const ContentFolder folder;
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string input = "fuzz/input.json";

    try {
        engine::content_detail::Document::Parse(text, input);
    } catch (const engine::content_detail::LoadFailure& failure) {
        CheckError("parse", failure.error);
    }

    WriteText(folder.Root() / input, text);
    try {
        {
            engine::ContentLoader loader(folder.Root(), Registry());
            const auto scene = loader.LoadScene(input);
            if (!scene) {
                CheckError("LoadScene", *scene.error);
            } else {
                // A checked scene cannot fail half-way in the runtime.
                engine::Runtime runtime;
                engine::ContentLoader again(folder.Root(), Registry());
                if (const auto error = engine::LoadSceneFileNow(runtime, again, input)) {
                    Die("a scene that loaded does not build: " + error->Message());
                }
                Succeeded("LoadScene");
            }
        }
        {
            engine::ContentLoader loader(folder.Root(), Registry());
            const auto templ = loader.LoadTemplate(input);
            if (!templ) CheckError("LoadTemplate", *templ.error);
            else if (!templ.value) Die("LoadTemplate succeeded without an object");
            else Succeeded("LoadTemplate");
        }
        {
            engine::ContentLoader loader(folder.Root(), Registry());
            const auto list = loader.LoadSceneList(input);
            if (!list) CheckError("LoadSceneList", *list.error);
            else Succeeded("LoadSceneList");
        }
    } catch (const std::exception& e) {
        Die(std::string("an exception left the loader: ") + e.what());
    } catch (...) {
        Die("an exception of unknown type left the loader");
    }
    return 0;
}
