#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

// The picture cut into a grid of tiles, and which part of a box in the world shows through
// each. A draw split along the tiles by scissor shades every pixel exactly as one draw would,
// so each part can be shaded with only the lights that reach what it shows.
class ScreenTiles {
public:
    static constexpr int kColumns = 8, kRows = 8;
    struct Rect {
        int x = 0, y = 0, width = 0, height = 0;  // in pixels, from the bottom left
    };
    // A rectangle of tiles and what they share (a draw's lights, say).
    struct Part {
        Rect rect;
        uint32_t value = 0;
    };
    using Grid = uint32_t[kRows][kColumns];

    void setView(const glm::mat4& viewProj, const glm::vec3& eye, int width, int height);
    // The tiles a box can show in, and the pixels its picture covers at most; false if it shows
    // in none.
    struct Span {
        int column0 = 0, column1 = kColumns - 1, row0 = 0, row1 = kRows - 1;
        glm::vec2 lo{0.0f}, hi{0.0f};  // in pixels
    };
    bool span(const glm::vec3& center, const glm::vec3& half, Span& out) const;
    // The pixels of a tile that a span covers.
    float area(const Span& span, int column, int row) const;
    // The box round the part of a box that shows through a tile; false if none of it does.
    bool region(const glm::vec3& center, const glm::vec3& half, int column, int row, glm::vec3& regionCenter,
                glm::vec3& regionHalf) const;
    Rect tileRect(int column, int row) const;
    // Neighbouring tiles of the same value, joined into rectangles; tiles of value 0 are left out.
    void join(const Grid& grid, std::vector<Part>& out) const;

private:
    glm::mat4 viewProj_{1.0f};
    glm::vec3 eye_{0.0f};
    int width_ = 1, height_ = 1;
    int columnEdge_[kColumns + 1] = {};
    int rowEdge_[kRows + 1] = {};
};

}  // namespace engine
