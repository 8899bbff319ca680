#pragma once

#include <glm/glm.hpp>

namespace engine {
class GameObject;
class Light;
}  // namespace engine

namespace content {

// The effect assets of the cars and street lamps: lights, particle effects and trails, each
// put on an object the model has placed. Particles and trails have their own random sources,
// so none of them touches the game's random numbers.
class CarEffects {
public:
    // A headlight beam along the object's forward, tipped down onto the road ahead.
    static engine::Light& headLight(engine::GameObject& obj, float range, float intensity, float spotAngle);
    // A small red glow behind the car.
    static engine::Light& tailLight(engine::GameObject& obj, float range, float intensity);
    // A street lamp's cone, pointing straight down from the lamp head.
    static engine::Light& streetLight(engine::GameObject& obj, const glm::vec3& color);

    // A fire ball with a smoke cloud after it; waits to be played.
    static void explosion(engine::GameObject& obj);
    // A short shower of sparks and shards; waits to be played, never loops.
    static void scratchDebris(engine::GameObject& obj);
    // Grey smoke rising and left behind, for as long as it plays; playOnAwake as given.
    static void smoke(engine::GameObject& obj, bool playOnAwake);
    // Dark rubber marks where the tyre touches the road; laid only while emitting.
    static void tyreTrail(engine::GameObject& obj);
    // A red streak behind a tail lamp; laid only while emitting.
    static void tailLightTrail(engine::GameObject& obj);
};

}  // namespace content
