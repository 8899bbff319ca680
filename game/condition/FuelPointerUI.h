#pragma once

#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Script.h"
#include "engine/render/Renderer.h"

namespace game {

class FuelPickUpManager;

// The arrow floating next to the player car that turns toward the fuel can ahead. It hides when
// the can is behind it or already close to the car. It watches the cans that exist 2 s after it
// starts (the whole can pool by then).
class FuelPointerUI : public engine::Script {
public:
    void onStart() override;
    void onFrame() override;

    void FindFuelObjects();
    void CalculateDirToFuel();

    // Scene set-up (editor-visible fields).
    void setPositionOffset(const glm::vec3& v) { positionOffset = v; }
    void setDistance(float v) { distance = v; }
    void setLerpSpeed(float v) { lerpSpeed = v; }
    const glm::vec3& getPositionOffset() const { return positionOffset; }
    float getDistance() const { return distance; }
    float getLerpSpeed() const { return lerpSpeed; }
    float getSpeed() const { return speed; }
    const glm::vec3& getDirToFuel() const { return dirToFuel; }
    const std::vector<FuelPickUpManager*>& getFuelObjects() const { return fuelObjects; }
    engine::GameObject* getTargetFuelObject() const { return targetFuelObject; }
    engine::GameObject* getPlayer() const { return player; }

private:
    void setVisible(bool visible);
    void turnToward(const glm::vec3& direction);

    engine::GameObject* player = nullptr;
    glm::vec3 dirToFuel{0.0f};
    std::vector<FuelPickUpManager*> fuelObjects;
    std::vector<FuelPickUpManager*> allFuelObjects;
    engine::GameObject* targetFuelObject = nullptr;
    float lerpSpeed = 10.0f;
    glm::vec3 positionOffset{0.0f};
    float distance = 10.0f;
    float speed = 10.0f;  // kept for the designer; nothing reads it
    engine::Renderer* sprite_ = nullptr;
    std::vector<std::weak_ptr<void>> fuelLives_;  // one per entry of fuelObjects: a destroyed can is skipped
};

}  // namespace game
