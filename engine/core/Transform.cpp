/*
 * Stores only the local pose and derives world values by walking the parent chain on each call, so
 * no cached pose can go stale. World setters convert through the parent's inverse and store the
 * local result. The pose setters end in touch(), which stamps this transform alone; changedSince
 * and the watch counts make up for that by covering the chain.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"

namespace engine {

Transform* Transform::parent() const {
    GameObject* p = owner_->parent();
    return p ? &p->transform() : nullptr;
}

void Transform::setLocalPosition(const glm::vec3& p) {
    localPosition_ = p;
    touch();
}

void Transform::setLocalRotation(const glm::quat& r) {
    localRotation_ = r;
    touch();
}

void Transform::setLocalScale(const glm::vec3& s) {
    localScale_ = s;
    touch();
}

// A parent's move does not stamp its children, hence the walk upward. The comparison is strict: a
// stamp of 7 counts as already seen at epoch 7.
bool Transform::changedSince(uint64_t epoch) const {
    for (const Transform* t = this; t; t = t->parent())
        if (t->stamp_ > epoch) return true;
    return false;
}

// Counting on every ancestor lets touch() on a parent know that a watched transform hangs below
// it.
void Transform::addWatch() {
    for (Transform* t = this; t; t = t->parent()) ++t->watchers_;
}

void Transform::removeWatch() {
    for (Transform* t = this; t; t = t->parent())
        if (t->watchers_ > 0) --t->watchers_;
}

// The count covers the whole subtree, so it moves as a block: with 3 watches here, each old
// ancestor loses 3 and each new one gains 3. The subtraction is capped because the unsigned count
// would wrap below zero.
void Transform::moveWatchers(Transform* oldParent, Transform* newParent) {
    if (watchers_ == 0) return;
    for (Transform* t = oldParent; t; t = t->parent()) t->watchers_ -= std::min(t->watchers_, watchers_);
    for (Transform* t = newParent; t; t = t->parent()) t->watchers_ += watchers_;
}

glm::vec3 Transform::position() const {
    const Transform* p = parent();
    if (!p) return localPosition_;
    return p->transformPoint(localPosition_);
}

glm::vec3 Transform::transformPoint(const glm::vec3& local) const {
    // Innermost first, as the recursive definition, without the calls.
    glm::vec3 p = local;
    for (const GameObject* o = owner_; o; o = o->parent()) {
        const Transform& t = o->transform();
        // Scale, then rotate, then offset: (1,0,0) at scale 2, unrotated, with position (5,0,0)
        // gives (7,0,0).
        p = t.localPosition_ + t.localRotation_ * (t.localScale_ * p);
    }
    return p;
}

// Flattened: the quaternion products inline rather than as calls.
[[gnu::flatten]] glm::quat Transform::rotation() const {
    // Same products, in the same order, as parent()->rotation() * localRotation_ recursively,
    // without the calls (this runs for every wheel point many times a physics step). A root and
    // a root's child (a car and its wheel points) directly.
    const GameObject* up = owner_->parent();
    if (!up) return localRotation_;
    if (!up->parent()) return up->transform().localRotation_ * localRotation_;
    const Transform* chain[16];
    int n = 0;
    for (const GameObject* o = owner_; o; o = o->parent()) {
        // The chain is deeper than the array: peel off this level and let the parent try with one
        // fewer. A depth of 18 recurses twice.
        if (n == 16) {
            const Transform* p = parent();
            return p->rotation() * localRotation_;
        }
        chain[n++] = &o->transform();
    }
    // The last element is the root, so the products run from the root down to this transform.
    glm::quat r = chain[n - 1]->localRotation_;
    for (int i = n - 2; i >= 0; --i) r = r * chain[i]->localRotation_;
    return r;
}

void Transform::setPosition(const glm::vec3& worldPosition) {
    const Transform* p = parent();
    localPosition_ = p ? p->inverseTransformPoint(worldPosition) : worldPosition;
    touch();
}

void Transform::setRotation(const glm::quat& worldRotation) {
    const Transform* p = parent();
    // Normalized so that rounding in the inverse and product does not leave a non-unit rotation.
    localRotation_ = p ? glm::normalize(glm::inverse(p->rotation()) * worldRotation) : worldRotation;
    touch();
}

void Transform::setPositionAndRotation(const glm::vec3& worldPosition, const glm::quat& worldRotation) {
    setPosition(worldPosition);
    setRotation(worldRotation);
}

glm::vec3 Transform::eulerAngles() const {
    // Inverse of the Z, X, Y order of engine::euler.
    const glm::mat3 m = glm::mat3_cast(rotation());
    // m = Ry * Rx * Rz; column-major m[col][row].
    const float sx = -m[2][1];
    // Rounding can push the sine slightly past 1, where asin would return NaN.
    const float x = std::asin(glm::clamp(sx, -1.0f, 1.0f));
    float y, z;
    if (std::abs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Within about 0.8 degrees of x = ±90, the Y and Z turns share nearly one axis and cannot
        // be told apart, so y takes the whole turn.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    auto wrap = [](float deg) { return deg < 0.0f ? deg + 360.0f : deg; };
    return {wrap(glm::degrees(x)), wrap(glm::degrees(y)), wrap(glm::degrees(z))};
}

void Transform::setEulerAngles(const glm::vec3& degrees) {
    const glm::quat qx = glm::angleAxis(glm::radians(degrees.x), glm::vec3(1, 0, 0));
    const glm::quat qy = glm::angleAxis(glm::radians(degrees.y), glm::vec3(0, 1, 0));
    const glm::quat qz = glm::angleAxis(glm::radians(degrees.z), glm::vec3(0, 0, 1));
    // The rightmost factor acts first, which gives the Z, X, Y order.
    setRotation(qy * qx * qz);
}

glm::mat4 Transform::localToWorldMatrix() const {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                  glm::scale(glm::mat4(1.0f), localScale_);
    const Transform* p = parent();
    return p ? p->localToWorldMatrix() * m : m;
}

// Undoes transformPoint from the root inward, each level in reverse: offset, rotation, scale. No
// scale component along the chain may be zero, as it is divided by.
glm::vec3 Transform::inverseTransformPoint(const glm::vec3& world) const {
    const Transform* par = parent();
    glm::vec3 p = par ? par->inverseTransformPoint(world) : world;
    p = glm::inverse(localRotation_) * (p - localPosition_);
    return p / localScale_;
}

}  // namespace engine
