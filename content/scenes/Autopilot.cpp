#include "content/scenes/Autopilot.h"

#include <algorithm>
#include <cmath>

#include "content/data/Tuning.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Rigidbody.h"
#include "game/scoring/GameLevelSettings.h"
#include "game/world/ObjectPoolingMaster.h"

namespace content {

namespace {

constexpr float kClear = 1e6f;         // "nothing in the way"
constexpr float kHalfGap = 2.45f;      // centre-to-centre distance two cars side by side need
constexpr float kCarLength = 5.0f;     // bumper to bumper, with a little room
constexpr float kRoadEdge = 6.5f;      // farthest place from the centre it steers to
constexpr float kStepAcross = 0.5f;    // places across the road it considers

}  // namespace

Autopilot& Autopilot::addTo(engine::Scene& scene) {
    auto& a = scene.createObject("Autopilot").addComponent<Autopilot>();
    const Tuning::Autopilot& t = Tuning::standard().autopilot;
    a.lanes = t.lanes;
    a.laneHold = t.laneHold;
    a.lookAhead = t.lookAhead;
    a.deadband = t.deadband;
    a.headway = t.headway;
    a.oncomingClear = t.oncomingClear;
    a.brakeHeadway = t.brakeHeadway;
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
    target_ = lanes[static_cast<size_t>(lane_)];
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

bool Autopilot::oncomingSide(float x) const {
    const game::GameLevelSettings* settings = game::GameLevelSettings::Instance;
    // Any part of the car left of the centre line is in the oncoming half.
    return settings && settings->isTwoWay && x < 1.0f;
}

float Autopilot::roomAt(float x) const {
    const game::ObjectPoolingMaster* pool = game::ObjectPoolingMaster::Instance;
    if (!car_ || !pool) return kClear;
    const glm::vec3 p = car_->position();
    const float vz = body_ ? body_->velocity().z : 0.0f;
    float room = kClear;
    for (const engine::GameObject* other : pool->gameObjectPool) {
        if (!other || !other->activeInHierarchy()) continue;
        const glm::vec3 o = other->transform().position();
        if (std::abs(o.x - x) >= kHalfGap) continue;
        const float gap = o.z - p.z - kCarLength;
        if (o.z < p.z - kCarLength) continue;  // behind: it cannot catch up
        if (gap <= 0.0f) return 0.0f;          // alongside
        const auto* rb = other->getComponent<engine::Rigidbody>();
        const float closing = vz - (rb ? rb->velocity().z : 0.0f);
        room = std::min(room, closing > 0.5f ? gap / closing : gap / 0.5f);
    }
    return room;
}

bool Autopilot::pathClear(float x) const {
    const game::ObjectPoolingMaster* pool = game::ObjectPoolingMaster::Instance;
    if (!car_ || !pool) return true;
    const glm::vec3 p = car_->position();
    const float vz = body_ ? std::max(body_->velocity().z, 0.0f) : 0.0f;
    const float lo = std::min(p.x, x) - kHalfGap, hi = std::max(p.x, x) + kHalfGap;
    // Cars that will be beside it while it slides over (a lane takes well under a second).
    const float reach = kCarLength + vz * 0.8f;
    for (const engine::GameObject* other : pool->gameObjectPool) {
        if (!other || !other->activeInHierarchy()) continue;
        const glm::vec3 o = other->transform().position();
        if (o.x <= lo || o.x >= hi) continue;
        if (std::abs(o.x - p.x) < kHalfGap) continue;  // the one ahead in its own place
        if (o.z > p.z - kCarLength && o.z < p.z + reach) return false;
    }
    return true;
}

void Autopilot::choose(double now) {
    if (now >= nextChange_) {
        // Another lane to drift to, never the same one; on a two-way road one on its own side.
        for (int tries = 0; tries < 8; ++tries) {
            const int step = 1 + static_cast<int>(draw() * 3.0f);
            const int next = (lane_ + step) % static_cast<int>(lanes.size());
            if (oncomingSide(lanes[static_cast<size_t>(next)])) continue;
            lane_ = next;
            break;
        }
        nextChange_ = now + laneHold.x + (laneHold.y - laneHold.x) * draw();
    }
    const float here = car_->position().x;
    const float current = roomAt(target_);
    const float wanted = lanes[static_cast<size_t>(lane_)];
    auto allowed = [&](float x) {
        if (oncomingSide(x) && roomAt(x) < oncomingClear) return false;
        return pathClear(x);
    };
    // Its own lane, when there is room there and a clear way across.
    if (wanted != target_ && roomAt(wanted) >= headway && allowed(wanted)) {
        target_ = wanted;
        ++laneChanges_;
        return;
    }
    if (current >= headway && (!oncomingSide(target_) || current >= oncomingClear)) return;
    // Its place is closing up: the place with the most room that it can reach, nearer first.
    float best = target_, bestScore = std::min(current, 2.0f * oncomingClear) - 0.5f;
    for (float x = -kRoadEdge; x <= kRoadEdge + 1e-3f; x += kStepAcross) {
        if (!allowed(x)) continue;
        const float room = std::min(roomAt(x), 2.0f * oncomingClear);
        const float score = room - 0.08f * std::abs(x - here) - (oncomingSide(x) ? 1.0f : 0.0f);
        if (score > bestScore) {
            bestScore = score;
            best = x;
        }
    }
    if (best != target_) {
        target_ = best;
        ++laneChanges_;
    }
}

void Autopilot::feed() {
    if (!car_ || !isActiveAndEnabled()) return;
    auto& input = engine::InputSystem::current();
    choose(engine::Time::timeAsDouble());
    const glm::vec3 p = car_->position();
    const glm::vec3 v = body_ ? body_->velocity() : glm::vec3(0.0f);
    const float demand = target_ - (p.x + v.x * lookAhead);
    steer_ = demand > deadband ? 1.0f : demand < -deadband ? -1.0f : 0.0f;
    // The gas stays down unless no place has room: then it brakes until one opens.
    gas_ = roomAt(target_) < brakeHeadway && v.z > 5.0f ? -1.0f : 1.0f;
    input.setAxisOverride("Vertical", gas_);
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
