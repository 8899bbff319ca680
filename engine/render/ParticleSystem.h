#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Renderer.h"

namespace engine {

// Camera-facing sprites emitted from the object: continuous emission and timed bursts,
// simulated in the frame hook (so headless runs behave as windowed ones do) and drawn with the
// renderer's material (additive or transparent; a soft round sprite when it has no texture).
// Each system has its own random source, so effects never disturb the game's random numbers.
class ParticleSystem : public Renderer {
public:
    enum class Shape { Point, Cone, Sphere, Box };
    enum class SimulationSpace { World, Local };
    enum class StopBehavior { StopEmitting, StopEmittingAndClear };
    // Billboard: a square facing the camera. Stretched: a strip along the particle's motion,
    // facing the camera as well as it can (rain, sparks).
    enum class RenderMode { Billboard, Stretched };

    struct Burst {
        float time = 0.0f;
        int count = 10;
        int cycles = 1;
        float interval = 0.01f;
    };
    struct Particle {
        glm::vec3 position{0.0f};  // world space (local space when simulated locally)
        glm::vec3 velocity{0.0f};
        float age = 0.0f;
        float lifetime = 1.0f;
        float size = 1.0f;
        glm::vec4 color{1.0f};
    };

    ParticleSystem();

    // Main settings. A min/max pair picks a uniform random value per particle.
    float duration = 5.0f;
    bool looping = true;
    bool playOnAwake = true;
    float startDelay = 0.0f;
    glm::vec2 startLifetime{5.0f, 5.0f};
    glm::vec2 startSpeed{5.0f, 5.0f};
    glm::vec2 startSize{1.0f, 1.0f};
    glm::vec4 startColor{1.0f};
    // Multiplies the start colour at the end of a particle's life (alpha 0: fades out).
    glm::vec4 endColor{1.0f, 1.0f, 1.0f, 0.0f};
    float endSize = 1.0f;  // size multiplier at the end of life
    float gravityModifier = 0.0f;
    float drag = 0.0f;     // velocity lost per second, as a fraction
    int maxParticles = 1000;
    SimulationSpace simulationSpace = SimulationSpace::World;

    // Emission.
    float rateOverTime = 10.0f;
    float rateOverDistance = 0.0f;
    std::vector<Burst> bursts;

    // Shape: emitted along the object's forward (+Z) within the cone's half angle.
    Shape shape = Shape::Cone;
    float shapeAngle = 25.0f;
    float shapeRadius = 1.0f;
    glm::vec3 shapeBoxSize{1.0f};

    // Drawing: a stretched particle is its size wide and size * lengthScale + speed *
    // velocityScale long, its head at its position.
    RenderMode renderMode = RenderMode::Billboard;
    float lengthScale = 1.0f;
    float velocityScale = 0.0f;

    // Playing starts the system (or resumes it after a pause); stopping ends emission and lets
    // the live particles finish. Each acts on the systems of active children too, by default.
    void play(bool withChildren = true);
    void pause(bool withChildren = true);
    void stop(bool withChildren = true, StopBehavior behavior = StopBehavior::StopEmitting);
    void clear(bool withChildren = true);
    void emit(int count);
    // Makes room for maxParticles now, so that emitting never allocates afterwards.
    void reserveParticles() { particles_.reserve(static_cast<size_t>(std::max(maxParticles, 0))); }
    // Advances the simulation; the frame hook calls it with the frame's duration.
    void simulate(float dt);

    bool isPlaying() const { return state_ == State::Playing; }
    bool isPaused() const { return state_ == State::Paused; }
    bool isStopped() const { return state_ == State::Stopped; }
    bool isEmitting() const { return state_ == State::Playing && emitting_; }
    float time() const { return time_; }
    size_t particleCount() const { return particles_.size(); }
    size_t particleCapacity() const { return particles_.capacity(); }
    const std::vector<Particle>& particles() const { return particles_; }
    // A particle's position and size as drawn now.
    glm::vec3 worldPosition(const Particle& p) const;
    float currentSize(const Particle& p) const;
    glm::vec3 worldVelocity(const Particle& p) const;
    glm::vec4 currentColor(const Particle& p) const;

    void onEnable() override;
    void onDisable() override;
    void onFrame() override;

protected:
    void join(RenderWorld& world, int& slot) override;
    void leave(RenderWorld& world, int& slot) override;

private:
    enum class State { Stopped, Playing, Paused };
    template <class F>
    void forSelfAndChildren(bool withChildren, F&& f);
    void playSelf();
    void pauseSelf();
    void stopSelf(StopBehavior behavior);
    void spawn(int count);
    float random01();
    float randomRange(const glm::vec2& range) { return range.x + (range.y - range.x) * random01(); }

    State state_ = State::Stopped;
    bool emitting_ = false;
    bool touched_ = false;  // play/pause/stop called since the object was last switched off
    float time_ = 0.0f;
    float emitDebt_ = 0.0f;
    glm::vec3 lastEmitPosition_{0.0f};
    std::vector<int> burstCyclesDone_;
    std::vector<Particle> particles_;
    uint32_t rng_ = 0;
};

}  // namespace engine
