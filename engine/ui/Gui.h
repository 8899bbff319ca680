#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/ui/Rect.h"

namespace engine {

// The immediate-mode GUI pass: onGui hooks call drawTexture each frame (the screen fade), and
// the renderer draws the recorded commands over everything else (UI included), lower depth on
// top. The list holds this frame's pass; it is cleared when the next frame starts, so draw it
// after the onGui hooks ran (EngineSystem::endFrame, or after Engine::frame returns).
class Gui {
public:
    struct State {
        glm::vec4 color{1.0f};
        int depth = 0;
    };
    struct Command {
        Rect rect;              // screen pixels, top-left origin
        std::string texture;    // picture name; empty = plain white
        glm::vec4 color;        // the tint in effect when drawn
        int depth;              // lower is drawn later (in front)
        uint64_t sequence;      // call order, for ties
    };

    static glm::vec4 color();
    static void setColor(const glm::vec4& c);
    static int depth();
    static void setDepth(int d);
    static void drawTexture(const Rect& screenRect, std::string_view texture);

    // This frame's commands in drawing order: higher depth first, then call order.
    static std::vector<Command> commands();
    static void commands(std::vector<Command>& out);  // into out, reusing its storage
};

}  // namespace engine
