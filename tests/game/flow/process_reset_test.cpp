// The one reset of process-wide state against the state of a process that
// has just started.
#include <gtest/gtest.h>

#include <charconv>
#include <filesystem>
#include <unistd.h>
#include <map>
#include <memory>
#include <string>
#include <type_traits>

#include "engine/core/log.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/network.h"
#include "engine/platform/system_locale.h"
#include "engine/scene/resources.h"
#include "engine/scene/runtime.h"
#include "game/shell/EventHub.h"
#include "game/shell/GameSettings.h"
#include "game/shell/Language.h"
#include "game/flow/ProcessReset.h"
#include "game/state/GameState.h"
#include "game/state/SaveGraph.h"
#include "tests/support/process_state.h"

namespace outpost {
namespace {

// --- every piece of process-wide state as text, one entry each

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {};

std::string Text(float v) {
    char buffer[32];
    return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, v).ptr);
}
std::string Text(const engine::Vec3& v) { return Text(v.x) + " " + Text(v.y) + " " + Text(v.z); }
template <class K, class V>
std::string Text(const Dictionary<K, V>& d) {
    return std::to_string(d.Count()) + " entries";
}
template <class T>
std::string Text(const std::vector<T>& v) {
    return std::to_string(v.size()) + " entries";
}
template <class T>
std::string Text(const std::deque<T>& q) {
    return std::to_string(q.size()) + " entries";
}
template <class T>
std::string Text(const T& v) {
    if constexpr (std::is_same_v<T, bool>) {
        return v ? "true" : "false";
    } else if constexpr (std::is_enum_v<T>) {
        return "enum " + std::to_string(static_cast<int>(v));
    } else if constexpr (std::is_integral_v<T>) {
        return std::to_string(v);
    } else if constexpr (IsRef<T>::value) {
        return v ? "-> " + Text(*v) : "null";
    } else {
        return "a record";
    }
}

std::map<std::string, std::string> ProcessState() {
    std::map<std::string, std::string> out;
    GameState::EachField([&](const char* name, const auto& field) { out[std::string("GameState::") + name] = Text(field); });
    EventHub::EachEvent([&](const char* name, const auto& event) {
        out[std::string("EventMenu::") + name] = std::to_string(event.ListenerCount()) + " listeners";
    });
    out["Language::Current"] = Language::Current().empty() ? "none" : Language::Current();
    out["Language::CatalogueFolder"] = Language::CatalogueFolder().string();
    out["SaveGraph::LibraryName"] = SaveGraph::LibraryName();
    out["SystemLocale::Language"] = engine::SystemLocale::Language();
    out["SystemLocale::DecimalSeparator"] = engine::SystemLocale::DecimalSeparator();
    out["DataFolder::Path"] = engine::DataFolder::Path().string();
    out["ConfigFolder::Path"] = engine::ConfigFolder::Path().string();
    out["GameSettings"] = engine::SettingsFile::ToText(GameSettings::Current()) +
                          (GameSettings::FirstStart() ? "first start" : "");
    out["Network::Current"] = Text(engine::Network::Current());
    out["Resources::Source"] = engine::Resources::Source() ? "set" : "none";
    out["Log::Verbose"] = Text(engine::Log::Verbose());
    return out;
}

// Taken during static initialisation, before main and before any test: the
// state of a process that has just started. The headers above define the
// state before this line, so it is initialised first.
const std::map<std::string, std::string> kAtProcessStart = ProcessState();

// The entries that differ from (or, with `same`, equal) the process start,
// one line each.
std::string Compared(bool same) {
    std::string out;
    for (const auto& [name, text] : ProcessState()) {
        const auto start = kAtProcessStart.find(name);
        const std::string atStart = start == kAtProcessStart.end() ? "(not there)" : start->second;
        if ((text == atStart) == same) out += name + " is " + text + ", at process start " + atStart + "\n";
    }
    return out;
}
std::string DifferencesFromStart() { return Compared(false); }
std::string SameAsStart() { return Compared(true); }

