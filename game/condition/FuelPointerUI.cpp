/*
 * Steers a pointer toward the fuel cans. A delayed call takes a one-time list of cans with a life
 * token for each; every frame then walks that list, skips cans that are gone or inactive, and sets
 * position, rotation and visibility from the rest. If more than one can is active, the later one
 * in the list has the last word.
 */
#include "game/condition/FuelPointerUI.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Debug.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Time.h"
#include "game/condition/FuelPickUpManager.h"

namespace game {

void FuelPointerUI::onStart() {
    player = engine::GameObject::findWithTag("Player");
    if (!player) {
        engine::Debug::logError("FuelPointerUI: no player car; the pointer stays where it is");
        setEnabled(false);
        return;
    }
    sprite_ = gameObject().getComponentInChildren<engine::Renderer>(true);
    if (!sprite_) engine::Debug::logError("FuelPointerUI: no renderer on the pointer; it moves unseen");
    // By then the fuel pool has made its cans.
    invoke(&FuelPointerUI::FindFuelObjects, 2.0f);
}

void FuelPointerUI::onFrame() { CalculateDirToFuel(); }

void FuelPointerUI::FindFuelObjects() {
    allFuelObjects = engine::GameObject::findObjectsOfType<FuelPickUpManager>(true);
    for (FuelPickUpManager* can : allFuelObjects) {
        fuelObjects.push_back(can);
        // Pushed together with the can, so that one index means the same can in both lists.
        fuelLives_.push_back(can->lifeToken());
    }
}

void FuelPointerUI::setVisible(bool visible) {
    if (sprite_) sprite_->setEnabled(visible);
}

void FuelPointerUI::CalculateDirToFuel() {
    if (!player) return;
    engine::Transform& self = transform();
    for (size_t i = 0; i < fuelObjects.size(); ++i) {
        FuelPickUpManager* can = fuelObjects[i];
        // The token is tested first, so the raw pointer is followed only while it has not expired.
        if (fuelLives_[i].expired() || can->destroyed() || !can->gameObject().activeInHierarchy()) continue;
        setVisible(true);
        targetFuelObject = &can->gameObject();
        const glm::vec3 canAt = can->transform().position();
        const glm::vec3 toCan = canAt - self.position();
        const float length = glm::length(toCan);
        // A can at the pointer's own position gives no direction. The zero vector avoids a
        // division by zero and then fails the test below, which hides the pointer.
        dirToFuel = length > 1e-5f ? toCan / length : glm::vec3(0.0f);
        // Behind the pointer (it has drawn level with the can): nothing to point at.
        if (!(glm::dot(dirToFuel, canAt) > 0.0f)) {
            setVisible(false);
            continue;
        }
        const glm::vec3 carAt = player->transform().position();
        self.setPosition(carAt + positionOffset + distance * dirToFuel);
        turnToward(dirToFuel);
        // With a distance of 10, a can 8 away from the car hides the pointer and one 12 away
        // leaves it shown.
        if (glm::distance(canAt, carAt) < distance) setVisible(false);
    }
}

void FuelPointerUI::turnToward(const glm::vec3& direction) {
    // A look rotation needs a direction off the vertical; straight up or down keeps the pose.
    const glm::vec3 up(0.0f, 1.0f, 0.0f);
    // For a unit direction this length is the sine of its angle to the vertical, so it nears 0
    // both straight up and straight down.
    if (glm::length(glm::cross(direction, up)) < 1e-4f) return;
    const glm::quat look = glm::quatLookAtLH(direction, up);
    engine::Transform& self = transform();
    // A speed of 10 and a frame of 0.02 s turn the pointer 0.2 of the remaining way.
    self.setRotation(engine::quatLerp(self.rotation(), look, lerpSpeed * engine::Time::deltaTime()));
}

}  // namespace game
