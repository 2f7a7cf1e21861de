#pragma once
// Shared by the content tests: a content folder made on the fly and a few
// components with designer fields of every kind.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/content/content_error.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/enum_names.h"
#include "engine/scene/runtime.h"

namespace content_test {

// A content folder under the temporary directory, removed at the end.
class TempContent {
public:
    TempContent();
    ~TempContent();
    TempContent(const TempContent&) = delete;
    TempContent& operator=(const TempContent&) = delete;

    void Write(const std::string& relative, const std::string& text) const;
    void WriteBytes(const std::string& relative, const std::vector<unsigned char>& bytes) const;
    const std::filesystem::path& Root() const { return root_; }

private:
    std::filesystem::path root_;
};

// Success, or the content error's message.
inline ::testing::AssertionResult Loaded(const std::optional<engine::ContentError>& error) {
    if (!error) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << error->Message();
}

// A 2x1 PNG: an opaque red pixel, then a half-transparent blue one.
const std::vector<unsigned char>& TinyPng();
// A mono 16-bit WAV file of the given samples.
std::vector<unsigned char> MonoWav(const std::vector<short>& samples, int sampleRate);

enum class Kind { Tree = 0, Stone = 1, Steel = 2 };  // value names registered
enum class Raw { A = 0, B = 5 };                      // no value names

// A record list shared by reference, like the game's bonus lists.
struct Bonus {
    Kind kind = Kind::Tree;
    float point = 0.0f;
    bool upgrade = false;
};
using BonusList = std::shared_ptr<std::vector<std::shared_ptr<Bonus>>>;

// A record that refers to an object.
struct Link {
    engine::SceneObject* target = nullptr;
    std::string note;
};

// A value type with a copy operation but no record form.
struct Opaque {
    int secret = 0;
};

}  // namespace content_test

namespace engine {

template <>
struct FieldTraits<content_test::BonusList> {
    static const FieldOps* Ops();
};

template <>
struct FieldTraits<content_test::Link> {
    static const FieldOps* Ops();
};

template <>
struct FieldTraits<content_test::Opaque> {
    static const FieldOps* Ops();
};

}  // namespace engine

namespace content_test {

class Health : public engine::ComponentOf<Health> {
public:
    float max = 10.0f;
    void DeclareFields(engine::Fields& f) override { f("max", max); }
};

class Armor : public engine::ComponentOf<Armor> {
public:
    int points = 0;
    void DeclareFields(engine::Fields& f) override { f("points", points); }
};

class Bar : public engine::ComponentOf<Bar> {
public:
    Health* target = nullptr;
    Health* backup = nullptr;
    engine::SceneObject* fill = nullptr;
    engine::SceneObject* prefab = nullptr;
    std::vector<engine::SceneObject*> marks;
    std::vector<Link> links;
    void DeclareFields(engine::Fields& f) override {
        f("target", target)("backup", backup)("fill", fill)("prefab", prefab)("marks", marks)("links", links);
    }
};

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
    std::vector<Kind> kinds;
    BonusList bonuses;
    Opaque opaque;
    const engine::Picture* icon = nullptr;
    const engine::AudioClip* sound = nullptr;
    std::vector<const engine::Picture*> icons;
    void DeclareFields(engine::Fields& f) override {
        f("flag", flag)("count", count)("speed", speed)("ratio", ratio)("label", label)("offset", offset)(
            "size", size)("turn", turn)("tint", tint)("kind", kind)("raw", raw)("steps", steps)("grid", grid)(
            "kinds", kinds)("bonuses", bonuses)("opaque", opaque)("icon", icon)("sound", sound)("icons", icons);
    }
};

// Notes, when it is created, whether the object it refers to is already in
// the runtime and can be found by name.
class Probe : public engine::ComponentOf<Probe> {
public:
    engine::SceneObject* other = nullptr;
    std::string otherName;
    bool otherWasInRuntime = false;
    bool otherWasFound = false;
    void DeclareFields(engine::Fields& f) override { f("other", other)("otherName", otherName); }
    void OnCreate() override {
        otherWasInRuntime = other && other->GetRuntime() == &engine::Runtime::Current();
        otherWasFound = engine::Runtime::Current().Find(otherName) == other;
    }
};

// The registry of the test components above.
const engine::ComponentRegistry& TestRegistry();

}  // namespace content_test
