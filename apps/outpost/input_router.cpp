#include "apps/outpost/input_router.h"

#include "engine/input/input.h"
#include "engine/scene/runtime.h"
#include "engine/ui/ui_system.h"

namespace outpost_app {
namespace {

// SDL's stick range, -32768 to 32767, to -1..1.
float StickValue(Sint16 v) { return v < 0 ? static_cast<float>(v) / 32768.0f : static_cast<float>(v) / 32767.0f; }

}  // namespace

InputRouter::~InputRouter() {
    for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad);
    if (gamepads_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool InputRouter::EnableGamepads(std::string& error) {
    if (gamepads_) return true;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        error = SDL_GetError();
        return false;
    }
    gamepads_ = true;
    return true;
}

void InputRouter::OpenGamepad(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) return;
    if (SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex)) {
        pads_[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad))] = pad;
    }
}

bool InputRouter::Key(SDL_Keycode key, bool down) {
    engine::Key k;
    switch (key) {
        case SDLK_LEFT: k = engine::Key::Left; break;
        case SDLK_RIGHT: k = engine::Key::Right; break;
        case SDLK_UP: k = engine::Key::Up; break;
        case SDLK_DOWN: k = engine::Key::Down; break;
        case SDLK_a: k = engine::Key::A; break;
        case SDLK_d: k = engine::Key::D; break;
        case SDLK_w: k = engine::Key::W; break;
        case SDLK_s: k = engine::Key::S; break;
        default: return false;
    }
    engine::Input& input = runtime_.Service<engine::Input>();
    if (down) input.KeyDown(k);
    else input.KeyUp(k);
    return true;
}

void InputRouter::FocusLost() {
    runtime_.Service<engine::Input>().ReleaseAll();
    runtime_.Service<engine::UiSystem>().CancelPointers();
    mouseDown_ = false;
}

bool InputRouter::Handle(const SDL_Event& e, glm::ivec2 windowSize) {
    engine::UiSystem& ui = runtime_.Service<engine::UiSystem>();
    const glm::vec2 size(static_cast<float>(windowSize.x), static_cast<float>(windowSize.y));
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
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
            ui.PointerDown(FingerPointer(e.tfinger.fingerId), {e.tfinger.x * size.x, e.tfinger.y * size.y});
            return true;
        case SDL_FINGERMOTION:
            ui.PointerMove(FingerPointer(e.tfinger.fingerId), {e.tfinger.x * size.x, e.tfinger.y * size.y});
            return true;
        case SDL_FINGERUP:
            ui.PointerUp(FingerPointer(e.tfinger.fingerId), {e.tfinger.x * size.x, e.tfinger.y * size.y});
            return true;
        case SDL_KEYDOWN:
            return e.key.repeat == 0 ? Key(e.key.keysym.sym, true) : false;
        case SDL_KEYUP: return Key(e.key.keysym.sym, false);
        case SDL_CONTROLLERDEVICEADDED: OpenGamepad(e.cdevice.which); return true;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (auto it = pads_.find(e.cdevice.which); it != pads_.end()) {
                SDL_GameControllerClose(it->second);
                pads_.erase(it);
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
            switch (e.cbutton.button) {
                case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return Key(SDLK_LEFT, down);
                case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return Key(SDLK_RIGHT, down);
                case SDL_CONTROLLER_BUTTON_DPAD_UP: return Key(SDLK_UP, down);
                case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return Key(SDLK_DOWN, down);
                default: return false;
            }
        }
        default: return false;
    }
}

}  // namespace outpost_app
