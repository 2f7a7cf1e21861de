/*
 * Plays or previews the game without a window and writes a text report to the given stream, with
 * failures on stderr. RunHeadlessGame sets up a play session over a given or temporary data
 * folder; PlayGame then drives it from the menu into a level by running script lines through
 * GamePlay and reads the scene after each step to word the report. Each step starts from the state
 * the one before left, so the first failure ends the play with exit code 1. RunHeadlessDemo
 * instead takes a runtime already loaded, steps it in frames of 1/60 s and compares its objects
 * before and after.
 */
#include "apps/outpost/headless_demo.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <vector>

#include "apps/common/game_line.h"
#include "apps/common/temporary_folder.h"
#include "apps/play/gather_bot.h"
#include "apps/play/play_runner.h"
#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/render/camera.h"
#include "engine/render/character_figure.h"
#include "engine/render/render_list.h"
#include "engine/render/shape_renderer.h"
#include "engine/scene/runtime.h"
#include "engine/platform/data_folder.h"
#include "engine/ui/ui_system.h"
#include "game/shell/Language.h"
#include "game/shell/ScreenFade.h"
#include "engine/platform/system_locale.h"
#include "game/flow/GameFlow.h"
#include "game/flow/SettingsPanel.h"
#include "game/flow/CharacterChoice.h"
#include "game/state/GameState.h"
#include "game/state/SaveLoad.h"

namespace outpost_app {
namespace {

constexpr std::size_t kMaxListed = 20;  // lines per section of the report

// Appends the object and then everything below it, parents before children, without clearing
// `out`, so one vector can gather several roots.
void Collect(engine::SceneObject& o, std::vector<engine::SceneObject*>& out) {
    out.push_back(&o);
    for (std::size_t i = 0; i < o.ChildCount(); ++i) Collect(*o.Child(i), out);
}

// The pointers are plain ones and hold only until a frame destroys an object; RunHeadlessDemo
// makes weak references of them before it runs any.
std::vector<engine::SceneObject*> AllObjects(const engine::Runtime& runtime) {
    std::vector<engine::SceneObject*> out;
    for (std::size_t i = 0; i < runtime.RootCount(); ++i) Collect(*runtime.Root(i), out);
    return out;
}

// Climbs to the root and joins the names on the way back: Axe below Hand below Player gives
// Player/Hand/Axe. Siblings of the same name get the same path.
std::string Path(const engine::SceneObject& o) {
    return o.Parent() ? Path(*o.Parent()) + "/" + o.Name() : o.Name();
}

// 0.005 is half of the last digit printed: -0.004 shows as 0.00, while -0.006 still shows as
// -0.01.
std::string Position(const engine::Vec3& p) {
    // What rounds to zero prints as 0.00, never -0.00.
    auto shown = [](float v) { return std::abs(v) < 0.005f ? 0.0 : static_cast<double>(v); };
    char buf[64];
    std::snprintf(buf, sizeof buf, "(%.2f, %.2f, %.2f)", shown(p.x), shown(p.y), shown(p.z));
    return buf;
}

// ---------------------------------------------------------------- the game

// The seed of the played game when --seed is not given: the report is the
// same at every run.
constexpr std::uint64_t kGameSeed = 1;
// The step Arrive runs its frames with; its limit of 3 s comes to about 180 of them.
constexpr float kFrameSeconds = 1.0f / 60.0f;
// The longest the confirmation may take to fade into the overworld.
constexpr double kArrivalLimitSeconds = 3.0;


// Failed leaves the switch and takes the last return, which also ends the function for a value
// outside the enumeration. There is no default, so a compiler can warn when an outcome is added
// and not worded here.
const char* LoadWords(outpost::SaveLoad::LoadOutcome outcome) {
    using Outcome = outpost::SaveLoad::LoadOutcome;
    switch (outcome) {
        case Outcome::Loaded: return "the menu loaded the save";
        case Outcome::LoadedBackup: return "the menu loaded the save's backup (see the log)";
        case Outcome::NoSave: return "no save yet: a new game";
        case Outcome::Failed: break;
    }
    return "no sound save: a new game (see the log)";
}

// A missing object counts as not shown, so callers may pass a panel that was never set.
bool Shown(const engine::SceneObject* o) { return o && o->ActiveInHierarchy(); }

// A label that is not there prints as "?", so the treasury line comes out whole.
std::string LabelText(const engine::RichLabel* label) { return label ? label->Text() : std::string("?"); }

// Plays the game one step at a time and says what each step did.
class GamePlay {
public:
    GamePlay(outpost_play::PlaySession& session, std::ostream& out) : session_(session), out_(out) {}

