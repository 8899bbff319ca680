#pragma once

#include <glm/glm.hpp>

#include "engine/physics/Collider.h"

namespace engine {

// A box of the given size, centred at `center` in its object's frame.
class BoxCollider : public Collider {
public:
    const glm::vec3& center() const { return center_; }
    void setCenter(const glm::vec3& c);
    const glm::vec3& size() const { return size_; }
    void setSize(const glm::vec3& s);

    glm::vec3 closestPoint(const glm::vec3& worldPoint) const override;
    bool containsPoint(const glm::vec3& worldPoint) const override;
    float raycastLocal(const glm::vec3& localOrigin, const glm::vec3& localDir, float maxDistance,
                       glm::vec3& localNormal) const override;

protected:
    std::unique_ptr<btCollisionShape> makeShape() const override;
    glm::vec3 localShapeOffset() const override { return center_; }

private:
    glm::vec3 center_{0.0f};
    glm::vec3 size_{1.0f};
};

}  // namespace engine
