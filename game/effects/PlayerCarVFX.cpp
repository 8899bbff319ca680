/*
 * Turns events from the collision, score and driving scripts into particle effects and trails on
 * the player car. Creation finds the light groups and pauses the effects; the start hook, outside
 * the main menu, sorts the trails into two lists and subscribes the handlers. From then on the
 * handlers play an effect or set the emitting flag on one list. An event source that is absent at
 * start is reported, and the rest still work.
 */
#include "game/effects/PlayerCarVFX.h"

#include <string>
#include <string_view>

#include "game/condition/PlayerCollision.h"
#include "game/scoring/RoadBonusScoreCalc.h"
#include "game/vehicle/PlayerCarPhysics.h"

namespace game {

namespace {
// Health at or below which a hit starts the damage smoke.
constexpr int32_t kSmokeHealth = 30;
}  // namespace

void PlayerCarVFX::onCreate() {
    // Records the scene that inMainMenu reads later; with it null, the start hook would treat the
    // main menu as a driving scene.
    CarVFXMaster::onCreate();
    playerCar = getComponent<PlayerCarPhysics>();
    // Has to come before the pausedEffect calls, which search under VFX.
    findLightGroups();
    // Paused as soon as found, so that none of them plays by itself.
    explosion = pausedEffect("Explosion");
    scratchDebris = pausedEffect("ScratchDebris");
    damageSmoke = pausedEffect("DamageSmoke");
}

engine::ParticleSystem* PlayerCarVFX::pausedEffect(const char* name) {
    engine::GameObject* obj = VFX ? VFX->findChild(name) : nullptr;
    engine::ParticleSystem* effect = obj ? obj->getComponent<engine::ParticleSystem>() : nullptr;
    if (!effect) {
        // Says nothing when VFX itself is null, since findLightGroups has already reported that.
        if (VFX) missing_(std::string("PlayerCarVFX: no particle effect on VFX/") + name);
        return nullptr;
    }
    effect->pause();
    return effect;
}

void PlayerCarVFX::onStart() {
    // The base start is not called: the lights are set below, in every scene.
    if (!inMainMenu()) {
        collectTrails();
        subscribe();
    }
    CarHeadlightsControlller();
}

void PlayerCarVFX::collectTrails() {
    if (!VFX) return;
    // Only trails that are on now take part; one switched off in the model stays out of it.
    for (engine::TrailRenderer* trail : VFX->getComponentsInChildren<engine::TrailRenderer>(false)) {
        const std::string_view name = trail->gameObject().name();
        // Sorted by the start of the object's name, case included. A trail that matches neither
        // prefix joins no list, so the handlers leave it alone.
        if (name.starts_with("Tire")) tireTrailsList.push_back(trail);
        else if (name.starts_with("Tail")) tailLightTrailsList.push_back(trail);
    }
}

// Each source is looked up once, here, so it must exist by the time this start hook runs; one that
// appears later is not picked up.
void PlayerCarVFX::subscribe() {
    using engine::Component;
    using engine::EventArgs;
    if (PlayerCollision* c = PlayerCollision::Instance) {
        c->OnLowHealth.subscribe(this, [this] { Instance_OnLowHealth(); });
        c->OnHealthZero.subscribe(this, [this](Component* s, const EventArgs& e) { Instance_OnHealthZero(s, e); });
        c->OnCollision.subscribe(this, [this] { Instance_OnDamaged(); });
    } else {
        missing_("PlayerCarVFX: no PlayerCollision; hits show no debris, smoke or explosion");
    }
    if (RoadBonusScoreCalc* score = RoadBonusScoreCalc::Instance) {
        score->OnHighSpeed.subscribe(this, [this](Component* s, const EventArgs& e) { Instance_OnHighSpeed(s, e); });
        score->OnLowSpeed.subscribe(this, [this](Component* s, const EventArgs& e) { Instance_OnLowSpeed(s, e); });
    } else {
        missing_("PlayerCarVFX: no RoadBonusScoreCalc; the tail-light trails stay as they are");
    }
    if (playerCar) {
        playerCar->OnIsTurning.subscribe(this, [this](Component* s, const EventArgs& e) { Instance_OnIsTurning(s, e); });
        playerCar->OnIsNotTurning.subscribe(this,
                                            [this](Component* s, const EventArgs& e) { Instance_OnIsNotTurning(s, e); });
    } else {
        missing_("PlayerCarVFX: no PlayerCarPhysics on the car; the tyre trails stay as they are");
    }
}

void PlayerCarVFX::Instance_OnDamaged() {
    const PlayerCollision* c = PlayerCollision::Instance;
    if (!c) return;
    if (scratchDebris) {
        // Moved before it plays, so that the debris starts at the contact midpoint, which
        // trafficContact stores before it raises the event.
        scratchDebris->transform().setPosition(c->collisionLoc());
        scratchDebris->play();
    }
    // Health is read after the hit has been taken off: a hit of 5 from 35 leaves 30 and starts the
    // smoke, while one from 40 leaves 35 and does not.
    if (c->healthAmount <= kSmokeHealth && damageSmoke) damageSmoke->play();
}

// Does nothing because the damage handler already starts the smoke at the same health of 30.
void PlayerCarVFX::Instance_OnLowHealth() {}

void PlayerCarVFX::Instance_OnHealthZero(engine::Component*, const engine::EventArgs&) {
    if (explosion) explosion->play();
}

void PlayerCarVFX::setEmitting(const std::vector<engine::TrailRenderer*>& trails, bool on) {
    for (engine::TrailRenderer* trail : trails) trail->emitting = on;
}

void PlayerCarVFX::Instance_OnHighSpeed(engine::Component*, const engine::EventArgs&) {
    // The trails keep emitting until the low-speed event turns them off; the speed is not checked
    // again here.
    setEmitting(tailLightTrailsList, true);
}
void PlayerCarVFX::Instance_OnLowSpeed(engine::Component*, const engine::EventArgs&) {
    setEmitting(tailLightTrailsList, false);
}
void PlayerCarVFX::Instance_OnIsTurning(engine::Component*, const engine::EventArgs&) {
    setEmitting(tireTrailsList, true);
}
void PlayerCarVFX::Instance_OnIsNotTurning(engine::Component*, const engine::EventArgs&) {
    setEmitting(tireTrailsList, false);
}

}  // namespace game
