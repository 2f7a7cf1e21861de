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
// again from its menu. The routing and the engine frame are GameFrame's
// (game_frame.h), which a session's recording and its replay go through too.
//
// Conveniences of the window: F3 shows and hides the frame-time line in the
// lower right corner (frames a second, milliseconds a frame); F12 saves the
// next frame as a PNG in the pictures folder (desktop_folders.h) and says
// so in the game's hint line. Run() paces its frames by the settings' frame
// rate (frame_pacer.h). With rememberPlace the window opens where it was
// when the game last closed (fitted onto the screen) and keeps its place in
// the settings as it closes.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <SDL.h>

#include "apps/outpost/frame_pacer.h"
#include "apps/outpost/game_frame.h"
#include "apps/outpost/imgui_layer.h"
#include "apps/outpost/input_router.h"
#include "apps/outpost/scene_renderer.h"
#include "apps/outpost/screenshot.h"
#include "apps/outpost/ui_painter.h"
#include "apps/outpost/window.h"
#include "engine/ui/rect_layout.h"

namespace engine {
class Runtime;
class SceneObject;
}

namespace outpost_app {

class MixerAudioBackend;

struct WindowAppSettings {
    WindowSettings window;
    std::string fontPath;  // empty: the font fontconfig finds (ChooseFont)
    bool sound = true;     // open the sound device (SDL_mixer)
    // Open at the place kept in the settings, and keep the place there.
    bool rememberPlace = false;
    RecordingWriter* recording = nullptr;  // the session's frames go there (recording.h)
};

class WindowApp : public WindowControl {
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
    // A frame of a replay: the recorded events instead of the window's
    // input (closing the window still quits).
    bool ReplayFrame(float dt, const std::vector<InputEvent>& events);
    // Frames on the real clock until the user quits.
    void Run();

    bool QuitRequested() const { return quit_ || frame_.QuitRequested(); }
    bool MenuRequested() const { return frame_.MenuRequested(); }
    bool QuitQuestionShown() const { return frame_.QuitQuestionShown(); }
    GameFrame& Game() { return frame_; }
    bool FrameTimeLineShown() const { return frameLine_; }
    // The text of the frame-time line (also while hidden).
    std::string FrameTimeLine() const;
    // The file the last F12 saved, or empty.
    const std::string& LastScreenshot() const { return lastScreenshot_; }
    Window& GetWindow() { return *window_; }
    const SceneDrawStats& LastDrawStats() const { return stats_; }
    SceneRenderer& Renderer() { return renderer_; }
    bool HasSound() const { return sound_; }
    int LastWidgetCount() const { return widgets_; }
    // The button the keyboard highlights (Tab), or null.
    const engine::SceneObject* HighlightedButton() const { return frame_.Router().Highlighted(); }

private:
    explicit WindowApp(engine::Runtime& runtime) : runtime_(runtime), frame_(runtime, *this) {}
    bool Fullscreen() const override;
    void ToggleFullscreen() override;
    // `replay`: the recorded events of the frame instead of the window's.
    bool RunFrame(float dt, Image* capture, const std::vector<InputEvent>* replay);
    void PumpEvents(bool replaying);
    void FollowFullscreenRequest();
    void DrawQuitQuestion();
    void DrawFrameTimeLine();
    // Saves `picture` (F12) into the pictures folder and says so.
    void SaveScreenshot(const Image& picture);
    // The window's place as it would be restored, while it is neither
    // fullscreen nor minimised.
    void NotePlace();
    // Makes the sounds of a newly loaded scene ready (synthesized, converted)
    // so that their first play does not stall a frame.
    void PrepareSounds();

    engine::Runtime& runtime_;
    std::unique_ptr<Window> window_;
    SceneRenderer renderer_;
    ImGuiLayer imgui_;
    UiPainter ui_;
    GameFrame frame_;
    SceneDrawStats stats_;
    int widgets_ = 0;
    bool sound_ = false;
    MixerAudioBackend* mixer_ = nullptr;  // owned by the runtime's AudioSystem
    int soundsScene_ = -2;                      // the scene whose sounds were prepared
    bool quit_ = false;  // the window closed during a replay
    bool fullscreenRequest_ = false;  // the request last followed

    bool frameLine_ = false;
    FrameTimes frameTimes_;
    engine::RectLayout frameLineLayout_;  // the line's corner
    bool screenshotAsked_ = false;
    std::string lastScreenshot_;
    bool rememberPlace_ = false;
    std::optional<WindowPlace> place_;  // the last place noted
};

}  // namespace outpost_app
