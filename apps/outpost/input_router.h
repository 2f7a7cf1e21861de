#pragma once
// Turns the window's SDL events into the engine's input:
//   mouse (left button) and touch  pointer presses, drags and releases of the
//                                  widget tree: buttons under the pointer are
//                                  pressed, a press where the scene's joystick
//                                  area lies takes hold of the joystick
//   arrows and the keys bound to the   the Horizontal and Vertical axes
//   movement actions (WASD unless the
//   player moved them), gamepad stick
//   and d-pad
//   Tab, Shift+Tab                 move the focus (engine::UiSystem::Focus,
//                                  which the game may set too) through the buttons that a
//                                  click could press now (active, interactable,
//                                  not covered), in reading order: top to
//                                  bottom, then left to right
//   Enter, keypad Enter, Space     press the highlighted button, as a click
//   gamepad A                      at its centre does
//   Up/Down arrows, d-pad up/down  in menus (the menu scene, or while the game
//                                  is paused) also move the highlight back
//                                  and on, as Shift+Tab and Tab do
//   losing focus                   every key and pointer is let go
// The window's own keys (WindowCommandOf) are the window app's: F3 shows and
// hides the frame-time line, F12 saves a screenshot.
// Mouse events that SDL makes up from touches are ignored (the touch itself
// counts), so a finger never presses twice.
#include <map>
#include <string>

#include <SDL.h>

#include "engine/core/math.h"
#include "engine/scene/lifetime.h"

namespace engine {
class Runtime;
class SceneObject;
class Selectable;
}

namespace outpost_app {

enum class WindowCommand {
    None,           // not a key of the window's
    FrameTimeLine,  // F3: show or hide the frame-time line
    Screenshot,     // F12: save a screenshot
    Held,           // one of them held down (a repeat): nothing more
};

class InputRouter {
public:
    // What a key press means to the window itself; None for key releases
    // and every other key (those go to the game).
    static WindowCommand WindowCommandOf(const SDL_KeyboardEvent& key);

    explicit InputRouter(engine::Runtime& runtime) : runtime_(runtime) {}
    ~InputRouter();
    InputRouter(const InputRouter&) = delete;
    InputRouter& operator=(const InputRouter&) = delete;

    // Starts SDL's game controller support; pads plugged in then or later
    // drive the axes. False with `error` when SDL cannot.
    bool EnableGamepads(std::string& error);

    // `windowSize` is in window units, the units of mouse events. Returns
    // true when the event was used.
    bool Handle(const SDL_Event& event, glm::ivec2 windowSize);
    void FocusLost();

    // The highlighted button's object while a click could still press it;
    // null otherwise.
    const engine::SceneObject* Highlighted() const;

    // Pointer ids given to the widget tree.
    static constexpr int kMousePointer = 1;
    static int FingerPointer(SDL_FingerID finger) { return 1000 + static_cast<int>(finger & 0xFFFFF); }

private:
    bool Key(SDL_Keycode key, bool down);
    void OpenGamepad(int deviceIndex);
    // Moves the highlight `step` buttons on (+1 forward, -1 back), wrapping.
    void MoveHighlight(int step);
    bool PressHighlighted();
    bool MenuNavigation() const;

    engine::Runtime& runtime_;
    bool mouseDown_ = false;
    std::map<SDL_JoystickID, SDL_GameController*> pads_;
    bool gamepads_ = false;
};

}  // namespace outpost_app
