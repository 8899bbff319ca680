#pragma once

#include <memory>

#include "engine/render/Texture.h"

namespace engine {

// One baked light map of the scene: the light falling on the surfaces that use it.
struct LightmapData {
    std::shared_ptr<Texture> lightmapColor;
};

}  // namespace engine
