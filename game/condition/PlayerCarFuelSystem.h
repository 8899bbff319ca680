#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Script.h"
#include "engine/core/SenderEvent.h"
#include "game/ErrorOnce.h"

namespace game {

class PlayerCarPhysics;

// The player car's tank: drains while the run is live (2 a second with the gas held, 1 with no
// pedal, 0.5 braking), is refilled by fuel cans up to 100, and ends the run once when it runs dry.
class PlayerCarFuelSystem : public engine::Script {
public:
    static inline PlayerCarFuelSystem* Instance = nullptr;

    engine::SenderEvent OnNoFuelLeft;
    engine::GameObject* player = nullptr;
    float fuel = 0.0f;  // fuelMax from the start hook on
    float fuelPickUp = 60.0f;
    float fuelMax = 100.0f;

    void onCreate() override;
    void onStart() override;
    void onFrame() override;

    void AddFuel();
    // fuel / fuelMax; 0 when fuelMax is 0 or less.
    float GetFuelAmountNormalized() const;

    // Units a second drawn at a pedal input (only its sign counts).
    static float drainPerSecond(float moveInput);

private:
    PlayerCarPhysics* playerPhysics_ = nullptr;
    ErrorOnce missing_;
};

}  // namespace game
