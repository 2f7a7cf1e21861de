/*
 * Carries input from SDL to the game and runs the frames, with an optional recording of both.
 * EventFromSdl reduces an SDL event to an InputEvent; Apply notes it in events_, turns it back
 * into an SDL event and hands it to Route, which uses it for the window, the quit question or the
 * menus, or passes it on to input_. Step then runs one frame and writes the events noted since the
 * last one with it. Events must therefore be applied before the Step they belong to, and the
 * screen size before positions that depend on it.
 */
#include "apps/outpost/game_frame.h"

#include "apps/outpost/state_digest.h"
#include "engine/input/input.h"
#include "engine/scene/runtime.h"
#include "engine/ui/actions.h"
#include "engine/ui/ui_system.h"
#include "game/flow/PauseMenu.h"
#include "game/flow/SettingsPanel.h"
#include "game/shell/GameSettings.h"

namespace outpost_app {

// Keeps just the fields that SdlFromEvent can put back; a field added to one of the two needs its
// counterpart in the other. An event without a counterpart here gives nullopt.
std::optional<InputEvent> EventFromSdl(const SDL_Event& e) {
    using K = InputEvent::Kind;
    InputEvent out;
    switch (e.type) {
        // Quitting the application and closing the window become the same kind, and SdlFromEvent
        // turns both into a window close.
        case SDL_QUIT: out.kind = K::Close; return out;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_FOCUS_GAINED: out.kind = K::FocusGained; return out;
                case SDL_WINDOWEVENT_FOCUS_LOST: out.kind = K::FocusLost; return out;
                case SDL_WINDOWEVENT_CLOSE: out.kind = K::Close; return out;
                default: return std::nullopt;
            }
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            out.kind = e.type == SDL_KEYDOWN ? K::KeyDown : K::KeyUp;
            out.code = e.key.keysym.sym;
            out.mod = e.key.keysym.mod;
            out.repeat = e.key.repeat != 0;
            return out;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            out.kind = e.type == SDL_MOUSEBUTTONDOWN ? K::MouseDown : K::MouseUp;
            out.code = e.button.button;
            // SDL also reports touches as mouse events under this id; the flag keeps the two kinds
            // apart through the round trip.
            out.touch = e.button.which == SDL_TOUCH_MOUSEID;
            out.x = static_cast<float>(e.button.x);
            out.y = static_cast<float>(e.button.y);
            return out;
        case SDL_MOUSEMOTION:
            // Moves matter only while the left button is held (a drag).
            if (!(e.motion.state & SDL_BUTTON_LMASK)) return std::nullopt;
            out.kind = K::MouseMove;
            out.touch = e.motion.which == SDL_TOUCH_MOUSEID;
            out.x = static_cast<float>(e.motion.x);
            out.y = static_cast<float>(e.motion.y);
            return out;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            out.kind = e.type == SDL_FINGERDOWN ? K::FingerDown : e.type == SDL_FINGERUP ? K::FingerUp : K::FingerMove;
            out.finger = e.tfinger.fingerId;
            // Finger positions are fractions of the window from 0 to 1, unlike the mouse's window
            // coordinates, and stay so in the InputEvent.
            out.x = e.tfinger.x;
            out.y = e.tfinger.y;
            return out;
        case SDL_CONTROLLERDEVICEADDED:
        case SDL_CONTROLLERDEVICEREMOVED:
            out.kind = e.type == SDL_CONTROLLERDEVICEADDED ? K::PadAdded : K::PadRemoved;
            // SDL gives a device index when a pad is added but an instance id when it is removed,
            // so the two codes are not to be compared.
            out.code = e.cdevice.which;
            return out;
        case SDL_CONTROLLERAXISMOTION:
            out.kind = K::PadAxis;
            out.code = e.caxis.axis;
            out.value = e.caxis.value;
            return out;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            out.kind = e.type == SDL_CONTROLLERBUTTONDOWN ? K::PadButtonDown : K::PadButtonUp;
            out.code = e.cbutton.button;
            return out;
        default: return std::nullopt;
    }
}

