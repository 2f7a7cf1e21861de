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
    if (!app->input_.EnableGamepads(padError)) engine::Log::Info("window", "no gamepad support: " + padError);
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

bool WindowApp::HandleKey(const SDL_KeyboardEvent& key) {
    if (key.type != SDL_KEYDOWN) return false;
    const SDL_Keycode k = key.keysym.sym;
    const bool alt = (key.keysym.mod & KMOD_ALT) != 0;
    if (k == SDLK_F11 || (alt && (k == SDLK_RETURN || k == SDLK_KP_ENTER))) {
        if (!key.repeat) {
            window_->ToggleFullscreen();
            // Kept in the settings, as the settings panel's switch would.
            fullscreenRequest_ = window_->Fullscreen();
            outpost::GameSettings::SetFullscreen(runtime_, fullscreenRequest_);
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
    const std::string name = SDL_GetKeyName(k);
    // The settings panel waiting for a new key takes every key but Escape,
    // which cancels the wait (GameBack).
    auto* settings = runtime_.FindObjectOfType<outpost::SettingsPanel>();
    if (settings && settings->WaitingForKey() && k != SDLK_ESCAPE) {
        if (!key.repeat) settings->KeyPressed(name);
        return true;
    }
    if (k == SDLK_ESCAPE) {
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

bool WindowApp::GameBack() {
    auto* pause = runtime_.FindObjectOfType<outpost::PauseMenu>();
    return pause && pause->Back();
}

void WindowApp::PumpEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT: quit_ = true; continue;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) runtime_.NotifyFocus(true);
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                    runtime_.NotifyFocus(false);
                    input_.FocusLost();
                }
                if (e.window.event == SDL_WINDOWEVENT_CLOSE) quit_ = true;
                continue;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                const bool asked = quitQuestion_;
                // Keys used here (and those that answer the quit question)
                // do not reach the game's input.
                if (HandleKey(e.key) || asked || quitQuestion_) continue;
                break;
            }
            case SDL_CONTROLLERBUTTONDOWN:
                if (e.cbutton.button == SDL_CONTROLLER_BUTTON_START || e.cbutton.button == SDL_CONTROLLER_BUTTON_B) {
                    if (quitQuestion_) quitQuestion_ = false;
                    else GameBack();
                    continue;
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_FINGERDOWN:
                if (quitQuestion_) {
                    quitQuestion_ = false;
                    continue;
                }
                break;
            default: break;
        }
        input_.Handle(e, window_->Size());
    }
}

void WindowApp::DrawQuitQuestion() {
    if (!quitQuestion_) return;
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

bool WindowApp::Frame(float dt, Image* capture) {
    const glm::ivec2 size = window_->Size();
    // The widget tree is laid out in window units, the units of pointer events.
    runtime_.Service<engine::UiSystem>().SetScreenSize({static_cast<float>(size.x), static_cast<float>(size.y)});
    PumpEvents();
    if (quit_) return false;
    const glm::ivec2 resized = window_->Size();
    if (resized != size) {
        runtime_.Service<engine::UiSystem>().SetScreenSize(
            {static_cast<float>(resized.x), static_cast<float>(resized.y)});
    }
    PrepareSounds();
    runtime_.Frame(dt);
    FollowFullscreenRequest();
    // A press of the pause menu's buttons during the frame.
    if (outpost::PauseMenu::menuRequested || outpost::PauseMenu::quitRequested) {
        menu_ = outpost::PauseMenu::menuRequested;
        outpost::PauseMenu::menuRequested = outpost::PauseMenu::quitRequested = false;
        quit_ = true;
        return false;
    }

    const glm::ivec2 pixels = window_->DrawableSize();
    stats_ = renderer_.Draw(runtime_, pixels.x, pixels.y);
    imgui_.BeginFrame(window_->Size(), window_->PixelScale(), dt);
    widgets_ = ui_.Draw(runtime_, *imgui_.DrawList(), imgui_.Fonts(), input_.Highlighted());
    DrawQuitQuestion();
    imgui_.EndFrame();
    if (capture) *capture = ReadFramebuffer(pixels.x, pixels.y);
    window_->Swap();
    return !quit_;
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
