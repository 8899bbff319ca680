#include "content/models/RoadPieces.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <tuple>

#include "content/models/BakeCache.h"
#include "content/models/Visuals.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/physics/BoxCollider.h"
#include "game/world/RoadDestroy.h"

namespace content {

namespace {

constexpr float kMarkY = 0.012f;  // lane paint sits just above the asphalt

void laneLines(MeshBuilder& b, float length, float halfWidth) {
    // Dashed lines between the two lanes of each direction: 3 long, every 6.25.
    constexpr float dash = 3.0f, period = 6.25f;
    for (float x : {-halfWidth * 0.5f, halfWidth * 0.5f})
        for (float z = 1.0f; z + dash <= length + 1e-3f; z += period)
            b.flat("laneMark", glm::vec3(x, kMarkY, z + dash * 0.5f), glm::vec2(0.16f, dash));
    // Double centre line between the directions, and solid edge lines.
    for (float x : {-0.18f, 0.18f}) b.flat("centerLine", glm::vec3(x, kMarkY, length * 0.5f), glm::vec2(0.12f, length));
    for (float x : {-(halfWidth - 0.45f), halfWidth - 0.45f})
        b.flat("laneMark", glm::vec3(x, kMarkY, length * 0.5f), glm::vec2(0.2f, length));
}

// Posts every `spacing` along a piece, the first half a spacing in, so pieces join evenly.
template <class F>
void alongPiece(float length, float spacing, F&& place) {
    for (float z = spacing * 0.5f; z < length; z += spacing) place(z);
}

// The low barrier on one side (`side` -1 or +1), its road face at |x| = inner: a concrete wall in
// the city, a steel rail on posts in the suburbs, a timber rail in the forest, a whitewashed
// wall with a coloured cap by the beach. Slots "barrier" and "barrierPost".
void barrier(MeshBuilder& b, float length, float side, float inner, const Theme& theme) {
    const float mid = length * 0.5f;
    auto at = [&](float outward) { return side * (inner + outward); };
    switch (theme.kind()) {
        case Theme::Kind::City:
            // A sloped concrete wall with a dark foot and joints.
            b.taperedBox("barrier", glm::vec3(at(0.3f), 0.0f, mid), glm::vec2(0.6f, length), glm::vec2(0.26f, length),
                         0.85f);
            b.box("barrierPost", glm::vec3(at(0.0f), 0.05f, mid), glm::vec3(0.02f, 0.1f, length));
            alongPiece(length, 5.0f, [&](float z) {
                b.box("barrierPost", glm::vec3(at(0.17f), 0.72f, z), glm::vec3(0.3f, 0.26f, 0.04f));
            });
            break;
        case Theme::Kind::Suburb:
            alongPiece(length, 4.0f, [&](float z) {
                b.box("barrierPost", glm::vec3(at(0.3f), 0.38f, z), glm::vec3(0.14f, 0.76f, 0.14f));
            });
            b.box("barrier", glm::vec3(at(0.12f), 0.62f, mid), glm::vec3(0.12f, 0.32f, length));
            break;
        case Theme::Kind::Forest:
            alongPiece(length, 3.0f, [&](float z) {
                b.box("barrierPost", glm::vec3(at(0.25f), 0.42f, z), glm::vec3(0.22f, 0.84f, 0.22f));
            });
            for (float y : {0.42f, 0.74f})
                b.box("barrier", glm::vec3(at(0.08f), y, mid), glm::vec3(0.14f, 0.18f, length));
            break;
        case Theme::Kind::Beach:
            b.box("barrier", glm::vec3(at(0.25f), 0.35f, mid), glm::vec3(0.5f, 0.7f, length));
            b.box("barrierPost", glm::vec3(at(0.25f), 0.74f, mid), glm::vec3(0.62f, 0.08f, length));
            break;
    }
}

}  // namespace

const char* RoadPieces::variantName(int variant) {
    switch (variant) {
        case 1: return "RoadPatched";
        case 2: return "RoadPosts";
        default: return "RoadPlain";
    }
}

void RoadPieces::shape(MeshBuilder& b, int variant, float length, const Tuning::Road& road, const Theme& theme) {
    const float half = road.asphaltWidth * 0.5f;
    // The verge is drawn out to where the scenery's ground cover takes over; the collider
    // (dress) reaches further, so a car that runs wide keeps its wheels on the ground.
    const float groundHalf = std::min(road.groundWidth * 0.5f, 32.0f);
    b.box("asphalt", glm::vec3(0, -0.25f, length * 0.5f), glm::vec3(road.asphaltWidth, 0.5f, length));
    // Gravel shoulder, then the verge out to the edge of the ground.
    for (float side : {-1.0f, 1.0f}) {
        b.box("patch", glm::vec3(side * (half + 0.4f), -0.26f, length * 0.5f), glm::vec3(0.8f, 0.5f, length));
        const float vergeWidth = groundHalf - half - 0.8f;
        b.box("verge", glm::vec3(side * (half + 0.8f + vergeWidth * 0.5f), -0.30f, length * 0.5f),
              glm::vec3(vergeWidth, 0.5f, length));
    }
    laneLines(b, length, half);
    if (variant == 1) {
        // Repair patches of darker asphalt, not on the paint.
        const float spots[][4] = {{-5.2f, 7.0f, 2.4f, 3.5f}, {2.6f, 19.0f, 1.8f, 5.0f}, {5.8f, 33.0f, 2.2f, 2.6f},
                                  {-2.4f, 42.0f, 2.0f, 3.0f}};
        for (const auto& s : spots)
            if (s[1] + s[3] * 0.5f < length) b.flat("patch", glm::vec3(s[0], 0.006f, s[1]), glm::vec2(s[2], s[3]));
    }
    if (variant == 2) {
        // Reflector posts along both edges, just behind the barriers.
        for (float z = 6.25f; z < length; z += 12.5f)
            for (float side : {-1.0f, 1.0f}) {
                const float x = side * (kBarrierInner + 1.0f);
                b.box("post", glm::vec3(x, 0.5f, z), glm::vec3(0.14f, 1.0f, 0.14f));
                b.box("reflector", glm::vec3(x - side * 0.075f, 0.85f, z), glm::vec3(0.02f, 0.12f, 0.1f));
            }
    }
    // City roads get a kerb between shoulder and pavement.
    if (theme.vergeKind() == "pavement")
        for (float side : {-1.0f, 1.0f})
            b.box("post", glm::vec3(side * (half + 0.85f), 0.04f, length * 0.5f), glm::vec3(0.2f, 0.12f, length));
    for (float side : {-1.0f, 1.0f}) barrier(b, length, side, kBarrierInner, theme);
}

Visuals::Baked RoadPieces::bake(int variant, float length, const Tuning::Road& road, const Theme& theme,
                                Theme::Lighting lighting) {
    MeshBuilder b;
    shape(b, variant, length, road, theme);
    return Visuals::bake(b, [&](const std::string& slot) { return theme.color(lighting, slot); });
}

std::shared_ptr<const Visuals::Baked> RoadPieces::bakeShared(int variant, float length, const Tuning::Road& road,
                                                             const Theme& theme, Theme::Lighting lighting) {
    const auto make = [&] { return bake(variant, length, road, theme, lighting); };
    if (&theme != &Theme::get(theme.kind())) return std::make_shared<const Visuals::Baked>(make());
    // What shape() reads of the road, besides the theme, variant and length.
    using Key = std::tuple<Theme::Kind, Theme::Lighting, int, float, float, float>;
    static BakeCache<Key, Visuals::Baked> cache(32);
    return cache.get(Key{theme.kind(), lighting, variant, length, road.asphaltWidth, road.groundWidth}, make);
}

void RoadPieces::dress(engine::GameObject& root, const Visuals::Baked& baked, float length, const Tuning::Road& road) {
    root.setLayer(engine::LayerMask::Ground);
    Visuals::attach(root, baked, "Surface");
    engine::Scene& scene = *root.scene();
    auto& ground = scene.createObject("Ground", &root);
    ground.setLayer(engine::LayerMask::Ground);
    auto& box = ground.addComponent<engine::BoxCollider>();
    box.setCenter(glm::vec3(0, -0.5f, length * 0.5f));
    box.setSize(glm::vec3(road.groundWidth, 1.0f, length));
    // The barriers keep cars on the road. Solid, on the default layer: traffic does not stop for
    // them. Far taller than they look and deeper too: a car pressed to one rolls onto its edge and
    // can take off from the wall's top or from a car beside it, and a knee-high collider let it
    // over onto the open ground; none rides this high.
    for (float side : {-1.0f, 1.0f}) {
        auto& wall = scene.createObject(side < 0.0f ? "BarrierLeft" : "BarrierRight", &root);
        wall.setLayer(engine::LayerMask::Default);
        auto& c = wall.addComponent<engine::BoxCollider>();
        c.setCenter(
            glm::vec3(side * (kBarrierInner + kBarrierDepth * 0.5f), (kBarrierHeight - 0.2f) * 0.5f, length * 0.5f));
        c.setSize(glm::vec3(kBarrierDepth, kBarrierHeight + 0.2f, length));
    }
    auto& spawn = scene.createObject("SpawnPoint", &root);
    spawn.transform().setLocalPosition(glm::vec3(0, 0, length));
    root.addComponent<game::RoadDestroy>().distance = road.destroyDistance;
}

void RoadPieces::closeStart(engine::GameObject& root, const Tuning::Road& road) {
    // A car reversing off the start would fall for ever, and a reset only sets it back where it is
    // along the road. The camera looks ahead, so the wall needs no look; its face stands where the
    // ground begins.
    auto& wall = root.scene()->createObject("RoadEnd", &root);
    wall.setLayer(engine::LayerMask::Default);
    auto& c = wall.addComponent<engine::BoxCollider>();
    c.setCenter(glm::vec3(0.0f, (kBarrierHeight - 0.2f) * 0.5f, -kBarrierDepth * 0.5f));
    c.setSize(glm::vec3(road.groundWidth, kBarrierHeight + 0.2f, kBarrierDepth));
}

engine::Template RoadPieces::makeTemplate(int variant, const Tuning::Road& road, const Theme& theme,
                                          Theme::Lighting lighting) {
    // Baked on the first copy and shared by all later ones.
    auto cache = std::make_shared<std::shared_ptr<const Visuals::Baked>>();
    const Theme* th = &theme;
    return engine::Template(
        variantName(variant),
        [variant, road, th, lighting, cache](engine::GameObject& root) {
            if (!*cache) *cache = bakeShared(variant, road.pieceLength, road, *th, lighting);
            dress(root, **cache, road.pieceLength, road);
        },
        true);
}

}  // namespace content
