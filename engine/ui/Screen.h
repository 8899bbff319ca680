#pragma once

namespace engine {

// The size of the screen the UI is laid out on, in pixels (the window's size, or the picture
// size of an off-screen shot). Headless runs keep the default 1280×720. Backed by the current
// engine's UiSystem, so every Engine starts from the default.
class Screen {
public:
    static int width();
    static int height();
    static void setSize(int width, int height);
};

}  // namespace engine
