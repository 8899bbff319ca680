// The showroom's cars on the road: the chosen car is the one the whole run follows, and each
// drives as its ratings promise.
#include <gtest/gtest.h>

#include <vector>

#include "content/data/CarCatalog.h"
#include "content/data/Tuning.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "game/condition/PlayerCollision.h"
#include "game/flow/GameManager.h"
#include "game/frontend/SelectedCarPlay.h"
#include "game/vehicle/PlayerCarPhysics.h"
#include "support/DriveRig.h"

namespace scenarios_showroom_cars_scenario_test {

using testsupport::DriveRig;

// Starts from the rig's empty road and changes only the car, so differences between runs come from
// the car.
DriveRig::Options onEmptyRoad(int car) {
    DriveRig::Options o = DriveRig::emptyRoad();
    o.run.car = car;
    return o;
}

game::SelectedCarPlay* choice() {
    auto all = engine::GameObject::findObjectsOfType<game::SelectedCarPlay>();
    return all.empty() ? nullptr : all.front();
}

// What a car does in a few seconds of full gas and then one second of brakes.
struct Drive {
    // The speed reached after 12 seconds of gas, which need not be the highest the car can do.
    float topSpeed = 0.0f;
    float brakeLoss = 0.0f;
};

// Each call builds its own rig, so every car starts from the same state. The speed is read before
// gas goes to -1, which brakes, and the loss is measured against it.
Drive drive(int car) {
    DriveRig rig(onEmptyRoad(car));
    rig.gas(1.0f);
    rig.seconds(12.0);
    Drive r;
    r.topSpeed = rig.speed();
    rig.gas(-1.0f);
    rig.seconds(1.0);
    r.brakeLoss = r.topSpeed - rig.speed();
    return r;
}

TEST(ShowroomCarsScenarioTest, TheChosenCarIsTheOneTheRunDrives) {
    const content::Tuning::Car base = content::Tuning::standard().car;
    // The first, middle and last of the eleven cars, which would catch an index that is off by one
    // at either end.
    for (int car : {0, 5, 10}) {
        SCOPED_TRACE(car);
        DriveRig rig(onEmptyRoad(car));
        game::SelectedCarPlay* cars = choice();
        ASSERT_NE(cars, nullptr);
        // Stops the test before the array is indexed by car below.
        ASSERT_EQ(cars->playerCarsArray.size(), 11u);
        EXPECT_EQ(cars->chosenIndex(), car);
        engine::GameObject* chosen = cars->playerCarsArray[static_cast<size_t>(car)];
        // Exactly one car may be active, the chosen one.
        for (engine::GameObject* other : cars->playerCarsArray) EXPECT_EQ(other->activeSelf(), other == chosen);
        EXPECT_EQ(&rig.car(), chosen);
        ASSERT_NE(game::GameManager::Instance, nullptr);
        EXPECT_EQ(game::GameManager::Instance->player, chosen);
        ASSERT_NE(game::PlayerCollision::Instance, nullptr);
        EXPECT_EQ(&game::PlayerCollision::Instance->gameObject(), chosen);
        // Derived from the base tuning and the car's catalogue entry, so the test follows when
        // either is retuned.
        const auto tuned = content::CarCatalog::tuned(base, content::CarCatalog::standard()[static_cast<size_t>(car)]);
        EXPECT_FLOAT_EQ(chosen->getComponent<game::PlayerCarPhysics>()->accelSpeed, tuned.accelSpeed);
        rig.gas(1.0f);
        rig.seconds(2.0);
        EXPECT_GT(rig.position().z, 10.0f) << "the chosen car drives";
        for (engine::GameObject* other : cars->playerCarsArray)
            if (other != chosen) { EXPECT_EQ(other->transform().position(), base.startPosition) << "the others stand still"; }
    }
}

TEST(ShowroomCarsScenarioTest, FasterCarsAreFasterAndBetterBrakesStopHarder) {
    // Only strict order is checked, not speeds, so the cars can be retuned freely as long as their
    // ranking holds.
    const Drive car0 = drive(0), car5 = drive(5), car10 = drive(10);
    EXPECT_GT(car5.topSpeed, car0.topSpeed);
    EXPECT_GT(car10.topSpeed, car5.topSpeed);
    EXPECT_GT(car10.brakeLoss, car0.brakeLoss);
}

}  // namespace scenarios_showroom_cars_scenario_test
