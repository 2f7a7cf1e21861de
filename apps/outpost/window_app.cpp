#include "apps/outpost/window_app.h"

#include <algorithm>

#include <imgui.h>

#include "apps/outpost/mixer_audio.h"
#include "engine/audio/audio_source.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/scene/runtime.h"
#include "engine/ui/ui_system.h"
#include "game/shell/GameSettings.h"
#include "game/flow/PauseMenu.h"
#include "game/flow/SettingsPanel.h"
#include "game/shell/TextBinding.h"

namespace outpost_app {

std::unique_ptr<WindowApp> WindowApp::Open(engine::Runtime& runtime, const WindowAppSettings& settings,
                                           std::string& error, bool* noDisplay) {
    std::unique_ptr<WindowApp> app(new WindowApp(runtime));
    app->window_ = Window::Open(settings.window, error, noDisplay);
    if (!app->window_) return nullptr;
    app->fullscreenRequest_ = runtime.Service<engine::UiSystem>().FullscreenRequested();
    if (!app->renderer_.Init(error)) return nullptr;
    std::string warning;
    const std::string font = settings.fontPath.empty() ? kDefaultFontPath : settings.fontPath;
    if (!app->imgui_.Init(font, app->window_->PixelScale(), warning, error)) return nullptr;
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

    const glm::ivec2 pixels = window_->DrawableSize();
    stats_ = renderer_.Draw(runtime_, pixels.x, pixels.y);
    imgui_.BeginFrame(window_->Size(), window_->PixelScale(), dt);
    widgets_ = ui_.Draw(runtime_, *imgui_.DrawList(), imgui_.Fonts(), frame_.Router().Highlighted());
    DrawQuitQuestion();
    imgui_.EndFrame();
    if (capture) *capture = ReadFramebuffer(pixels.x, pixels.y);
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

void WindowApp::PrepareSounds() {
    if (!mixer_ || runtime_.ActiveSceneIndex() == soundsScene_) return;
    // The backend in the runtime may have been replaced since (a test recording).
    if (&runtime_.Service<engine::AudioSystem>().Backend() != mixer_) {
        mixer_ = nullptr;
        return;
    }
    soundsScene_ = runtime_.ActiveSceneIndex();
    mixer_->Preload(SceneClips(runtime_));
}

void WindowApp::Run() {
    engine::RealClock clock;
    while (Frame(clock.Tick())) {
        // A minimised window shows nothing and vsync no longer paces the
        // loop: keep the game going at a gentle rate instead of spinning.
        if (SDL_GetWindowFlags(window_->Handle()) & SDL_WINDOW_MINIMIZED) SDL_Delay(30);
    }
}

}  // namespace outpost_app
