/*
 * Opens an SDL window with a current OpenGL context and answers questions about its size and
 * state. Open runs the steps in the order they depend on each other: video, context attributes,
 * window, context, then settings that need both. The destructor undoes them in reverse. Sizes come
 * in window units and in pixels, and PixelScale links the two.
 */
#include "apps/outpost/window.h"

#include <epoxy/gl.h>

namespace outpost_app {

std::unique_ptr<Window> Window::Open(const WindowSettings& settings, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot start video: ") + SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<Window> w(new Window());
    // SDL reads these attributes when it creates the window and the context, so they must be set
    // before either.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (settings.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    w->window_ = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  settings.width, settings.height, flags);
    if (!w->window_) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    w->context_ = SDL_GL_CreateContext(w->window_);
    if (!w->context_) {
        error = std::string("cannot create an OpenGL 3.3 core context: ") + SDL_GetError();
        return nullptr;  // the destructor closes the window and video
    }
    SDL_GL_MakeCurrent(w->window_, w->context_);
    // The result is not checked: a driver that refuses the swap interval still gets a working
    // window.
    SDL_GL_SetSwapInterval(settings.vsync ? 1 : 0);
    SDL_SetWindowMinimumSize(w->window_, 320, 200);
    if (const char* d = SDL_GetCurrentVideoDriver()) w->driver_ = d;
    return w;
}

Window::~Window() {
    // The context goes before the window it draws to. Both can still be null when Open stopped
    // early.
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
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
    // A width of 2560 pixels over 1280 units gives 2. A width of zero falls back to 1 and avoids
    // the division.
    return s.x > 0 ? static_cast<float>(d.x) / static_cast<float>(s.x) : 1.0f;
}

bool Window::Fullscreen() const {
    return (SDL_GetWindowFlags(window_) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP)) != 0;
}

void Window::SetFullscreen(bool fullscreen) {
    // The desktop kind of fullscreen keeps the display's current mode.
    SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

std::string Window::RendererName() const {
    const GLubyte* s = glGetString(GL_RENDERER);
    return s ? reinterpret_cast<const char*>(s) : "unknown";
}

}  // namespace outpost_app
