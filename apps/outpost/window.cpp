/*
 * Opens the game's SDL window with an OpenGL 3.3 core context and answers questions about its
 * size, place and state. Open starts video, checks that a real display answers, then lets OpenGl
 * load the library, create the window and create the context, in that order. A failing step leaves
 * its reason in the error text, joined by caught X errors and what the driver wrote to stderr. The
 * destructor undoes however much was reached, so a half-opened Window can simply be dropped.
 */
#include "apps/outpost/window.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <sstream>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include <epoxy/gl.h>
#include <stb_image.h>

#include "apps/outpost/x_errors.h"
#include "engine/core/log.h"

namespace outpost_app {

namespace {

// The OpenGL version the driver offers without asking for one (a
// compatibility context), as "3.0 Mesa 22.3.6"; empty when none can be made.
std::string OfferedGlVersion(SDL_Window* window) {
    // These attributes are global to SDL and replace the 3.3 core request, so this runs only after
    // that request has failed. A profile mask of 0 leaves the profile to the driver.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, 0);
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) return {};
    const GLubyte* v = glGetString(GL_VERSION);
    // Copied before the context is deleted, as the string belongs to the GL implementation.
    std::string version = v ? reinterpret_cast<const char*>(v) : "";
    SDL_GL_DeleteContext(context);
    return version;
}

std::string WithXError(std::string text, const XErrorCatch& x) {
    if (const std::string e = x.First(); !e.empty()) text += " (X error: " + e + ")";
    return text;
}

// What the libraries write to stderr while this lives: the OpenGL
// library's complaints about a driver it cannot load, which belong in the
// one line that says why the window cannot open. Given back to stderr
// unchanged when the window opens after all.
class StderrCapture {
public:
    StderrCapture() {
        // Text already buffered goes to the real stderr first, so that it does not end up in the
        // capture.
        std::fflush(stderr);
        file_ = std::tmpfile();
        if (file_) saved_ = dup(2);
        // From here on saved_ >= 0 means that stderr is redirected. If a step fails, stderr stays
        // as it was and Stop returns an empty text.
        if (saved_ >= 0 && dup2(fileno(file_), 2) < 0) {
            close(saved_);
            saved_ = -1;
        }
    }
    // Stop resets both members, so running it again after an explicit call does nothing.
    ~StderrCapture() { Stop(); }
    StderrCapture(const StderrCapture&) = delete;
    StderrCapture& operator=(const StderrCapture&) = delete;

    // Puts stderr back and returns what was written meanwhile.
    std::string Stop() {
        std::string text;
        if (saved_ >= 0) {
            // Flushed while descriptor 2 still points at the file; later the buffered rest would
            // reach the real stderr instead.
            std::fflush(stderr);
            dup2(saved_, 2);
            close(saved_);
            saved_ = -1;
            // Descriptor 2 shared the file's offset, which now stands after the last write, so
            // reading has to go back to the start.
            std::rewind(file_);
            char buffer[4096];
            for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file_)) > 0;) text.append(buffer, n);
        }
        if (file_) std::fclose(file_);
        file_ = nullptr;
        return text;
    }

private:
    std::FILE* file_ = nullptr;
    int saved_ = -1;
};

// "libGL error: a\nlibGL error: b\n" as "a; b".
std::string OneLine(const std::string& text) {
    std::string line;
    std::istringstream in(text);
    for (std::string part; std::getline(in, part);) {
        // rfind with position 0 matches only at the start of the line; 13 is the prefix's length.
        if (part.rfind("libGL error: ", 0) == 0) part.erase(0, 13);
        if (part.empty()) continue;
        if (!line.empty()) line += "; ";
        line += part;
    }
    return line;
}

// Shows the PNG at `path` as the window's icon.
void SetIcon(SDL_Window* window, const std::string& path) {
    if (path.empty()) return;
    int w = 0, h = 0, channels = 0;
    stbi_uc* pixels = stbi_load(path.c_str(), &w, &h, &channels, 4);
    if (!pixels) {
        engine::Log::Info("window", "no window icon: cannot read " + path);
        return;
    }
    // The surface borrows the pixels instead of copying them, so they are freed only after the
    // surface. Rows are w * 4 bytes because stbi_load was asked for four channels.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels, w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32);
    if (surface) {
        SDL_SetWindowIcon(window, surface);
        SDL_FreeSurface(surface);
    }
    stbi_image_free(pixels);
}

}  // namespace

