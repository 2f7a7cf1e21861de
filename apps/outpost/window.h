#pragma once
// The game's window: SDL2 with an OpenGL 3.3 core context, resizable,
// high-DPI aware, fullscreen on the desktop or windowed.
#include <memory>
#include <optional>
#include <string>

#include <SDL.h>

#include "engine/core/math.h"
#include "engine/platform/settings_file.h"

namespace outpost_app {

class XErrorCatch;

// The application's id: the desktop entry's name (packaging/), the
// window's class (X11 WM_CLASS, the Wayland app id) and the icon's name, so
// that the desktop shows the window under its launcher and icon.
inline constexpr const char* kAppId = "org.outpost.Outpost";

// Where a window stands: its top left corner in screen coordinates, its
// size in window units, and whether it is maximised (as the settings keep it).
using WindowPlace = engine::UserSettings::WindowPlace;

// `place` moved and shrunk as little as needed to lie inside `screen`
// (the usable area of a display), no smaller than `minimum` where the screen
// allows it.
WindowPlace FitOnScreen(WindowPlace place, const SDL_Rect& screen, glm::ivec2 minimum = {320, 200});

struct WindowSettings {
    std::string title = "Outpost";
    int width = 1280;  // window units, when not fullscreen
    int height = 720;
    bool fullscreen = false;
    bool vsync = true;
    // False when only the drawn pictures count (screenshots): SDL's fallback
    // to a window that shows nowhere, where no display answers, is fine then.
    bool needsScreen = true;
    // Opened at this place (fitted onto the display it is on) instead of
    // centred at width x height; maximised when it says so.
    std::optional<WindowPlace> place;
    // A PNG shown as the window's icon; empty or unreadable: none (logged).
    std::string iconPath;
};

class Window {
public:
    // Starts SDL's video, creates the window and its context and makes the
    // context current. Nothing when there is no usable display or OpenGL;
    // `error` then says which step failed and what is missing (no OpenGL
    // driver, or the OpenGL version the driver offers instead of 3.3 core).
    // `noDisplay`, when given, tells whether the failure was that SDL's
    // video found no display at all.
    static std::unique_ptr<Window> Open(const WindowSettings& settings, std::string& error,
                                        bool* noDisplay = nullptr);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    SDL_Window* Handle() const { return window_; }
    std::uint32_t Id() const { return SDL_GetWindowID(window_); }

    // Size in window units: the units of mouse events and of the widget tree.
    glm::ivec2 Size() const;
    // Size in drawable pixels (larger than Size on a high-DPI screen).
    glm::ivec2 DrawableSize() const;
    float PixelScale() const;

    // The place it stands at now (not maximised, not fullscreen: as it
    // would be restored).
    WindowPlace Place() const;
    bool Maximized() const;

    bool Fullscreen() const;
    void SetFullscreen(bool fullscreen);
    void ToggleFullscreen() { SetFullscreen(!Fullscreen()); }

    void Swap() { SDL_GL_SwapWindow(window_); }
    // The OpenGL renderer string (for example "llvmpipe (LLVM 15.0.6, 256 bits)").
    std::string RendererName() const;
    const std::string& VideoDriver() const { return driver_; }

private:
    Window() = default;
    // The OpenGL library, the window and its context.
    bool OpenGl(const WindowSettings& settings, std::string& error, const XErrorCatch& xErrors);
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    bool libraryLoaded_ = false;  // SDL_GL_LoadLibrary, undone by the destructor
    std::string driver_;
};

}  // namespace outpost_app
