#pragma once

#include <cstdint>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

class GameObject;

// Position and rotation of a GameObject, local to its parent. World values are derived on demand
// so a parent's move is seen by every child at once. Scale only affects rendering.
class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return *owner_; }
    Transform* parent() const;

    const glm::vec3& localPosition() const { return localPosition_; }
    const glm::quat& localRotation() const { return localRotation_; }
    const glm::vec3& localScale() const { return localScale_; }
    void setLocalPosition(const glm::vec3& p);
    void setLocalRotation(const glm::quat& r);
    void setLocalScale(const glm::vec3& s);

    glm::vec3 position() const;
    glm::quat rotation() const;
    void setPosition(const glm::vec3& worldPosition);
    void setRotation(const glm::quat& worldRotation);
    void setPositionAndRotation(const glm::vec3& worldPosition, const glm::quat& worldRotation);
    void translate(const glm::vec3& worldOffset) { setPosition(position() + worldOffset); }

    // Euler angles in degrees, applied Z, then X, then Y.
    glm::vec3 eulerAngles() const;
    void setEulerAngles(const glm::vec3& degrees);

    glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
    glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }

    glm::mat4 localToWorldMatrix() const;  // includes scale
    glm::mat4 worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }
    glm::vec3 transformPoint(const glm::vec3& local) const;
    glm::vec3 inverseTransformPoint(const glm::vec3& world) const;
    glm::vec3 transformDirection(const glm::vec3& local) const { return rotation() * local; }
    glm::vec3 inverseTransformDirection(const glm::vec3& world) const { return glm::inverse(rotation()) * world; }

    // Bumped by every change of any transform (and of any parent link), so systems that mirror
    // poses (physics, rendering) can tell cheaply whether anything moved since they last looked.
    static uint64_t changeEpoch() { return epoch_; }
    static void markChanged() { ++epoch_; }
    // Marks this transform itself as changed (bumps the epoch and stamps this transform).
    void touch() {
        stamp_ = ++epoch_;
        if (watchers_) watchedEpoch_ = epoch_;
    }
    // The epoch of this transform's own last change (not its parents').
    uint64_t changeStamp() const { return stamp_; }
    // True when this transform or any parent changed after the given epoch, so its world pose
    // may differ from what was seen then. Cheap: compares stamps up the parent chain.
    bool changedSince(uint64_t epoch) const;

    // Watching: a system that mirrors some poses (physics) watches those transforms; a change of a
    // watched transform or of any of its parents sets watchedChangeEpoch() to the new epoch, so the
    // system can skip its scan while only unwatched objects move (a car's steered wheel points).
    static uint64_t watchedChangeEpoch() { return watchedEpoch_; }
    void addWatch();
    void removeWatch();

private:
    GameObject* owner_;
    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
    uint64_t stamp_ = 0;
    uint32_t watchers_ = 0;  // watched transforms at or below this one
    static inline uint64_t watchedEpoch_ = 1;
    friend class GameObject;  // re-parenting moves the watch counts
    void moveWatchers(Transform* oldParent, Transform* newParent);
    static inline uint64_t epoch_ = 1;
};

}  // namespace engine
