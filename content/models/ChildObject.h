#pragma once

#include <glm/glm.hpp>

namespace engine {
class GameObject;
}

namespace content {

// A named child object at a local position: the wheel points, lamp places and effects of a car.
class ChildObject {
public:
    static engine::GameObject& make(engine::GameObject& parent, const char* name, const glm::vec3& localPosition);
};

}  // namespace content
