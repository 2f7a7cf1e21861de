#include "apps/outpost/window_app.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <thread>

#include <imgui.h>

#include "apps/outpost/desktop_folders.h"
#include "apps/outpost/mixer_audio.h"
#include "engine/audio/audio_source.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/scene/runtime.h"
#include "engine/ui/ui_system.h"
#include "engine/platform/data_folder.h"
#include "game/shell/GameSettings.h"
#include "game/shell/HintLine.h"
#include "game/flow/PauseMenu.h"
#include "game/flow/SettingsPanel.h"
#include "game/shell/TextBinding.h"

namespace outpost_app {

std::unique_ptr<WindowApp> WindowApp::Open(engine::Runtime& runtime, const WindowAppSettings& settings,
                                           std::string& error, bool* noDisplay) {
    std::unique_ptr<WindowApp> app(new WindowApp(runtime));
    WindowSettings window = settings.window;
    app->rememberPlace_ = settings.rememberPlace;
    if (settings.rememberPlace) window.place = outpost::GameSettings::Current().window;
    app->window_ = Window::Open(window, error, noDisplay);
    if (!app->window_) return nullptr;
    app->NotePlace();
    // The frame-time line: pinned 12 units from the lower right corner,
    // where the game's panels leave room.
    app->frameLineLayout_.SetAnchors({1.0f, 0.0f}, {1.0f, 0.0f});
    app->frameLineLayout_.SetPivot({1.0f, 0.0f});
    app->frameLineLayout_.SetAnchoredPosition({-12.0f, 12.0f});
    app->fullscreenRequest_ = runtime.Service<engine::UiSystem>().FullscreenRequested();
    if (!app->renderer_.Init(error)) return nullptr;
    const FontChoice font = ChooseFont(settings.fontPath);
    if (!font.warning.empty()) engine::Log::Warning("window", font.warning);
    std::string warning;
    if (!app->imgui_.Init(font.path, app->window_->PixelScale(), warning, error)) return nullptr;
    if (!warning.empty()) engine::Log::Warning("window", warning);
    engine::Log::Info("window", "video " + app->window_->VideoDriver() + ", OpenGL renderer " +
                                    app->window_->RendererName());

    std::string padError;
    app->frame_.Record(settings.recording);
    if (!app->frame_.Router().EnableGamepads(padError)) engine::Log::Info("window", "no gamepad support: " + padError);
    if (settings.sound) {
        std::string soundError;
        if (auto mixer = MixerAudioBackend::Open(soundError)) {
            app->mixer_ = mixer.get();
            runtime.Service<engine::AudioSystem>().SetBackend(std::move(mixer));
            app->sound_ = true;
            // Sources that started playing with the scene, before there was a
            // sound device (the music), start again on it.
            for (engine::AudioSource* source : runtime.FindObjectsOfType<engine::AudioSource>()) {
                if (source->Loop() && source->Clip() && source->IsActiveAndEnabled()) source->Play();
            }
        } else {
            engine::Log::Info("window", "playing without sound: " + soundError);
        }
    }
    return app;
}

WindowApp::~WindowApp() {
    if (rememberPlace_ && place_) outpost::GameSettings::SetWindowPlace(*place_);
    // The mixer belongs to this window's lifetime; the runtime goes back to silence.
    if (sound_) runtime_.Service<engine::AudioSystem>().SetBackend(nullptr);
}

bool WindowApp::Fullscreen() const { return window_->Fullscreen(); }

void WindowApp::ToggleFullscreen() {
    window_->ToggleFullscreen();
    fullscreenRequest_ = window_->Fullscreen();
}

void WindowApp::PumpEvents(bool replaying) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_WINDOWEVENT &&
            (e.window.event == SDL_WINDOWEVENT_MOVED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
             e.window.event == SDL_WINDOWEVENT_MAXIMIZED || e.window.event == SDL_WINDOWEVENT_RESTORED)) {
            NotePlace();
        }
        // The window's own keys (F3, F12) stay here: they change nothing in
        // the game, so a recording leaves them out, and a replay's viewer
        // may use them too.
        if (e.type == SDL_KEYDOWN) {
            switch (InputRouter::WindowCommandOf(e.key)) {
                case WindowCommand::FrameTimeLine: frameLine_ = !frameLine_; continue;
                case WindowCommand::Screenshot: screenshotAsked_ = true; continue;
                case WindowCommand::Held: continue;
                case WindowCommand::None: break;
            }
        }
        const std::optional<InputEvent> event = EventFromSdl(e);
        if (!event) continue;
        if (!replaying) {
            frame_.Apply(*event);
        } else if (event->kind == InputEvent::Kind::Close) {
            // A replay is watched: only closing the window is the viewer's.
            quit_ = true;
        }
    }
}

