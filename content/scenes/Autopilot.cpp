#include "content/scenes/Autopilot.h"

#include <algorithm>
#include <cmath>

#include <immintrin.h>

#include "content/data/Tuning.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/scoring/GameLevelSettings.h"
#include "game/world/ObjectPoolingMaster.h"

namespace content {

namespace {

constexpr float kRoadEdge = 6.5f;    // farthest place from the centre it steers to
constexpr float kStepAcross = 0.5f;  // places across the road it considers
constexpr float kGapAhead = 0.5f;    // room it keeps to a car's bumper when not closing in
constexpr float kLookBehind = 12.0f; // cars farther behind cannot catch up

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
        const glm::vec2 half = halfSizeOf(*other, glm::vec2(1.0f, 2.3f));
        const Other seenNow = seen(o.x, o.z - p.z, vz - (rb ? rb->velocity().z : 0.0f), half);
        const size_t i = otherCount_++;
        others_.x[i] = seenNow.x;
        others_.halfWidth[i] = seenNow.halfWidth;
        others_.closeFrom[i] = seenNow.closeFrom;
        others_.closeTo[i] = seenNow.closeTo;
        others_.apart[i] = seenNow.apart ? -1 : 0;
    }
}

Autopilot::Other Autopilot::seen(float x, float z, float closing, glm::vec2 half) const {
    Other o{x, z, closing, half.x, half.y, 0.0f, kHorizon, false};
    // A gap to its bumper ahead that grows with the speed they close at, less behind.
    const float ahead = halfSize_.y + o.halfLength + kGapAhead + 0.04f * std::max(o.closing, 0.0f);
    const float behind = halfSize_.y + o.halfLength + 0.3f;
    if (std::abs(o.closing) < 1e-3f) {
        o.apart = o.z >= ahead || o.z <= -behind;
    } else {
        // gap(t) = z - closing * t must lie in (-behind, ahead)
        const float t0 = (o.z - ahead) / o.closing, t1 = (o.z + behind) / o.closing;
        o.closeFrom = std::min(t0, t1);
        o.closeTo = std::max(t0, t1);
    }
    return o;
}

Autopilot::Slide Autopilot::slideNow() const {
    const float vz = body_ ? std::max(body_->velocity().z, 0.0f) : 0.0f;
    return {car_->position().x, std::max(vz * slideRate, 0.5f)};
}

float Autopilot::roomAt(float x) const { return car_ ? roomAt(x, slideNow()) : kHorizon; }

float Autopilot::roomAt(float x, Slide now) const {
    const float from = now.from;
    const float slide = now.rate;
    // Across the road it slides at its steady sideways speed from where it is to x, then stays:
    // at time t it has covered u = min(slide * t, reach) of the way.
    const float reach = std::abs(x - from);
    const float dir = x >= from ? 1.0f : -1.0f;
    // Four cars at a time, each lane worked out as the one-car steps would (std::max(a, b) is
    // _mm_max_ps(b, a), std::min(a, b) is _mm_min_ps(b, a)); the nearest start is then taken
    // over the cars in order, as one car at a time would.
    const __m128 from4 = _mm_set1_ps(from), dir4 = _mm_set1_ps(dir), reach4 = _mm_set1_ps(reach);
    const __m128 slide4 = _mm_set1_ps(slide), zero = _mm_setzero_ps(), horizon = _mm_set1_ps(kHorizon);
    const __m128 ownHalf = _mm_set1_ps(halfSize_.x), margin = _mm_set1_ps(sideMargin);
    float first = kHorizon;
    for (size_t i = 0; i < otherCount_; i += 4) {
        // When it is beside that car: the part of the way where the two overlap across the road.
        const __m128 w = _mm_add_ps(_mm_add_ps(ownHalf, _mm_load_ps(others_.halfWidth + i)), margin);
        const __m128 along = _mm_mul_ps(dir4, _mm_sub_ps(_mm_load_ps(others_.x + i), from4));
        const __m128 lo = _mm_sub_ps(along, w), hi = _mm_add_ps(along, w);
        // Never beside it on the way, or never beside it along the road.
        const __m128 never = _mm_or_ps(_mm_or_ps(_mm_cmple_ps(hi, zero), _mm_cmpge_ps(lo, reach4)),
                                       _mm_castsi128_ps(_mm_load_si128(reinterpret_cast<const __m128i*>(others_.apart + i))));
        const __m128 besideFrom = _mm_div_ps(_mm_max_ps(zero, lo), slide4);
        const __m128 stays = _mm_cmpgt_ps(hi, reach4);  // stays beside it once there
        const __m128 besideTo = _mm_or_ps(_mm_and_ps(stays, horizon), _mm_andnot_ps(stays, _mm_div_ps(hi, slide4)));
        const __m128 start = _mm_max_ps(zero, _mm_max_ps(_mm_load_ps(others_.closeFrom + i), besideFrom));
        const __m128 end = _mm_min_ps(_mm_load_ps(others_.closeTo + i), besideTo);
        int touch = _mm_movemask_ps(_mm_andnot_ps(never, _mm_cmplt_ps(start, end)));
        if (otherCount_ - i < 4) touch &= (1 << (otherCount_ - i)) - 1;
        if (!touch) continue;
        alignas(16) float starts[4];
        _mm_store_ps(starts, start);
        for (; touch; touch &= touch - 1) first = std::min(first, starts[__builtin_ctz(static_cast<unsigned>(touch))]);
    }
    return first;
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
    const float current = roomAt(target_, slide_);
    const float here = car_->position().x;
    // The best place on each half, the nearer first among equals.
    float bestOwn = target_, bestOwnScore = -1e9f, bestAny = target_, bestAnyScore = -1e9f;
    for (float x = -kRoadEdge; x <= kRoadEdge + 1e-3f; x += kStepAcross) {
        const float room = roomAt(x, slide_);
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
    const float wantedRoom = roomAt(wanted, slide_);
    if (overtaking && roomAt(bestOwn, slide_) >= headway)
        next = bestOwn;  // back to its own side as soon as there is room there
    else if (!overtaking && wanted != target_ && wantedRoom >= headway && allowed(wanted, wantedRoom))
        next = wanted;
    else if (current < headway || !allowed(target_, current)) {
        // Its place is closing up: over to the place with the most room, if that is clearly
        // better; when every way is shut it stays put and brakes rather than swerve into another.
        const float bestRoom = roomAt(bestAny, slide_);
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
    slide_ = slideNow();
    choose(engine::Time::timeAsDouble());
    const glm::vec3 p = car_->position();
    const glm::vec3 v = body_ ? body_->velocity() : glm::vec3(0.0f);
    const float demand = target_ - (p.x + v.x * lookAhead);
    steer_ = demand > deadband ? 1.0f : demand < -deadband ? -1.0f : 0.0f;
    // The gas stays down unless even its best place is about to close: then it brakes.
    gas_ = roomAt(target_, slide_) < brakeHeadway && v.z > 5.0f ? -1.0f : 1.0f;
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
