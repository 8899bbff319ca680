#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Script.h"
#include "engine/core/SenderEvent.h"

namespace game {
class ShakeableTransform;
}

namespace content {

// The blast that follows a wreck and shakes the chase camera: at every wreck a fresh blast
// object, carrying an Explosion aimed at the camera's shake, starts on the car. A fresh copy
// each time, because an Explosion goes off once, from its start.
//
// The camera's shake takes its noise seed from the game's random source when created; that
// draw is set aside again, so a run with effects repeats one without them number for number.
class WreckBlast : public engine::Script {
public:
    engine::GameObject* car = nullptr;          // scene-set: the player car
    engine::GameObject* cameraShake = nullptr;  // scene-set: the object carrying the camera

    void onStart() override;
    game::ShakeableTransform* shake() const { return shake_; }

private:
    void Instance_OnHealthZero(engine::Component* sender, const engine::EventArgs& e);

    game::ShakeableTransform* shake_ = nullptr;
    engine::GameObject* blast_ = nullptr;
};

}  // namespace content
