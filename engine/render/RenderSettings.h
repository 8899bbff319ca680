#pragma once

#include <glm/glm.hpp>

namespace engine {

// The scene's lighting environment: the flat ambient colour and the distance fog. Each scene
// starts from these defaults; its builder or its scripts change them.
class RenderSettings {
public:
    enum class FogMode { Linear, Exponential, ExponentialSquared };

    glm::vec4 ambientLight{0.21f, 0.23f, 0.26f, 1.0f};
    bool fog = false;
    FogMode fogMode = FogMode::Linear;
    glm::vec4 fogColor{0.5f, 0.5f, 0.5f, 1.0f};
    float fogDensity = 0.01f;
    float fogStartDistance = 0.0f;
    float fogEndDistance = 300.0f;
    // Water on the ground, 0 (dry) to 1: surfaces that face up darken and take a glossy sheen
    // of the fog's colour and of the lights. At 0 the lit shader leaves the sheen out entirely.
    float wetness = 0.0f;

    // The settings of the running engine's scene.
    static RenderSettings& current();
};

}  // namespace engine
