/*
 * Puts a ray's answer into a ring of entries, keeping originX_ in step because find scans that
 * first.
 */
#include "engine/physics/RayCache.h"

namespace engine {

void RayCache::store(const Ray& ray, float reach, const RaycastHit& found) {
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

}  // namespace engine
