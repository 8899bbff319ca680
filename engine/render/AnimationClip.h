#pragma once

#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

// Keyframes of a local transform over time, blended linearly (rotations by shortest path).
class AnimationClip {
public:
    struct Key {
        float time = 0.0f;
        glm::vec3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 scale{1.0f};
    };

    std::vector<Key> keys;  // by increasing time
    bool loop = true;
    bool animatePosition = true;
    bool animateRotation = true;
    bool animateScale = false;

    float length() const { return keys.empty() ? 0.0f : keys.back().time; }
    Key sample(float t) const;  // wraps when looping, holds the last key otherwise
    void addKey(float time, const glm::vec3& position, const glm::quat& rotation = glm::quat(1, 0, 0, 0),
                const glm::vec3& scale = glm::vec3(1.0f));
};

}  // namespace engine
