#include "engine/render/ScreenTiles.h"

#include <algorithm>

namespace engine {

namespace {

// The faces of the box with corners c +- h, each a loop of corner signs.
constexpr int kFaces[6][4][3] = {
    {{-1, -1, -1}, {-1, 1, -1}, {-1, 1, 1}, {-1, -1, 1}}, {{1, -1, -1}, {1, 1, -1}, {1, 1, 1}, {1, -1, 1}},
    {{-1, -1, -1}, {1, -1, -1}, {1, -1, 1}, {-1, -1, 1}}, {{-1, 1, -1}, {1, 1, -1}, {1, 1, 1}, {-1, 1, 1}},
    {{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1}}, {{-1, -1, 1}, {1, -1, 1}, {1, 1, 1}, {-1, 1, 1}},
};

glm::vec4 matrixRow(const glm::mat4& m, int i) { return glm::vec4(m[0][i], m[1][i], m[2][i], m[3][i]); }

}  // namespace

void ScreenTiles::setView(const glm::mat4& viewProj, const glm::vec3& eye, int width, int height) {
    viewProj_ = viewProj;
    eye_ = eye;
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
    // On the rasteriser's own 64-pixel tiles where the picture is big enough: tiles cut by a
    // scissor edge lose its whole-tile fast path.
    auto edges = [](int* edge, int count, int size) {
        const int blocks = size / 64;
        for (int i = 0; i <= count; ++i) edge[i] = blocks >= count ? i * blocks / count * 64 : i * size / count;
        edge[count] = size;
    };
    edges(columnEdge_, kColumns, width_);
    edges(rowEdge_, kRows, height_);
}

bool ScreenTiles::span(const glm::vec3& center, const glm::vec3& half, Span& out) const {
    out = Span{};
    out.hi = glm::vec2(static_cast<float>(width_), static_cast<float>(height_));
    glm::vec2 lo(1e30f), hi(-1e30f);
    int behind = 0;
    for (int i = 0; i < 8; ++i) {
        const glm::vec3 corner = center + half * glm::vec3(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1);
        const glm::vec4 c = viewProj_ * glm::vec4(corner, 1.0f);
        if (c.w < 1e-3f) {
            ++behind;
            continue;
        }
        const glm::vec2 ndc = glm::vec2(c) / c.w;
        lo = glm::min(lo, ndc);
        hi = glm::max(hi, ndc);
    }
    if (behind == 8) return false;
    if (behind > 0) return true;  // reaches behind the eye: anywhere on the picture
    // In pixels, a pixel wider each way for rounding.
    const glm::vec2 size(static_cast<float>(width_), static_cast<float>(height_));
    out.lo = glm::max((lo + 1.0f) * 0.5f * size - 1.0f, 0.0f);
    out.hi = glm::min((hi + 1.0f) * 0.5f * size + 1.0f, size);
    if (out.lo.x >= out.hi.x || out.lo.y >= out.hi.y) return false;
    while (out.column0 < kColumns - 1 && static_cast<float>(columnEdge_[out.column0 + 1]) <= out.lo.x) ++out.column0;
    while (out.column1 > out.column0 && static_cast<float>(columnEdge_[out.column1]) >= out.hi.x) --out.column1;
    while (out.row0 < kRows - 1 && static_cast<float>(rowEdge_[out.row0 + 1]) <= out.lo.y) ++out.row0;
    while (out.row1 > out.row0 && static_cast<float>(rowEdge_[out.row1]) >= out.hi.y) --out.row1;
    return true;
}

float ScreenTiles::area(const Span& span, int column, int row) const {
    const float w = std::min(span.hi.x, static_cast<float>(columnEdge_[column + 1])) -
                    std::max(span.lo.x, static_cast<float>(columnEdge_[column]));
    const float h = std::min(span.hi.y, static_cast<float>(rowEdge_[row + 1])) - std::max(span.lo.y, static_cast<float>(rowEdge_[row]));
    return std::max(w, 0.0f) * std::max(h, 0.0f);
}

bool ScreenTiles::region(const glm::vec3& center, const glm::vec3& half, int column, int row, glm::vec3& regionCenter,
                         glm::vec3& regionHalf) const {
    // The tile's pyramid from the eye, a pixel wider each way for rounding: x >= x0 w and so on.
    auto ndc = [](int pixel, int size) { return 2.0f * static_cast<float>(pixel) / static_cast<float>(size) - 1.0f; };
    const float x0 = ndc(columnEdge_[column] - 1, width_), x1 = ndc(columnEdge_[column + 1] + 1, width_);
    const float y0 = ndc(rowEdge_[row] - 1, height_), y1 = ndc(rowEdge_[row + 1] + 1, height_);
    const glm::vec4 rx = matrixRow(viewProj_, 0), ry = matrixRow(viewProj_, 1), rw = matrixRow(viewProj_, 3);
    const glm::vec4 planes[4] = {rx - x0 * rw, x1 * rw - rx, ry - y0 * rw, y1 * rw - ry};

    // The part is a convex solid: its corners lie on the box's faces cut by the pyramid, or are
    // the pyramid's tip, the eye.
    glm::vec3 lo(1e30f), hi(-1e30f);
    const glm::vec3 d = glm::abs(eye_ - center);
    if (d.x <= half.x && d.y <= half.y && d.z <= half.z) lo = hi = eye_;
    for (const auto& face : kFaces) {
        glm::vec3 poly[8], next[8];
        int n = 4;
        for (int i = 0; i < 4; ++i) poly[i] = center + half * glm::vec3(face[i][0], face[i][1], face[i][2]);
        for (const glm::vec4& p : planes) {
            int m = 0;
            for (int i = 0; i < n; ++i) {
                const glm::vec3& a = poly[i];
                const glm::vec3& b = poly[(i + 1) % n];
                const float da = glm::dot(glm::vec3(p), a) + p.w, db = glm::dot(glm::vec3(p), b) + p.w;
                if (da >= 0.0f) next[m++] = a;
                if ((da >= 0.0f) != (db >= 0.0f)) next[m++] = a + (b - a) * (da / (da - db));
            }
            n = m;
            std::copy(next, next + n, poly);
            if (n == 0) break;
        }
        for (int i = 0; i < n; ++i) {
            lo = glm::min(lo, poly[i]);
            hi = glm::max(hi, poly[i]);
        }
    }
    if (lo.x > hi.x) return false;
    // Cut points are rounded: keep them on the box's side of safety, within the box.
    lo = glm::max(lo, center - half);
    hi = glm::min(hi, center + half);
    regionCenter = 0.5f * (lo + hi);
    regionHalf = glm::max(0.5f * (hi - lo), 0.0f);
    return true;
}

ScreenTiles::Rect ScreenTiles::tileRect(int column, int row) const {
    return {columnEdge_[column], rowEdge_[row], columnEdge_[column + 1] - columnEdge_[column],
            rowEdge_[row + 1] - rowEdge_[row]};
}

void ScreenTiles::join(const Grid& grid, std::vector<Part>& out) const {
    struct Open {
        int column0, column1, row0, row1;
        uint32_t value;
    };
    Open open[kRows * kColumns];
    int count = 0;
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns;) {
            const uint32_t v = grid[r][c];
            int end = c + 1;
            while (end < kColumns && grid[r][end] == v) ++end;
            if (v != 0) {
                // The same run on the row below grows upward; else a new rectangle starts.
                Open* o = std::find_if(open, open + count, [&](const Open& x) {
                    return x.row1 == r - 1 && x.column0 == c && x.column1 == end - 1 && x.value == v;
                });
                if (o != open + count)
                    o->row1 = r;
                else
                    open[count++] = {c, end - 1, r, r, v};
            }
            c = end;
        }
    for (int i = 0; i < count; ++i) {
        const Open& o = open[i];
        const int x = columnEdge_[o.column0], y = rowEdge_[o.row0];
        out.push_back({{x, y, columnEdge_[o.column1 + 1] - x, rowEdge_[o.row1 + 1] - y}, o.value});
    }
}

}  // namespace engine
