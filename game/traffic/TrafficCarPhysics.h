#pragma once

#include <cstdint>

#include "game/vehicle/CarPhysicsMaster.h"

namespace game {

// A traffic car: the shared raycast car with no driver. Every physics step it is pushed straight
// ahead with the constant acceleration `idleSpeed`, once for each entry of its "ForwardRays"
// group, unless something lies within `trafficForwardRayLength` ahead of it or there is no
// ground below it; a blocked car coasts under drag. Each activation picks a fresh `idleSpeed`
// from the player car's top acceleration and the car's lane.
class TrafficCarPhysics : public CarPhysicsMaster {
public:
    int32_t trafficForwardRayLength = 0;
    uint32_t targetLayerMask = 0;

    TrafficCarPhysics();
    void onCreate() override;
    void onEnable() override;
    void onDisable() override;
    void onStart() override;
    void onPhysicsStep() override;
    void HandleMovement() override;

    bool isMainMenuScene() const { return isMainMenu; }

private:
    bool isMainMenu = false;

    float SetSpeed(float playerSpeed);
    void DefaultValues();
    void FrontRaycastCheck();

    // The player car's top acceleration as its PlayerCarPhysics holds it now; false (with one
    // logged error) when the scene has no player car.
    bool playerAccelSpeed(float& out);
    void reportOnce(const char* what);
    bool reported_ = false;
    bool broken_ = false;  // no rigid body: the car runs none of its steps
};

}  // namespace game
