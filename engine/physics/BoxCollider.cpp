/*
 * Answers point, ray and mass queries for an oriented box and builds its Bullet shape. They all
 * take their dimensions from halfExtentsOf, so they agree on the box even when a size is zero or
 * negative. The point queries read the object's pose on each call, and the setters report real
 * changes through shapeChanged.
 */
#include "engine/physics/BoxCollider.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/physics/BulletBridge.h"
#include "engine/physics/RaycastBox.h"

namespace engine {

namespace {
// Bullet cannot hold a box of zero thickness.
constexpr float kMinHalfExtent = 1e-4f;

// Size (2, 0, -4) gives (1, 0.0001, 2).
glm::vec3 halfExtentsOf(const glm::vec3& size) { return glm::max(glm::abs(size) * 0.5f, glm::vec3(kMinHalfExtent)); }
}  // namespace

void BoxCollider::setCenter(const glm::vec3& c) {
    if (c == center_) return;
    center_ = c;
    shapeChanged();
}

void BoxCollider::setSize(const glm::vec3& s) {
    if (s == size_) return;
    size_ = s;
    shapeChanged();
}

glm::vec3 BoxCollider::closestPoint(const glm::vec3& worldPoint) const {
    const glm::quat rot = worldRotation();
    const glm::vec3 origin = worldPosition() + rot * center_;
    const glm::vec3 h = halfExtentsOf(size_);
    // In the box's own axes, clamping each coordinate gives the nearest point; a point inside
    // passes through unchanged, apart from rounding.
    const glm::vec3 local = glm::clamp(glm::inverse(rot) * (worldPoint - origin), -h, h);
    return origin + rot * local;
}

bool BoxCollider::containsPoint(const glm::vec3& worldPoint) const {
    const glm::quat rot = worldRotation();
    const glm::vec3 local = glm::inverse(rot) * (worldPoint - (worldPosition() + rot * center_));
    const glm::vec3 h = halfExtentsOf(size_);
    return std::abs(local.x) <= h.x && std::abs(local.y) <= h.y && std::abs(local.z) <= h.z;
}

float BoxCollider::raycastShape(const glm::vec3& origin, const glm::vec3& dir, float maxDistance,
                                glm::vec3& normal) const {
    // The ray is already in the shape's frame, so neither center_ nor the pose is applied here.
    return raycastBox(origin, dir, halfExtentsOf(size_), maxDistance, normal);
}

std::unique_ptr<btCollisionShape> BoxCollider::makeShape() const {
    return std::make_unique<btBoxShape>(bullet::toBt(halfExtentsOf(size_)));
}

glm::vec3 BoxCollider::shapeHalfExtents() const { return halfExtentsOf(size_); }

float BoxCollider::volume() const {
    const glm::vec3 h = halfExtentsOf(size_);
    return 8.0f * h.x * h.y * h.z;
}

glm::vec3 BoxCollider::unitInertia() const {
    const glm::vec3 s = halfExtentsOf(size_) * 2.0f;
    // Solid box about its centre: size (1, 2, 3) gives (13, 10, 5) / 12.
    return glm::vec3(s.y * s.y + s.z * s.z, s.x * s.x + s.z * s.z, s.x * s.x + s.y * s.y) / 12.0f;
}

}  // namespace engine
