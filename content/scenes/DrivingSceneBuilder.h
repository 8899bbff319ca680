#pragma once

#include "content/data/Theme.h"
#include "content/data/Tuning.h"

namespace engine {
class Scene;
}

namespace content {

// Builds a driving scene: the sun, the run configuration, the first road piece and the road
// spawner with its templates, the roadside scenery pool with its day and night templates, the
// player's car, the traffic pool with its templates, the chase camera, the in-run interface, the
// run (manager, display, score, clock, gates, fuel cans and pointer) and the sky. One builder
// serves every map; the theme gives the look and the props.
class DrivingSceneBuilder {
public:
    static void build(engine::Scene& scene, Theme::Kind theme, const Tuning& tuning);
    // How far the first piece reaches back behind the car's start.
    static constexpr float kFirstPieceBehind = 60.0f;
};

}  // namespace content
