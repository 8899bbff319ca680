#pragma once

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Script.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"
#include "game/ErrorOnce.h"

namespace game {

class PlayerCarPhysics;
class TrafficCarPhysics;

// The effects every car carries under its "VFX" child: head and tail lights, lit for night
// scenes and dark by day and in the main menu. The player car adds particles and trails.
class CarVFXMaster : public engine::Script {
public:
    CarVFXMaster* Instance = nullptr;
    engine::Scene* scene = nullptr;  // the scene that was active when the car was made
    engine::GameObject* VFX = nullptr;
    engine::GameObject* carLights = nullptr;
    engine::GameObject* carHeadLights = nullptr;
    engine::GameObject* carTailLights = nullptr;
    engine::ParticleSystem* damageSmoke = nullptr;
    engine::ParticleSystem* explosion = nullptr;
    engine::ParticleSystem* scratchDebris = nullptr;
    TrafficCarPhysics* trafficCar = nullptr;
    PlayerCarPhysics* playerCar = nullptr;
    std::vector<engine::TrailRenderer*> tailLightTrailsList;
    std::vector<engine::TrailRenderer*> tireTrailsList;

    void onCreate() override;
    void onStart() override;
    virtual void CarHeadlightsControlller();

protected:
    // "VFX", "Lights", "HeadLights" and "TailLights", each under its parent; a missing one is
    // left null (and said once), and whatever hangs below it then has no effect.
    void findLightGroups();
    bool inMainMenu() const;

    ErrorOnce missing_;
};

}  // namespace game
