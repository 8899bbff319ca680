/*
 * Opens an SDL window with an OpenGL 3.3 core context, then serves its events, mode changes and
 * buffer swaps. The constructor fixes the order: driver hint, video start, context attributes,
 * window, context, and only then GL queries. It also settles whether the window is real, and the
 * fullscreen, size and vsync setters do nothing when it is not. Events pass through pumpEvents(),
 * which acts on close requests and F11 before handing each one to the hook.
 */
#include "engine/render/Window.h"

#include <dlfcn.h>

#include <cstring>
#include <stdexcept>

#include <SDL.h>
#include <epoxy/gl.h>

#include "engine/input/InputSystem.h"
#include "engine/render/Texture.h"

namespace engine {

namespace {
// Keeps the GL driver libraries loaded for the life of the process once a window has used them:
// every later window (tests make one each) then starts without reloading the driver and its
// shader compiler, and leak checkers can still name the driver's own allocations at exit. Only
// the libraries the context did load are kept: an off-screen context needs no GLX ones.
void pinGlDriver() {
    // A function-local static runs the lambda once, however many windows are made, and its
    // initialisation is thread-safe.
    static const bool pinned = [] {
        for (const char* lib : {"libEGL.so.1", "libEGL_mesa.so.0", "libGL.so.1", "libGLX_mesa.so.0", "libLLVM-15.so.1",
                                "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"})
            dlopen(lib, RTLD_LAZY | RTLD_LOCAL | RTLD_NOLOAD | RTLD_NODELETE);
        return true;
    }();
    (void)pinned;
}
}  // namespace

Window::Window(const Options& o) {
    // SDL reads this hint when video starts, so it has to be set before SDL_InitSubSystem.
    if (o.offscreen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        throw std::runtime_error(std::string("cannot start SDL video: ") + SDL_GetError());
    const char* driver = SDL_GetCurrentVideoDriver();
    driver_ = driver ? driver : "";
    // Tested on the driver SDL ended up with, not on the option, since SDL may pick a displayless
    // driver by itself.
    real_ = driver_ != "offscreen" && driver_ != "dummy";

    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // The scene draws into its own buffers; the window only receives the finished picture.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);

    // No high-DPI drawable: the UI and the pointers share the window's own units.
    Uint32 flags = SDL_WINDOW_OPENGL;
    if (o.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (o.hidden || !real_) flags |= SDL_WINDOW_HIDDEN;
    if (o.fullscreen && real_) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width, o.height, flags);
    if (!window_) {
        // The message is copied before the cleanup, because later SDL calls may overwrite it. A
        // throwing constructor never reaches the destructor, so each failure path undoes the steps
        // taken so far.
        const std::string err = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw std::runtime_error("cannot open a window: " + err);
    }
    fullscreen_ = o.fullscreen && real_;
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        const std::string err = SDL_GetError();
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw std::runtime_error("cannot make an OpenGL 3.3 context: " + err);
    }
    SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_));
    pinGlDriver();
    // Epoxy reports the version as major * 10 + minor, so 3.3 is 33. The query needs the context
    // to be current.
    if (epoxy_gl_version() < 33) {
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw std::runtime_error("OpenGL 3.3 is not available");
    }
    // Vsync counts as on only if the driver accepts the interval and then reports a non-zero one.
    vsync_ = o.vsync && real_ && SDL_GL_SetSwapInterval(1) == 0 && SDL_GL_GetSwapInterval() != 0;
    if (!o.vsync || !real_) SDL_GL_SetSwapInterval(0);
    if (real_) InputSystem::initGamepads();
    // glGetString may return null, which a std::string must not be assigned; the name then stays
    // empty.
    if (const auto* r = glGetString(GL_RENDERER)) glRenderer_ = reinterpret_cast<const char*>(r);
    if (const auto* v = glGetString(GL_VERSION)) glVersion_ = reinterpret_cast<const char*>(v);
}

// The context goes before the window it was made for, and the video subsystem last.
Window::~Window() {
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

int Window::refreshRate() const {
    SDL_DisplayMode mode;
    const int display = SDL_GetWindowDisplayIndex(window_);
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0) return mode.refresh_rate;
    return 60;
}

glm::ivec2 Window::size() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return {w, h};
}

glm::ivec2 Window::drawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    // Falls back to window units if the drawable reports no area.
    if (w <= 0 || h <= 0) SDL_GetWindowSize(window_, &w, &h);
    return {w, h};
}

void Window::setFullscreen(bool on) {
    if (!real_ || on == fullscreen_) return;
    // The flag follows only a successful switch, so a refused one can be tried again.
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) fullscreen_ = on;
}

void Window::setSize(int width, int height) {
    if (!real_ || width <= 0 || height <= 0) return;
    SDL_SetWindowSize(window_, width, height);
}

void Window::setVsync(bool on) {
    if (!real_) return;
    vsync_ = on && SDL_GL_SetSwapInterval(1) == 0 && SDL_GL_GetSwapInterval() != 0;
    // Covers both a request for off and a refused on, so the interval matches the flag.
    if (!vsync_) SDL_GL_SetSwapInterval(0);
}

void Window::pumpEvents() {
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
        switch (ev.type) {
            case SDL_QUIT:
                // The request is only recorded; the owner polls closeRequested() and decides when
                // to stop.
                closeRequested_ = true;
                break;
            case SDL_WINDOWEVENT:
                if (ev.window.event == SDL_WINDOWEVENT_CLOSE) closeRequested_ = true;
                break;
            case SDL_KEYDOWN:
                // Key repeats are ignored, or holding F11 would keep flipping the mode.
                if (ev.key.keysym.sym == SDLK_F11 && !ev.key.repeat) toggleFullscreen();
                break;
            default:
                break;
        }
        if (hook_) hook_(ev);
    }
}

void Window::swap() { SDL_GL_SwapWindow(window_); }

void Window::makeCurrent() { SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_)); }

void Window::setIcon(const Texture& picture) {
    // The surface below is described as four bytes a texel, which a coverage picture does not
    // have.
    if (!window_ || picture.format() != Texture::Format::Rgba) return;
    // SDL copies the pixels: the surface only borrows them for the call.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(picture.pixels().data()),
                                                              picture.width(), picture.height(), 32,
                                                              picture.width() * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return;
    SDL_SetWindowIcon(window_, surface);
    SDL_FreeSurface(surface);
}

}  // namespace engine
