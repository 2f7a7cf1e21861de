#pragma once
// Play scripts: the shipped game played headless, one command a line.
//
//   # a comment; blank lines are skipped
//   press @GameFlow.StartNewGame          the first active, visible button bound to GameFlow.StartNewGame
//   press Canvas/Start Menu/New Game      a button by its object path
//   stick 1 0                             floating-joystick values, held until changed (stick 0 0 lets go)
//   axis Horizontal -1                    an input axis, held until changed
//   wait 2.5                              frames of 1/60 s of real time for that long
//   frames 10
//   focus lost | focus gained             (one frame runs to deliver it)
//   key escape                            what Escape (or a gamepad's Start) does in the window:
//                                         the pause menu's Back (game/flow/PauseMenu.h)
//   key backpack                          what B or I do: open or close the backpack screen
//   key J                                 any other key, named as the window names it, routed as
//                                         the window routes it: to the settings panel while it
//                                         waits for a key, else the backpack when bound to it
//   relaunch                              close the game and start it again from scene 0
//   new-game [boy|girl]                   from the start menu into the overworld, as a player
//                                         would: answers the first start's language choice
//                                         (the button of the running language, as Enter would),
//                                         New game (and the restart confirmation, with a
//                                         save), the character (boy by default), the
//                                         confirmation, the fade, the tutorial closed. The
//                                         way in of the bots too (EnterNewGame)
//   ad watch|close|fail|none              how the next adverts end: played to the end, closed
//                                         before the reward, failed to show, none loads
//   network on|off                        the network reachability the advert adapter sees
//                                         (both hold until changed, across relaunches)
//   teleport 10 0 -4                      put the player there
//   damage 15                             PlayerHealth.TakeDamage(15) on the player (a test aid, like teleport)
//   hit "Dungeon/Rooms/Room 1/Pack" 500   every active, living HitTarget at that path and below takes
//                                         that damage, as from the player's attack (a test aid)
//   set state.treasury.goldTotal 500      change one value of the state (a test aid, like teleport);
//   set state.productionSites.5 []        the value may be JSON, checked against the state's records
//   set state.productionSites.5.append {"building": "Sawmill", "amountProduced": 60}
//   set state.inventory.remove 0          (a list by index, a dictionary by key)
//   set object:Camp/Gate.HitTarget.hitPoints 5   a component's field or run-time state
//   place "Enemies/Wolf[1]" 3 0 4         put an object there (its navigation agent too)
//   wait-until object:Tree.HitTarget.dead == false [40]   frames until the condition holds, failing
//                                         after the timeout (game seconds, 60 by default)
//   walk-to nearest SavePoint [60]        follow a navigation path to within 1 m (timeout in seconds)
//                                         (a target that goes on the way, a pickup taken, ends it)
//   walk-to Camp/Stock 30
//   expect state.treasury.level == 1      == != < <= > >=, optional tolerance for numbers and vectors
//   print player.position
//   dump [FILE]                           the whole state as JSON
//   window 800 600                        the window size headless play lays the interface out for
//   set settings.interfaceScale 150       a setting, applied as the settings panel applies it
//                                         (play_layout.h: these two and the layout queries)
//
// Queries: state.FIELD[.MEMBER...], scene.index, scene.name, time.real,
// time.game, time.factor, player.position, player.COMPONENT.FIELD[...],
// object:PATH.active, object:PATH.position, object:PATH.COMPONENT.FIELD[...] (designer fields and
// run-time state, Component::DeclareState), animator:PATH.PARAMETER, button:TARGET.interactable,
// button:TARGET.color, label:PATH.text, count COMPONENT [FIELD=VALUE], count object:PATH, file:NAME,
// settings.KEY and
// settings.keys.ACTION (read from the settings file in the config folder as
// it is now: "missing" without the file or the key), ui.focus (the path of
// the control keys act on, or "none"), window.size, rect:PATH,
// button:TARGET.rect and player.head (window pixels, play_layout.h).
// An argument with spaces or a trailing number may be quoted: press "Canvas/Row 2";
// quoted text knows the escapes \n, \t, \" and \\. An object path's segment may
// end in [N], the N-th from 0 of the siblings of that name: "Lines/Cost Line[2]".
//
// After a line that made the game ask to quit to its menu (the pause menu's
// Save and quit), the game is relaunched as `relaunch` does; after one that
// made it ask to quit, the game is closed and only `relaunch` may follow.
//
// The whole script is read and checked before anything runs; a malformed
// line is reported as "FILE:LINE: reason".
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "apps/play/play_value.h"

