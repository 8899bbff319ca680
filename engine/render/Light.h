#pragma once

#include <glm/glm.hpp>

#include "engine/render/RenderWorldMember.h"

namespace engine {

// A light. The first enabled directional light is the scene's sun or moon, shining along its
// object's forward; point and spot lights (head and tail lights) light what is within range.
class Light : public RenderWorldMember {
public:
    enum class Type { Directional, Point, Spot };

    Light() = default;
    explicit Light(Type t) : type(t) {}

    Type type = Type::Directional;
    glm::vec4 color{1.0f};
    float intensity = 1.0f;
    float range = 10.0f;      // point and spot
    float spotAngle = 30.0f;  // full cone angle in degrees

protected:
    void join(RenderWorld& world, int& slot) override;
    void leave(RenderWorld& world, int& slot) override;
};

}  // namespace engine
