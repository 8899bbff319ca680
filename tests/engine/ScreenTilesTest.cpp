/*
 * Checks how world-space boxes map onto screen tiles and how tiles of equal value merge into
 * rectangles. The region cases project sample points of a box to pixels, find each point's tile
 * through tileRect, and demand that span and region both account for it. The join cases turn
 * letters into a grid and compare the returned parts with each tile rectangle. Each test calls
 * setView first, because the pixel size given there is what the tile rectangles are measured
 * against.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/ScreenTiles.h"

namespace engine_screen_tiles_test {

using engine::ScreenTiles;

constexpr int kWidth = 640, kHeight = 360;

// A draw split along the tiles is lit, in each part, by the lights that reach the region found
// for its tile: a point of the box seen through a tile but outside that region would lose its
// lights.
struct RegionCase {
    const char* name;
    glm::vec3 eye, target;
    // Half extents, so the box runs from center - half to center + half; RoadAhead covers z from 0
    // to 50.
    glm::vec3 center, half;
};

class ScreenTilesRegionTest : public ::testing::TestWithParam<RegionCase> {};

TEST_P(ScreenTilesRegionTest, HoldsEveryPointOfTheBoxSeenThroughTheTile) {
    const RegionCase& c = GetParam();
    const glm::mat4 viewProj = glm::perspective(glm::radians(60.0f), static_cast<float>(kWidth) / kHeight, 0.1f, 1000.0f) *
                               glm::lookAt(c.eye, c.target, glm::vec3(0, 1, 0));
    ScreenTiles tiles;
    tiles.setView(viewProj, c.eye, kWidth, kHeight);
    int seen = 0;
    // 25 positions per axis, both ends included, so faces, edges and corners of the box are
    // sampled too, 15625 points in all.
    constexpr int kSteps = 24;
    for (int i = 0; i <= kSteps; ++i)
        for (int j = 0; j <= kSteps; ++j)
            for (int k = 0; k <= kSteps; ++k) {
                // Maps step 0 to -1, step 12 to 0 and step 24 to 1, which scales half to either
                // side of the center.
                const glm::vec3 f = glm::vec3(i, j, k) / static_cast<float>(kSteps) * 2.0f - 1.0f;
                const glm::vec3 p = c.center + c.half * f;
                const glm::vec4 clip = viewProj * glm::vec4(p, 1.0f);
                // For this projection clip.w is the depth in front of the eye. Points nearer than
                // the near plane are not drawn, and dividing by a negative w would mirror points
                // behind the eye onto the screen.
                if (clip.w <= 0.1f) continue;
                // From -1..1 to pixels with y growing upwards, so row 0 is the bottom row; a point
                // dead ahead lands on (320, 180).
                const glm::vec2 px = (glm::vec2(clip) / clip.w + 1.0f) * 0.5f * glm::vec2(kWidth, kHeight);
                if (px.x < 0 || px.y < 0 || px.x >= kWidth || px.y >= kHeight) continue;
                // The tile is searched by its own edges instead of by dividing pixels, so the test
                // agrees with whatever rounding tileRect uses. Stopping at the last index keeps
                // tileRect from being asked for a tile past the grid.
                int column = 0, row = 0;
                while (column < ScreenTiles::kColumns - 1 && tiles.tileRect(column + 1, 0).x <= px.x) ++column;
                while (row < ScreenTiles::kRows - 1 && tiles.tileRect(0, row + 1).y <= px.y) ++row;
                ScreenTiles::Span span;
                ASSERT_TRUE(tiles.span(c.center, c.half, span));
                // Both ends of a span are inclusive.
                EXPECT_TRUE(span.column0 <= column && column <= span.column1 && span.row0 <= row && row <= span.row1);
                glm::vec3 rc, rh;
                ASSERT_TRUE(tiles.region(c.center, c.half, column, row, rc, rh)) << column << "," << row;
                // Per axis, how far the point lies outside the region: with a center of 0 and a
                // half of 2, a point at 1.5 gives -0.5 and one at 2.5 gives 0.5. The largest of
                // the three must not exceed the rounding tolerance.
                const glm::vec3 out = glm::abs(p - rc) - rh;
                EXPECT_LE(std::max({out.x, out.y, out.z}), 1e-3f) << "point " << p.x << "," << p.y << "," << p.z;
                ++seen;
            }
    // Without this, a case whose box is entirely off screen would pass having checked nothing.
    EXPECT_GT(seen, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, ScreenTilesRegionTest,
    ::testing::Values(
        // A stretch of road from under the camera far ahead, the eye above it.
        RegionCase{"RoadAhead", {0, 3.5f, 0}, {0, 0, 30}, {0, 0, 25}, {30, 0.8f, 25}},
        // The eye inside the box: the tip of every tile's pyramid is part of it.
        RegionCase{"EyeInside", {1, 1, 1}, {5, 0, 20}, {0, 0, 0}, {20, 10, 20}},
        RegionCase{"SmallAndFar", {0, 2, 0}, {0, 0, 50}, {4, 1, 60}, {1, 1, 2}},
        RegionCase{"TallBeside", {0, 2, 0}, {0, 2, 20}, {-12, 20, 30}, {4, 20, 4}}),
    [](const ::testing::TestParamInfo<RegionCase>& i) { return std::string(i.param.name); });

TEST(ScreenTilesTest, ABoxShowsThroughTheTilesAroundItOnly) {
    const glm::vec3 eye(0, 0, 0);
    const glm::mat4 viewProj = glm::perspective(glm::radians(60.0f), static_cast<float>(kWidth) / kHeight, 0.1f, 1000.0f) *
                               glm::lookAt(eye, glm::vec3(0, 0, 10), glm::vec3(0, 1, 0));
    ScreenTiles tiles;
    tiles.setView(viewProj, eye, kWidth, kHeight);
    const glm::vec3 center(0, 0, 20), half(0.5f);  // a small box dead ahead
    glm::vec3 rc, rh;
    EXPECT_FALSE(tiles.region(center, half, 0, 0, rc, rh));
    EXPECT_FALSE(tiles.region(center, half, ScreenTiles::kColumns - 1, ScreenTiles::kRows - 1, rc, rh));
    bool middle = false;
    // The screen's center is where these four tiles meet, so one of them showing the box is
    // enough. The call stands before the || so that region runs for each tile even after a hit.
    for (int c : {ScreenTiles::kColumns / 2 - 1, ScreenTiles::kColumns / 2})
        for (int r : {ScreenTiles::kRows / 2 - 1, ScreenTiles::kRows / 2}) middle = tiles.region(center, half, c, r, rc, rh) || middle;
    EXPECT_TRUE(middle);
    ScreenTiles::Span span;
    EXPECT_FALSE(tiles.span({0, 0, -20}, half, span));  // behind the eye
}

// The parts must cover each shown tile once, with its own value: a pixel in two parts would be
// shaded twice, one in none not at all.
struct JoinCase {
    const char* name;
    std::vector<std::string> rows;  // a letter a tile, '.' for 0; the bottom row first
    // The exact number expected, so a join that covers correctly but merges too little fails as
    // well.
    size_t parts;
};

class ScreenTilesJoinTest : public ::testing::TestWithParam<JoinCase> {};

TEST_P(ScreenTilesJoinTest, CoversEachShownTileOnceWithItsValue) {
    const JoinCase& c = GetParam();
    ScreenTiles tiles;
    // The checks below compare pixel rectangles only, so an identity view serves.
    tiles.setView(glm::mat4(1.0f), glm::vec3(0.0f), 1280, 720);
    ScreenTiles::Grid grid = {};
    for (int r = 0; r < ScreenTiles::kRows; ++r)
        for (int col = 0; col < ScreenTiles::kColumns; ++col) {
            const char ch = c.rows[static_cast<size_t>(r)][static_cast<size_t>(col)];
            // A tile's value is its letter's character code, 97 for 'a'; 0 marks a tile that is
            // not shown and must stay uncovered.
            grid[r][col] = ch == '.' ? 0u : static_cast<uint32_t>(ch);
        }
    std::vector<ScreenTiles::Part> parts;
    tiles.join(grid, parts);
    EXPECT_EQ(parts.size(), c.parts);
    for (int r = 0; r < ScreenTiles::kRows; ++r)
        for (int col = 0; col < ScreenTiles::kColumns; ++col) {
            const ScreenTiles::Rect t = tiles.tileRect(col, r);
            int covering = 0;
            for (const ScreenTiles::Part& p : parts) {
                // A tile must be wholly inside a part or wholly apart from it; neither means that
                // the part's edge runs through the tile. The <= comparisons let a part that ends
                // exactly where the tile begins count as apart.
                const bool inside = t.x >= p.rect.x && t.x + t.width <= p.rect.x + p.rect.width && t.y >= p.rect.y &&
                                    t.y + t.height <= p.rect.y + p.rect.height;
                const bool apart = t.x + t.width <= p.rect.x || p.rect.x + p.rect.width <= t.x ||
                                   t.y + t.height <= p.rect.y || p.rect.y + p.rect.height <= t.y;
                EXPECT_TRUE(inside || apart) << "a part cuts tile " << col << "," << r;
                if (inside) {
                    ++covering;
                    EXPECT_EQ(p.value, grid[r][col]) << col << "," << r;
                }
            }
            EXPECT_EQ(covering, grid[r][col] ? 1 : 0) << col << "," << r;
        }
}

// AnLAndHoles needs 7: two rectangles for the L of a, one for each lone b, and three for the c
// shape around its hole. In Checkers no tile shares a side with an equal one, so nothing merges
// and all 64 remain.
INSTANTIATE_TEST_SUITE_P(
    Grids, ScreenTilesJoinTest,
    ::testing::Values(JoinCase{"AllOneValue", {"aaaaaaaa", "aaaaaaaa", "aaaaaaaa", "aaaaaaaa", "aaaaaaaa", "aaaaaaaa",
                                                "aaaaaaaa", "aaaaaaaa"}, 1},
                      JoinCase{"NothingShown", {"........", "........", "........", "........", "........", "........",
                                                 "........", "........"}, 0},
                      JoinCase{"TwoHalves", {"aaaabbbb", "aaaabbbb", "aaaabbbb", "aaaabbbb", "aaaabbbb", "aaaabbbb",
                                              "aaaabbbb", "aaaabbbb"}, 2},
                      JoinCase{"AnLAndHoles", {"a.......", "a.......", "aaaa....", "..b.b...", "........", "ccccc...",
                                                "cc.cc...", "........"}, 7},
                      JoinCase{"Checkers", {"abababab", "babababa", "abababab", "babababa", "abababab", "babababa",
                                             "abababab", "babababa"}, 64}),
    [](const ::testing::TestParamInfo<JoinCase>& i) { return std::string(i.param.name); });

}  // namespace engine_screen_tiles_test
