#pragma once

#include <cstddef>
#include <iterator>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Renderer.h"

namespace engine {

// A ribbon along the path its object moved over the last `time` seconds of game time, facing
// the camera, narrowing from startWidth at the object to endWidth at the tail. While `emitting`
// is off no new path is laid and the old one fades away.
// The points live in a ring sized once from time and minVertexDistance, so a trail that keeps
// being laid allocates nothing from frame to frame.
class TrailRenderer : public Renderer {
public:
    struct Point {
        glm::vec3 position;
        double time;
    };

    // The laid points, oldest first: a view of the ring, good until the trail next changes.
    class Points {
    public:
        class Iterator {
        public:
            using iterator_category = std::forward_iterator_tag;
            using value_type = Point;
            using difference_type = std::ptrdiff_t;
            using pointer = const Point*;
            using reference = const Point&;

            Iterator() = default;
            Iterator(const Points* view, size_t i) : view_(view), i_(i) {}
            const Point& operator*() const { return (*view_)[i_]; }
            const Point* operator->() const { return &(*view_)[i_]; }
            Iterator& operator++() {
                ++i_;
                return *this;
            }
            Iterator operator++(int) {
                Iterator before = *this;
                ++i_;
                return before;
            }
            bool operator==(const Iterator& o) const { return i_ == o.i_; }

        private:
            const Points* view_ = nullptr;
            size_t i_ = 0;
        };

        Points(const std::vector<Point>& ring, size_t head, size_t count) : ring_(&ring), head_(head), count_(count) {}
        size_t size() const { return count_; }
        bool empty() const { return count_ == 0; }
        const Point& operator[](size_t i) const { return (*ring_)[(head_ + i) % ring_->size()]; }
        const Point& front() const { return (*this)[0]; }
        const Point& back() const { return (*this)[count_ - 1]; }
        Iterator begin() const { return {this, 0}; }
        Iterator end() const { return {this, count_}; }

    private:
        const std::vector<Point>* ring_;
        size_t head_, count_;
    };

    // The most points a trail keeps, however long or fine it is; past it the oldest go early.
    static constexpr size_t kMostPoints = 2048;
    // The points a trail of `time` seconds laid every `minVertexDistance` metres needs at the
    // fastest the game moves anything; at least 2, at most kMostPoints.
    static size_t capacityFor(float time, float minVertexDistance);

    float time = 5.0f;
    float startWidth = 1.0f;
    float endWidth = 0.0f;
    float minVertexDistance = 0.1f;
    bool emitting = true;
    glm::vec4 startColor{1.0f};
    glm::vec4 endColor{1.0f, 1.0f, 1.0f, 0.0f};

    void clear() { head_ = count_ = 0; }
    // The laid points, oldest first; while emitting the ribbon also runs on to the object.
    Points points() const { return {ring_, head_, count_}; }
    size_t positionCount() const { return count_; }
    // The points the ring holds before the oldest give way.
    size_t capacity() const { return ring_.size(); }
    // Follows the object; the frame hook calls it.
    void update(double now);

    void onEnable() override;
    void onFrame() override;

protected:
    void join(RenderWorld& world, int& slot) override;
    void leave(RenderWorld& world, int& slot) override;

private:
    // Makes room for capacityFor(time, minVertexDistance) points, keeping the laid ones.
    void fitRing();
    void push(const Point& p);

    std::vector<Point> ring_;
    size_t head_ = 0;   // the oldest point
    size_t count_ = 0;
};

}  // namespace engine
