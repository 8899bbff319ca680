/*
 * Emits, moves and ages particles on the CPU and works out the position, size and colour each one
 * has now. onFrame() drives simulate(), which turns elapsed time, travelled distance and bursts
 * into spawn() calls, then moves the particles and drops the expired ones. Two values are kept
 * apart: state_ says whether the simulation advances, emitting_ whether it makes new particles. A
 * system whose emission has ended therefore stays Playing until its last particle dies.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/RenderWorld.h"

namespace engine {

ParticleSystem::ParticleSystem() { material = nullptr; }

void ParticleSystem::join(RenderWorld& world, int& slot) {
    // Room for every particle it may hold, from the first time it is live: the smoke of a car
    // that crashes later would otherwise grow its list in the middle of a run.
    reserveParticles();
    world.particleSystems.add(this, slot);
}
void ParticleSystem::leave(RenderWorld& world, int& slot) { world.particleSystems.remove(slot); }

template <class F>
void ParticleSystem::forSelfAndChildren(bool withChildren, F&& f) {
    if (!withChildren) {
        f(*this);
        return;
    }
    // The system itself is always handled, even on an inactive object; a child's system must be
    // active.
    for (ParticleSystem* p : gameObject().getComponentsInChildren<ParticleSystem>(true))
        if (p == this || p->gameObject().activeInHierarchy()) f(*p);
}

void ParticleSystem::play(bool withChildren) {
    forSelfAndChildren(withChildren, [](ParticleSystem& p) { p.playSelf(); });
}
void ParticleSystem::pause(bool withChildren) {
    forSelfAndChildren(withChildren, [](ParticleSystem& p) { p.pauseSelf(); });
}
void ParticleSystem::stop(bool withChildren, StopBehavior behavior) {
    forSelfAndChildren(withChildren, [behavior](ParticleSystem& p) { p.stopSelf(behavior); });
}
void ParticleSystem::clear(bool withChildren) {
    forSelfAndChildren(withChildren, [](ParticleSystem& p) { p.particles_.clear(); });
}

void ParticleSystem::playSelf() {
    touched_ = true;
    // Resuming keeps the clock, the emission debt and the burst counts. A pause with nothing to
    // resume falls through to a fresh start.
    if (state_ == State::Paused && (emitting_ || !particles_.empty())) {
        state_ = State::Playing;
        return;
    }
    if (state_ == State::Playing && emitting_) return;
    state_ = State::Playing;
    emitting_ = true;
    time_ = 0.0f;
    emitDebt_ = 0.0f;
    burstCyclesDone_.assign(bursts.size(), 0);
    lastEmitPosition_ = transform().position();
    // The low bit is forced on because xorshift never leaves zero. The seed is set once, so a
    // restart continues the sequence.
    if (rng_ == 0) rng_ = static_cast<uint32_t>(id() * 2654435761u) | 1u;
}

void ParticleSystem::pauseSelf() {
    touched_ = true;
    if (state_ == State::Stopped) {
        // Paused before it ever played: play then starts from the beginning.
        state_ = State::Paused;
        emitting_ = false;
        return;
    }
    state_ = State::Paused;
}

void ParticleSystem::stopSelf(StopBehavior behavior) {
    touched_ = true;
    emitting_ = false;
    if (behavior == StopBehavior::StopEmittingAndClear) particles_.clear();
    // With particles still alive the state is left as it was, so a playing system lets them finish
    // and a paused one keeps them frozen.
    if (particles_.empty()) state_ = State::Stopped;
}

void ParticleSystem::emit(int count) {
    if (rng_ == 0) rng_ = static_cast<uint32_t>(id() * 2654435761u) | 1u;
    spawn(count);
    if (state_ == State::Stopped) state_ = State::Playing;  // lives until its particles die
}

float ParticleSystem::random01() {
    // xorshift32
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    // The top 24 bits fit a float exactly, so the result stays below 1: at most 16777215 /
    // 16777216.
    return static_cast<float>(rng_ >> 8) / 16777216.0f;
}

void ParticleSystem::spawn(int count) {
    const Transform& t = transform();
    const glm::vec3 origin = t.position();
    const glm::quat rot = t.rotation();
    const bool world = simulationSpace == SimulationSpace::World;
    // Particles beyond maxParticles are lost, not postponed.
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
        Particle p;
        glm::vec3 localPos(0.0f), localDir(0, 0, 1);
        switch (shape) {
            case Shape::Point:
                // The small offset keeps the vector from being zero, which cannot be normalised,
                // when all three draws are 0.5.
                localDir = glm::normalize(glm::vec3(random01() - 0.5f, random01() - 0.5f, random01() - 0.5f) + 1e-4f);
                break;
            case Shape::Cone: {
                const float a = glm::two_pi<float>() * random01();
                // The square root spreads points evenly over the disc: a draw of 0.25 gives half
                // the radius, which encloses a quarter of the area.
                const float r = shapeRadius * std::sqrt(random01());
                localPos = glm::vec3(std::cos(a) * r, std::sin(a) * r, 0.0f);
                const float spread = std::tan(glm::radians(std::clamp(shapeAngle, 0.0f, 89.0f)));
                // The tilt grows from none on the axis to the full angle at the rim. At 45 degrees
                // and half the radius the direction is (0.5, 1) before normalising, about 27
                // degrees. With no radius the tilt is drawn at random.
                const float edge = shapeRadius > 0.0f ? r / shapeRadius : std::sqrt(random01());
                localDir = glm::normalize(glm::vec3(std::cos(a) * spread * edge, std::sin(a) * spread * edge, 1.0f));
                break;
            }
            case Shape::Sphere: {
                glm::vec3 d;
                do {
                    // Redrawing points outside the unit ball keeps directions even, where a cube's
                    // corners would be favoured; points too near the centre cannot be normalised.
                    d = glm::vec3(random01(), random01(), random01()) * 2.0f - 1.0f;
                } while (glm::dot(d, d) > 1.0f || glm::dot(d, d) < 1e-6f);
                localDir = glm::normalize(d);
                localPos = d * shapeRadius;
                break;
            }
            case Shape::Box:
                localPos = (glm::vec3(random01(), random01(), random01()) - 0.5f) * shapeBoxSize;
                localDir = glm::vec3(0, 0, 1);
                break;
        }
        const float speed = randomRange(startSpeed);
        // World particles take the object's pose at birth and then ignore it; local ones follow it
        // through worldPosition().
        if (world) {
            p.position = origin + rot * localPos;
            p.velocity = rot * localDir * speed;
        } else {
            p.position = localPos;
            p.velocity = localDir * speed;
        }
        // The minimum keeps age / lifetime from dividing by zero.
        p.lifetime = std::max(0.001f, randomRange(startLifetime));
        p.size = randomRange(startSize);
        p.color = startColor;
        particles_.push_back(p);
    }
}

void ParticleSystem::simulate(float dt) {
    if (state_ != State::Playing || dt <= 0.0f) return;
    time_ += dt;

    if (emitting_) {
        const float t = time_ - startDelay;
        if (t >= 0.0f) {
            // The frame that crosses the start delay pays only for the part after it: with dt 0.1,
            // t 0.04 and a rate of 10 the debt grows by 0.4.
            emitDebt_ += rateOverTime * std::min(dt, t);
            if (rateOverDistance > 0.0f) {
                const glm::vec3 here = transform().position();
                emitDebt_ += rateOverDistance * glm::distance(here, lastEmitPosition_);
                lastEmitPosition_ = here;
            }
            // The fraction is carried over, so low rates still emit: at 0.16 per frame the seventh
            // frame reaches 1.12, spawns one and keeps 0.12.
            const int n = static_cast<int>(emitDebt_);
            emitDebt_ -= static_cast<float>(n);
            if (n > 0) spawn(n);
            if (burstCyclesDone_.size() != bursts.size()) burstCyclesDone_.assign(bursts.size(), 0);
            for (size_t i = 0; i < bursts.size(); ++i) {
                const Burst& b = bursts[i];
                // Catches up on every cycle due: with time 1, interval 0.5 and 3 cycles, a frame
                // that jumps from t 0.9 to 1.6 fires two.
                while (burstCyclesDone_[i] < b.cycles &&
                       t >= b.time + static_cast<float>(burstCyclesDone_[i]) * b.interval) {
                    spawn(b.count);
                    ++burstCyclesDone_[i];
                }
            }
        }
        if (t >= duration) {
            if (looping) {
                // Subtracting keeps the overshoot, and t stays at or above zero, so the start
                // delay counts only before the first loop.
                time_ -= duration;
                std::fill(burstCyclesDone_.begin(), burstCyclesDone_.end(), 0);
            } else {
                emitting_ = false;
            }
        }
    }

    const glm::vec3 gravity = glm::vec3(0.0f, -9.81f, 0.0f) * gravityModifier;
    // Dividing keeps the factor between 0 and 1 for long frames too: drag 2 over one second leaves
    // a third, where 1 - drag * dt would reverse the motion.
    const float keep = drag > 0.0f ? 1.0f / (1.0f + drag * dt) : 1.0f;
    for (size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // The last particle fills the gap, so order is not kept; i stays put so that the moved
            // one is updated as well.
            p = particles_.back();
            particles_.pop_back();
            continue;
        }
        p.velocity = (p.velocity + gravity * dt) * keep;
        p.position += p.velocity * dt;
        ++i;
    }
    if (!emitting_ && particles_.empty()) state_ = State::Stopped;
}

glm::vec3 ParticleSystem::worldPosition(const Particle& p) const {
    if (simulationSpace == SimulationSpace::World) return p.position;
    const Transform& t = transform();
    return t.position() + t.rotation() * p.position;
}

glm::vec3 ParticleSystem::worldVelocity(const Particle& p) const {
    return simulationSpace == SimulationSpace::World ? p.velocity : transform().rotation() * p.velocity;
}

float ParticleSystem::currentSize(const Particle& p) const {
    const float f = p.age / p.lifetime;
    // A size of 2 with endSize 0.5 is 1.5 at half its life.
    return p.size * (1.0f + (endSize - 1.0f) * f);
}

glm::vec4 ParticleSystem::currentColor(const Particle& p) const {
    const float f = p.age / p.lifetime;
    return p.color * glm::mix(glm::vec4(1.0f), endColor, f);
}

void ParticleSystem::onEnable() {
    Renderer::onEnable();
    // A play, pause or stop called before this hook takes precedence over playOnAwake, once.
    if (playOnAwake && !touched_) playSelf();
    touched_ = false;
}

void ParticleSystem::onDisable() {
    Renderer::onDisable();
    particles_.clear();
    state_ = State::Stopped;
    emitting_ = false;
    touched_ = false;
}

void ParticleSystem::onFrame() { simulate(Time::deltaTime()); }

}  // namespace engine
