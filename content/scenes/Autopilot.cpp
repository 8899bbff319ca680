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
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/condition/FuelPickUpPoolSpawner.h"
#include "game/scoring/GameLevelSettings.h"
#include "game/world/ObjectPoolingMaster.h"

namespace content {

namespace {

constexpr float kRoadEdge = 6.5f;    // farthest place from the centre it steers to
constexpr float kStepAcross = 0.5f;  // places across the road it considers
constexpr float kGapAhead = 0.5f;    // room it keeps to a car's bumper when not closing in
constexpr float kLookBehind = 12.0f; // cars farther behind cannot catch up
constexpr float kAlongRoad = 0.95f;  // a car heading within this cosine of the road drives along it

glm::vec2 halfSizeOf(const engine::GameObject& g, glm::vec2 fallback) {
    const auto* box = g.getComponent<engine::BoxCollider>();
    return box ? glm::vec2(box->size().x, box->size().z) * 0.5f : fallback;
}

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
    a.slideRate = t.slideRate;
    a.sideMargin = t.sideMargin;
    a.canReach = t.canReach;
    return a;
}

void Autopilot::onStart() {
    engine::GameObject* car = engine::GameObject::findWithTag("Player");
    if (!car) return;
    car_ = &car->transform();
    body_ = car->getComponent<engine::Rigidbody>();
    halfSize_ = halfSizeOf(*car, halfSize_);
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
    return settings && settings->isTwoWay && x - halfSize_.x < 0.0f;
}

void Autopilot::look() {
    otherCount_ = 0;
    const game::ObjectPoolingMaster* pool = game::ObjectPoolingMaster::Instance;
    if (!car_ || !pool) return;
    const glm::vec3 p = car_->position();
    const float vz = body_ ? body_->velocity().z : 0.0f;
    for (const engine::GameObject* other : pool->gameObjectPool) {
        if (otherCount_ == kMaxOthers) break;
        if (!other || !other->activeInHierarchy()) continue;
        const glm::vec3 o = other->transform().position();
        if (o.z < p.z - kLookBehind) continue;
        const auto* rb = other->getComponent<engine::Rigidbody>();
        glm::vec2 half = halfSizeOf(*other, glm::vec2(1.0f, 2.3f));
        // A car turned across the road (one the player hit, spinning off) may slide anywhere near
        // where it is: give it its whole turning circle and a margin all round.
        if (std::abs(other->transform().forward().z) < kAlongRoad) half = glm::vec2(glm::length(half) + 1.0f);
        const float z = o.z - p.z;                                  // ahead of the car
        const float closing = vz - (rb ? rb->velocity().z : 0.0f);  // how fast that gap shrinks
        // When the two overlap along the road: a gap to its bumper ahead that grows with the
        // speed they close at, less behind.
        const float ahead = halfSize_.y + half.y + kGapAhead + 0.04f * std::max(closing, 0.0f);
        const float behind = halfSize_.y + half.y + 0.3f;
        float closeFrom = 0.0f, closeTo = kHorizon;
        if (std::abs(closing) < 1e-3f) {
            if (z >= ahead || z <= -behind) continue;
        } else {
            // gap(t) = z - closing * t must lie in (-behind, ahead)
            const float t0 = (z - ahead) / closing, t1 = (z + behind) / closing;
            closeFrom = std::min(t0, t1);
            closeTo = std::max(t0, t1);
        }
        // Overlapping only in the past or past the horizon, it never limits the room.
        if (closeTo <= 0.0f || closeFrom >= kHorizon) continue;
        others_[otherCount_++] = Other{o.x, halfSize_.x + half.x + sideMargin, closeFrom, closeTo};
    }
}

float Autopilot::slideSpeed() const {
    const float vz = body_ ? std::max(body_->velocity().z, 0.0f) : 0.0f;
    return std::max(vz * slideRate, 0.5f);
}

float Autopilot::roomAt(float x) const {
    if (!car_) return kHorizon;
    return RoomTable::direct(others_.data(), otherCount_, x, car_->position().x, slideSpeed());
}

bool Autopilot::canAhead(float& x, float& distance) const {
    const game::FuelPickUpPoolSpawner* cans = game::FuelPickUpPoolSpawner::Instance;
    if (!car_ || !cans) return false;
    const glm::vec3 p = car_->position();
    // Normally one can is on the road; of several, the nearest ahead.
    float nearest = canReach;
    bool found = false;
    for (const engine::GameObject* can : cans->gameObjectPool) {
        if (!can || !can->activeInHierarchy()) continue;
        const glm::vec3 c = can->transform().position();
        const float ahead = c.z - p.z;
        if (ahead <= 0.0f || ahead >= nearest) continue;
        nearest = ahead;
        distance = ahead;
        // The place nearest to where it is that still takes it through the can's volume (less
        // the steering's deadband), on its own side of a two-way road when the volume reaches it.
        const float across = halfSizeOf(*can, glm::vec2(0.5f)).x + halfSize_.x - deadband;
        const float lo = c.x - across, hi = c.x + across;
        float place = std::clamp(p.x, lo, hi);
        if (oncomingSide(place) && !oncomingSide(hi)) place = std::max(lo, halfSize_.x);
        x = std::clamp(place, -kRoadEdge, kRoadEdge);
        found = true;
    }
    return found;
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
    // The oncoming half takes a long clear view to enter and a shorter one to stay in.
    const bool overtaking = oncomingSide(target_);
    const float oncomingNeed = overtaking ? oncomingClear * 0.5f : oncomingClear;
    auto allowed = [&](float x, float room) { return !oncomingSide(x) || room >= oncomingNeed; };
    const float here = car_->position().x;
    const float slide = slideSpeed();
    rooms_.tabulate(others_.data(), otherCount_, here, slide);
    auto roomHere = [&](float x) { return rooms_.room(x); };
    const float current = roomHere(target_);
    // The best place on each half, the nearer first among equals.
    float bestOwn = target_, bestOwnScore = -1e9f, bestAny = target_, bestAnyScore = -1e9f;
    for (float x = -kRoadEdge; x <= kRoadEdge + 1e-3f; x += kStepAcross) {
        const float room = roomHere(x);
        const float score = room - 0.05f * std::abs(x - here);
        if (!oncomingSide(x) && score > bestOwnScore) {
            bestOwnScore = score;
            bestOwn = x;
        }
        if (allowed(x, room) && score - (oncomingSide(x) ? 0.5f : 0.0f) > bestAnyScore) {
            bestAnyScore = score - (oncomingSide(x) ? 0.5f : 0.0f);
            bestAny = x;
        }
    }
    float next = target_;
    const float wanted = lanes[static_cast<size_t>(lane_)];
    const float wantedRoom = roomHere(wanted);
    // A fuel can ahead whose place has room. In the oncoming half only when the can is near enough
    // to be reached within the look-ahead and that half is clear for as long as it takes to enter.
    float canX = 0.0f, canDistance = 0.0f;
    const bool can = canAhead(canX, canDistance);
    const float canRoom = can ? roomHere(canX) : 0.0f;
    const float vz = body_ ? std::max(body_->velocity().z, 1.0f) : 1.0f;
    forCan_ = can && canRoom >= headway &&
              (!oncomingSide(canX) || (canDistance < vz * kHorizon && canRoom >= oncomingClear));
    if (forCan_)
        next = canX;
    else if (overtaking && roomHere(bestOwn) >= headway)
        next = bestOwn;  // back to its own side as soon as there is room there
    else if (!overtaking && wanted != target_ && wantedRoom >= headway && allowed(wanted, wantedRoom))
        next = wanted;
    else if (current < headway || !allowed(target_, current)) {
        // Its place is closing up: over to the place with the most room, if that is clearly
        // better; when every way is shut it stays put and brakes rather than swerve into another.
        const float bestRoom = roomHere(bestAny);
        if (bestRoom > current + 0.3f && bestRoom >= brakeHeadway) next = bestAny;
    }
    if (next != target_) {
        target_ = next;
        ++laneChanges_;
    }
}

void Autopilot::feed() {
    if (!car_ || !isActiveAndEnabled()) return;
    auto& input = engine::InputSystem::current();
    look();
    choose(engine::Time::timeAsDouble());
    const glm::vec3 p = car_->position();
    const glm::vec3 v = body_ ? body_->velocity() : glm::vec3(0.0f);
    const float demand = target_ - (p.x + v.x * lookAhead);
    steer_ = demand > deadband ? 1.0f : demand < -deadband ? -1.0f : 0.0f;
    // The gas stays down unless even its best place is about to close: then it brakes.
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
