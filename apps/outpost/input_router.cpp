/*
 * Turns SDL events into calls on the engine's input and widget services. Handle is the way in and
 * returns true when it used the event: mouse and fingers become pointers, keys and the d-pad go
 * through Key, and Tab, the arrows, Enter, Space and the A button move or press a highlight. That
 * highlight is the UI system's focus, and the buttons it can go to are worked out anew from the
 * layout at each use. Kept here are the open gamepads and whether the left mouse button is down,
 * which FocusLost clears together with the held keys and pointers.
 */
#include "apps/outpost/input_router.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "engine/core/clock.h"
#include "engine/input/input.h"
#include "engine/scene/runtime.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/widgets.h"

namespace outpost_app {
namespace {

// SDL's stick range, -32768 to 32767, to -1..1.
float StickValue(Sint16 v) { return v < 0 ? static_cast<float>(v) / 32768.0f : static_cast<float>(v) / 32767.0f; }

// Holds for the moment it was built: the layout may change or the button may go with the next
// frame, so lists of these are not kept.
struct Pressable {
    engine::Selectable* button;
    engine::ui::Rect rect;
};

// The buttons a click at their centre would press now, in reading order.
std::vector<Pressable> PressableButtons(const engine::UiSystem& ui) {
    // Asking the UI what a click at the centre would reach leaves out buttons covered by something
    // else, such as a panel opened over them. Buttons that are inert or have no area are dropped
    // before that.
    std::vector<Pressable> out;
    for (const engine::WidgetView& view : ui.Layout()) {
        auto* button = view.object->GetComponent<engine::Selectable>();
        if (!button || !button->IsInteractable() || view.rect.width <= 0.0f || view.rect.height <= 0.0f) continue;
        if (ui.HitTest(view.rect.Center()).handler != button) continue;
        out.push_back({button, view.rect});
    }
    // Tops at 100 and 103 count as one row, ordered from left to right; tops at 100 and 105 are
    // two rows. Buttons that compare equal keep their layout order.
    std::stable_sort(out.begin(), out.end(), [](const Pressable& a, const Pressable& b) {
        // Rows first: buttons whose tops are within a few pixels share a row.
        if (std::abs(a.rect.y - b.rect.y) > 4.0f) return a.rect.y < b.rect.y;
        return a.rect.x < b.rect.x;
    });
    return out;
}

}  // namespace

// The key is looked at before the repeat, so Held comes back only for F3 and F12. It lets the
// caller tell a repeat of a window key, which should do nothing more, from a key that is not the
// window's.
WindowCommand InputRouter::WindowCommandOf(const SDL_KeyboardEvent& key) {
    if (key.type != SDL_KEYDOWN) return WindowCommand::None;
    const SDL_Keycode k = key.keysym.sym;
    if (k != SDLK_F3 && k != SDLK_F12) return WindowCommand::None;
    if (key.repeat) return WindowCommand::Held;
    return k == SDLK_F3 ? WindowCommand::FrameTimeLine : WindowCommand::Screenshot;
}

// The pads are closed first, while the subsystem they belong to still runs. It is shut down only
// if EnableGamepads started it.
InputRouter::~InputRouter() {
    for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad);
    if (gamepads_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

// SDL counts how often a subsystem is started, and the destructor ends it once, so a second call
// must not start it again.
bool InputRouter::EnableGamepads(std::string& error) {
    if (gamepads_) return true;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        error = SDL_GetError();
        return false;
    }
    gamepads_ = true;
    return true;
}

// Takes the index among the attached devices, which can shift as pads come and go. The map is
// keyed by the instance id instead, which stays with a pad and is what its removal event carries.
// Joysticks that SDL has no controller mapping for are left alone.
void InputRouter::OpenGamepad(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) return;
    if (SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex)) {
        pads_[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad))] = pad;
    }
}

