#pragma once

#include <memory>

#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace engine {

// Draws a mesh at its object's transform (scale included) with its material.
class MeshRenderer : public Renderer {
public:
    MeshRenderer() = default;
    MeshRenderer(std::shared_ptr<Mesh> m, std::shared_ptr<Material> mat) : mesh(std::move(m)) {
        material = std::move(mat);
    }

    std::shared_ptr<Mesh> mesh;

protected:
    void join(RenderWorld& world, int& slot) override;
    void leave(RenderWorld& world, int& slot) override;
};

}  // namespace engine
