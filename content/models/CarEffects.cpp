#include "content/models/CarEffects.h"

#include <memory>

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

std::shared_ptr<engine::Material> additiveSprite() {
    static const auto m = [] {
        auto mat = engine::Material::make(glm::vec4(1.0f), engine::Texture::softCircle());
        mat->blend = engine::Material::Blend::Additive;
        return mat;
    }();
    return m;
}

std::shared_ptr<engine::Material> additiveRibbon() {
    static const auto m = [] {
        auto mat = engine::Material::make(glm::vec4(1.0f));
        mat->blend = engine::Material::Blend::Additive;
        return mat;
    }();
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
    auto& fire = onDemand(obj);
    fire.duration = 0.6f;
    fire.bursts = {{0.0f, 45, 1, 0.01f}, {0.12f, 25, 1, 0.01f}};
    fire.shape = engine::ParticleSystem::Shape::Sphere;
    fire.shapeRadius = 0.9f;
    fire.startSpeed = {2.0f, 7.0f};
    fire.startLifetime = {0.5f, 1.1f};
    fire.startSize = {1.4f, 2.6f};
    fire.endSize = 2.2f;
    fire.startColor = {1.0f, 0.55f, 0.16f, 1.0f};
    fire.endColor = {1.0f, 0.25f, 0.08f, 0.0f};
    fire.drag = 2.0f;
    fire.gravityModifier = -0.15f;
    fire.maxParticles = 80;
    fire.material = additiveSprite();

    // The smoke rolls on after the flash; played with its parent.
    auto& smokeObj = obj.scene()->createObject("ExplosionSmoke", &obj);
    auto& smoke = onDemand(smokeObj);
    smoke.duration = 1.6f;
    smoke.rateOverTime = 30.0f;
    smoke.bursts = {{0.05f, 20, 1, 0.01f}};
    smoke.shape = engine::ParticleSystem::Shape::Sphere;
    smoke.shapeRadius = 1.0f;
    smoke.startSpeed = {0.8f, 3.0f};
    smoke.startLifetime = {1.6f, 2.8f};
    smoke.startSize = {1.6f, 2.6f};
    smoke.endSize = 3.0f;
    smoke.startColor = {0.16f, 0.15f, 0.15f, 0.85f};
    smoke.drag = 1.0f;
    smoke.gravityModifier = -0.25f;
    smoke.maxParticles = 100;
}

void CarEffects::scratchDebris(engine::GameObject& obj) {
    auto& sparks = onDemand(obj);
    sparks.duration = 0.3f;
    sparks.bursts = {{0.0f, 30, 1, 0.01f}};
    sparks.shape = engine::ParticleSystem::Shape::Sphere;
    sparks.shapeRadius = 0.25f;
    sparks.startSpeed = {3.0f, 9.0f};
    sparks.startLifetime = {0.25f, 0.6f};
    sparks.startSize = {0.1f, 0.22f};
    sparks.endSize = 0.4f;
    sparks.startColor = {1.0f, 0.8f, 0.4f, 1.0f};
    sparks.endColor = {1.0f, 0.4f, 0.1f, 0.0f};
    sparks.gravityModifier = 1.0f;
    sparks.maxParticles = 40;
    sparks.material = additiveSprite();
}

void CarEffects::smoke(engine::GameObject& obj, bool playOnAwake) {
    auto& ps = obj.addComponent<engine::ParticleSystem>();
    ps.playOnAwake = playOnAwake;
    ps.shape = engine::ParticleSystem::Shape::Sphere;
    ps.shapeRadius = 0.35f;
    ps.startSpeed = {0.3f, 1.0f};
    ps.startLifetime = {1.2f, 2.0f};
    ps.startSize = {0.7f, 1.1f};
    ps.endSize = 3.0f;
    ps.startColor = {0.42f, 0.42f, 0.44f, 0.85f};  // reads against a day sky and a night one
    ps.gravityModifier = -0.12f;  // rises
    ps.drag = 0.5f;
    ps.rateOverTime = 30.0f;
    ps.maxParticles = 90;
    ps.simulationSpace = engine::ParticleSystem::SimulationSpace::World;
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