void WindowApp::DrawQuitQuestion() {
    if (!frame_.QuitQuestionShown()) return;
    const char* title = outpost::AppText(outpost::AppTextId::QuitQuestion);
    const char* hint = outpost::AppText(outpost::AppTextId::QuitKeys);
    ImFont* big = imgui_.Fonts().ForSize(28.0f);
    ImFont* small = imgui_.Fonts().ForSize(16.0f);
    const ImVec2 t = big->CalcTextSizeA(28.0f, FLT_MAX, 0.0f, title);
    const ImVec2 h = small->CalcTextSizeA(16.0f, FLT_MAX, 0.0f, hint);

    ImDrawList* dl = imgui_.DrawList();
    const ImVec2 size = ImGui::GetIO().DisplaySize;
    dl->AddRectFilled(ImVec2(0, 0), size, IM_COL32(0, 0, 0, 140));
    const ImVec2 box(std::max({420.0f, t.x + 48.0f, h.x + 48.0f}), 130.0f);
    const ImVec2 p0((size.x - box.x) * 0.5f, (size.y - box.y) * 0.5f);
    const ImVec2 p1(p0.x + box.x, p0.y + box.y);
    dl->AddRectFilled(p0, p1, IM_COL32(40, 44, 52, 240), 12.0f);
    dl->AddRect(p0, p1, IM_COL32(230, 200, 90, 255), 12.0f, 0, 2.0f);
    dl->AddText(big, 28.0f, ImVec2(p0.x + (box.x - t.x) * 0.5f, p0.y + 26.0f), IM_COL32(255, 255, 255, 255), title);
    dl->AddText(small, 16.0f, ImVec2(p0.x + (box.x - h.x) * 0.5f, p0.y + 84.0f), IM_COL32(210, 210, 210, 255), hint);
}

void WindowApp::NotePlace() {
    const Uint32 flags = SDL_GetWindowFlags(window_->Handle());
    if (flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_MINIMIZED)) return;
    WindowPlace now = window_->Place();
    // A maximised window keeps the size and place it goes back to.
    if (now.maximized && place_) {
        place_->maximized = true;
        return;
    }
    place_ = now;
}

std::string WindowApp::FrameTimeLine() const {
    char ms[32];
    std::snprintf(ms, sizeof ms, "%.1f", frameTimes_.MillisecondsPerFrame());
    std::string line = outpost::AppText(outpost::AppTextId::FrameTimeLine);
    for (const auto& [mark, value] : {std::pair<std::string, std::string>{"{0}", std::to_string(frameTimes_.FramesPerSecond())},
                                      std::pair<std::string, std::string>{"{1}", ms}}) {
        if (const auto at = line.find(mark); at != std::string::npos) line.replace(at, mark.size(), value);
    }
    return line;
}

void WindowApp::DrawFrameTimeLine() {
    if (!frameLine_) return;
    constexpr float kSize = 16.0f;
    const std::string text = FrameTimeLine();
    ImFont* font = imgui_.Fonts().ForSize(kSize);
    const ImVec2 t = font->CalcTextSizeA(kSize, FLT_MAX, 0.0f, text.c_str());
    frameLineLayout_.SetSizeDelta({t.x + 16.0f, t.y + 8.0f});
    const ImVec2 screen = ImGui::GetIO().DisplaySize;
    // The layout's rectangle has y up from the bottom; the draw list's y runs down.
    const engine::ui::Rect r = frameLineLayout_.Place({0.0f, 0.0f, screen.x, screen.y});
    const ImVec2 p0(r.x, screen.y - r.y - r.height);
    const ImVec2 p1(p0.x + r.width, p0.y + r.height);
    ImDrawList* dl = imgui_.DrawList();
    dl->AddRectFilled(p0, p1, IM_COL32(0, 0, 0, 170), 6.0f);
    dl->AddText(font, kSize, ImVec2(p0.x + 8.0f, p0.y + 4.0f), IM_COL32(235, 255, 235, 255), text.c_str());
}

void WindowApp::SaveScreenshot(const Image& picture) {
    const std::filesystem::path folder = PicturesFolder();
    std::string error;
    std::string said;
    if (folder.empty()) {
        error = "no pictures folder (no HOME)";
    } else if (engine::EnsureFolder(folder, "pictures folder", &error).empty()) {
        // error says why
    } else {
        const std::filesystem::path file = NewScreenshotPath(folder, std::time(nullptr));
        if (WritePng(picture, file.string(), error)) {
            lastScreenshot_ = file.string();
            engine::Log::Info("window", "screenshot saved to " + lastScreenshot_);
            said = std::string(outpost::AppText(outpost::AppTextId::ScreenshotSaved)) + " " + file.filename().string();
        }
    }
    if (said.empty()) {
        engine::Log::Warning("window", "screenshot not saved: " + error);
        said = std::string(outpost::AppText(outpost::AppTextId::ScreenshotFailed)) + " " + error;
    }
    if (auto* hint = runtime_.FindObjectOfType<outpost::HintLine>()) hint->ShowText(said, 3);
}

