#pragma once

#include <algorithm>
#include <cmath>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

// Rotation from Euler angles in degrees, applied Z, then X, then Y (a positive Y angle turns +Z
// toward +X).
inline glm::quat euler(float xDeg, float yDeg, float zDeg) {
    const glm::quat qx = glm::angleAxis(glm::radians(xDeg), glm::vec3(1, 0, 0));
    const glm::quat qy = glm::angleAxis(glm::radians(yDeg), glm::vec3(0, 1, 0));
    const glm::quat qz = glm::angleAxis(glm::radians(zDeg), glm::vec3(0, 0, 1));
    return qy * qx * qz;
}
inline glm::quat euler(const glm::vec3& deg) { return euler(deg.x, deg.y, deg.z); }

// Normalised linear interpolation along the shorter arc, factor clamped to 0..1.
inline glm::quat quatLerp(const glm::quat& a, const glm::quat& b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    glm::quat target = glm::dot(a, b) < 0.0f ? -b : b;
    glm::quat r(a.w + (target.w - a.w) * t, a.x + (target.x - a.x) * t, a.y + (target.y - a.y) * t,
                a.z + (target.z - a.z) * t);
    const float len = glm::length(r);
    return len > 0.0f ? r / len : glm::quat(1, 0, 0, 0);
}

inline float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
// Nearest whole number, halves to the even one (2.5 -> 2, 3.5 -> 4).
inline float roundHalfEven(float v) { return v - std::remainder(v, 1.0f); }
// amount / whole, or 0 when whole is 0 or less: a bar of an empty or broken scale shows nothing.
inline float ratioOrZero(float amount, float whole) { return whole > 0.0f ? amount / whole : 0.0f; }
inline float lerp(float a, float b, float t) { return a + (b - a) * clamp01(t); }
inline glm::vec3 lerp(const glm::vec3& a, const glm::vec3& b, float t) { return a + (b - a) * clamp01(t); }

}  // namespace engine
