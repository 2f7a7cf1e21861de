/*
 * Leads a new player through an ordered list of goals and keeps the progress in a small text file.
 * AfterLoad or StartAfresh decides whether there is a goal line at all; from then on OnUpdate
 * tests the current goal against GameState, marks it in done_, writes the file and redraws.
 * Current() derives the goal from hidden_ and done_ alone, so both must be set before Refresh or
 * Write is called.
 */
#include "game/flow/FirstSession.h"

#include <sstream>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/printable.h"
#include "engine/platform/atomic_file.h"
#include "engine/platform/data_folder.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/runtime.h"
#include "game/shell/EventHub.h"
#include "game/shell/TextBinding.h"
#include "game/state/GameState.h"

namespace outpost {

OUTPOST_COMPONENT(FirstSession)

namespace {

constexpr const char* kGoalsTag = "goals";
constexpr const char* kGoalsHeader = "# Outpost first-session goals, one line per goal done";
constexpr std::size_t kGoalFileMaxBytes = 4096;

// EnterDungeon and Count both leave the switch and share the last text. Refresh returns before it
// would ask for Count.
AppTextId GoalText(Goal goal) {
    switch (goal) {
        case Goal::FellTree: return AppTextId::ObjectiveFellTree;
        case Goal::Deliver: return AppTextId::ObjectiveDeliver;
        case Goal::ReachLevel1: return AppTextId::ObjectiveReachLevel1;
        case Goal::BuySawmill: return AppTextId::ObjectiveBuySawmill;
        case Goal::PutOnItem: return AppTextId::ObjectivePutOnItem;
        case Goal::EnterDungeon:
        case Goal::Count: break;
    }
    return AppTextId::ObjectiveEnterDungeon;
}

// Looks through the lists of all production sites, skipping null lists and null records. The walk
// is not cut short, so `found` is combined with its earlier value to stay true once set.
bool SawmillBought() {
    bool found = false;
    if (!GameState::productionSites) return false;
    GameState::productionSites->ForEach([&found](int, const Ref<List<ProductionSiteRecord>>& sites) {
        if (!sites) return;
        for (const auto& site : *sites) found = found || (site && site->building == Building::Sawmill);
    });
    return found;
}

}  // namespace

// These names are also the words in the progress file. Renaming one makes Decode reject existing
// files that contain it.
const char* FirstSession::GoalName(Goal goal) {
    switch (goal) {
        case Goal::FellTree: return "FellTree";
        case Goal::Deliver: return "Deliver";
        case Goal::ReachLevel1: return "ReachLevel1";
        case Goal::BuySawmill: return "BuySawmill";
        case Goal::PutOnItem: return "PutOnItem";
        case Goal::EnterDungeon: return "EnterDungeon";
        case Goal::Count: break;
    }
    return "";
}

// Tests the state as it is now, not what once happened: FellTree holds only while there is wood in
// the backpack, which is why OnUpdate latches the result in done_. State that is null counts as
// not reached.
bool FirstSession::Reached(Goal goal) {
    switch (goal) {
        case Goal::FellTree: return GameState::backpack && GameState::backpack->wood > 0.0f;
        case Goal::Deliver: return GameState::treasury && GameState::treasury->woodTotal > 0.0f;
        case Goal::ReachLevel1: return GameState::treasury && GameState::treasury->level >= 1;
        case Goal::BuySawmill: return SawmillBought();
        case Goal::PutOnItem: return GameState::equipped && GameState::equipped->Count() > 0;
        case Goal::EnterDungeon:
            return GameState::inDungeon || (GameState::dungeonCooldowns && GameState::dungeonCooldowns->Count() > 0);
        case Goal::Count: break;
    }
    return false;
}

std::string FirstSession::Encode(const std::array<bool, kGoalCount>& done) {
    std::string text = std::string(kGoalsHeader) + "\n";
    for (int i = 0; i < kGoalCount; ++i) {
        if (done[static_cast<std::size_t>(i)]) text += std::string("done ") + GoalName(static_cast<Goal>(i)) + "\n";
    }
    return text;
}

// Reads into a local array and copies it to `done` only at the end, so a rejected text leaves
// `done` untouched. The header alone is valid and means no goal done; an empty text fails for want
// of the header. Goal lines may come in any order or be repeated. `problem` must not be null.
bool FirstSession::Decode(const std::string& text, std::array<bool, kGoalCount>& done, std::string* problem) {
    std::array<bool, kGoalCount> read{};
    std::istringstream in(text);
    std::string line;
    int number = 0;
    bool headed = false;
    while (std::getline(in, line)) {
        ++number;
        // getline splits at the line feed only, so a file with CRLF line ends would otherwise fail
        // the exact comparisons below.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (number == 1) {
            headed = line == kGoalsHeader;
            if (!headed) break;
            continue;
        }
        if (line.empty()) continue;
        bool known = false;
        for (int i = 0; i < kGoalCount; ++i) {
            if (line == std::string("done ") + GoalName(static_cast<Goal>(i))) {
                read[static_cast<std::size_t>(i)] = true;
                known = true;
            }
        }
        if (!known) {
            *problem = "line " + std::to_string(number) + " is not \"done GOAL\": \"" + engine::Printable(line) + "\"";
            return false;
        }
    }
    if (!headed) {
        *problem = "it does not begin with the line \"" + std::string(kGoalsHeader) + "\"";
        return false;
    }
    done = read;
    return true;
}

