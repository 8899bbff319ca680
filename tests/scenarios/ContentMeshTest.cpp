// The low-poly solids face outward (the renderer culls back faces, so an inward face would
// vanish), and the road surface and lane paint face up.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "content/models/CarModel.h"
#include "content/models/EnvironmentPieces.h"
#include "content/models/RoadPieces.h"
#include "content/models/TrafficCarModel.h"
#include "content/models/Visuals.h"
#include "content/data/Theme.h"
#include "content/data/Tuning.h"

namespace scenarios_content_mesh_test {

using content::MeshBuilder;
using content::MeshData;

// Every triangle's winding normal points away from `inside`, and matches the stored normal.
void expectOutward(const MeshData& m, const glm::vec3& inside, const std::string& what) {
    // An empty mesh would run through the loop below without a single check and pass, so it fails
    // here. The ASSERT leaves just this helper; the calling test goes on to its next case.
    ASSERT_FALSE(m.empty()) << what;
    for (size_t t = 0; t < m.indices.size(); t += 3) {
        const glm::vec3 a = m.vertices[m.indices[t]].position, b = m.vertices[m.indices[t + 1]].position,
                        c = m.vertices[m.indices[t + 2]].position;
        // The cross product of two edges points at the side from which the corners run
        // counter-clockwise: (0,0,0), (1,0,0), (0,1,0) gives (0,0,1). A triangle with no area
        // gives NaN here, which fails both comparisons below.
        const glm::vec3 n = glm::normalize(glm::cross(b - a, c - a));
        const glm::vec3 centroid = (a + b + c) / 3.0f;
        // The centroid lies in the triangle's plane, so this dot product is the signed distance
        // from `inside` to that plane. It is positive for each face of a convex solid, whichever
        // inner point is chosen.
        EXPECT_GT(glm::dot(n, centroid - inside), 0.0f) << what << " triangle " << t / 3;
        // Lighting uses the stored normal while culling uses the winding, so the two must agree. A
        // cosine of 0.999 allows about 2.6 degrees; the first corner stands for the whole flat
        // triangle.
        EXPECT_GT(glm::dot(n, m.vertices[m.indices[t]].normal), 0.999f) << what;
    }
}

TEST(ContentMeshTest, SolidsFaceOutward) {
    struct Case {
        const char* name;
        std::function<void(MeshBuilder&)> add;
        // Must lie strictly within the solid: a point on a face has distance 0 to it and fails the
        // test.
        glm::vec3 inside;
    };
    // Cylinders grow from their base along the axis, which sets the inner points: the upright one
    // of height 2 has its middle at y = 1, and the wheel starts at x = -0.1 with width 0.2, so its
    // middle is the origin. The prism roof tapers to a top of zero width, where a degenerate face
    // would show up as NaN.
    const Case cases[] = {
        {"box", [](MeshBuilder& b) { b.box("s", glm::vec3(1, 2, 3), glm::vec3(2, 1, 4)); }, glm::vec3(1, 2, 3)},
        {"turned box",
         [](MeshBuilder& b) { b.box("s", glm::vec3(0), glm::vec3(1), glm::angleAxis(0.7f, glm::vec3(0, 1, 0))); },
         glm::vec3(0)},
        {"tapered box", [](MeshBuilder& b) { b.taperedBox("s", glm::vec3(0), {2, 3}, {1, 1.5f}, 1.0f, -0.3f); },
         glm::vec3(0, 0.4f, 0)},
        {"prism roof", [](MeshBuilder& b) { b.taperedBox("s", glm::vec3(0), {4, 6}, {0, 6}, 2.0f); },
         glm::vec3(0, 0.5f, 0)},
        {"upright cylinder", [](MeshBuilder& b) { b.cylinder("s", glm::vec3(0), 0.5f, 2.0f, 7); }, glm::vec3(0, 1, 0)},
        {"wheel", [](MeshBuilder& b) { b.cylinder("s", glm::vec3(-0.1f, 0, 0), 0.35f, 0.2f, 10, glm::vec3(1, 0, 0)); },
         glm::vec3(0)},
        {"cone", [](MeshBuilder& b) { b.cone("s", glm::vec3(0), 1.0f, 2.0f, 7); }, glm::vec3(0, 0.5f, 0)},
    };
    for (const auto& c : cases) {
        MeshBuilder b;
        c.add(b);
        const auto parts = b.take();
        // A case adds to the one slot "s", so exactly one part must come out; this also guards the
        // parts[0] below.
        ASSERT_EQ(parts.size(), 1u) << c.name;
        expectOutward(parts[0].second, c.inside, c.name);
    }
}

TEST(ContentMeshTest, BakingWeldsLitSlotsAndGlowSlotsApartInTheirColours) {
    MeshBuilder b;
    b.box("paint", glm::vec3(0), glm::vec3(1));
    b.cone("lamp", glm::vec3(0, 2, 0), 0.5f, 1.0f, 5);
    b.cylinder("glass", glm::vec3(3, 0, 0), 0.5f, 1.0f, 6);
    // Each slot's triangles as corner positions, in slot name order.
    std::map<std::string, std::vector<glm::vec3>> corners;
    {
        // Taking the parts from a copy leaves b as it was for the bake below.
        MeshBuilder copy = b;
        for (const auto& [slot, m] : copy.take())
            for (uint32_t i : m.indices) corners[slot].push_back(m.vertices[i].position);
    }
    // The colour follows from the length of the slot's name, so "lamp" has red 0.4 and "paint"
    // 0.5; a vertex of the lamp that took the paint's colour would be noticed.
    const auto palette = [](const std::string& slot) { return glm::vec3(static_cast<float>(slot.size()) * 0.1f, 0.5f, 1); };
    // The last argument names the slots that go into the glow mesh; the others go into the lit
    // one.
    const content::Visuals::Baked baked = content::Visuals::bake(b, palette, {"lamp"});
    EXPECT_TRUE(b.empty());

    // Walks the baked mesh in index order, so vertices may be shared or renumbered, but the
    // triangles must keep their corners, their order and their slot's colour.
    const auto expectWelded = [&](const engine::Mesh& mesh, const std::vector<std::string>& slots) {
        size_t corner = 0;
        for (const std::string& slot : slots)
            for (const glm::vec3& p : corners[slot]) {
                // Stops before reading past the indices when the baked mesh is too short.
                ASSERT_LT(corner, mesh.indices().size()) << slot;
                const engine::Mesh::Vertex& v = mesh.vertices()[mesh.indices()[corner++]];
                EXPECT_EQ(v.position, p) << slot;
                EXPECT_EQ(v.color, glm::vec4(palette(slot), 1)) << slot;
            }
        // Equal counts mean that no triangles were added beyond those of the listed slots.
        EXPECT_EQ(corner, mesh.indices().size());
    };
    ASSERT_TRUE(baked.lit && baked.glow);
    // The slots are expected in name order, not in the order they were added: "glass" comes first
    // although "paint" was built before it.
    expectWelded(*baked.lit, {"glass", "paint"});
    expectWelded(*baked.glow, {"lamp"});
}

TEST(ContentMeshTest, RoadSurfaceAndPaintFaceUp) {
    const content::Tuning& t = content::Tuning::standard();
    const content::Theme& theme = content::Theme::get(content::Theme::Kind::Forest);
    for (int v = 0; v < content::RoadPieces::kVariants; ++v) {
        MeshBuilder b;
        content::RoadPieces::shape(b, v, t.road.pieceLength, t.road, theme);
        for (const auto& [slot, m] : b.take()) {
            if (slot != "laneMark" && slot != "centerLine") continue;
            for (const engine::Mesh::Vertex& vx : m.vertices) {
                // The renderer culls back faces, so paint facing down would be missing from above.
                EXPECT_GT(vx.normal.y, 0.999f) << content::RoadPieces::variantName(v) << " " << slot;
                // Strictly above zero: a mark level with y = 0 fails.
                EXPECT_GT(vx.position.y, 0.0f) << "paint above the asphalt";
                // The road is centred on x = 0, so half the width is the limit on either side.
                EXPECT_LE(std::abs(vx.position.x), t.road.asphaltWidth * 0.5f) << "paint on the asphalt";
            }
        }
    }
}

TEST(ContentMeshTest, EveryThemeHasAColourForEverySlotItsPiecesUse) {
    using content::Theme;
    const content::Tuning& t = content::Tuning::standard();
    for (Theme::Kind kind : {Theme::Kind::City, Theme::Kind::Suburb, Theme::Kind::Forest, Theme::Kind::Beach})
        for (Theme::Lighting lighting : {Theme::Lighting::Day, Theme::Lighting::Night}) {
            const Theme& theme = Theme::get(kind);
            // One builder gathers the road, the props of the whole pool, the ground cover and the
            // terrain, so a slot used by several of them is looked up once per theme and lighting.
            MeshBuilder b;
            content::RoadPieces::shape(b, 2, t.road.pieceLength, t.road, theme);
            for (int i = 0; i < t.environment.poolSize; ++i)
                content::EnvironmentPieces::props(b, i, t.environment.pieceLength, theme, lighting);
            content::EnvironmentPieces::groundCover(b, t.environment.pieceLength, theme);
            content::EnvironmentPieces::terrain(b, t.environment.pieceLength, theme);
            // Magenta (1, 0, 1) stands for a slot without a colour, so no palette may use it as a
            // real one.
            for (const auto& [slot, m] : b.take())
                EXPECT_NE(theme.color(lighting, slot), glm::vec3(1, 0, 1)) << Theme::kindName(kind) << " " << slot;
        }
}

TEST(ContentMeshTest, CarBodyUsesOnlyKnownColours) {
    MeshBuilder b;
    content::CarModel::body(b);
    content::CarModel::wheel(b, glm::vec3(0), 0.35f);
    // The paint handed in is a plain grey, so a slot that takes the car's paint cannot be mistaken
    // for the magenta of an unknown slot.
    for (const auto& [slot, m] : b.take())
        EXPECT_NE(content::CarModel::color(slot, glm::vec3(0.5f)), glm::vec3(1, 0, 1)) << slot;
}

// Each traffic kind is drawn in known colours and within its outline (the collider's box, give
// or take mirrors and bumpers), standing on the road.
TEST(ContentMeshTest, TrafficCarsUseKnownColoursWithinTheirOutline) {
    using content::TrafficCarModel;
    for (int k = 0; k < TrafficCarModel::kKinds; ++k) {
        // Relies on the kinds being numbered from 0 without gaps up to kKinds.
        const auto kind = static_cast<TrafficCarModel::Kind>(k);
        SCOPED_TRACE(TrafficCarModel::kindName(kind));
        // Name and kind must convert both ways, since the tuning data names its kinds of traffic
        // by text.
        EXPECT_EQ(TrafficCarModel::kindNamed(TrafficCarModel::kindName(kind)), kind);
        const TrafficCarModel::Dimensions& d = TrafficCarModel::dimensions(kind);
        MeshBuilder b;
        TrafficCarModel::body(b, kind);
        // Lamps and scratches go into the same builder as the body, so they are held to the same
        // outline and colours.
        TrafficCarModel::tailLamps(b, kind);
        TrafficCarModel::scratches(b, kind);
        bool lamps = false, tails = false;
        for (const auto& [slot, m] : b.take()) {
            EXPECT_NE(TrafficCarModel::color(slot, glm::vec3(0.5f)), glm::vec3(1, 0, 1)) << slot;
            lamps |= TrafficCarModel::glowSlots().count(slot) != 0;
            tails |= slot == "tail";
            for (const auto& v : m.vertices) {
                const glm::vec3& p = v.position;
                // The car is centred on x and z, so half its size plus 0.15 is the limit: a car
                // 1.8 wide may reach 1.05 to either side.
                EXPECT_LE(std::abs(p.x), d.width * 0.5f + 0.15f) << slot;
                EXPECT_LE(std::abs(p.z), d.length * 0.5f + 0.15f) << slot;
                // The tiny negative margin forgives rounding where the wheels touch y = 0.
                EXPECT_GE(p.y, -1e-4f) << slot;
                EXPECT_LE(p.y, d.height + 0.1f) << slot;
            }
        }
        EXPECT_TRUE(lamps) << "head lamps that glow";
        EXPECT_TRUE(tails);
        // An unknown name must give an empty result, not some default kind, so that wrong data can
        // be refused.
        EXPECT_FALSE(TrafficCarModel::kindNamed("unicycle").has_value());
    }
}

}  // namespace scenarios_content_mesh_test