// The arrows have fixed meanings; other keys are looked up by SDL's name for them. False means
// that the key is bound to nothing and the input was not touched.
bool InputRouter::Key(SDL_Keycode key, bool down) {
    engine::Input& input = runtime_.Service<engine::Input>();
    engine::Key k;
    switch (key) {
        case SDLK_LEFT: k = engine::Key::Left; break;
        case SDLK_RIGHT: k = engine::Key::Right; break;
        case SDLK_UP: k = engine::Key::Up; break;
        case SDLK_DOWN: k = engine::Key::Down; break;
        default: {
            // The keys bound to the movement actions (WASD unless moved).
            const std::optional<engine::Key> bound = input.BoundKey(SDL_GetKeyName(key));
            if (!bound) return false;
            k = *bound;
        }
    }
    if (down) input.KeyDown(k);
    else input.KeyUp(k);
    return true;
}

// The focus may rest on a button that has since been covered or made inert. It then counts as no
// highlight, so nothing is pressed, but the focus itself is not cleared.
const engine::SceneObject* InputRouter::Highlighted() const {
    const engine::Selectable* h = runtime_.Service<engine::UiSystem>().Focus();
    if (!h) return nullptr;
    for (const Pressable& p : PressableButtons(runtime_.Service<engine::UiSystem>())) {
        if (p.button == h) return &h->Object();
    }
    return nullptr;
}

void InputRouter::MoveHighlight(int step) {
    const std::vector<Pressable> buttons = PressableButtons(runtime_.Service<engine::UiSystem>());
    engine::UiSystem& ui = runtime_.Service<engine::UiSystem>();
    if (buttons.empty()) {
        ui.SetFocus(nullptr);
        return;
    }
    const auto n = static_cast<int>(buttons.size());
    const auto at = std::find_if(buttons.begin(), buttons.end(),
                                 [&ui](const Pressable& p) { return p.button == ui.Focus(); });
    // From nothing, forward starts at the first button and back at the last.
    const int from = at == buttons.end() ? (step > 0 ? -1 : 0) : static_cast<int>(at - buttons.begin());
    // Adding n before the second % keeps the index from going negative. With 3 buttons, back from
    // the first is (-1 % 3 + 3) % 3 = 2, the last; forward from the last is 3 % 3 = 0.
    ui.SetFocus(buttons[static_cast<std::size_t>(((from + step) % n + n) % n)].button);
}

// True in the menu scene, or while game time stands still, as in a pause. In a running level up
// and down only steer; slowed time still counts as running.
bool InputRouter::MenuNavigation() const {
    return runtime_.ActiveSceneIndex() <= 0 || runtime_.GetClock().TimeScale() == 0.0f;
}

// Clicks the centre, the very point at which PressableButtons found the button reachable. False
// when nothing is highlighted or the click was not taken.
bool InputRouter::PressHighlighted() {
    const engine::SceneObject* o = Highlighted();
    if (!o) return false;
    engine::UiSystem& ui = runtime_.Service<engine::UiSystem>();
    const auto rect = ui.ScreenRect(*o);
    return rect && ui.Click(rect->Center());
}

// Releases that happen while another window has the focus may never arrive, and a held key would
// keep the player walking. With the mouse flag cleared, a late button release is ignored instead
// of ending a pointer that was cancelled.
void InputRouter::FocusLost() {
    runtime_.Service<engine::Input>().ReleaseAll();
    runtime_.Service<engine::UiSystem>().CancelPointers();
    mouseDown_ = false;
}

