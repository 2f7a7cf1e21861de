/*
 * Turns the command line into an Options value and supplies the text that --help prints.
 * ParseOptions ties each flag to a field, lets CommandLine fill them, then settles what no single
 * flag can decide: a default frame count for screenshots and the combinations that are refused.
 * Problems come back as text in the result's error, which main tests before it acts on any option.
 * HelpText repeats the flags and their limits by hand, so a change to one side needs the same
 * change on the other.
 */
#include "apps/outpost/options.h"

#include <limits>

namespace outpost_app {
namespace {

// "1280x720" with both sides between 1 and kMaxSide.
bool ParseSize(const std::string& text, int& width, int& height) {
    // Either case of the letter splits the text: in "1280X720" it is found at index 4, so the
    // width is read from "1280" and the height from "720".
    const auto x = text.find_first_of("xX");
    if (x == std::string::npos) return false;
    const auto w = ParseWholeNumber<int>(std::string_view(text).substr(0, x));
    const auto h = ParseWholeNumber<int>(std::string_view(text).substr(x + 1));
    // Both sides are checked before either is stored, so a refused size leaves width and height as
    // they were.
    if (!w || !h || *w < 1 || *h < 1 || *w > kMaxSide || *h > kMaxSide) return false;
    width = *w;
    height = *h;
    return true;
}

}  // namespace

ParseResult ParseOptions(const std::vector<std::string>& args) {
    ParseResult r;
    // A reference into the result, so what the flags store during Parse is already in the value
    // returned.
    Options& o = r.options;
    CommandLine line;
    AddSharedFlags(line, o.shared, kAllSharedFlags);
    line.Text("--font", o.fontPath, "a TTF file");
    line.Text("--screenshot", o.screenshot, "a file name");
    line.Text("--scene", o.scene, "a scene file or a build index");
    // The lowest count accepted is 1, which leaves 0 to mean that no count was given; main then
    // runs the window until it is closed.
    line.Number("--frames", o.frames, 1, std::numeric_limits<int>::max());
    // The callback answers with an empty string for an accepted value and with the message
    // otherwise. sizeGiven is set apart from the numbers because main stops restoring the
    // remembered window place once a size is named, even one equal to the default.
    line.Value("--size", [&o](const std::string& v) {
        if (ParseSize(v, o.width, o.height)) {
            o.sizeGiven = true;
            return std::string();
        }
        return "--size must be WIDTHxHEIGHT (1 to " + std::to_string(kMaxSide) + " each), not " + Quoted(v);
    });
    line.Text("--record", o.record, "a file name");
    line.Text("--replay", o.replay, "a recording");
    // The replay divides each recorded frame time by this number, so it must not be 0: at 2, a
    // frame of 0.02 s is shown for 0.01 s.
    line.Number("--speed", o.speed, 1, 1000);
    line.Switch("--windowed", o.windowed);
    line.Switch("--headless", o.headless);
    line.Switch("--new-game", o.newGame);
    line.Number("--gather-seconds", o.gatherSeconds, 0, 86400);
    line.Switch("--help", o.help);
    line.Switch("--version", o.version);
    line.Switch("-h", o.help);
    r.error = line.Parse(args);
    // Leaving here keeps the parse error from being replaced by the checks below.
    if (!r.ok()) return r;
    // The picture is taken at the last counted frame, so a screenshot needs a count. One given
    // with --frames stays.
    if (!o.screenshot.empty() && o.frames == 0) o.frames = kDefaultScreenshotFrames;
    // From here each failing check overwrites the error, so the last one is reported: --record
    // with both --scene and --headless ends with the message about the window.
    if (!o.screenshot.empty() && o.headless) r.error = "--screenshot draws the scene and cannot be combined with --headless";
    // --new-game without --headless is accepted, since main also plays the headless game when
    // there is no display.
    if (o.newGame && !o.scene.empty()) r.error = "--new-game is for the headless game and cannot be combined with --scene";
    if ((!o.record.empty() || !o.replay.empty()) && !o.scene.empty()) {
        r.error = std::string(o.record.empty() ? "--replay" : "--record") + " is for the game and cannot be combined with --scene";
    }
    if (!o.record.empty() && !o.replay.empty()) r.error = "--record and --replay cannot be combined";
    // Only the flag is tested here. A display that turns out to be missing is found later in main,
    // which then refuses --record itself.
    if ((!o.record.empty() || !o.replay.empty()) && o.headless) {
        r.error = std::string(o.record.empty() ? "--replay" : "--record") +
                  " is for the window (outpost-sim --replay plays a recording headless)";
    }
    return r;
}

// The limits and the screenshot default are typed out here, not taken from kMaxSide or
// kDefaultScreenshotFrames, so they must be edited along with those. The shared flags come from
// the same kAllSharedFlags set that ParseOptions registers.
std::string HelpText() {
    return "Usage: outpost [options]\n"
           "\n" +
           SharedFlagsHelp(kAllSharedFlags, "(default: a new one every run)") +
           "  --windowed           run in a window this time, whatever the settings say\n"
           "  --size WxH           window and screenshot size in pixels, 1 to 16384 each (default:\n"
           "                       the window's size when the game last closed, else 1280x720)\n"
           "  --scene FILE|INDEX   preview this scene file or build index instead of the game\n"
           "                       (--scene demo: the scene built in code)\n"
           "  --font FILE          TrueType font of the texts (default: the one fontconfig finds\n"
           "                       with Latin and Cyrillic letters, else DejaVuSans)\n"
           "  --headless           play the start of a game without a window and report\n"
           "  --new-game           the headless game plays a new game even over a save, which it\n"
           "                       first copies to ssave.bytes.replaced in the data folder\n"
           "  --gather-seconds N   game seconds of the gathering loop the headless game plays\n"
           "                       after its walk (0 to 86400, default 240; 0: none)\n"
           "  --record FILE        write a recording of the session to FILE (outpost-sim --replay\n"
           "                       plays it again headless to the same state)\n"
           "  --replay FILE        show a recording in the window instead of playing\n"
           "  --speed N            the replay's speed, 1 to 1000 times the recorded one (default 1)\n"
           "  --frames N           run N frames of 1/60 s each (1 to 2147483647), then exit\n"
           "  --screenshot FILE    save the last frame as a PNG and exit (after --frames, default 30)\n"
           "  --help               show this text\n"
           "  --version            show the version and the save format it writes\n"
           "\n"
           "The game starts in its menu, which loads the save of the data folder. Without a\n"
           "display (or with --headless) it plays New game, a character, the walk into the\n"
           "overworld, a save and then a new game's gathering loop, and says what happened; it\n"
           "plays in a temporary data folder unless --data-dir names one. A save found there is\n"
           "continued, as Continue does: the walk and its save go on from it, and no gathering\n"
           "loop is played; --new-game plays the new game instead, after copying the save to\n"
           "ssave.bytes.replaced (a copy no later save touches).\n"
           "A --scene preview starts from a new game, or from the save of --data-dir; headless\n"
           "it runs the scene a few seconds (or --frames) and reports.\n"
           "\n"
           "Keys: arrows or WASD move, Tab and Shift+Tab pick a button, Enter or Space presses it,\n"
           "F11 or Alt+Enter toggles fullscreen, F3 shows the frame time, F12 saves a screenshot\n"
           "in $XDG_PICTURES_DIR (else ~/Pictures/Outpost). In a level Escape (or a gamepad's\n"
           "Start) closes the top panel or opens and closes the pause menu; in the start menu it\n"
           "answers No to the restart question, else asks to quit (Escape again or Enter quits,\n"
           "any other key stays). A gamepad's d-pad, A and B work the menus as the arrows, Enter\n"
           "and Escape do. The window opens where it was when the game last closed.\n";
}

}  // namespace outpost_app
