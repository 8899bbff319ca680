#include "engine/render/TrailRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/RenderWorld.h"

namespace engine {

void TrailRenderer::join(RenderWorld& world, int& slot) { world.trails.add(this, slot); }
void TrailRenderer::leave(RenderWorld& world, int& slot) { world.trails.remove(slot); }

void TrailRenderer::onEnable() {
    // A pooled object comes back somewhere else: no streak from where it was last seen.
    points_.clear();
    Renderer::onEnable();
}

void TrailRenderer::onFrame() { update(Time::timeAsDouble()); }

void TrailRenderer::update(double now) {
    while (!points_.empty() && now - points_.front().time > static_cast<double>(time)) points_.pop_front();
    if (!emitting) return;
    const glm::vec3 here = transform().position();
    if (points_.empty() || glm::distance(points_.back().position, here) >= minVertexDistance)
        points_.push_back({here, now});
}

}  // namespace engine