// The window's size matters to fingers alone; mouse events already come in window units.
bool InputRouter::Handle(const SDL_Event& e, glm::ivec2 windowSize) {
    engine::UiSystem& ui = runtime_.Service<engine::UiSystem>();
    const glm::vec2 size(static_cast<float>(windowSize.x), static_cast<float>(windowSize.y));
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
            // SDL also makes mouse events out of touches. Those are skipped here and below, as the
            // finger events already bring the same touch and it would press twice.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return false;
            mouseDown_ = true;
            ui.PointerDown(kMousePointer, {static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
            return true;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) return false;
            ui.PointerMove(kMousePointer, {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)});
            return true;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseDown_) return false;
            mouseDown_ = false;
            ui.PointerUp(kMousePointer, {static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
            return true;
        case SDL_FINGERDOWN:
            // SDL gives finger places as parts of the window, from 0 to 1: 0.5 in a window 1280
            // wide is 640.
            ui.PointerDown(FingerPointer(e.tfinger.fingerId), {e.tfinger.x * size.x, e.tfinger.y * size.y});
            return true;
        case SDL_FINGERMOTION:
            ui.PointerMove(FingerPointer(e.tfinger.fingerId), {e.tfinger.x * size.x, e.tfinger.y * size.y});
            return true;
        case SDL_FINGERUP:
            ui.PointerUp(FingerPointer(e.tfinger.fingerId), {e.tfinger.x * size.x, e.tfinger.y * size.y});
            return true;
        case SDL_KEYDOWN: {
            const SDL_Keycode k = e.key.keysym.sym;
            // Repeats are let through, so holding Tab walks on through the buttons.
            if (k == SDLK_TAB) {
                MoveHighlight((e.key.keysym.mod & KMOD_SHIFT) ? -1 : 1);
                return true;
            }
            // Alt+Enter is the window's (fullscreen); a held key presses once.
            if ((k == SDLK_RETURN || k == SDLK_KP_ENTER || k == SDLK_SPACE) && !(e.key.keysym.mod & KMOD_ALT)) {
                return e.key.repeat == 0 && PressHighlighted();
            }
            // Moves the highlight but doesn't end here: the key also goes to the game's input
            // below, to match the release that will follow.
            if (e.key.repeat == 0 && (k == SDLK_UP || k == SDLK_DOWN) && MenuNavigation()) {
                MoveHighlight(k == SDLK_UP ? -1 : 1);
            }
            return e.key.repeat == 0 ? Key(k, true) : false;
        }
        // Passed on whatever the menu's state, so a key pressed before a menu opened is still let
        // go.
        case SDL_KEYUP: return Key(e.key.keysym.sym, false);
        case SDL_CONTROLLERDEVICEADDED: OpenGamepad(e.cdevice.which); return true;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (auto it = pads_.find(e.cdevice.which); it != pads_.end()) {
                SDL_GameControllerClose(it->second);
                pads_.erase(it);
                // A pad pulled out with its stick tilted may send no centring event, so the axes
                // are zeroed or the player would walk on by itself.
                runtime_.Service<engine::Input>().SetGamepadAxis(engine::GamepadAxis::LeftX, 0.0f);
                runtime_.Service<engine::Input>().SetGamepadAxis(engine::GamepadAxis::LeftY, 0.0f);
            }
            return true;
        case SDL_CONTROLLERAXISMOTION: {
            engine::Input& input = runtime_.Service<engine::Input>();
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) {
                input.SetGamepadAxis(engine::GamepadAxis::LeftX, StickValue(e.caxis.value));
            } else if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) {
                // SDL's stick y grows downward; the axis grows upward.
                input.SetGamepadAxis(engine::GamepadAxis::LeftY, -StickValue(e.caxis.value));
            } else {
                return false;
            }
            return true;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
            // The d-pad acts as the arrow keys, with presses and releases both passed on, while
            // the highlight moves on the press alone. A acts on the press, and its release is
            // reported as unused.
            switch (e.cbutton.button) {
                case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return Key(SDLK_LEFT, down);
                case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return Key(SDLK_RIGHT, down);
                case SDL_CONTROLLER_BUTTON_DPAD_UP:
                    if (down && MenuNavigation()) MoveHighlight(-1);
                    return Key(SDLK_UP, down);
                case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
                    if (down && MenuNavigation()) MoveHighlight(1);
                    return Key(SDLK_DOWN, down);
                case SDL_CONTROLLER_BUTTON_A: return down && PressHighlighted();
                default: return false;
            }
        }
        default: return false;
    }
}

}  // namespace outpost_app
