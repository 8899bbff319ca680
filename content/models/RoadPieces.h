#pragma once

#include <memory>

#include <string>

#include "content/data/Theme.h"
#include "content/data/Tuning.h"
#include "content/models/Visuals.h"

namespace engine {
class GameObject;
class Template;
}  // namespace engine

namespace content {

// The road: straight four-lane asphalt pieces along +Z, centred on X = 0, lanes 4 wide (traffic
// drives at X = -6 .. 6), with dashed lane lines, a double centre line, edge lines, verges and a
// low barrier along each edge, in the theme's style, that keeps cars on the road.
class RoadPieces {
public:
    static constexpr int kVariants = 3;  // plain, patched, reflector posts
    // The barriers' road faces stand at X = +-kBarrierInner, just past the gravel shoulder; their
    // colliders reach kBarrierHeight above the road and kBarrierDepth outward.
    static constexpr float kBarrierInner = 9.0f;
    static constexpr float kBarrierHeight = 3.0f;
    static constexpr float kBarrierDepth = 1.0f;

    static const char* variantName(int variant);
    // The piece's surface from Z = 0 to Z = length.
    static void shape(MeshBuilder& b, int variant, float length, const Tuning::Road& road, const Theme& theme);
    static Visuals::Baked bake(int variant, float length, const Tuning::Road& road, const Theme& theme,
                               Theme::Lighting lighting);
    // Dresses a root object as a road piece of the given length: visuals, ground collider on
    // layer "Ground", the barriers' colliders "BarrierLeft" and "BarrierRight" on the default
    // layer, a "SpawnPoint" at its end and a RoadDestroy.
    // The same, baked once per process for the game's own themes (any other theme each call).
    static std::shared_ptr<const Visuals::Baked> bakeShared(int variant, float length, const Tuning::Road& road,
                                                            const Theme& theme, Theme::Lighting lighting);
    static void dress(engine::GameObject& root, const Visuals::Baked& baked, float length, const Tuning::Road& road);
    // Closes the road at a piece's start with a wall "RoadEnd" as wide as the ground (colliders
    // only): for the first piece, behind which no road is ever laid.
    static void closeStart(engine::GameObject& root, const Tuning::Road& road);
    // A template of one variant; its meshes are baked on first copy and shared by every copy.
    static engine::Template makeTemplate(int variant, const Tuning::Road& road, const Theme& theme,
                                         Theme::Lighting lighting);
};

}  // namespace content
