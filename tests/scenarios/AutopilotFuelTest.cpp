// The autopilot heads for the fuel can ahead when the can's place has room, in the oncoming half
// of a two-way road only while that half is clear; a car standing in the can's place comes first.
#include <gtest/gtest.h>

#include <algorithm>

#include "content/scenes/Autopilot.h"
#include "content/scenes/FuelPickupCounter.h"
#include "content/scenes/TrafficContactCounter.h"
#include "engine/core/GameObject.h"
#include "game/condition/FuelPickUpPoolSpawner.h"
#include "game/traffic/TrafficCarPhysics.h"
#include "game/traffic/TrafficCarPoolSpawner.h"
#include "support/DriveRig.h"

namespace scenarios_autopilot_fuel_test {

using engine::GameObject;
using testsupport::DriveRig;

void place(GameObject& g, const glm::vec3& at) {
    g.setActive(false);
    g.transform().setPosition(at);
    g.setActive(true);
}

TEST(AutopilotFuelTest, HeadsForTheCanWhenItsPlaceHasRoom) {
    struct Case {
        const char* name;
        const char* road;
        float canX;
        bool blocker;  // a car standing in the can's place, short of it
        bool picked;
    };
    const Case cases[] = {
        {"its own side", "one-way", -5.0f, false, true},
        {"the far side of a one-way road", "one-way", 5.0f, false, true},
        {"the oncoming half, clear", "two-way", -5.0f, false, true},
        {"a car standing in its place", "one-way", -5.0f, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DriveRig::Options o;
        o.run.autopilot = true;
        o.run.road = c.road;
        DriveRig rig(o);
        auto* traffic = game::TrafficCarPoolSpawner::Instance;
        traffic->setEnabled(false);  // only what the case places
        for (GameObject* car : traffic->gameObjectPool) car->setActive(false);  // those of the countdown too
        GameObject* can = nullptr;
        for (GameObject* g : game::FuelPickUpPoolSpawner::Instance->gameObjectPool)
            if (g->activeInHierarchy()) can = g;
        ASSERT_NE(can, nullptr);
        const float canZ = rig.position().z + 260.0f;
        can->transform().setPosition(glm::vec3(c.canX, 2.0f, canZ));
        GameObject* blocker = traffic->gameObjectPool.at(0);
        if (c.blocker) place(*blocker, glm::vec3(c.canX, 0.6f, canZ - 12.0f));
        while (rig.position().z < canZ + 10.0f && rig.time() < 30.0) {
            if (c.blocker) blocker->getComponent<game::TrafficCarPhysics>()->idleSpeed = 0.0f;
            rig.frames(1);
        }
        EXPECT_EQ(content::FuelPickupCounter::total() > 0, c.picked);
        EXPECT_EQ(rig.car().getComponent<content::TrafficContactCounter>()->contacts(), 0u) << "safety first";
    }
}

}  // namespace scenarios_autopilot_fuel_test
