/*
 * Builds the view and projection matrices from the object's transform and carries world points
 * through them to viewport fractions and then pixels. The matrices are computed anew on each call,
 * so changes to the transform or the screen size show at once. Picking a camera is a separate scan
 * over the cameras registered in the render world, which join and leave keep current.
 */
#include "engine/render/Camera.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/render/RenderWorld.h"
#include "engine/ui/Screen.h"

namespace engine {

glm::mat4 Camera::viewMatrix() const {
    const Transform& t = transform();
    const glm::vec3 eye = t.position();
    return glm::lookAtLH(eye, eye + t.forward(), t.up());
}

glm::mat4 Camera::projectionMatrix(float aspect) const {
    return glm::perspectiveLH_NO(glm::radians(verticalFieldOfView(aspect)), aspect, nearClipPlane, farClipPlane);
}

// With fieldOfView 60 and keepWidthDownToAspect 2, aspect 1 gives tan(30°) * 2 / 1 = 1.155, so
// about 98 degrees; at aspect 2 or wider it stays 60.
float Camera::verticalFieldOfView(float aspect) const {
    // Written as negations so that a NaN aspect also falls back to the plain field of view.
    if (!(aspect > 0.0f) || !(aspect < keepWidthDownToAspect)) return fieldOfView;
    const float halfHeight = std::tan(glm::radians(fieldOfView) * 0.5f) * keepWidthDownToAspect / aspect;
    return glm::degrees(2.0f * std::atan(halfHeight));
}

float Camera::aspect() const {
    const int w = Screen::width(), h = Screen::height();
    return h > 0 ? static_cast<float>(w) / static_cast<float>(h) : 16.0f / 9.0f;
}

glm::vec3 Camera::worldToViewportPoint(const glm::vec3& world) const {
    const glm::vec4 clip = projectionMatrix(aspect()) * viewMatrix() * glm::vec4(world, 1.0f);
    const glm::vec3 view = glm::vec3(viewMatrix() * glm::vec4(world, 1.0f));
    // Keeps the division finite for points in the camera's plane. Behind the camera w is negative
    // and x and y come out mirrored, so callers must check z first.
    const float w = std::abs(clip.w) > 1e-6f ? clip.w : 1e-6f;
    return {0.5f + 0.5f * clip.x / w, 0.5f + 0.5f * clip.y / w, view.z};
}

glm::vec3 Camera::worldToScreenPoint(const glm::vec3& world) const {
    const glm::vec3 v = worldToViewportPoint(world);
    return {v.x * static_cast<float>(Screen::width()), v.y * static_cast<float>(Screen::height()), v.z};
}

Camera* Camera::main() {
    auto* world = RenderWorld::find();
    if (!world) return nullptr;
    Camera* best = nullptr;
    for (Camera* c : world->cameras.items())
        if (c->gameObject().compareTag("MainCamera") && (!best || c->id() < best->id())) best = c;
    // With no tagged camera the choice falls to depth, which the tag search ignores.
    return best ? best : drawn();
}

Camera* Camera::drawn() {
    auto* world = RenderWorld::find();
    if (!world) return nullptr;
    Camera* best = nullptr;
    for (Camera* c : world->cameras.items())
        if (!best || c->depth > best->depth || (c->depth == best->depth && c->id() < best->id())) best = c;
    return best;
}

void Camera::join(RenderWorld& world, int& slot) { world.cameras.add(this, slot); }
void Camera::leave(RenderWorld& world, int& slot) { world.cameras.remove(slot); }

}  // namespace engine
