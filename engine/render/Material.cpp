/*
 * Builds materials, the constructors here drawing serials from one atomic counter, so that
 * materials made on different threads still get different numbers.
 */
#include "engine/render/Material.h"

#include <atomic>

namespace engine {

namespace {
std::atomic<uint64_t> g_materialSerial{0};
}

Material::Material() : serial_(++g_materialSerial) {}

// Delegates to the default constructor, which draws the serial, before filling in the look.
Material::Material(const glm::vec4& c, std::shared_ptr<Texture> t) : Material() {
    color = c;
    texture = std::move(t);
}

std::shared_ptr<Material> Material::make(const glm::vec4& color, std::shared_ptr<Texture> texture) {
    return std::make_shared<Material>(color, std::move(texture));
}

std::shared_ptr<Material> Material::emissive(const glm::vec4& color, const glm::vec3& emission) {
    auto m = std::make_shared<Material>(color);
    m->emission = emission;
    return m;
}

}  // namespace engine
