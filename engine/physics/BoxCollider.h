/*
 * Describes a box by a centre and a full size, and supplies the geometry that the Collider base
 * asks its subclasses for.
 */
#pragma once

#include <glm/glm.hpp>

#include "engine/physics/Collider.h"

namespace engine {

// A box of the given size, centred at `center` in its object's frame.
class BoxCollider final : public Collider {
public:
    const glm::vec3& center() const { return center_; }
    void setCenter(const glm::vec3& c);
    const glm::vec3& size() const { return size_; }
    void setSize(const glm::vec3& s);

    glm::vec3 closestPoint(const glm::vec3& worldPoint) const override;
    bool containsPoint(const glm::vec3& worldPoint) const override;
    float raycastShape(const glm::vec3& origin, const glm::vec3& unitDir, float maxDistance,
                       glm::vec3& normal) const override;

protected:
    std::unique_ptr<btCollisionShape> makeShape() const override;
    // makeShape leaves center_ out, so this offset has to carry it.
    glm::vec3 localShapeOffset() const override { return center_; }
    float volume() const override;
    glm::vec3 shapeHalfExtents() const override;
    bool isBox() const override { return true; }
    glm::vec3 unitInertia() const override;

private:
    glm::vec3 center_{0.0f};
    // Full edge lengths, kept as given; signs and zero thickness are dealt with when the half
    // extents are computed.
    glm::vec3 size_{1.0f};
};

}  // namespace engine
