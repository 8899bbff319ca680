#pragma once

#include <memory>

#include <glm/glm.hpp>

#include "engine/render/Material.h"
#include "engine/render/RenderWorldMember.h"

namespace engine {

// What every drawn component shares: its material and where its baked light comes from.
// A renderer draws while it is enabled and its object is active.
class Renderer : public RenderWorldMember {
public:
    std::shared_ptr<Material> material;
    // Index into the scene's light maps (Lightmaps), or -1 for none.
    int lightmapIndex = -1;
    // The light-map scale (x, y) and offset (z, w) applied to the mesh's UV.
    glm::vec4 lightmapScaleOffset{1.0f, 1.0f, 0.0f, 0.0f};

    bool visible() const { return inRenderWorld(); }
};

}  // namespace engine
