// Flat quads share the corners of their diagonal; whatever the builder shares, the triangles it
// lists must be the ones two separate triangles give, corner for corner and bit for bit, so the
// picture cannot change.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/render/MeshBuilder.h"

namespace engine_mesh_builder_test {

struct Corner {
    glm::vec3 position, normal;
    bool operator==(const Corner& o) const {
        return std::memcmp(&position, &o.position, sizeof position) == 0 &&
               std::memcmp(&normal, &o.normal, sizeof normal) == 0;
    }
};

// Every drawn triangle as its three corners, in drawing order.
std::vector<Corner> drawn(const engine::MeshData& m) {
    std::vector<Corner> out;
    for (uint32_t i : m.indices) out.push_back({m.vertices.at(i).position, m.vertices.at(i).normal});
    return out;
}

const engine::MeshData& only(const engine::MeshBuilder& b) {
    static const engine::MeshData none;
    auto it = b.slots().find("s");
    return it == b.slots().end() ? none : it->second;
}

TEST(MeshBuilder, QuadsDrawAsTheirTwoTrianglesAndShareCornersOnlyWhenFlat) {
    struct Case {
        const char* name;
        glm::vec3 a, b, c, d;
        size_t vertices;  // what the quad keeps
        size_t triangles;
    };
    const std::vector<Case> cases = {
        {"flat, facing up", {0, 0, 0}, {0, 0, 1}, {1, 0, 1}, {1, 0, 0}, 4, 2},
        {"flat, facing the other way", {0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}, 4, 2},
        {"flat, upright and long", {-40, 0, 3}, {-40, 12, 3}, {40, 12, 3}, {40, 0, 3}, 4, 2},
        {"bent: one corner lifted", {0, 0, 0}, {0, 0, 1}, {1, 0.5f, 1}, {1, 0, 0}, 6, 2},
        {"half of it degenerate (a prism's ridge)", {0, 0, 0}, {0, 0, 1}, {1, 0, 1}, {0, 0, 0}, 3, 1},
        {"all in one point", {2, 2, 2}, {2, 2, 2}, {2, 2, 2}, {2, 2, 2}, 0, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        engine::MeshBuilder quad, halves;
        quad.quad("s", k.a, k.b, k.c, k.d);
        halves.triangle("s", k.a, k.b, k.c);
        halves.triangle("s", k.a, k.c, k.d);
        EXPECT_EQ(only(quad).vertices.size(), k.vertices);
        EXPECT_EQ(only(quad).triangleCount(), k.triangles);
        EXPECT_EQ(drawn(only(quad)), drawn(only(halves)));
    }
}

// A box in a turned frame: its quads may or may not come out exactly flat in floats, and either
// way each face draws as the two triangles of its corners.
TEST(MeshBuilder, TurnedBoxesDrawTheSameTrianglesAsTheirFaces) {
    for (float degrees : {0.0f, 30.0f, 45.0f, 90.0f, 123.4f}) {
        SCOPED_TRACE(degrees);
        const glm::quat turn = glm::angleAxis(glm::radians(degrees), glm::normalize(glm::vec3(0.3f, 1, 0.2f)));
        engine::MeshBuilder box;
        box.setFrame({5, 1, -3}, turn);
        box.box("s", {1, 2, 3}, {2, 4, 6}, glm::angleAxis(glm::radians(degrees * 0.5f), glm::vec3(0, 1, 0)));
        const engine::MeshData& m = only(box);
        EXPECT_EQ(m.triangleCount(), 12u);
        EXPECT_GE(m.vertices.size(), 24u);
        EXPECT_LE(m.vertices.size(), 36u);
        for (size_t t = 0; t < m.indices.size(); t += 3) {
            const glm::vec3 a = m.vertices[m.indices[t]].position, b = m.vertices[m.indices[t + 1]].position,
                            c = m.vertices[m.indices[t + 2]].position;
            const glm::vec3 n = glm::normalize(glm::cross(b - a, c - a));
            for (int k = 0; k < 3; ++k) EXPECT_GT(glm::dot(n, m.vertices[m.indices[t + k]].normal), 0.9999f);
        }
    }
}

}  // namespace engine_mesh_builder_test
