#pragma once

#include <glm/glm.hpp>

#include "engine/render/RenderWorldMember.h"

namespace engine {

// A perspective view from its object along the object's forward (+Z), with +Y up and +X to the
// right of the picture (the game's left-handed frame). The renderer draws the enabled camera of
// the highest depth.
class Camera : public RenderWorldMember {
public:
    enum class ClearFlags { SolidColor, Sky };

    float fieldOfView = 60.0f;  // vertical, degrees
    // On a picture narrower than this aspect (width / height), the vertical view widens so the
    // picture still sees as far to the sides as it would at this aspect (a 4:3 or upright window
    // shows more above and below instead of cutting off the sides); 0: the vertical view holds
    // at every aspect.
    float keepWidthDownToAspect = 0.0f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    float depth = 0.0f;
    ClearFlags clearFlags = ClearFlags::Sky;
    glm::vec4 backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    // The sky: a gradient from the horizon up to the zenith; below the horizon, the ground colour.
    glm::vec4 skyTopColor{0.22f, 0.42f, 0.75f, 1.0f};
    glm::vec4 skyHorizonColor{0.70f, 0.80f, 0.90f, 1.0f};
    glm::vec4 skyGroundColor{0.35f, 0.35f, 0.33f, 1.0f};

    glm::mat4 viewMatrix() const;
    glm::mat4 projectionMatrix(float aspect) const;
    // The vertical field of view, in degrees, used at that aspect.
    float verticalFieldOfView(float aspect) const;
    // The picture's aspect ratio (the screen's, or the off-screen target's).
    float aspect() const;
    // Viewport position of a world point: x right and y up in 0..1 across the picture, z the
    // distance in front of the camera (negative behind it).
    glm::vec3 worldToViewportPoint(const glm::vec3& world) const;
    // The same in pixels, origin at the bottom left.
    glm::vec3 worldToScreenPoint(const glm::vec3& world) const;

    // The enabled camera tagged "MainCamera", else the one the renderer draws; null if none.
    static Camera* main();
    // The enabled camera of the highest depth (ties: the one made first).
    static Camera* drawn();

protected:
    void join(RenderWorld& world, int& slot) override;
    void leave(RenderWorld& world, int& slot) override;
};

}  // namespace engine
