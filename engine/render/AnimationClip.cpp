/*
 * Keeps keys sorted by time and blends between the two around a given moment; sample() relies on
 * that order for its binary search.
 */
#include "engine/render/AnimationClip.h"

#include <algorithm>
#include <cmath>


namespace engine {

void AnimationClip::addKey(float time, const glm::vec3& position, const glm::quat& rotation, const glm::vec3& scale) {
    Key k{time, position, rotation, scale};
    // A key with the time of an existing one goes in after it.
    auto it = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Key& key) { return t < key.time; });
    keys.insert(it, k);
}

AnimationClip::Key AnimationClip::sample(float t) const {
    if (keys.empty()) return {};
    if (keys.size() == 1) return keys.front();
    const float start = keys.front().time, len = keys.back().time - start;
    if (len <= 0.0f) return keys.back();
    float u = t - start;
    if (loop) {
        // fmod keeps the sign, so negative times are shifted up: with keys at 1 and 3, t = 0 gives
        // -1, then 1, and samples at 2.
        u = std::fmod(u, len);
        if (u < 0.0f) u += len;
    } else {
        u = std::clamp(u, 0.0f, len);
    }
    u += start;
    auto hi = std::upper_bound(keys.begin(), keys.end(), u, [](float x, const Key& key) { return x < key.time; });
    if (hi == keys.end()) return keys.back();
    if (hi == keys.begin()) return keys.front();
    const Key& b = *hi;
    const Key& a = *(hi - 1);
    const float span = b.time - a.time;
    const float f = span > 0.0f ? (u - a.time) / span : 1.0f;
    Key k;
    k.time = u;
    k.position = glm::mix(a.position, b.position, f);
    // q and -q are the same rotation; flipping b when the dot product is negative takes the
    // shorter arc.
    k.rotation = glm::slerp(a.rotation, glm::dot(a.rotation, b.rotation) < 0.0f ? -b.rotation : b.rotation, f);
    k.scale = glm::mix(a.scale, b.scale, f);
    return k;
}

}  // namespace engine
