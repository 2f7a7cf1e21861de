#pragma once
// Runs a checked play script against a play session on the manual clock:
// every frame is 1/60 s of real time, as fast as the machine allows.
//
// Results: 0 when every line ran and every expectation held; 1 when a line
// failed ("FILE:LINE: expected QUERY OP VALUE, got ACTUAL", or why a press,
// a walk or a query could not be done), after which nothing more runs.
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "apps/play/play_script.h"
#include "apps/play/play_session.h"
#include "apps/play/play_value.h"
#include "engine/core/math.h"
#include "engine/platform/advert_service.h"

namespace outpost_play {

class PlayRunner {
public:
    static constexpr double kFrameSeconds = 1.0 / 60.0;
    static constexpr float kArriveDistance = 1.0f;  // walk-to: metres, measured on the ground plane
    static constexpr double kWaitUntilSeconds = 60.0;  // wait-until's timeout when the line gives none

    PlayRunner(const Script& script, PlaySession& session, std::ostream& out);
    // Lifts the scripted finger off the joystick if a walk or a stick left it
    // down, so that a runner played after this one starts with the stick free.
    ~PlayRunner();

    // With `failure`, the message of a failed line goes there instead of to
    // stderr.
    int Run(std::string* failure = nullptr);

    // new-game (play_script.h): from the start menu into the overworld with
    // the boy or the girl; false with `error` saying which step failed.
    bool NewGame(const std::string& character, std::string* error);

    // The value a query reads now; nullopt with `error` set when it names
    // nothing that exists.
    std::optional<PlayValue> Evaluate(const Query& query, std::string* error);
    // What `dump` writes: state, scene, time and player.
    PlayValue Snapshot();

private:
    bool Execute(const Command& c, std::string* error);
    void Frames(long long count);
    void ApplyHeldInput();
    void ApplyHeldSettings();
    void SteerStick(float x, float y);
    bool Press(const std::string& target, std::string* error);
    bool WalkTo(const Command& c, std::string* error);
    // The commands of Execute that take more than a few lines.
    void Key(const std::string& key);
    bool Hit(const Command& c, std::string* error);
    bool Expect(const Command& c, std::string* error);
    // Whether the command's query compares as `value` says (nullopt when it
    // cannot be read or compared; false with `error` saying what was read).
    std::optional<bool> Holds(const Command& c, const std::vector<std::string>& value, PlayValue* actual,
                              std::string* error);
    bool WaitUntil(const Command& c, std::string* error);
    // set: the state (state.), a component (object:).
    bool Set(const Command& c, std::string* error);
    bool Place(const Command& c, std::string* error);
    bool Dump(const std::string& file, std::string* error);
    bool Relaunch(std::string* error);
    // What the game asked of the program during the last line: back to its
    // menu (a relaunch) or quit (the session stops).
    bool CarryOutRequests(std::string* error);

    const Script& script_;
    PlaySession& session_;
    std::ostream& out_;
    float stickX_ = 0.0f, stickY_ = 0.0f;
    float axisH_ = 0.0f, axisV_ = 0.0f;
    // The held stick this frame (the script's, or walk-to's steering).
    float steerX_ = 0.0f, steerY_ = 0.0f;
    bool stickHeld_ = false;
    // Set by `ad` and `network`, applied again after a relaunch.
    std::optional<engine::AdOutcome> adOutcome_;
    std::optional<bool> networkOn_;
    // Set by `window`, applied again after a relaunch.
    std::optional<engine::Vec2> windowSize_;
};

// The one way into a new game for every scripted player, the bots and the
// play scripts' new-game: the game must be in its start menu (a started or
// relaunched session). False with `error` ("new-game: ...") naming the step
// that could not be done.
bool EnterNewGame(PlaySession& session, const std::string& character, std::string* error);

}  // namespace outpost_play
