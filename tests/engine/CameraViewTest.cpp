// The camera's view at window shapes other than the one a scene is framed for.
#include <gtest/gtest.h>

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/Camera.h"

namespace engine_camera_view_test {

// Where a point straight ahead of an unmoved camera lands in the picture: x and y from -1 to 1.
glm::vec2 landsAt(const engine::Camera& cam, float aspect, const glm::vec3& p) {
    const glm::vec4 clip = cam.projectionMatrix(aspect) * glm::vec4(p, 1.0f);
    return {clip.x / clip.w, clip.y / clip.w};
}

TEST(CameraView, NarrowPicturesKeepTheSidesOfTheFramedAspectAndShowMoreAboveAndBelow) {
    engine::Camera cam;
    cam.fieldOfView = 60.0f;
    cam.keepWidthDownToAspect = 16.0f / 9.0f;
    const float up = std::tan(glm::radians(30.0f));
    const float side = up * 16.0f / 9.0f;
    // A point on the framed picture's right edge, and one on its top edge, 10 m ahead.
    const glm::vec3 rightEdge(side * 10.0f, 0.0f, 10.0f), topEdge(0.0f, up * 10.0f, 10.0f);
    struct Case {
        const char* shape;
        float aspect;
        float rightX, topY;  // where the two points land
    };
    const Case cases[] = {
        {"16:9", 16.0f / 9.0f, 1.0f, 1.0f},
        {"21:9: wider sides, the same height", 64.0f / 27.0f, 0.75f, 1.0f},
        {"4:3: the same sides, more height", 4.0f / 3.0f, 1.0f, 0.75f},
        {"upright 9:16", 9.0f / 16.0f, 1.0f, 81.0f / 256.0f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(landsAt(cam, c.aspect, rightEdge).x, c.rightX, 1e-4f) << c.shape;
        EXPECT_NEAR(landsAt(cam, c.aspect, topEdge).y, c.topY, 1e-4f) << c.shape;
    }
    cam.keepWidthDownToAspect = 0.0f;  // off: the height holds and the sides are cut
    EXPECT_NEAR(landsAt(cam, 4.0f / 3.0f, rightEdge).x, 4.0f / 3.0f, 1e-4f);
    EXPECT_NEAR(landsAt(cam, 4.0f / 3.0f, topEdge).y, 1.0f, 1e-4f);
}

}  // namespace engine_camera_view_test
