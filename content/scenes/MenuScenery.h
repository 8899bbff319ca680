#pragma once

#include <glm/glm.hpp>

#include "content/data/Theme.h"
#include "engine/core/Script.h"

namespace content {

// One scenery variant of the main menu: a stretch of a map's road and roadside, built the first
// time the variant is switched on, so only the variant shown costs its meshes.
class MenuScenery : public engine::Script {
public:
    Theme::Kind theme = Theme::Kind::Forest;
    // The road runs from roadStart to roadEnd along +Z; traffic falls off its ends and leaves.
    float roadStart = -160.0f;
    float roadEnd = 240.0f;
    // World XZ kept free of props: the showroom's turntable and the camera's view of it.
    glm::vec2 clearingCentre{0.0f};
    float clearingRadius = 0.0f;

    void onCreate() override;
};

}  // namespace content
