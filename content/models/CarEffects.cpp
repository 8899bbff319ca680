#include "content/models/CarEffects.h"

#include <memory>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Scene.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Texture.h"
#include "engine/render/TrailRenderer.h"

namespace content {

namespace {

std::shared_ptr<engine::Material> material(std::shared_ptr<engine::Texture> texture, engine::Material::Blend blend) {
    auto mat = engine::Material::make(glm::vec4(1.0f), std::move(texture));
    mat->blend = blend;
    return mat;
}

std::shared_ptr<engine::Material> additiveSprite() {
    static const auto m = material(engine::Texture::softCircle(), engine::Material::Blend::Additive);
    return m;
}

std::shared_ptr<engine::Material> blendedSprite() {
    static const auto m = material(engine::Texture::softCircle(), engine::Material::Blend::Transparent);
    return m;
}

std::shared_ptr<engine::Material> additiveRibbon() {
    static const auto m = material(nullptr, engine::Material::Blend::Additive);
    return m;
}

// A particle effect that only plays when told to.
engine::ParticleSystem& onDemand(engine::GameObject& obj) {
    auto& ps = obj.addComponent<engine::ParticleSystem>();
    ps.playOnAwake = false;
    ps.looping = false;
    ps.rateOverTime = 0.0f;
    ps.simulationSpace = engine::ParticleSystem::SimulationSpace::World;
    return ps;
}

engine::TrailRenderer& trail(engine::GameObject& obj) {
    auto& t = obj.addComponent<engine::TrailRenderer>();
    t.emitting = false;  // the car's events switch it on
    t.minVertexDistance = 0.5f;
    return t;
}

}  // namespace

engine::Light& CarEffects::headLight(engine::GameObject& obj, float range, float intensity, float spotAngle) {
    obj.transform().setLocalRotation(engine::euler(7.0f, 0.0f, 0.0f));  // onto the road some 15 m ahead
    auto& l = obj.addComponent<engine::Light>(engine::Light::Type::Spot);
    l.color = glm::vec4(1.0f, 0.94f, 0.8f, 1.0f);
    l.intensity = intensity;
    l.range = range;
    l.spotAngle = spotAngle;
    return l;
}

engine::Light& CarEffects::tailLight(engine::GameObject& obj, float range, float intensity) {
    auto& l = obj.addComponent<engine::Light>(engine::Light::Type::Point);
    l.color = glm::vec4(1.0f, 0.08f, 0.04f, 1.0f);
    l.intensity = intensity;
    l.range = range;
    return l;
}

engine::Light& CarEffects::streetLight(engine::GameObject& obj, const glm::vec3& color) {
    obj.transform().setLocalRotation(engine::euler(90.0f, 0.0f, 0.0f));  // straight down
    auto& l = obj.addComponent<engine::Light>(engine::Light::Type::Spot);
    l.color = glm::vec4(color, 1.0f);
    l.intensity = 8.0f;
    l.range = 22.0f;
    l.spotAngle = 120.0f;
    return l;
}

void CarEffects::explosion(engine::GameObject& obj) {
    // Everything moves with the car: a burning car still rolls on, and particles left behind
    // would be driven through by the camera and fill the screen.
    auto& fire = onDemand(obj);
    fire.simulationSpace = engine::ParticleSystem::SimulationSpace::Local;
    fire.duration = 0.5f;
    fire.bursts = {{0.0f, 20, 1, 0.01f}, {0.1f, 10, 1, 0.01f}};
    fire.shape = engine::ParticleSystem::Shape::Sphere;
    fire.shapeRadius = 0.8f;
    fire.startSpeed = {2.0f, 5.0f};
    fire.startLifetime = {0.45f, 0.9f};
    fire.startSize = {1.3f, 2.2f};
    fire.endSize = 1.6f;
    // Blended, not added: however many overlap it stays orange instead of burning white, and it
    // still reads on a bright day road. Over 1 so that the bloom gives it a glow.
    fire.startColor = {1.8f, 0.85f, 0.28f, 0.9f};
    fire.endColor = {0.45f, 0.3f, 0.3f, 0.0f};  // dulls to a dark red as it goes
    fire.drag = 3.0f;
    fire.gravityModifier = -0.3f;
    fire.maxParticles = 36;
    fire.material = blendedSprite();

    // One short flash at the heart of it.
    auto& flashObj = obj.scene()->createObject("ExplosionFlash", &obj);
    auto& flash = onDemand(flashObj);
    flash.simulationSpace = engine::ParticleSystem::SimulationSpace::Local;
    flash.duration = 0.2f;
    flash.bursts = {{0.0f, 3, 1, 0.01f}};
    flash.shape = engine::ParticleSystem::Shape::Sphere;
    flash.shapeRadius = 0.3f;
    flash.startSpeed = {0.0f, 0.5f};
    flash.startLifetime = {0.12f, 0.2f};
    flash.startSize = {3.0f, 3.8f};
    flash.endSize = 1.3f;
    flash.startColor = {1.0f, 0.75f, 0.4f, 0.55f};
    flash.maxParticles = 3;
    flash.material = additiveSprite();

    // The smoke rolls on after the flash; played with its parent.
    auto& smokeObj = obj.scene()->createObject("ExplosionSmoke", &obj);
    auto& smoke = onDemand(smokeObj);
    smoke.simulationSpace = engine::ParticleSystem::SimulationSpace::Local;
    smoke.duration = 1.4f;
    smoke.rateOverTime = 14.0f;
    smoke.bursts = {{0.08f, 10, 1, 0.01f}};
    smoke.shape = engine::ParticleSystem::Shape::Sphere;
    smoke.shapeRadius = 0.7f;
    smoke.startSpeed = {0.5f, 1.5f};
    smoke.startLifetime = {1.2f, 2.0f};
    smoke.startSize = {1.0f, 1.6f};
    smoke.endSize = 2.2f;
    smoke.startColor = {0.12f, 0.11f, 0.11f, 0.75f};
    smoke.drag = 1.0f;
    smoke.gravityModifier = -0.2f;
    smoke.maxParticles = 40;
}

void CarEffects::scratchDebris(engine::GameObject& obj) {
    // Thrown up in a wide fan, so that they clear the cars' roofs and show from behind.
    obj.transform().setLocalRotation(engine::euler(-90.0f, 0.0f, 0.0f));
    // Sparks: bright enough to glow under the bloom by day and by night.
    auto& sparks = onDemand(obj);
    sparks.duration = 0.15f;
    sparks.bursts = {{0.0f, 40, 1, 0.01f}, {0.08f, 20, 1, 0.01f}};
    sparks.shape = engine::ParticleSystem::Shape::Cone;
    sparks.shapeAngle = 65.0f;
    sparks.shapeRadius = 0.4f;
    sparks.startSpeed = {4.0f, 9.0f};
    sparks.startLifetime = {0.4f, 0.8f};
    sparks.startSize = {0.3f, 0.5f};
    sparks.endSize = 0.4f;
    sparks.startColor = {3.0f, 1.7f, 0.55f, 1.0f};
    sparks.endColor = {1.0f, 0.45f, 0.2f, 0.0f};
    sparks.drag = 1.2f;
    sparks.gravityModifier = 1.2f;
    sparks.maxParticles = 60;
    sparks.material = additiveSprite();

    // Dark shards of paint and plastic, thrown up and falling back; played with the sparks.
    auto& shardsObj = obj.scene()->createObject("ScratchShards", &obj);
    auto& shards = onDemand(shardsObj);
    shards.duration = 0.1f;
    shards.bursts = {{0.0f, 16, 1, 0.01f}};
    shards.shape = engine::ParticleSystem::Shape::Cone;
    shards.shapeAngle = 55.0f;
    shards.shapeRadius = 0.4f;
    shards.startSpeed = {3.0f, 6.5f};
    shards.startLifetime = {0.5f, 0.8f};
    shards.startSize = {0.22f, 0.36f};
    shards.endSize = 0.8f;
    shards.startColor = {0.14f, 0.13f, 0.13f, 1.0f};
    shards.endColor = {1.0f, 1.0f, 1.0f, 0.0f};
    shards.gravityModifier = 1.6f;
    shards.maxParticles = 16;
    shards.material = blendedSprite();
}

void CarEffects::smoke(engine::GameObject& obj, bool playOnAwake) {
    // Up from the bonnet and back over the roof, carried along with the car: at speed smoke left
    // behind would stream into the camera.
    obj.transform().setLocalRotation(engine::euler(-110.0f, 0.0f, 0.0f));
    auto& ps = obj.addComponent<engine::ParticleSystem>();
    ps.playOnAwake = playOnAwake;
    ps.simulationSpace = engine::ParticleSystem::SimulationSpace::Local;
    ps.shape = engine::ParticleSystem::Shape::Cone;
    ps.shapeAngle = 25.0f;
    ps.shapeRadius = 0.3f;
    ps.startSpeed = {1.5f, 2.6f};
    ps.startLifetime = {0.9f, 1.4f};
    ps.startSize = {0.7f, 1.0f};
    ps.endSize = 2.8f;
    ps.startColor = {0.2f, 0.2f, 0.21f, 1.0f};  // dark against a day sky, and lit road at night
    ps.endColor = {1.0f, 1.0f, 1.0f, 0.0f};
    ps.drag = 1.0f;
    ps.rateOverTime = 60.0f;
    ps.maxParticles = 90;
    // A pooled traffic car's smoke first goes live when the car crashes, mid-run: room now.
    ps.reserveParticles();
}

void CarEffects::tyreTrail(engine::GameObject& obj) {
    auto& t = trail(obj);
    t.time = 0.7f;
    t.startWidth = 0.22f;
    t.endWidth = 0.18f;
    t.startColor = {0.04f, 0.04f, 0.04f, 0.7f};
    t.endColor = {0.04f, 0.04f, 0.04f, 0.0f};
}

void CarEffects::tailLightTrail(engine::GameObject& obj) {
    auto& t = trail(obj);
    t.time = 0.12f;
    t.startWidth = 0.09f;
    t.endWidth = 0.0f;
    t.startColor = {1.0f, 0.1f, 0.05f, 0.9f};
    t.endColor = {1.0f, 0.1f, 0.05f, 0.0f};
    t.material = additiveRibbon();
}

}  // namespace content
