#pragma once

#include <cstdint>
#include <memory>

#include <glm/glm.hpp>

#include "engine/render/Texture.h"

namespace engine {

// How a surface looks. Shared between renderers: renderers with the same mesh and material
// draw together in one instanced call, so scene builders share materials where they can.
class Material {
public:
    enum class Blend { Opaque, Transparent, Additive };

    Material();
    explicit Material(const glm::vec4& color, std::shared_ptr<Texture> texture = nullptr);

    glm::vec4 color{1.0f};
    std::shared_ptr<Texture> texture;  // none: plain colour
    glm::vec2 textureScale{1.0f};
    glm::vec2 textureOffset{0.0f};
    // Light given off regardless of the scene's lights; values above 1 feed the bloom.
    glm::vec3 emission{0.0f};
    bool unlit = false;  // colour as is, no lighting or fog (sky props, light bulbs)
    Blend blend = Blend::Opaque;
    bool doubleSided = false;

    uint64_t serial() const { return serial_; }

    static std::shared_ptr<Material> make(const glm::vec4& color, std::shared_ptr<Texture> texture = nullptr);
    static std::shared_ptr<Material> emissive(const glm::vec4& color, const glm::vec3& emission);

private:
    uint64_t serial_;
};

}  // namespace engine
