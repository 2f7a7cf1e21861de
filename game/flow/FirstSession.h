#pragma once
// The guided first session: a line under the treasury line that names the
// next thing a new player does, "Goal 1/6: Fell a tree", in the order
//
//   fell a tree, deliver to the stock pile, reach level 1, buy the sawmill,
//   put on an item, enter a dungeon.
//
// Each goal is ticked off by the game state it names (wood in the backpack,
// wood in the treasury, the level, a sawmill among the production sites, an
// equipped item, being in a dungeon or having a dungeon's cooldown), checked
// every frame; then the next one shows, and after the last the line goes.
//
// The progress is a small file of its own beside the save, `objectives.txt`
// in the data folder, written crash-safe (the save file is not touched):
//
//   # Outpost first-session goals, one line per goal done
//   done FellTree
//   done Deliver
//
// A new game (over a save or not) starts afresh and writes the file with no
// goal done at once. A game continued from a save reads it: a missing file
// (a save made before this line existed) or a damaged one (one warning
// naming it; it is kept aside as `objectives.txt.damaged`) hides the line
// for that game. Nothing is written while another game holds the data
// folder, as for the save.
#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/ui/text_label.h"

namespace outpost {

enum class Goal { FellTree, Deliver, ReachLevel1, BuySawmill, PutOnItem, EnterDungeon, Count };

class FirstSession : public engine::ComponentOf<FirstSession> {
public:
    static constexpr const char* kFileName = "objectives.txt";
    static constexpr const char* kDamagedSuffix = ".damaged";
    static constexpr int kGoalCount = static_cast<int>(Goal::Count);

    engine::SceneObject* objectiveLine = nullptr;  // shown while a goal is open
    engine::LabelBase* objectiveText = nullptr;
    // Panels the line steps aside for while they show (the backpack screen,
    // whose top it would cover).
    std::vector<engine::SceneObject*> hiddenUnder;

    // After the menu's load: a continued save reads the progress file.
    void AfterLoad();
    // A new game: every goal open again, and the file says so.
    void StartAfresh();

    // The goal shown now; Goal::Count when the line is hidden (all done, or
    // a continued game without a sound progress file).
    Goal Current() const;
    // Whether the game state shows `goal` done.
    static bool Reached(Goal goal);
    static const char* GoalName(Goal goal);

    // The progress file's text for `done`, and the reverse; false with the
    // reason for a text that is not one.
    static std::string Encode(const std::array<bool, kGoalCount>& done);
    static bool Decode(const std::string& text, std::array<bool, kGoalCount>& done, std::string* problem);

    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;
    void DeclareFields(engine::Fields& f) override {
        f("objectiveLine", objectiveLine)("objectiveText", objectiveText)("hiddenUnder", hiddenUnder);
    }

private:
    // Whether one of hiddenUnder shows now.
    bool Covered() const;
    void Refresh();
    void Write() const;
    static std::filesystem::path FilePath(const std::filesystem::path& folder) { return folder / kFileName; }

    std::array<bool, kGoalCount> done_{};
    bool hidden_ = true;   // nothing to show until a game has begun or been continued
    std::string shownText_;
};

}  // namespace outpost
