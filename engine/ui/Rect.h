#pragma once

#include <glm/glm.hpp>

namespace engine {

// An axis-aligned rectangle. On screen (RectTransform::screenRect, pointer positions, the GUI
// pass) it is in pixels with the origin at the top-left corner and y growing downwards, the way
// SDL reports the mouse and the way pictures are stored.
struct Rect {
    float x = 0.0f;  // left edge
    float y = 0.0f;  // top edge (screen) or bottom edge (canvas layout units, y up)
    float width = 0.0f;
    float height = 0.0f;

    glm::vec2 min() const { return {x, y}; }
    glm::vec2 max() const { return {x + width, y + height}; }
    glm::vec2 size() const { return {width, height}; }
    glm::vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    // Half-open, so two widgets that share an edge never both claim a pointer on it.
    bool contains(const glm::vec2& p) const { return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height; }
    bool operator==(const Rect&) const = default;
};

}  // namespace engine
