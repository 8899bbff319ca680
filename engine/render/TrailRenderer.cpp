#include "engine/render/TrailRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/RenderWorld.h"

namespace engine {

namespace {
// Faster than any car of the game goes, in metres per second.
constexpr float kFastest = 120.0f;
}  // namespace

size_t TrailRenderer::capacityFor(float time, float minVertexDistance) {
    if (!(time > 0.0f)) return 2;
    if (!(minVertexDistance > 0.0f)) return kMostPoints;
    const float n = std::ceil(time * kFastest / minVertexDistance) + 2.0f;  // and the two ends
    return n >= static_cast<float>(kMostPoints) ? kMostPoints : std::max<size_t>(2, static_cast<size_t>(n));
}

void TrailRenderer::join(RenderWorld& world, int& slot) { world.trails.add(this, slot); }
void TrailRenderer::leave(RenderWorld& world, int& slot) { world.trails.remove(slot); }

void TrailRenderer::onEnable() {
    // A pooled object comes back somewhere else: no streak from where it was last seen.
    clear();
    Renderer::onEnable();
}

void TrailRenderer::onFrame() { update(Time::timeAsDouble()); }

void TrailRenderer::fitRing() {
    const size_t want = capacityFor(time, minVertexDistance);
    if (want <= ring_.size()) return;
    std::vector<Point> grown(want);
    for (size_t i = 0; i < count_; ++i) grown[i] = ring_[(head_ + i) % ring_.size()];
    ring_.swap(grown);
    head_ = 0;
}

void TrailRenderer::push(const Point& p) {
    if (count_ == ring_.size()) {  // full: the oldest gives way
        ring_[head_] = p;
        head_ = (head_ + 1) % ring_.size();
        return;
    }
    ring_[(head_ + count_) % ring_.size()] = p;
    ++count_;
}

void TrailRenderer::update(double now) {
    while (count_ > 0 && now - ring_[head_].time > static_cast<double>(time)) {
        head_ = (head_ + 1) % ring_.size();
        --count_;
    }
    if (!emitting) return;
    const glm::vec3 here = transform().position();
    const Points laid = points();
    if (laid.empty() || glm::distance(laid.back().position, here) >= minVertexDistance) {
        fitRing();
        push({here, now});
    }
}

}  // namespace engine
