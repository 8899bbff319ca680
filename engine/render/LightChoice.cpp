/*
 * Filters the scene's lights down to those worth shading, then orders just the best few, leaving
 * the result in a reused list.
 */
#include "engine/render/LightChoice.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/render/Frustum.h"
#include "engine/render/Light.h"

namespace engine {

const std::vector<const Light*>& LightChoice::choose(const std::vector<Light*>& lights, const Frustum& view,
                                                     const glm::vec3& eye, size_t maxLights) {
    // The returned reference points at this list, so the next call overwrites it.
    chosen_.clear();
    for (const Light* l : lights) {
        // Written as not-greater-than-zero so that a NaN also skips the light.
        if (l->type == Light::Type::Directional || !(l->intensity > 0.0f) || !(l->range > 0.0f)) continue;
        if (!view.sphereVisible(l->transform().position(), l->range)) continue;
        chosen_.push_back(l);
    }
    // Distance 30 with range 25 gives 5, ahead of distance 10 with range 2, which gives 8.
    auto reach = [&](const Light* l) { return glm::distance(eye, l->transform().position()) - l->range; };
    const size_t n = std::min(chosen_.size(), maxLights);
    std::partial_sort(chosen_.begin(), chosen_.begin() + static_cast<std::ptrdiff_t>(n), chosen_.end(),
                      [&](const Light* a, const Light* b) {
                          const float ra = reach(a), rb = reach(b);
                          return ra != rb ? ra < rb : a->id() < b->id();
                      });
    chosen_.resize(n);
    return chosen_;
}

}  // namespace engine
