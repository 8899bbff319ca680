#pragma once

#include <memory>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/render/Material.h"

namespace engine {

class RenderWorld;

// What every drawn component shares: its material and where its baked light comes from.
// A renderer draws while it is enabled and its object is active.
class Renderer : public Component {
public:
    std::shared_ptr<Material> material;
    // Index into the scene's light maps (Lightmaps), or -1 for none.
    int lightmapIndex = -1;
    // The light-map scale (x, y) and offset (z, w) applied to the mesh's UV.
    glm::vec4 lightmapScaleOffset{1.0f, 1.0f, 0.0f, 0.0f};

    bool visible() const { return slot_ >= 0; }

    void onEnable() override;
    void onDisable() override;

protected:
    virtual void join(RenderWorld& world, int& slot) = 0;
    virtual void leave(RenderWorld& world, int& slot) = 0;

private:
    RenderWorld* world_ = nullptr;
    int slot_ = -1;
};

}  // namespace engine