// --- a change to every piece of it

template <class T>
void Change(T& v) {
    if constexpr (std::is_same_v<T, bool>) {
        v = !v;
    } else if constexpr (std::is_enum_v<T>) {
        v = static_cast<T>(static_cast<int>(v) + 1);
    } else if constexpr (std::is_arithmetic_v<T>) {
        v += 7;
    } else if constexpr (std::is_same_v<T, engine::Vec3>) {
        v += engine::Vec3(1, 2, 3);
    } else if constexpr (IsRef<T>::value) {
        using Held = typename T::element_type;
        if (!v) {
            v = std::make_shared<Held>();
        } else if constexpr (requires(Held& d) { d.Set(1, {}); }) {
            v->Set(1, {});
        } else if constexpr (requires(Held& l) { l.emplace_back(); }) {
            v->emplace_back();
        }
    } else {
        v.push_back({});  // the template, picture and counter lists
    }
}

template <class... Payload>
void Listen(engine::Event<Payload...>& event) {
    event.Subscribe(static_cast<void (*)(Payload...)>([](Payload...) {}));
}

using ProcessResetTest = testing_support::ProcessStateTest;

TEST_F(ProcessResetTest, TheResetGivesTheStateOfAFreshProcess) {
    const std::filesystem::path catalogues = Language::CatalogueFolder();
    Language::SetCatalogueFolder({});  // the fixture's own set-up
    EXPECT_EQ(DifferencesFromStart(), "") << "whatever ran before in this process is undone";

    // Play changes the language and the catalogues the way a program and the
    // menu scene do.
    Language::SetCatalogueFolder(catalogues);
    engine::Runtime rt;
    engine::SceneObject* language = rt.CreateObject("Language");
    language->AddComponent<Language>();

    // Then everything else: every field of the state, every event, every
    // engine setting.
    std::map<std::string, std::shared_ptr<const void>> heldElsewhere;  // as a panel or a save graph holds them
    GameState::EachField([&](const char* name, auto& field) {
        Change(field);
        if constexpr (IsRef<std::remove_cvref_t<decltype(field)>>::value) heldElsewhere[name] = field;
    });
    EventHub::EachEvent([](const char*, auto& event) { Listen(event); });
    SaveGraph::SetLibraryName("Elsewhere, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null");
    const std::filesystem::path config =
        std::filesystem::temp_directory_path() / ("outpost-reset-test-config-" + std::to_string(::getpid()));
    engine::ConfigFolder::SetOverride(config);
    GameSettings::ChooseLanguage("ru");
    std::filesystem::remove_all(config);
    ASSERT_TRUE(engine::SystemLocale::SetLanguage(engine::SystemLocale::Language() == "de" ? "ru" : "de"));
    ASSERT_TRUE(engine::SystemLocale::SetDecimalSeparator(engine::SystemLocale::DecimalSeparator() == "'" ? "," : "'"));
    engine::DataFolder::SetOverride("/nonexistent/outpost-reset-test");
    engine::ConfigFolder::SetOverride("/nonexistent/outpost-reset-test-config");
    engine::Network::Set(engine::Reachability::NotReachable);
    engine::ResourceStore store;
    engine::Resources::SetSource(&store);
    engine::Log::SetVerbose(!engine::Log::Verbose());

    // Every entry has changed, so the comparison after the reset means something.
    ASSERT_EQ(SameAsStart(), "");

    ResetProcess();
    EXPECT_EQ(DifferencesFromStart(), "");

    // Records and containers still held elsewhere are not the ones the state
    // goes on with.
    GameState::EachField([&](const char* name, const auto& field) {
        if constexpr (IsRef<std::remove_cvref_t<decltype(field)>>::value) {
            if (field) {
                EXPECT_NE(static_cast<const void*>(field.get()), heldElsewhere.at(name).get()) << name;
            }
        }
    });
}

}  // namespace
}  // namespace outpost
