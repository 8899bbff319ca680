#pragma once

#include <functional>
#include <string>

#include <glm/glm.hpp>

union SDL_Event;
struct SDL_Window;

namespace engine {

class Texture;

// The SDL window and its OpenGL 3.3 core context. With SDL's off-screen driver (asked for, or
// picked by SDL when there is no display) nothing appears on screen but drawing works the same,
// which is how pictures are taken with no X server.
class Window {
public:
    struct Options {
        std::string title = "Overtake";
        int width = 1280;
        int height = 720;
        bool fullscreen = false;  // desktop fullscreen
        bool resizable = true;
        bool vsync = true;
        bool offscreen = false;   // force SDL's off-screen driver
        bool hidden = false;
    };

    explicit Window(const Options& options);  // throws std::runtime_error when SDL or GL fail
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // False under SDL's off-screen driver: nothing is shown.
    bool isRealWindow() const { return real_; }
    const std::string& videoDriver() const { return driver_; }
    const std::string& glRenderer() const { return glRenderer_; }
    const std::string& glVersion() const { return glVersion_; }
    bool vsync() const { return vsync_; }
    int refreshRate() const;  // the display's, 60 when it does not say

    glm::ivec2 size() const;          // in window units (mouse coordinates)
    glm::ivec2 drawableSize() const;  // in pixels
    bool fullscreen() const { return fullscreen_; }
    void setFullscreen(bool on);
    void toggleFullscreen() { setFullscreen(!fullscreen_); }
    // The windowed size, kept for when fullscreen ends.
    void setSize(int width, int height);
    // False afterwards when the driver would not wait for the display.
    void setVsync(bool on);
    // The picture the desktop shows for the window (task bar, switcher) when no installed launcher
    // gives one: an RGBA texture.
    void setIcon(const Texture& picture);

    // Handles the queued SDL events: a close request, F11 (fullscreen), and hands every event
    // to the hook (the input system).
    void pumpEvents();
    bool closeRequested() const { return closeRequested_; }
    using EventHook = std::function<void(const SDL_Event&)>;
    void setEventHook(EventHook hook) { hook_ = std::move(hook); }

    void swap();
    void makeCurrent();
    SDL_Window* handle() const { return window_; }

private:
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool real_ = false;
    bool vsync_ = false;
    bool fullscreen_ = false;
    bool closeRequested_ = false;
    std::string driver_;
    std::string glRenderer_;
    std::string glVersion_;
    EventHook hook_;
};

}  // namespace engine
