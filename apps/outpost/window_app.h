#pragma once
// The game in a window: each frame takes the window's events (input, focus,
// resizing, quitting), runs one engine frame, draws the scene and the widget
// tree over it, and shows the picture.
//
// Desktop behaviour: closing the window quits at once. Escape, a gamepad's
// Start or B first go to the game's pause menu (game/flow/PauseMenu.h: in a
// level it closes the top panel or opens or closes the pause menu). When the
// game has no use for Escape (the start menu), it opens a quit question drawn
// over the game (which keeps running behind it); Escape again or Enter quits,
// any other key or a click closes the question. F11 and Alt+Enter toggle
// fullscreen (and keep the choice in the settings); the window also follows
// the game's request (engine::UiSystem::RequestFullscreen, the settings
// panel) whenever the request changes. The backpack key is the one bound to
// the game's Backpack action (B unless the player moved it), and I. While
// the settings panel waits for a new key, every key but Escape and F11 goes
// to it. Tab picks a button and Enter or Space presses it
// (input_router.h). The pause menu's Quit ends Frame(); its Save and quit to
// the menu does too, with MenuRequested() set: the program starts the game
// again from its menu.
#include <memory>
#include <string>

#include <SDL.h>

#include "apps/outpost/imgui_layer.h"
#include "apps/outpost/input_router.h"
#include "apps/outpost/scene_renderer.h"
#include "apps/outpost/screenshot.h"
#include "apps/outpost/ui_painter.h"
#include "apps/outpost/window.h"

namespace engine {
class Runtime;
class SceneObject;
}

namespace outpost_app {

class MixerAudioBackend;

struct WindowAppSettings {
    WindowSettings window;
    std::string fontPath;  // empty: DejaVuSans
    bool sound = true;     // open the sound device (SDL_mixer)
};

class WindowApp {
public:
    // Opens the window, the renderer, 2D drawing and (if asked) sound for
    // `runtime`, which must outlive the app. Nothing when there is no display or no OpenGL 3.3, with
    // `error` saying why and `noDisplay` (when given) whether there was no
    // display at all (Window::Open). A missing sound device or font is only logged.
    static std::unique_ptr<WindowApp> Open(engine::Runtime& runtime, const WindowAppSettings& settings,
                                           std::string& error, bool* noDisplay = nullptr);
    ~WindowApp();
    WindowApp(const WindowApp&) = delete;
    WindowApp& operator=(const WindowApp&) = delete;

    // One frame of `dt` seconds of real time. With `capture` the finished
    // picture is read back before it is shown. False once the user quit.
    bool Frame(float dt, Image* capture = nullptr);
    // Frames on the real clock until the user quits.
    void Run();

    bool QuitRequested() const { return quit_; }
    bool MenuRequested() const { return menu_; }
    bool QuitQuestionShown() const { return quitQuestion_; }
    Window& GetWindow() { return *window_; }
    const SceneDrawStats& LastDrawStats() const { return stats_; }
    SceneRenderer& Renderer() { return renderer_; }
    bool HasSound() const { return sound_; }
    int LastWidgetCount() const { return widgets_; }
    // The button the keyboard highlights (Tab), or null.
    const engine::SceneObject* HighlightedButton() const { return input_.Highlighted(); }

private:
    explicit WindowApp(engine::Runtime& runtime) : runtime_(runtime), input_(runtime) {}
    void PumpEvents();
    // True when the key was used here and must not reach the game's input.
    bool HandleKey(const SDL_KeyboardEvent& key);
    void FollowFullscreenRequest();
    void DrawQuitQuestion();
    // Makes the sounds of a newly loaded scene ready (synthesized, converted)
    // so that their first play does not stall a frame.
    void PrepareSounds();

    engine::Runtime& runtime_;
    std::unique_ptr<Window> window_;
    SceneRenderer renderer_;
    ImGuiLayer imgui_;
    UiPainter ui_;
    InputRouter input_;
    SceneDrawStats stats_;
    int widgets_ = 0;
    bool sound_ = false;
    MixerAudioBackend* mixer_ = nullptr;  // owned by the runtime's AudioSystem
    int soundsScene_ = -2;                      // the scene whose sounds were prepared
    // Escape, Start or B: true when the game used it.
    bool GameBack();

    bool quit_ = false;
    bool menu_ = false;
    bool quitQuestion_ = false;
    bool fullscreenRequest_ = false;  // the request last followed
};

}  // namespace outpost_app