void FirstSession::OnStart() {
    EventHub::onLanguageChange.Subscribe(this, &FirstSession::Refresh);
    Refresh();
}

void FirstSession::OnDestroy() { EventHub::onLanguageChange.Unsubscribe(this, &FirstSession::Refresh); }

// The first open goal in enum order: with FellTree and Deliver done it is ReachLevel1. A sawmill
// bought before level 1 is not ticked off until its turn comes.
Goal FirstSession::Current() const {
    if (hidden_) return Goal::Count;
    for (int i = 0; i < kGoalCount; ++i) {
        if (!done_[static_cast<std::size_t>(i)]) return static_cast<Goal>(i);
    }
    return Goal::Count;
}

// Starts from hidden, and only a file that decodes completely reveals the line. It reads
// GameState::saveExists, so the load must be over, which GameFlow::WaitLoad sees to.
void FirstSession::AfterLoad() {
    done_ = {};
    hidden_ = true;
    if (!GameState::saveExists) {
        Refresh();
        return;  // a new game follows, which starts afresh
    }
    const std::filesystem::path folder = engine::DataFolder::Path();
    if (folder.empty()) return Refresh();
    const std::filesystem::path file = FilePath(folder);
    std::vector<std::uint8_t> bytes;
    std::string error;
    switch (engine::ReadWholeFile(file, bytes, &error, kGoalFileMaxBytes)) {
        case engine::ReadStatus::Missing:
            // A save from before the goals: a player who knows the game.
            engine::Log::Info(kGoalsTag, "no " + std::string(kFileName) + " beside the save: no goal line for this game");
            return Refresh();
        case engine::ReadStatus::Failed:
            engine::Log::Warning(kGoalsTag, engine::Printable(error) + ": no goal line for this game");
            return Refresh();
        case engine::ReadStatus::Read: break;
    }
    std::string problem;
    if (!Decode(std::string(bytes.begin(), bytes.end()), done_, &problem)) {
        done_ = {};
        std::string where = "left where it is";
        // While another game holds the folder the file may be in use there, so it is not moved and
        // the warning says so.
        if (!engine::DataFolderLock::InUseElsewhere(folder)) {
            const std::filesystem::path kept = engine::MoveAside(file, kDamagedSuffix, &error);
            where = kept.empty() ? "could not keep it aside (" + engine::Printable(error) + ")"
                                 : "kept as " + engine::Printable(kept.string());
        }
        engine::Log::Warning(kGoalsTag, "goal file " + engine::Printable(file.string()) + " is damaged (" + problem +
                                       "): no goal line for this game; " + where);
        return Refresh();
    }
    hidden_ = false;
    Refresh();
}

// The goals are cleared before Write, which encodes done_ as it stands.
void FirstSession::StartAfresh() {
    done_ = {};
    hidden_ = false;
    Write();
    Refresh();
}

// A failure here is at most logged: the goals go on in memory, and the next goal done tries to
// write the whole file again.
void FirstSession::Write() const {
    std::string error;
    const std::filesystem::path folder = engine::DataFolder::Ensure(&error);
    if (folder.empty()) {
        engine::Log::Warning(kGoalsTag, "goals not written: " + engine::Printable(error));
        return;
    }
    if (!engine::DataFolderLock::MayWrite(folder, &error)) return;  // the save says so
    const std::string text = Encode(done_);
    const std::vector<std::uint8_t> bytes(text.begin(), text.end());
    if (!engine::WriteFileAtomically(FilePath(folder), bytes, engine::AtomicWriteOptions{}, &error)) {
        engine::Log::Warning(kGoalsTag, "goals not written: " + engine::Printable(error));
    }
}

// Ticks off at most one goal per update, so several goals already met are passed on successive
// updates, each with its own write.
void FirstSession::OnUpdate() {
    const Goal goal = Current();
    if (goal == Goal::Count) return;
    // The line should be active exactly when it is not covered, so equal values mean that a panel
    // has opened or closed since the last Refresh.
    if (objectiveLine && objectiveLine->ActiveSelf() == Covered()) Refresh();
    // A goal is checked in a level only: the menu's state is not a game yet.
    if (GetRuntime().ActiveSceneIndex() <= 0 || !Reached(goal)) return;
    done_[static_cast<std::size_t>(goal)] = true;
    engine::Log::Info(kGoalsTag, std::string("goal done: ") + GoalName(goal));
    Write();
    Refresh();
}

bool FirstSession::Covered() const {
    for (const engine::SceneObject* panel : hiddenUnder) {
        if (panel && panel->ActiveInHierarchy()) return true;
    }
    return false;
}

// The text is kept current even while a panel covers the line, so it is right when the line
// returns. The number is the enum value plus one: Deliver, value 1, shows as 2/6.
void FirstSession::Refresh() {
    const Goal goal = Current();
    const bool shown = goal != Goal::Count && !Covered();
    if (objectiveLine && objectiveLine->ActiveSelf() != shown) objectiveLine->SetActive(shown);
    if (goal == Goal::Count || !objectiveText) return;
    const std::string text = std::string(AppText(AppTextId::ObjectiveGoal)) + " " +
                             std::to_string(static_cast<int>(goal) + 1) + "/" + std::to_string(kGoalCount) + ": " +
                             AppText(GoalText(goal));
    // The label's own text is compared too, so a text set from elsewhere is replaced while an
    // unchanged one is left alone.
    if (text != shownText_ || objectiveText->Text() != text) {
        shownText_ = text;
        objectiveText->SetText(text);
    }
}

}  // namespace outpost
