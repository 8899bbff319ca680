#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshClusters.h"

namespace engine_mesh_clusters_test {

using engine::MeshClusters;

// The renderer lights each cluster with only the lights that reach its box and draws the
// clusters one after another: a triangle left out, drawn twice, moved out of the mesh's order
// or outside its cluster's box would show as a hole, a changed picture or a missing light.
struct CutCase {
    const char* name;
    int boxes;
    // Box i's centre and size.
    glm::vec3 (*center)(int);
    glm::vec3 size;
    size_t fewest, most;  // clusters expected
};

constexpr float kSize = 8.0f;

const CutCase kCases[] = {
    {"RowOfBoxes", 40, [](int i) { return glm::vec3(static_cast<float>(i) * 3.0f, 0, 0); }, glm::vec3(1), 13, 15},
    {"HeapInOneCluster", 30, [](int i) { return glm::vec3(static_cast<float>(i % 3), static_cast<float>(i / 10), 0); },
     glm::vec3(1), 1, 1},
    // Near one end, then the other: order comes first, so every box starts a cluster.
    {"BackAndForth", 12, [](int i) { return glm::vec3(i % 2 ? 50.0f : -50.0f, 0, static_cast<float>(i)); }, glm::vec3(1),
     12, 12},
    // Wider than a cluster: each box's faces still go whole, in clusters of their own size.
    {"WideSlabs", 3, [](int i) { return glm::vec3(0, 0, static_cast<float>(i) * 40.0f); }, glm::vec3(30, 0.5f, 30), 3, 36},
};

class MeshClustersCutTest : public ::testing::TestWithParam<CutCase> {};

TEST_P(MeshClustersCutTest, CoversEveryTriangleOnceInOrderWithinItsBox) {
    const CutCase& c = GetParam();
    engine::MeshBuilder b;
    for (int i = 0; i < c.boxes; ++i) b.box("a", c.center(i), c.size);
    const auto mesh = b.build();
    const auto clusters = MeshClusters::cut(*mesh, kSize);
    EXPECT_GE(clusters.size(), c.fewest);
    EXPECT_LE(clusters.size(), c.most);
    uint32_t next = 0;
    for (const MeshClusters::Cluster& cl : clusters) {
        SCOPED_TRACE(cl.firstIndex);
        EXPECT_EQ(cl.firstIndex, next);
        ASSERT_GT(cl.indexCount, 0u);
        EXPECT_EQ(cl.indexCount % 3, 0u);
        next = cl.firstIndex + cl.indexCount;
        ASSERT_LE(next, mesh->indices().size());
        for (uint32_t k = cl.firstIndex; k < next; ++k) {
            const glm::vec3& p = mesh->vertices()[mesh->indices()[k]].position;
            EXPECT_TRUE(glm::all(glm::greaterThanEqual(p, cl.lo)) && glm::all(glm::lessThanEqual(p, cl.hi)));
        }
        // Small clusters, unless one triangle is wider already.
        const glm::vec3 side = cl.hi - cl.lo;
        if (cl.indexCount > 3) EXPECT_LE(std::max({side.x, side.y, side.z}), kSize);
    }
    EXPECT_EQ(next, mesh->indices().size());
}

INSTANTIATE_TEST_SUITE_P(Meshes, MeshClustersCutTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<CutCase>& i) { return std::string(i.param.name); });

}  // namespace engine_mesh_clusters_test
