/*
 * Checks how a scene object's transform turns angles and a parent chain into world positions and
 * directions. Each test builds its own engine, sets a value through one accessor and reads it back
 * through another. Positions and directions are compared within a tolerance, and quaternions by
 * the absolute dot product, since q and -q are the same rotation.
 */
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Scene.h"

namespace engine_transform_test {

void expectNear(const glm::vec3& a, const glm::vec3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST(TransformTest, PositiveYawTurnsForwardTowardRight) {
    engine::Engine e;
    auto& o = e.scenes().active().createObject("o");
    o.transform().setRotation(engine::euler(0, 90, 0));
    expectNear(o.transform().forward(), {1, 0, 0});
    expectNear(o.transform().right(), {0, 0, -1});
    expectNear(o.transform().up(), {0, 1, 0});
}

TEST(TransformTest, WorldSettersKeepTheParentsFrame) {
    engine::Engine e;
    auto& parent = e.scenes().active().createObject("car");
    auto& wheel = e.scenes().active().createObject("LF", &parent);
    parent.transform().setPosition({10, 0, 5});
    parent.transform().setRotation(engine::euler(0, 90, 0));
    wheel.transform().setLocalPosition({1, 0, 2});
    // The parent's right is now -z and its forward +x, so the local offset (1, 0, 2) becomes (2,
    // 0, -1), added to (10, 0, 5).
    expectNear(wheel.transform().position(), {12, 0, 4});

    wheel.transform().setPosition({0, 1, 0});
    expectNear(wheel.transform().position(), {0, 1, 0});
    wheel.transform().setRotation(engine::euler(0, 25, 0));
    const glm::quat world = wheel.transform().rotation();
    EXPECT_NEAR(std::abs(glm::dot(world, engine::euler(0, 25, 0))), 1.0f, 1e-5f);

    // Moving the parent carries the child along.
    parent.transform().setPosition({20, 0, 5});
    expectNear(wheel.transform().position(), {10, 1, 0});

    // Reparenting with world position kept.
    wheel.setParent(nullptr);
    expectNear(wheel.transform().position(), {10, 1, 0});
}

TEST(TransformTest, EulerRoundTripAndShorterArcLerp) {
    engine::Engine e;
    auto& o = e.scenes().active().createObject("o");
    o.transform().setEulerAngles({10, 30, 20});
    expectNear(o.transform().eulerAngles(), {10, 30, 20});
    const glm::quat a = engine::euler(0, -25, 0);
    const glm::quat b = -engine::euler(0, 25, 0);  // same rotation, other hemisphere
    // The plain dot product of a and b is about -0.91. Blending without flipping one sign would
    // cancel w and leave a half turn about y instead of no turn.
    const glm::quat half = engine::quatLerp(a, b, 0.5f);
    EXPECT_NEAR(std::abs(glm::dot(half, glm::quat(1, 0, 0, 0))), 1.0f, 1e-5f);
}

}  // namespace engine_transform_test
