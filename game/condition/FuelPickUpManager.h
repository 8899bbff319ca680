#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Script.h"
#include "game/ErrorOnce.h"

namespace game {

class PlayerCarFuelSystem;

// One fuel can: it bobs and swings in place; driving through it refills the tank and places the
// next can at once; a can the player passes is cleared 2 s later and the next one placed then.
class FuelPickUpManager : public engine::Script {
public:
    void onStart() override;
    void onFrame() override;
    void onTriggerEnter(engine::Collider& other) override;

    // One step of the bobbing.
    void FuelTankMovement();
    engine::Routine FuelTankDisable();

    // Template set-up (editor-set fields).
    void setSinMagnitude(float v) { sinMagnitude = v; }
    void setSinSpeed(float v) { sinSpeed = v; }
    void setYposOffset(float v) { yposOffset = v; }
    float getSinMagnitude() const { return sinMagnitude; }
    float getSinSpeed() const { return sinSpeed; }
    float getYposOffset() const { return yposOffset; }
    engine::GameObject* getPlayer() const { return player; }
    PlayerCarFuelSystem* getPlayerCarFuelSystem() const { return playerCarFuelSystem; }

private:
    // True once the car has drawn level with the can (the road runs along +Z from the origin).
    bool passed() const;
    void placeNextCan();
    void keepRoutineFrames();

    engine::GameObject* player = nullptr;
    PlayerCarFuelSystem* playerCarFuelSystem = nullptr;
    float sinMagnitude = 0.0f;
    float sinSpeed = 0.0f;
    float yposOffset = 0.0f;
    ErrorOnce missing_;
};

}  // namespace game
