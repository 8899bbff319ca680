#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Script.h"

namespace game {

// The on-screen reset: eases the player's car, with its physics off, upright onto the road's
// centre line at the same distance along the road. The continue after a crash uses the same
// routine.
class PlayerCarResetButton : public engine::Script {
public:
    static inline PlayerCarResetButton* Instance = nullptr;

    void onCreate() override;
    void onStart() override;

    // The reset routine; the caller starts it on this component.
    engine::Routine ResetCarCoroutine(glm::vec3 targetPos, glm::quat targetRot);

    // The button's click: reset toward (0, 0.5, the car's Z), upright.
    void OnResetClicked();

    // Scene set-up.
    void setPlayer(engine::GameObject* car) { player = car; }
    void setLerpSpeed(float v) { lerpSpeed = v; }
    void setZeroPos(const glm::vec3& v) { zeroPos = v; }
    void setZeroRot(const glm::quat& q) { zeroRot = q; }

    engine::GameObject* getPlayer() const { return player; }
    const glm::vec3& getZeroPos() const { return zeroPos; }
    const glm::quat& getZeroRot() const { return zeroRot; }
    float getLerpSpeed() const { return lerpSpeed; }

private:
    engine::GameObject* player = nullptr;
    glm::vec3 zeroPos{0.0f};
    glm::quat zeroRot{1.0f, 0.0f, 0.0f, 0.0f};
    float lerpSpeed = 0.5f;
};

}  // namespace game
