#pragma once

#include <vector>

#include "engine/core/SenderEvent.h"
#include "game/effects/CarVFXMaster.h"

namespace game {

// The player car's effects, driven by the game's events: debris where a hit lands, smoke once
// health is low, the explosion at the wreck, tail-light trails at high speed and tyre trails
// while steering. In the main menu the car only switches its lights off.
class PlayerCarVFX : public CarVFXMaster {
public:
    void onCreate() override;
    void onStart() override;

private:
    void Instance_OnDamaged();
    void Instance_OnHealthZero(engine::Component* sender, const engine::EventArgs& e);
    void Instance_OnLowHealth();
    void Instance_OnHighSpeed(engine::Component* sender, const engine::EventArgs& e);
    void Instance_OnLowSpeed(engine::Component* sender, const engine::EventArgs& e);
    void Instance_OnIsTurning(engine::Component* sender, const engine::EventArgs& e);
    void Instance_OnIsNotTurning(engine::Component* sender, const engine::EventArgs& e);

    engine::ParticleSystem* pausedEffect(const char* name);
    void collectTrails();
    void subscribe();
    static void setEmitting(const std::vector<engine::TrailRenderer*>& trails, bool on);
};

}  // namespace game
