#pragma once
// One frame of the game as the window plays it, without the window: the
// window's events routed to the game (keys, buttons, pointers, sticks,
// focus, the window's size) and the engine frame, with the quit question,
// the pause menu's Quit and Save and quit. WindowApp feeds it SDL's events
// and draws; a replay (replay.h) feeds it the events of a recording, so
// both take exactly the same path. Every event goes through Apply, which is
// where a session's recording takes it (RecordingWriter): a key handled
// anywhere below is recorded without more ado.
//
// What the keys do (Escape, F11, the backpack key, the settings panel
// waiting for a key, the quit question) is described at window_app.h;
// input_router.h tells the rest.
#include <optional>
#include <vector>

#include <SDL.h>

#include "apps/outpost/input_router.h"
#include "apps/outpost/recording.h"

namespace engine {
class Runtime;
}

namespace outpost_app {

// What the routing asks of the window; a replay's stand-in keeps a flag.
class WindowControl {
public:
    virtual ~WindowControl() = default;
    virtual bool Fullscreen() const = 0;
    virtual void ToggleFullscreen() = 0;
};

// The event the routing takes for `e`, or nothing for events it has no use
// for (text input, window moves, ...).
std::optional<InputEvent> EventFromSdl(const SDL_Event& e);
SDL_Event SdlFromEvent(const InputEvent& e);

class GameFrame {
public:
    GameFrame(engine::Runtime& runtime, WindowControl& window) : runtime_(runtime), window_(window), input_(runtime) {}

    InputRouter& Router() { return input_; }
    const InputRouter& Router() const { return input_; }
    // Frames go to `writer` from now on (null: none). Frames are numbered
    // from the writer's count, so a game started again (Save and quit) goes
    // on where the one before stopped.
    void Record(RecordingWriter* writer) { writer_ = writer; }

    // The window's size, in window units, as the frame starts and whenever
    // it changes; an event like the others (recorded, replayed).
    void SetScreenSize(glm::ivec2 size);
    // One event, as the window's event loop delivers it.
    void Apply(const InputEvent& event);
    // Runs the engine frame of `dt` real seconds. False when the session
    // ends: quit, or the pause menu's Quit or Save and quit (MenuRequested).
    bool Step(float dt);

    bool QuitRequested() const { return quit_; }
    bool MenuRequested() const { return menu_; }
    bool QuitQuestionShown() const { return quitQuestion_; }
    // The widget a press at `point` hits now, as a recording names it.
    std::string HitAt(float x, float y) const;
    // Events applied in the frame being made.
    const std::vector<InputEvent>& PendingEvents() const { return events_; }

private:
    void Route(const SDL_Event& e);
    // True when the key was used here and must not reach the game's input.
    bool HandleKey(const SDL_KeyboardEvent& key);
    // Escape, Start or B: true when the game used it.
    bool GameBack();

    engine::Runtime& runtime_;
    WindowControl& window_;
    InputRouter input_;
    RecordingWriter* writer_ = nullptr;
    std::vector<InputEvent> events_;
    glm::ivec2 size_{0, 0};
    bool sizeKnown_ = false;
    bool quit_ = false;
    bool menu_ = false;
    bool quitQuestion_ = false;
};

}  // namespace outpost_app
