#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Script.h"

namespace game {

// The traffic car's hit visuals: hidden and the driving switched back on at every activation;
// the smoke shown when the player hits the car, which is switched off `timer` seconds later.
// Touching another traffic car switches the car off at once.
class TrafficCarHit : public engine::Script {
public:
    float timer = 2.0f;

    void onEnable() override;
    void onCollisionEnter(const engine::Collision& collision) override;

    engine::Routine TrafficDisable();

    // Scene set-up (editor-set fields).
    void setScratchUI(engine::GameObject* scratch) { scratchUI = scratch; }
    void setSmokeUI(engine::GameObject* smoke) { smokeUI = smoke; }
    engine::GameObject* scratchObject() const { return scratchUI; }
    engine::GameObject* smokeObject() const { return smokeUI; }

private:
    engine::GameObject* scratchUI = nullptr;
    engine::GameObject* smokeUI = nullptr;
};

}  // namespace game