    engine::Runtime& Rt() { return session_.Runtime(); }
    outpost_play::PlaySession& Session() { return session_; }

    // Runs script lines (play_script.h); false when one failed, said on stderr.
    bool Play(const std::string& lines) {
        // The text is parsed as a whole before its first line runs, so a parse error leaves the
        // game as it was. When a line fails while running, what the earlier lines did stays done.
        std::string error;
        auto script = outpost_play::ParseScript(lines, "the headless game", &error);
        if (!script) {
            std::fprintf(stderr, "outpost: %s\n", error.c_str());
            return false;
        }
        outpost_play::PlayRunner runner(*script, session_, out_);
        return runner.Run() == 0;
    }

    // Starts a report line with the time of the manual clock.
    std::ostream& Line() {
        // Leaves the line open: the caller adds the text and the line end. A time of 12.346 gives
        // "t=12.35s", and shorter times are padded so that the columns line up.
        char t[32];
        std::snprintf(t, sizeof t, "t=%5.2fs  ", Rt().GetClock().RealTimeSinceStart());
        return out_ << t;
    }

    // Looked up at every call instead of kept, because a level's load or a relaunch can replace
    // the objects. Each may come back null.
    outpost::GameFlow* Menu() { return Rt().FindObjectOfType<outpost::GameFlow>(); }
    outpost::CharacterChoice* Select() { return Rt().FindObjectOfType<outpost::CharacterChoice>(); }
    engine::SceneObject* Player() { return Rt().FindWithTag("Player"); }
    // No fade, or one without its image, counts as fully clear. Arrive therefore can't take a 0
    // alone as the end of a fade and first waits to see black.
    float FadeOpacity() {
        const auto* fade = Rt().FindObjectOfType<outpost::ScreenFade>();
        return fade && fade->fadeImage ? fade->fadeImage->GetColor().a : 0.0f;
    }
    std::string SceneName() {
        const engine::SceneEntry* entry = Rt().SceneAt(Rt().ActiveSceneIndex());
        return "scene " + std::to_string(Rt().ActiveSceneIndex()) + " '" + (entry ? entry->name : std::string("?")) + "'";
    }

private:
    // Both are borrowed: the session and the stream must outlive this object, as they do in
    // RunHeadlessGame.
    outpost_play::PlaySession& session_;
    std::ostream& out_;
};

// The character's confirmation (or Continue): the fade to black, the
// level's load, the fade back. Frames run until a level shows with its player.
bool Arrive(GamePlay& play) {
    engine::Runtime& rt = play.Rt();
    const double start = rt.GetClock().RealTimeSinceStart();
    // Remembers that the screen was black at some frame. The opacity is 0 before the fade begins
    // as well as after it ends, and only this flag tells the two apart.
    bool black = false;
    while (rt.GetClock().RealTimeSinceStart() - start < kArrivalLimitSeconds) {
        rt.Frame(kFrameSeconds);
        black = black || play.FadeOpacity() >= 0.999f;
        // Index 0 is the menu, so a level has a higher one. With opacities 0, 0.5, 1, 0.5, 0 the
        // flag is set at 1 and the loop ends at the second 0, provided that the level and its
        // player are there by then; otherwise it goes on until the limit.
        if (black && rt.ActiveSceneIndex() > 0 && play.Player() && play.FadeOpacity() <= 0.0f) {
            play.Line() << "the screen faded to black, " << play.SceneName()
                        << " loaded and faded in; the player at " << Position(play.Player()->Position()) << ", "
                        << (Shown(play.Menu()->tutorialPanel) ? "the tutorial shown" : "no tutorial") << "\n";
            return true;
        }
    }
    std::fprintf(stderr, "outpost: the menu did not lead into a level within %.0f s (%s, fade %s)\n",
                 kArrivalLimitSeconds, play.SceneName().c_str(), black ? "seen" : "never black");
    return false;
}

// The first start's language choice is the player's to make in the window:
// the demo sets it aside unanswered (true when it was shown), so the settings
// file stays unwritten and the system's language holds.
bool SetLanguageChoiceAside(GamePlay& play) {
    // PlayGathering calls this again after its relaunch: nothing was answered the first time, so
    // the choice may be up once more. Without a settings panel there is nothing to hide and the
    // answer is false.
    auto* settings = play.Rt().FindObjectOfType<outpost::SettingsPanel>();
    if (!settings || !settings->LanguageChoiceShown()) return false;
    settings->languagePanel->SetActive(false);
    return true;
}

// Relaunches and lets the gathering bot play a new game for `seconds`;
// reports what it delivered.
bool PlayGathering(GamePlay& play, double seconds) {
    // The relaunch ends the game played so far, so pointers taken from it, such as PlayGame's
    // `menu`, must be looked up again afterwards.
    if (!play.Play("relaunch")) return false;
    SetLanguageChoiceAside(play);
    outpost_play::GatherBotSummary bot;
    std::string error;
    if (!outpost_play::RunGatherBot(play.Session(), seconds, bot, &error)) {
        std::fprintf(stderr, "outpost: the gathering loop stopped: %s\n", error.c_str());
        return false;
    }
    char gathered[256];
    std::snprintf(gathered, sizeof gathered,
                  "a new game's gathering loop, %.0f s with the stick: %d deliveries to the camp stock (%.0f wood, "
                  "%.0f stone, %.0f iron, %.0f experience), %d level%s gained",
                  bot.gameSeconds, bot.trips, bot.wood, bot.stone, bot.iron, bot.experience, bot.levelsGained,
                  bot.levelsGained == 1 ? "" : "s");
    std::string line = gathered;
    // 0 means that no level was gained, and the line then ends without this part. With delivery 3
    // and 95 s it adds ", the first at delivery 3 after 95 s".
    if (bot.firstLevelTrip > 0) {
        char first[96];
        std::snprintf(first, sizeof first, ", the first at delivery %d after %.0f s", bot.firstLevelTrip,
                      bot.firstLevelSeconds);
        line += first;
    }
    play.Line() << line << "\n";
    return true;
}

// Copies the save about to be replaced to ssave.bytes.replaced, byte for
// byte; false with one line on stderr when it cannot.
bool KeepAside(const std::filesystem::path& file) {
    // += appends to the file name itself, giving ssave.bytes.replaced; /= would make the suffix an
    // entry inside a folder called ssave.bytes.
    std::filesystem::path aside = file;
    aside += kReplacedSuffix;
    std::error_code ec;
    // A copy and not a rename, so the save stays in place until the new game writes its own. An
    // older copy is overwritten: only the save replaced last is kept. With `ec` a failure comes
    // back as a value instead of an exception.
    std::filesystem::copy_file(file, aside, std::filesystem::copy_options::overwrite_existing, ec);
    if (!ec) return true;
    std::fprintf(stderr, "outpost: cannot keep the save aside as %s (%s): no new game is played over it\n",
                 aside.string().c_str(), ec.message().c_str());
    return false;
}

// Returns 0, or 1 at the first step that fails. The walk, the focus loss and the treasury line are
// common to both ways into a level; the gathering loop follows a new game only.
int PlayGame(GamePlay& play, const HeadlessGameSettings& settings) {
    // A copy, because continuing a save sets it to 0 further down and the settings are const.
    double gatherSeconds = settings.gatherSeconds;
    // The menu shows its buttons once the save is loaded, a frame after its start.
    if (!play.Play("frames 1")) return 1;
    outpost::GameFlow* menu = play.Menu();
    if (!menu || !play.Select()) {
        std::fprintf(stderr, "outpost: scene 0 has no GameFlow or CharacterChoice: there is no menu to play\n");
        return 1;
    }
    if (SetLanguageChoiceAside(play)) {
        const std::string shown = outpost::Language::Shown();
        play.Line() << "first start: the language choice is left for the window ("
                    << (shown == "ru" ? std::string("Russian") : shown == "en" ? std::string("English")
                                                                                : outpost::Language::NameOf(shown))
                    << " holds)\n";
    }
    // Read before any button is pressed, since starting a game may change the flag. This one value
    // then picks the branch, the presses that New game needs and the wording.
    const bool saved = outpost::GameState::saveExists;
    play.Line() << play.SceneName() << ": " << LoadWords(outpost_app::MenuLoadOutcome(play.Rt())) << "; New game "
                << (menu->newGameButton && Shown(&menu->newGameButton->Object()) ? "shown" : "hidden") << ", Continue "
                << (menu->loadGame && menu->loadGame->IsInteractable() ? "yellow" : "grey and inert") << "\n";

    const std::filesystem::path file = outpost::SaveLoad::SavePath(engine::DataFolder::Path());
    // Only a save without --new-game is continued. With a save and --new-game the old file is
    // copied aside and the restart confirmed; without a save a new game starts whether or not the
    // option was given.
    if (saved && !settings.newGame) {
        // The player's game goes on; the gathering loop, which plays a new
        // game, is left out.
        if (!play.Play("press @GameFlow.LoadSaveGame")) return 1;
        play.Line() << "Continue: the saved game goes on (--new-game would play a new one, keeping this save as "
                    << file.filename().string() << kReplacedSuffix << ")\n";
        if (!Arrive(play)) return 1;
        if (gatherSeconds > 0) {
            play.Line() << "no gathering loop: it plays a new game, which would replace the continued save\n";
            gatherSeconds = 0;
        }
    } else {
        std::error_code ec;
        // `saved` is the game's own flag and not proof of the file. Without the file there is
        // nothing to keep, and trying to copy it would fail and end the play.
        if (saved && std::filesystem::exists(file, ec)) {
            // The copy has to come before the first press, because the new game's save takes the
            // place of this file. If it fails, nothing is pressed.
            if (!KeepAside(file)) return 1;
            play.Line() << "--new-game: the old save kept as " << file.filename().string() << kReplacedSuffix << "\n";
        }
        // Over a save, New game asks whether to restart, and the second press confirms it. Without
        // one the first press is enough.
        if (!play.Play(saved ? "press @GameFlow.StartNewGame\npress @GameFlow.RestartGame"
                             : "press @GameFlow.StartNewGame")) {
            return 1;
        }
        // The panel's state is only reported, here and after the pick: a panel that stayed closed
        // reads as "closed" and doesn't end the play by itself.
        play.Line() << (saved ? "New game, the restart confirmed: " : "New game: ") << "the character choice is "
                    << (Shown(play.Select()->characterChoicePanel) ? "open" : "closed") << "\n";

        if (!play.Play("press @CharacterChoice.ChooseGirl")) return 1;
        play.Line() << "the girl picked: the confirmation is "
                    << (Shown(play.Select()->confirmPanel) ? "open" : "closed") << "\n";

        if (!play.Play("press @CharacterChoice.OkConfirmButton")) return 1;
        play.Line() << "confirmed\n";
        if (!Arrive(play)) return 1;
    }

    // Needs no check for null: Arrive returned true, which it does only with a player in the
    // scene.
    const engine::Vec3 from = play.Player()->Position();
    if (Shown(play.Menu()->tutorialPanel) && !play.Play("press @GameFlow.CloseTutorial")) return 1;
    // 2 s up and 1.5 s to the right make the 3.5 s of the report. The last line centres the stick
    // again, or the player would walk on through the steps that follow.
    if (!play.Play("stick 0 1\nwait 2\nstick 1 0\nwait 1.5\nstick 0 0")) return 1;
    // Looked up again, as the player may be gone after the walk; its starting place then stands in
    // and the distance is 0.0 m.
    const engine::Vec3 to = play.Player() ? play.Player()->Position() : from;
    char walked[64];
    // The straight distance between the two places, not the way walked: at 2 m/s over open ground,
    // 4 m up and 3 m right give 5.0 m.
    std::snprintf(walked, sizeof walked, "%.1f m", engine::Distance(from, to));
    play.Line() << "walked 3.5 s with the stick, up and then right: the player at " << Position(to) << ", " << walked
                << " from the start\n";

    if (!play.Play("focus lost\nfocus gained")) return 1;
    std::error_code ec;
    // A file that is missing sets `ec` instead of throwing, and the report then says that no save
    // was written.
    const auto bytes = std::filesystem::file_size(file, ec);
    play.Line() << "focus lost outside the menu: "
                << (ec ? std::string("no save written") : "the game saved " + file.filename().string() + " (" +
                                                              std::to_string(bytes) + " bytes)")
                << "\n";

    // Then the game's loop, played from a new game with the stick alone:
    // fell what stands nearest, deliver a full backpack at the camp stock
    // (the default 240 s are enough for a few trips and the first level).
    if (gatherSeconds > 0) {
        if (!PlayGathering(play, gatherSeconds)) return 1;
        // The GameFlow found earlier went with the relaunch, so the treasury line below needs the
        // new one. It then shows what the bot's game earned, not the game that was walked.
        menu = play.Menu();
        if (!menu) return 1;
    }
    play.Line() << "treasury: gold " << LabelText(menu->goldText) << ", wood " << LabelText(menu->woodText)
                << ", stone " << LabelText(menu->stoneText) << ", iron " << LabelText(menu->steelText) << "; "
                << LabelText(menu->levelValueText) << "\n";
    return 0;
}

}  // namespace

int RunHeadlessGame(const HeadlessGameSettings& settings, std::ostream& out) {
    SharedSettings shared = settings.shared;
    // Declared before the session, so it is destroyed after it: the folder is still there while
    // the game shuts down and is removed last.
    std::optional<TemporaryFolder> temporary;
    if (shared.dataDir.empty()) {
        temporary.emplace("outpost-demo");
        if (temporary->Path().empty()) {
            std::fprintf(stderr, "outpost: cannot make a temporary data folder for the headless game: %s\n",
                         temporary->Error().c_str());
            return 1;
        }
        shared.dataDir = temporary->Path().string();
    }
    outpost_play::SessionSettings session;
    session.content = settings.content;
    session.seed = shared.seed.value_or(kGameSeed);
    // Captures a copy, so it must come after the data folder has been filled in above; a copy
    // taken earlier would carry the empty path.
    session.apply = [shared] { ApplySharedSettings(shared); };
    outpost_play::PlaySession game(session);
    std::string error;
    if (!game.Start(&error)) {
        std::fprintf(stderr, "outpost: cannot start the game: %s\n", error.c_str());
        return 1;
    }
    out << "outpost: no window (" << settings.reason << "); playing the start of a game headless\n";
    out << "data folder: " << (temporary ? std::string("a temporary one, removed at the end") : shared.dataDir) << "\n";
    GamePlay play(game, out);
    // The code is kept and not returned at once, so that a play that broke off still gets its
    // closing lines and the check of the saves.
    const int code = PlayGame(play, settings);
    if (const std::string line = GameLine(); !line.empty()) out << "game: " << line << "\n";
    const auto& clock = game.Runtime().GetClock();
    char end[96];
    std::snprintf(end, sizeof end, "played %llu frames: %.2f s of game time\n",
                  static_cast<unsigned long long>(clock.FrameCount()), clock.GameTime());
    out << end;
    // A run whose saves failed has lost the game's progress: it fails too.
    const outpost::SaveLoad::SaveTally tally = outpost::SaveLoad::Tally();
    // With 2 failed and 3 written the message says 2 of 5. A play that went well then ends with 1;
    // a code that already tells of a failure is passed on.
    if (tally.failed > 0) {
        std::fprintf(stderr, "outpost: %d of %d saves failed (see the log); the game's progress is not kept\n",
                     tally.failed, tally.failed + tally.written);
        return code == 0 ? 1 : code;
    }
    return code;
}

int RunHeadlessDemo(engine::Runtime& runtime, const std::string& reason, const std::string& save, int frames,
                    std::ostream& out) {
    // Recording has to be on before the first frame runs, or the sounds of the early frames would
    // be missing from the list at the end.
    engine::RecordingAudioBackend& sound = runtime.Service<engine::AudioSystem>().Record();

    const engine::SceneEntry* scene = runtime.SceneAt(runtime.ActiveSceneIndex());
    const std::vector<engine::SceneObject*> before = AllObjects(runtime);
    out << "outpost: no window (" << reason << "); running headless\n";
    if (!save.empty()) out << "save: " << save << "\n";
    out << "scene " << runtime.ActiveSceneIndex() << " '" << (scene ? scene->name : std::string("?")) << "': "
        << before.size() << " objects, " << runtime.FindObjectsOfType<engine::ShapeRenderer>().size() << " shapes, "
        << runtime.FindObjectsOfType<engine::CharacterFigure>().size() << " figures, "
        << runtime.Service<engine::UiSystem>().Layout().size() << " widgets, camera "
        << (engine::Camera::Main(runtime) ? "yes" : "no") << "\n";

    // The addresses serve as keys only and are never followed. The weak references tell which
    // objects still live, and a place is looked up only for those.
    std::map<const engine::SceneObject*, engine::Vec3> start;
    std::vector<engine::Weak<engine::SceneObject>> tracked;
    for (engine::SceneObject* o : before) {
        start[o] = o->Position();
        tracked.emplace_back(o);
    }

    // Without a frame count this is 5 s at 60 frames, 300 in all.
    const int total = frames > 0 ? frames : static_cast<int>(std::lround(kHeadlessSeconds * 60.0));
    for (int done = 0; done < total;) {
        // One report line for each 60 frames, with a shorter last chunk: 130 frames run as 60, 60
        // and 10.
        const int chunk = std::min(60, total - done);
        runtime.RunFrames(chunk, 1.0f / 60.0f);
        done += chunk;
        std::vector<engine::ShapePiece> pieces;
        engine::CollectScenePieces(runtime, pieces);
        char line[160];
        std::snprintf(line, sizeof line, "t=%5.2fs  frame %llu  %zu objects  %zu pieces to draw",
                      runtime.GetClock().GameTime(), static_cast<unsigned long long>(runtime.GetClock().FrameCount()),
                      AllObjects(runtime).size(), pieces.size());
        out << line << "\n";
    }

    if (const std::string game = GameLine(); !game.empty()) out << "game: " << game << "\n";

    std::size_t listed = 0;
    for (const auto& weak : tracked) {
        const engine::SceneObject* o = weak.Get();
        // Destroyed objects are passed over here and counted below. Once 20 lines are out, the
        // rest are skipped without a note.
        if (!o || listed == kMaxListed) continue;
        const engine::Vec3 from = start[weak.Get()];
        const engine::Vec3 to = o->Position();
        // Shifts under 5 cm count as standing still, so tiny drifts don't fill the list.
        if (engine::Distance(from, to) < 0.05f) continue;
        out << "  moved: " << Path(*o) << " " << Position(from) << " -> " << Position(to) << "\n";
        ++listed;
    }
    for (const auto* f : runtime.FindObjectsOfType<engine::CharacterFigure>()) {
        const engine::FigureState& st = f->State();
        // 0 means that the figure is not lying, 1 that it is on its back, and any other value that
        // it is on its face.
        if (st.deadSide != 0) out << "  " << Path(f->Object()) << " lies " << (st.deadSide == 1 ? "on its back" : "on its face") << "\n";
        if (st.runBlend > 0.5f) out << "  " << Path(f->Object()) << " is running\n";
    }
    for (const auto* a : runtime.FindObjectsOfType<engine::Animator>()) {
        for (const engine::Animator::Parameter& p : a->Parameters()) {
            // Parameters that were never set are left out. A Bool shows the value it has now,
            // however often it changed; other kinds only say that they were triggered.
            if (p.setCount == 0) continue;
            out << "  animation: " << Path(a->Object()) << " " << p.name << " "
                << (p.kind == engine::ParameterKind::Bool ? (p.value ? "true" : "false") : "triggered") << " ("
                << p.setCount << (p.setCount == 1 ? " change)" : " changes)") << "\n";
        }
    }
    // The map sorts by clip name, so the order of the lines doesn't depend on which sound came
    // first.
    std::map<std::string, int> clips;
    for (const engine::PlayedVoice& v : sound.Played()) ++clips[v.clip];
    for (const auto& [clip, count] : clips) out << "  sound: " << clip << " played " << count << "x\n";
    std::size_t gone = 0;
    // Counts only objects that were there at the start. 100 at the start, 98 at the end and 5
    // destroyed mean that 3 new ones were made and are still there.
    for (const auto& weak : tracked) gone += weak.Get() == nullptr;
    out << "objects: " << before.size() << " at start, " << AllObjects(runtime).size() << " at the end, " << gone
        << " destroyed\n";
    return 0;
}

}  // namespace outpost_app