SDL_Event SdlFromEvent(const InputEvent& in) {
    using K = InputEvent::Kind;
    // Zeroed first, so fields an InputEvent does not carry, such as the timestamp and window id,
    // read as 0.
    SDL_Event e{};
    switch (in.kind) {
        case K::KeyDown:
        case K::KeyUp:
            e.type = in.kind == K::KeyDown ? SDL_KEYDOWN : SDL_KEYUP;
            e.key.state = in.kind == K::KeyDown ? SDL_PRESSED : SDL_RELEASED;
            e.key.keysym.sym = in.code;
            e.key.keysym.mod = static_cast<Uint16>(in.mod);
            e.key.repeat = in.repeat ? 1 : 0;
            break;
        case K::MouseDown:
        case K::MouseUp:
            e.type = in.kind == K::MouseDown ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
            e.button.button = static_cast<Uint8>(in.code);
            e.button.which = in.touch ? SDL_TOUCH_MOUSEID : 0;
            e.button.state = in.kind == K::MouseDown ? SDL_PRESSED : SDL_RELEASED;
            e.button.x = static_cast<Sint32>(in.x);
            e.button.y = static_cast<Sint32>(in.y);
            break;
        case K::MouseMove:
            e.type = SDL_MOUSEMOTION;
            e.motion.which = in.touch ? SDL_TOUCH_MOUSEID : 0;
            // EventFromSdl lets a move through only with the left button held, so that state can
            // be filled in without being stored.
            e.motion.state = SDL_BUTTON_LMASK;
            e.motion.x = static_cast<Sint32>(in.x);
            e.motion.y = static_cast<Sint32>(in.y);
            break;
        case K::FingerDown:
        case K::FingerMove:
        case K::FingerUp:
            e.type = in.kind == K::FingerDown ? SDL_FINGERDOWN : in.kind == K::FingerUp ? SDL_FINGERUP : SDL_FINGERMOTION;
            e.tfinger.fingerId = in.finger;
            e.tfinger.x = in.x;
            e.tfinger.y = in.y;
            break;
        case K::FocusGained:
        case K::FocusLost:
        case K::Close:
            e.type = SDL_WINDOWEVENT;
            e.window.event = in.kind == K::FocusGained  ? SDL_WINDOWEVENT_FOCUS_GAINED
                             : in.kind == K::FocusLost ? SDL_WINDOWEVENT_FOCUS_LOST
                                                       : SDL_WINDOWEVENT_CLOSE;
            break;
        case K::PadAdded:
        case K::PadRemoved:
            e.type = in.kind == K::PadAdded ? SDL_CONTROLLERDEVICEADDED : SDL_CONTROLLERDEVICEREMOVED;
            e.cdevice.which = in.code;
            break;
        case K::PadAxis:
            e.type = SDL_CONTROLLERAXISMOTION;
            e.caxis.axis = static_cast<Uint8>(in.code);
            e.caxis.value = static_cast<Sint16>(in.value);
            break;
        case K::PadButtonDown:
        case K::PadButtonUp:
            e.type = in.kind == K::PadButtonDown ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
            e.cbutton.button = static_cast<Uint8>(in.code);
            e.cbutton.state = in.kind == K::PadButtonDown ? SDL_PRESSED : SDL_RELEASED;
            break;
        // Has no SDL form here and would leave the type at 0; Apply handles this kind itself and
        // returns before the conversion.
        case K::ScreenSize: break;
    }
    return e;
}

// Goes through Apply so that a change of size is noted among the events in its right place. An
// unchanged size adds nothing; sizeKnown_ lets the first one through even if it equals the initial
// size_.
void GameFrame::SetScreenSize(glm::ivec2 size) {
    if (sizeKnown_ && size == size_) return;
    InputEvent e;
    e.kind = InputEvent::Kind::ScreenSize;
    e.x = static_cast<float>(size.x);
    e.y = static_cast<float>(size.y);
    Apply(e);
}

std::string GameFrame::HitAt(float x, float y) const {
    const engine::UiHit hit = runtime_.Service<engine::UiSystem>().HitTest({x, y});
    return hit.object ? engine::ui::ObjectPath(*hit.object) : std::string();
}

// The one way in for input: noting and routing happen together, so what is noted is what the game
// was given, in the same order.
void GameFrame::Apply(const InputEvent& event) {
    using K = InputEvent::Kind;
    InputEvent e = event;
    // The object under a press is looked up before routing, while the press has not yet changed
    // anything. The lookup is done only when there is a writer.
    if (writer_) {
        if (e.kind == K::MouseDown) e.hit = HitAt(e.x, e.y);
        // Scales the fractions to screen units: x 0.5 on a screen 1280 wide tests at 640. This
        // needs the size to have been applied earlier.
        if (e.kind == K::FingerDown) e.hit = HitAt(e.x * static_cast<float>(size_.x), e.y * static_cast<float>(size_.y));
    }
    events_.push_back(e);
    if (e.kind == K::ScreenSize) {
        size_ = {static_cast<int>(e.x), static_cast<int>(e.y)};
        sizeKnown_ = true;
        runtime_.Service<engine::UiSystem>().SetScreenSize({e.x, e.y});
        return;
    }
    Route(SdlFromEvent(e));
}