bool WindowApp::Frame(float dt, Image* capture) { return RunFrame(dt, capture, nullptr); }

bool WindowApp::ReplayFrame(float dt, const std::vector<InputEvent>& events) { return RunFrame(dt, nullptr, &events); }

bool WindowApp::RunFrame(float dt, Image* capture, const std::vector<InputEvent>* replay) {
    if (replay) {
        PumpEvents(true);
        if (quit_) return false;
        for (const InputEvent& e : *replay) frame_.Apply(e);
    } else {
        // The widget tree is laid out in window units, the units of pointer events.
        frame_.SetScreenSize(window_->Size());
        PumpEvents(false);
        // A resize during the events counts from this frame on.
        frame_.SetScreenSize(window_->Size());
    }
    if (frame_.QuitRequested()) return false;
    PrepareSounds();
    const bool going = frame_.Step(dt);
    FollowFullscreenRequest();
    if (!going) return false;

    frameTimes_.Add(dt);
    const glm::ivec2 pixels = window_->DrawableSize();
    stats_ = renderer_.Draw(runtime_, pixels.x, pixels.y);
    imgui_.BeginFrame(window_->Size(), window_->PixelScale(), dt);
    widgets_ = ui_.Draw(runtime_, *imgui_.DrawList(), imgui_.Fonts(), frame_.Router().Highlighted());
    DrawQuitQuestion();
    DrawFrameTimeLine();
    imgui_.EndFrame();
    if (capture) *capture = ReadFramebuffer(pixels.x, pixels.y);
    if (screenshotAsked_) {
        screenshotAsked_ = false;
        SaveScreenshot(capture ? *capture : ReadFramebuffer(pixels.x, pixels.y));
    }
    window_->Swap();
    return !QuitRequested();
}

void WindowApp::FollowFullscreenRequest() {
    // Only a change of the request moves the window, so a window opened
    // windowed on purpose (--windowed, screenshots) stays so until the
    // player switches.
    const bool wanted = runtime_.Service<engine::UiSystem>().FullscreenRequested();
    if (wanted == fullscreenRequest_) return;
    fullscreenRequest_ = wanted;
    if (window_->Fullscreen() != wanted) window_->SetFullscreen(wanted);
}

// Loads a scene's clips once, when the active scene's index changes. It runs before the runtime's
// step, so a scene switched to during one frame is prepared at the start of the next.
void WindowApp::PrepareSounds() {
    if (!mixer_ || runtime_.ActiveSceneIndex() == soundsScene_) return;
    // The backend in the runtime may have been replaced since (a test recording).
    if (&runtime_.Service<engine::AudioSystem>().Backend() != mixer_) {
        // Once replaced, the mixer may no longer exist; dropping the pointer ends preloading for
        // good. The check compares addresses and does not touch the old mixer.
        mixer_ = nullptr;
        return;
    }
    soundsScene_ = runtime_.ActiveSceneIndex();
    mixer_->Preload(SceneClips(runtime_));
}

void WindowApp::Run() {
    engine::RealClock clock;
    FramePacer pacer;
    std::optional<int> applied;  // the settings' rate the pacer follows
    const auto seconds = [] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    };
    while (Frame(clock.Tick())) {
        // The settings panel may change the rate at any frame.
        const int rate = outpost::GameSettings::Current().frameRate;
        if (rate != applied) {
            applied = rate;
            pacer.SetRate(rate);
            if (SDL_GL_SetSwapInterval(pacer.Vsync() ? 1 : 0) != 0 && pacer.Vsync()) {
                // A driver without vsync: the limiter paces at the screen's refresh.
                SDL_DisplayMode mode{};
                const int display = SDL_GetWindowDisplayIndex(window_->Handle());
                const bool known = SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0;
                pacer.SetRate(known ? mode.refresh_rate : 60);
                engine::Log::Info("window", "no vsync from the driver: frames paced at " +
                                                std::to_string(known ? mode.refresh_rate : 60) + " a second");
            }
        }
        // A minimised window shows nothing and vsync no longer paces the
        // loop: keep the game going at a gentle rate instead of spinning.
        if (SDL_GetWindowFlags(window_->Handle()) & SDL_WINDOW_MINIMIZED) SDL_Delay(30);
        if (const double wait = pacer.WaitAfterFrame(seconds()); wait > 0.0) {
            std::this_thread::sleep_for(std::chrono::duration<double>(wait));
        }
    }
}

}  // namespace outpost_app
