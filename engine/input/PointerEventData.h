#pragma once

#include <glm/glm.hpp>

namespace engine {

class GameObject;

// What a pointer handler is told: which pointer, where it is, and what it is over.
struct PointerEventData {
    // The mouse is pointer -1; touch fingers are 0, 1, 2, ... (the lowest free number when the
    // finger goes down). Events sent by name (scripts, tests) use kByName.
    static constexpr int kMouse = -1;
    static constexpr int kByName = -100;

    int pointerId = kMouse;
    glm::vec2 position{0.0f};  // screen pixels, top-left origin
    GameObject* hovered = nullptr;  // the object the pointer is over now (the hit widget)
    GameObject* pressed = nullptr;  // the object the pointer went down on, if any
};

}  // namespace engine
