#pragma once

#include <deque>

#include <glm/glm.hpp>

#include "engine/render/Renderer.h"

namespace engine {

// A ribbon along the path its object moved over the last `time` seconds of game time, facing
// the camera, narrowing from startWidth at the object to endWidth at the tail. While `emitting`
// is off no new path is laid and the old one fades away.
class TrailRenderer : public Renderer {
public:
    struct Point {
        glm::vec3 position;
        double time;
    };

    float time = 5.0f;
    float startWidth = 1.0f;
    float endWidth = 0.0f;
    float minVertexDistance = 0.1f;
    bool emitting = true;
    glm::vec4 startColor{1.0f};
    glm::vec4 endColor{1.0f, 1.0f, 1.0f, 0.0f};

    void clear() { points_.clear(); }
    // The laid points, oldest first; while emitting the ribbon also runs on to the object.
    const std::deque<Point>& points() const { return points_; }
    size_t positionCount() const { return points_.size(); }
    // Follows the object; the frame hook calls it.
    void update(double now);

    void onEnable() override;
    void onFrame() override;

protected:
    void join(RenderWorld& world, int& slot) override;
    void leave(RenderWorld& world, int& slot) override;

private:
    std::deque<Point> points_;
};

}  // namespace engine
