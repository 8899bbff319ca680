/*
 * At start it adds a shake to the camera's object and listens for the player's health reaching
 * zero; each such event then replaces the old blast with a new one aimed at that shake. Without a
 * car or camera it never subscribes, so the handler can rely on both.
 */
#include "content/scenes/WreckBlast.h"

#include "content/models/CarEffects.h"
#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "game/camera/ShakeableTransform.h"
#include "game/condition/PlayerCollision.h"
#include "game/effects/Explosion.h"

namespace content {

void WreckBlast::onStart() {
    if (!car || !cameraShake) {
        engine::Debug::logError("WreckBlast: no car or camera; wrecks do not shake the camera");
        return;
    }
    // Must be read before the component is added and put back straight after, or the later draws
    // of the run would shift.
    const engine::Random::State kept = engine::Random::state();
    shake_ = &cameraShake->addComponent<game::ShakeableTransform>();
    engine::Random::setState(kept);
    shake_->maximumTranslationShake = glm::vec3(0.6f, 0.45f, 0.3f);
    shake_->maximumAngularShake = glm::vec3(5.0f, 4.0f, 7.0f);
    shake_->recoverySpeed = 0.8f;
    if (game::PlayerCollision* c = game::PlayerCollision::Instance)
        c->OnHealthZero.subscribe(this, [this](engine::Component* s, const engine::EventArgs& e) { Instance_OnHealthZero(s, e); });
}

void WreckBlast::Instance_OnHealthZero(engine::Component*, const engine::EventArgs&) {
    // Removes the blast of the wreck before, so that blasts do not pile up on the car over many
    // wrecks.
    if (blast_) engine::destroy(*blast_);
    blast_ = &car->scene()->createObject("WreckBlast", car);
    blast_->transform().setLocalPosition(glm::vec3(0, 0.6f, 0));
    CarEffects::explosion(*blast_);
    blast_->addComponent<game::Explosion>().setTarget(shake_);
}

}  // namespace content
