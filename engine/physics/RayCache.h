#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>

#include <immintrin.h>

#include <glm/glm.hpp>

#include "engine/physics/RaycastHit.h"

namespace engine {

// The last few ray results. A car casts its grip ray from the same wheel point and in the same
// direction as its spring ray a moment before; while nothing a ray can see has changed (no shape
// moved, joined or left, no layer changed), the answer is the same and the walk can be skipped.
// Engine-internal, for the physics world.
class RayCache {
public:
    // A ray as the caller gave it, with what it may see.
    struct Ray {
        glm::vec3 origin;
        glm::vec3 direction;
        // The layer mask in the low half, whether triggers are hit above it: one word, so that a
        // compare loads it whole from where it was stored whole.
        uint64_t filter;
        uint64_t layers;  // GameObject::layerChangeCount() at the cast

        static uint64_t filterOf(uint32_t mask, bool hitTriggers) {
            return mask | static_cast<uint64_t>(hitTriggers) << 32;
        }
    };
    enum class Answer { Unknown, Hit, Miss };

    // Something a ray can see changed: every stored answer is stale.
    void invalidate() { ++version_; }

    // The stored answer for a ray of this reach, if one still holds; a hit is copied to `hit`
    // unless that is null. Inline, as is store: every ray asks first, and every ray walked is
    // stored.
    Answer find(const Ray& ray, float reach, RaycastHit* hit) const {
        // The entries whose origin has the same x, found with two compares of four.
        const __m128 x = _mm_set1_ps(ray.origin.x);
        unsigned same = static_cast<unsigned>(_mm_movemask_ps(_mm_cmpeq_ps(_mm_load_ps(originX_), x))) |
                        static_cast<unsigned>(_mm_movemask_ps(_mm_cmpeq_ps(_mm_load_ps(originX_ + 4), x))) << 4;
        for (; same; same &= same - 1) {
            const Entry& e = entries_[__builtin_ctz(same)];
            if (e.ray.origin != ray.origin || e.ray.direction != ray.direction || e.version != version_ ||
                e.ray.layers != ray.layers || e.ray.filter != ray.filter)
                continue;
            // A hit within the new reach stays the nearest; a miss only answers a reach no longer.
            if (e.found && e.hit.distance <= reach) {
                if (!hit) return Answer::Hit;
                // Field by field: a whole-record copy compiles to a slow string move here.
                hit->point = e.hit.point;
                hit->normal = e.hit.normal;
                hit->distance = e.hit.distance;
                hit->collider = e.hit.collider;
                hit->rigidbody = e.hit.rigidbody;
                return Answer::Hit;
            }
            if (!e.found && reach <= e.reach) return Answer::Miss;
        }
        return Answer::Unknown;
    }
    // Keeps a fresh answer (a miss when found.collider is null) in place of the oldest.
    void store(const Ray& ray, float reach, const RaycastHit& found) {
        const size_t i = next_;
        next_ = (i + 1) % kEntries;
        Entry& e = entries_[i];
        originX_[i] = ray.origin.x;
        e.ray = ray;
        e.reach = reach;
        e.version = version_;
        e.found = found.collider != nullptr;
        e.hit = found;
    }

private:
    struct Entry {
        Ray ray{glm::vec3(0.0f), glm::vec3(0.0f), 0, 0};
        float reach = -1.0f;
        uint64_t version = 0;
        bool found = false;
        RaycastHit hit;
    };
    static constexpr size_t kEntries = 8;
    static constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();  // equal to nothing

    Entry entries_[kEntries];
    alignas(16) float originX_[kEntries] = {kNaN, kNaN, kNaN, kNaN, kNaN, kNaN, kNaN, kNaN};  // scanned first
    size_t next_ = 0;
    uint64_t version_ = 1;
};

}  // namespace engine