WindowPlace FitOnScreen(WindowPlace place, const SDL_Rect& screen, glm::ivec2 minimum) {
    // The lower bound gives way to a small screen: 300 units wide with a minimum of 320 yields
    // 300. Size is settled before position, which depends on it: on a screen from 0 to 1920, a
    // window 1280 wide at x 1000 moves to 640.
    place.width = std::clamp(place.width, std::min(minimum.x, screen.w), std::max(screen.w, 1));
    place.height = std::clamp(place.height, std::min(minimum.y, screen.h), std::max(screen.h, 1));
    place.x = std::clamp(place.x, screen.x, screen.x + screen.w - place.width);
    place.y = std::clamp(place.y, screen.y, screen.y + screen.h - place.height);
    return place;
}

std::unique_ptr<Window> Window::Open(const WindowSettings& settings, std::string& error, bool* noDisplay) {
    if (noDisplay) *noDisplay = false;
    const XErrorCatch xErrors;  // before SDL's video starts (x_errors.h)
    // The window's class on X11 and its app id on Wayland, unless the user
    // chose others.
    setenv("SDL_VIDEO_X11_WMCLASS", kAppId, 0);
    setenv("SDL_VIDEO_WAYLAND_WMCLASS", kAppId, 0);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot start video: ") + SDL_GetError();
        if (noDisplay) *noDisplay = true;
        return nullptr;
    }
    // Created only once video has started, because its destructor shuts video down. It is declared
    // after xErrors, so on failure it is destroyed while X errors are still being caught.
    std::unique_ptr<Window> w(new Window());
    // Where no display answers SDL falls back to a driver that draws
    // nowhere; unless that driver was asked for, there is no display.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    if (settings.needsScreen && driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0) &&
        !(asked && asked[0] != '\0')) {
        const char* display = SDL_getenv("DISPLAY");
        const char* wayland = SDL_getenv("WAYLAND_DISPLAY");
        error = std::string("no display answers at DISPLAY=") + (display ? display : "") +
                (wayland ? std::string(" or WAYLAND_DISPLAY=") + wayland : "");
        if (noDisplay) *noDisplay = true;
        return nullptr;  // the destructor closes video
    }
    StderrCapture driverSays;
    if (w->OpenGl(settings, error, xErrors)) {
        std::fputs(driverSays.Stop().c_str(), stderr);
        return w;
    }
    // Stderr is restored here, before the destructor tears the window down, so only messages from
    // the opening join the error.
    if (const std::string said = OneLine(driverSays.Stop()); !said.empty()) error += "; the driver says: " + said;
    return nullptr;  // the destructor closes what was opened
}

