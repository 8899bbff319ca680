#include "content/scenes/Autopilot.h"

#include "content/data/Tuning.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Rigidbody.h"

namespace content {

Autopilot& Autopilot::addTo(engine::Scene& scene) {
    auto& a = scene.createObject("Autopilot").addComponent<Autopilot>();
    const Tuning::Autopilot& t = Tuning::standard().autopilot;
    a.lanes = t.lanes;
    a.laneHold = t.laneHold;
    a.lookAhead = t.lookAhead;
    a.deadband = t.deadband;
    return a;
}

void Autopilot::onStart() {
    engine::GameObject* car = engine::GameObject::findWithTag("Player");
    if (!car) return;
    car_ = &car->transform();
    body_ = car->getComponent<engine::Rigidbody>();
    // Its own sequence, seeded from the run's seed, so the weave repeats with the run.
    dice_ = engine::Random::next() | 1u;
    lane_ = 2;
    nextChange_ = engine::Time::timeAsDouble() + laneHold.x + (laneHold.y - laneHold.x) * draw();
    onEnable();
}

void Autopilot::onEnable() {
    if (!car_ || feeder_ >= 0) return;
    feeder_ = engine::InputSystem::current().addFeeder([this] { feed(); });
}

float Autopilot::draw() {
    dice_ ^= dice_ << 13;
    dice_ ^= dice_ >> 17;
    dice_ ^= dice_ << 5;
    return static_cast<float>(dice_ >> 8) / 16777216.0f;
}

void Autopilot::feed() {
    if (!car_ || !isActiveAndEnabled()) return;
    auto& input = engine::InputSystem::current();
    const double now = engine::Time::timeAsDouble();
    if (now >= nextChange_) {
        // Another lane, never the same one.
        const int step = 1 + static_cast<int>(draw() * 3.0f);
        lane_ = (lane_ + step) % static_cast<int>(lanes.size());
        nextChange_ = now + laneHold.x + (laneHold.y - laneHold.x) * draw();
        ++laneChanges_;
    }
    const glm::vec3 p = car_->position();
    const glm::vec3 v = body_ ? body_->velocity() : glm::vec3(0.0f);
    const float demand = targetLane() - (p.x + v.x * lookAhead);
    steer_ = demand > deadband ? 1.0f : demand < -deadband ? -1.0f : 0.0f;
    input.setAxisOverride("Vertical", 1.0f);
    input.setAxisOverride("Horizontal", steer_);
}

void Autopilot::release() {
    if (feeder_ < 0 || !engine::Engine::exists()) return;
    auto& input = engine::InputSystem::current();
    input.removeFeeder(feeder_);
    input.clearAxisOverride("Vertical");
    input.clearAxisOverride("Horizontal");
    feeder_ = -1;
}

void Autopilot::onDisable() { release(); }
void Autopilot::onDestroy() { release(); }

}  // namespace content