namespace outpost_play {

// Where a query reads.
struct Query {
    enum class Kind { State, Scene, Time, Player, Object, Animator, Button, Label, Count, File, Settings, Focus, Rect, Window, Head };
    Kind kind = Kind::State;
    std::string text;               // as written, for messages
    std::vector<std::string> path;  // State: members after "state"; Scene/Time: the one name; Player: after "player";
                                    // Object: COMPONENT.FIELD[.MEMBER...] (the component first)
    std::string target;             // Object/Animator/Label/Rect: object path; Button (and Rect of a button):
                                    // @Type.Method or path; File: the file name; Count: the path of
                                    // count object:PATH (empty: count COMPONENT)
    std::string property;           // Object: active, position or component; Button: interactable or color;
                                    // Label: text; Animator: the parameter; Rect, Window, Head: the part read
                                    // (empty for all of it)
    std::string component;          // Count, Object: the component type
    std::string field, value;       // Count: an optional FIELD=VALUE filter; Rect: field "button" for a button's rect
};

// What walk-to heads for.
struct WalkTarget {
    bool nearest = false;
    std::string path;       // an object path
    std::string component;  // nearest COMPONENT
    std::string field, value;
};

// A part of a command that only some verbs have (a query, a walk target):
// allocated by those alone, so that a script's memory follows its text (a
// "frames 1" line carries no query). Reading an absent part gives an empty one.
template <class T>
class CommandPart {
public:
    CommandPart() = default;
    CommandPart(const CommandPart& other) : part_(other.part_ ? std::make_unique<T>(*other.part_) : nullptr) {}
    CommandPart& operator=(const CommandPart& other) {
        part_ = other.part_ ? std::make_unique<T>(*other.part_) : nullptr;
        return *this;
    }
    CommandPart(CommandPart&&) noexcept = default;
    CommandPart& operator=(CommandPart&&) noexcept = default;
    ~CommandPart() = default;

    explicit operator bool() const { return part_ != nullptr; }
    const T& operator*() const { return part_ ? *part_ : Empty(); }
    const T* operator->() const { return &**this; }
    // The part to fill in, made when absent.
    T& Set() {
        if (!part_) part_ = std::make_unique<T>();
        return *part_;
    }

private:
    static const T& Empty() {
        static const T empty;
        return empty;
    }
    std::unique_ptr<T> part_;
};

struct Command {
    enum class Verb { Press, Stick, Axis, Wait, Frames, Focus, Relaunch, Teleport, WalkTo, Expect, Print, Dump, Ad, Network, Set, Key, Damage, Hit, NewGame, Place, WaitUntil, Window };
    Verb verb = Verb::Wait;
    int line = 0;

    std::string target;                // Press: @Type.Method or an object path; Axis: the axis name; Dump: the file;
                                       // Hit, Place: the object path
                                       // Ad: watch, close, fail or none; Key: escape;
                                       // NewGame: boy or girl
    std::vector<double> numbers;       // Stick x y; Axis v; Wait s; Teleport, Place x y z; Damage n; Window w h
    int frames = 0;                    // Frames
    bool focus = false;                // Focus: gained
    bool networkOn = true;             // Network
    CommandPart<WalkTarget> walk;      // WalkTo
    double timeout = 60.0;             // WalkTo; WaitUntil (game seconds)
    CommandPart<Query> query;          // Expect, WaitUntil, Print; Set: what it changes (state., object:, or
                                       // settings. with the key in path)
    CompareOp op = CompareOp::Eq;      // Expect, WaitUntil
    std::vector<std::string> value;    // Expect, WaitUntil: the value tokens (a quoted string is one token);
                                       // Set: state. the change as JSON (play_state.h), object: and settings.
                                       // the value tokens
};

struct Script {
    std::string file;
    // A deque: a long script grows without copying what it has read.
    std::deque<Command> commands;
};

// Reads a script; on the first malformed line returns nullopt with `error`
// set to "FILE:LINE: reason".
std::optional<Script> ParseScript(const std::string& text, const std::string& fileName, std::string* error);

// The query of `tokens` (the words before the operator); nullopt with
// `error` set when it names nothing a query can read.
std::optional<Query> ParseQuery(const std::vector<std::string>& tokens, std::string* error);

}  // namespace outpost_play