bool Window::OpenGl(const WindowSettings& settings, std::string& error, const XErrorCatch& xErrors) {
    // The OpenGL library first: there is a display, and this says whether
    // it has an OpenGL driver at all.
    if (SDL_GL_LoadLibrary(nullptr) != 0) {
        error = WithXError(std::string("no OpenGL driver: ") + SDL_GetError(), xErrors);
        return false;
    }
    libraryLoaded_ = true;
    // An X error can be caught even though the SDL call reported success, so each step below also
    // checks First.
    if (!xErrors.First().empty()) {
        error = WithXError("no usable OpenGL driver: the X server refused its requests", xErrors);
        return false;
    }
    // Set before the window is created, since the depth, stencil and buffering choices take part
    // in picking its pixel format.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (settings.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED, width = settings.width, height = settings.height;
    if (settings.place) {
        // On the display whose usable area holds most of it: the first one
        // when none does.
        const int displays = std::max(SDL_GetNumVideoDisplays(), 1);
        const SDL_Rect wanted{settings.place->x, settings.place->y, settings.place->width, settings.place->height};
        // Starting at -1 lets the first display with readable bounds win even with no overlap, and
        // ties keep the earlier one. With two 1920-wide displays side by side, a window 800 wide
        // at x 1800 overlaps them by 120 and 680 columns, so it goes to the second and is fitted
        // to x 1920.
        long long bestArea = -1;
        // Used when no display reports its bounds: the window keeps its size and, fitted to this
        // rectangle, lands at 0, 0.
        SDL_Rect screen{0, 0, settings.place->width, settings.place->height};
        for (int d = 0; d < displays; ++d) {
            SDL_Rect usable, common;
            if (SDL_GetDisplayUsableBounds(d, &usable) != 0) continue;
            // 1LL makes the product 64-bit before it can overflow an int.
            const long long area = SDL_IntersectRect(&wanted, &usable, &common) ? 1LL * common.w * common.h : 0;
            if (area > bestArea) {
                bestArea = area;
                screen = usable;
            }
        }
        const WindowPlace fitted = FitOnScreen(*settings.place, screen);
        x = fitted.x;
        y = fitted.y;
        width = fitted.width;
        height = fitted.height;
        if (fitted.maximized && !settings.fullscreen) flags |= SDL_WINDOW_MAXIMIZED;
    }
    window_ = SDL_CreateWindow(settings.title.c_str(), x, y, width, height, flags);
    if (!window_ || !xErrors.First().empty()) {
        error = WithXError(std::string("cannot open a window: ") + (window_ ? "" : SDL_GetError()), xErrors);
        return false;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_ || !xErrors.First().empty()) {
        // Saved first, because the SDL calls that follow may replace the error text.
        const std::string why = context_ ? "" : SDL_GetError();
        if (context_) {
            // A context that came with an X error is dropped before the probe makes its own, and
            // cleared so that the destructor does not delete it twice.
            SDL_GL_DeleteContext(context_);
            context_ = nullptr;
        }
        const std::string offered = OfferedGlVersion(window_);
        error = "OpenGL 3.3 core is not available: " +
                (offered.empty() ? std::string("no OpenGL context can be made") : "the driver offers OpenGL " + offered) +
                (why.empty() ? "" : " (" + why + ")");
        error = WithXError(error, xErrors);
        return false;
    }
    SDL_GL_MakeCurrent(window_, context_);
    // The swap interval applies to the current context, so this has to follow SDL_GL_MakeCurrent.
    SDL_GL_SetSwapInterval(settings.vsync ? 1 : 0);
    SDL_SetWindowMinimumSize(window_, 320, 200);
    SetIcon(window_, settings.iconPath);
    if (const char* d = SDL_GetCurrentVideoDriver()) driver_ = d;
    return true;
}

// Undone in reverse order of opening: the context needs its window, and both need the library. The
// checks skip steps that Open never reached.
Window::~Window() {
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    if (libraryLoaded_) SDL_GL_UnloadLibrary();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

glm::ivec2 Window::Size() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return {w, h};
}

glm::ivec2 Window::DrawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return {w, h};
}

float Window::PixelScale() const {
    const glm::ivec2 s = Size();
    const glm::ivec2 d = DrawableSize();
    // Taken from the widths alone: 2560 pixels over 1280 units gives 2. A zero width gives 1
    // instead of a division by zero.
    return s.x > 0 ? static_cast<float>(d.x) / static_cast<float>(s.x) : 1.0f;
}

WindowPlace Window::Place() const {
    WindowPlace p;
    // These are the values SDL reports now; for a maximised window, WindowApp::NotePlace keeps the
    // geometry it noted earlier and takes only the flag.
    SDL_GetWindowPosition(window_, &p.x, &p.y);
    SDL_GetWindowSize(window_, &p.width, &p.height);
    p.maximized = Maximized();
    return p;
}

bool Window::Maximized() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_MAXIMIZED) != 0; }

bool Window::Fullscreen() const {
    // Testing both flags covers desktop fullscreen as well as a real mode change.
    return (SDL_GetWindowFlags(window_) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP)) != 0;
}

void Window::SetFullscreen(bool fullscreen) {
    SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

std::string Window::RendererName() const {
    // Needs a current context; a null answer becomes "unknown" rather than being made into a
    // string.
    const GLubyte* s = glGetString(GL_RENDERER);
    return s ? reinterpret_cast<const char*>(s) : "unknown";
}

}  // namespace outpost_app