// Returns true when the key was used up here. The order of the checks sets the priority:
// fullscreen, the quit question, a settings panel waiting for a key, Escape, then the backpack.
bool GameFrame::HandleKey(const SDL_KeyboardEvent& key) {
    if (key.type != SDL_KEYDOWN) return false;
    const SDL_Keycode k = key.keysym.sym;
    const bool alt = (key.keysym.mod & KMOD_ALT) != 0;
    // Tested ahead of the quit question, so switching fullscreen neither answers nor withdraws it.
    if (k == SDLK_F11 || (alt && (k == SDLK_RETURN || k == SDLK_KP_ENTER))) {
        // Auto-repeat is used up without effect; a held key would otherwise flip the window back
        // and forth.
        if (!key.repeat) {
            window_.ToggleFullscreen();
            // Kept in the settings, as the settings panel's switch would.
            outpost::GameSettings::SetFullscreen(runtime_, window_.Fullscreen());
        }
        return true;
    }
    if (quitQuestion_) {
        if (k == SDLK_ESCAPE || k == SDLK_RETURN || k == SDLK_KP_ENTER) {
            quit_ = true;
        } else {
            quitQuestion_ = false;
        }
        return true;
    }
    // Copied into a string because SDL_GetKeyName's result is only good until its next call.
    const std::string name = SDL_GetKeyName(k);
    // The settings panel waiting for a new key takes every key but Escape,
    // which cancels the wait (GameBack).
    auto* settings = runtime_.FindObjectOfType<outpost::SettingsPanel>();
    if (settings && settings->WaitingForKey() && k != SDLK_ESCAPE) {
        if (!key.repeat) settings->KeyPressed(name);
        return true;
    }
    if (k == SDLK_ESCAPE) {
        // The question comes up only when the game had nothing to go back from, or has no
        // PauseMenu at all.
        if (!key.repeat && !GameBack()) quitQuestion_ = true;
        return true;
    }
    const std::string action = runtime_.Service<engine::Input>().Bindings().ActionOf(name);
    // I opens the backpack too unless the player gave it to another action.
    if (action == outpost::GameSettings::kBackpackAction || (action.empty() && k == SDLK_i)) {
        if (!key.repeat) {
            if (auto* pause = runtime_.FindObjectOfType<outpost::PauseMenu>()) pause->BackpackKey();
        }
        return true;
    }
    return false;
}

// False both when there is no PauseMenu and when its Back did nothing; Escape relies on this to
// raise the quit question.
bool GameFrame::GameBack() {
    auto* pause = runtime_.FindObjectOfType<outpost::PauseMenu>();
    return pause && pause->Back();
}

void GameFrame::Route(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT: quit_ = true; return;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) runtime_.NotifyFocus(true);
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                runtime_.NotifyFocus(false);
                input_.FocusLost();
            }
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) quit_ = true;
            return;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Read before HandleKey, which may clear the question. For a key release HandleKey
            // returns false at once, so it is the flags that stop it here while the question
            // stands.
            const bool asked = quitQuestion_;
            // Keys used here (and those that answer the quit question)
            // do not reach the game's input.
            if (HandleKey(e.key) || asked || quitQuestion_) return;
            break;
        }
        case SDL_CONTROLLERBUTTONDOWN:
            // Start and B withdraw the question or go back, but unlike Escape they never raise it,
            // as GameBack's result is ignored.
            if (e.cbutton.button == SDL_CONTROLLER_BUTTON_START || e.cbutton.button == SDL_CONTROLLER_BUTTON_B) {
                if (quitQuestion_) quitQuestion_ = false;
                else GameBack();
                return;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_FINGERDOWN:
            if (quitQuestion_) {
                quitQuestion_ = false;
                return;
            }
            break;
        default: break;
    }
    // Reached by what was not used above. size_ goes along because finger events hold fractions,
    // not positions.
    input_.Handle(e, size_);
}

// The result is false only after a press of the pause menu's buttons; quitting by key or by
// closing the window shows in quit_ alone.
bool GameFrame::Step(float dt) {
    runtime_.Frame(dt);
    bool going = true;
    // A press of the pause menu's buttons during the frame.
    if (outpost::PauseMenu::menuRequested || outpost::PauseMenu::quitRequested) {
        menu_ = outpost::PauseMenu::menuRequested;
        // The flags are static and outlive this object, so they are cleared once read; a later
        // GameFrame would otherwise stop after its first frame.
        outpost::PauseMenu::menuRequested = outpost::PauseMenu::quitRequested = false;
        quit_ = true;
        going = false;
    }
    // Comes after the menu check so that the last frame is written too, with backToMenu already
    // set.
    if (writer_ && writer_->IsOpen()) {
        RecordedFrame f;
        f.dt = dt;
        f.events = std::move(events_);
        f.backToMenu = menu_;
        const std::uint32_t every = writer_->Header().digestEvery;
        // The frame at hand is not counted yet, hence the + 1: with digestEvery 60, a count of 59
        // gives 60 and the 60th frame carries a digest. It is taken after the frame has run, so it
        // describes the state the frame led to.
        if ((writer_->FrameCount() + 1) % every == 0) f.digest = DigestState(runtime_);
        writer_->Frame(f);
    }
    // Needed without a writer, where the events would pile up, and after the move above, which
    // leaves the vector's content unspecified.
    events_.clear();
    return going;
}

}  // namespace outpost_app
