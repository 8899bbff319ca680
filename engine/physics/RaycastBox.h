#pragma once

#include <cmath>
#include <limits>
#include <utility>

#include <glm/glm.hpp>

namespace engine {

// Where a ray from `origin` along `dir` first enters a box of half extents `h` centred at the
// origin, in the box's own frame: the distance along the ray, with `normal` the face it enters
// through; -1 for no hit within maxDistance. Slab test: the ray enters the box at the largest of
// the three entry distances. Inline, for the physics world's ray walk.
inline float raycastBox(const glm::vec3& origin, const glm::vec3& dir, const glm::vec3& h, float maxDistance,
                        glm::vec3& normal) {
    float tmin = -std::numeric_limits<float>::infinity();
    float tmax = std::numeric_limits<float>::infinity();
    int axis = -1;
    for (int k = 0; k < 3; ++k) {
        if (std::abs(dir[k]) < 1e-12f) {
            if (origin[k] < -h[k] || origin[k] > h[k]) return -1.0f;
            continue;
        }
        const float inv = 1.0f / dir[k];
        float t1 = (-h[k] - origin[k]) * inv;
        float t2 = (h[k] - origin[k]) * inv;
        if (t1 > t2) std::swap(t1, t2);
        if (t1 > tmin) {
            tmin = t1;
            axis = k;
        }
        if (t2 < tmax) tmax = t2;
        if (tmin > tmax) return -1.0f;
    }
    // An origin inside (tmin < 0 <= tmax) or a box behind the origin is no hit.
    if (axis < 0 || tmin < 0.0f || tmin > maxDistance) return -1.0f;
    normal = glm::vec3(0.0f);
    normal[axis] = dir[axis] > 0.0f ? -1.0f : 1.0f;
    return tmin;
}

}  // namespace engine
