/*
 * Sets up the light groups and trafficCar before running the base start.
 */
#include "game/effects/TrafficCarVFX.h"

#include "game/traffic/TrafficCarPhysics.h"

namespace game {

void TrafficCarVFX::onStart() {
    findLightGroups();
    trafficCar = getComponent<TrafficCarPhysics>();
    CarVFXMaster::onStart();
}

}  // namespace game
