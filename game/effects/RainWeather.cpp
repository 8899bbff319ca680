/*
 * Turns the saved weather choice into rain over the scene, and undoes it. Starting, and enabling
 * after that, read the save through followSave, and setRaining does the switching. Turning on
 * builds the emitters if they are missing, darkens the scene after saving its look, then starts
 * drops and sound; turning off hides the drops, restores the look and stops the sound. While it
 * rains, each frame moves the drop boxes after the camera and the car.
 */
#include "game/effects/RainWeather.h"

#include <glm/gtx/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "game/persistence/SaveManager.h"
#include "game/scoring/GameLevelSettings.h"

namespace game {

namespace {

glm::vec4 overcast(const glm::vec4& c, float greyness, float brightness) {
    const float grey = glm::dot(glm::vec3(c), glm::vec3(0.2126f, 0.7152f, 0.0722f));
    return glm::vec4(glm::mix(glm::vec3(c), glm::vec3(grey), greyness) * brightness, c.a);
}

}  // namespace

void RainWeather::onCreate() { bindInstance(Instance); }

void RainWeather::onStart() {
    started_ = true;
    followSave();
}

void RainWeather::onEnable() {
    // Before onStart this does nothing, so the first rain waits for it; later enables must read
    // the save again because onDisable stopped the rain.
    if (started_) followSave();
}

void RainWeather::followSave() {
    const SaveManager* save = SaveManager::Instance;
    setRaining(save && save->currentWeatherIndex == Rainy);
}

const RainWeather::Look& RainWeather::look() const {
    const GameLevelSettings* settings = GameLevelSettings::Instance;
    // Night needs isNight set and isDay clear; both set, or no settings at all, gives the day
    // look.
    return settings && settings->isNight && !settings->isDay ? night : day;
}

void RainWeather::setRaining(bool raining) {
    // Keeps darken and restore strictly paired: a second darken would save colours already
    // darkened, and a second restore would write back the zeros of an emptied saved_.
    if (raining == raining_) return;
    raining_ = raining;
    if (!raining) {
        // The headlight drops are a child of this object, so they vanish with it.
        if (drops_) drops_->gameObject().setActive(false);
        restore();
        engine::AudioSystem::current().stopLoop(loop_);
        loop_ = 0;
        return;
    }
    const Look& l = look();
    if (!drops_) drops_ = &makeShower(gameObject(), "Rain", area, maxDrops);
    if (!lit_ && l.headlightDrops > 0) lit_ = &makeShower(drops_->gameObject(), "HeadlightRain", headlightArea, l.headlightDrops);
    // Looked up at each start of rain, as follow() reads the cached transform every frame.
    const engine::GameObject* car = engine::GameObject::findWithTag("Player");
    car_ = car ? &car->transform() : nullptr;
    darken();
    // Activation comes before follow(), which skips the headlight box unless it is active in the
    // hierarchy.
    drops_->gameObject().setActive(true);
    if (lit_) lit_->gameObject().setActive(l.headlightDrops > 0 && car_);
    follow();
    startShower(*drops_, l.dropColor);
    if (lit_ && lit_->gameObject().activeSelf()) startShower(*lit_, l.headlightDropColor);
    loop_ = engine::AudioSystem::current().startLoop("rain", engine::AudioBus::Effects, gain);
}

engine::ParticleSystem& RainWeather::makeShower(engine::GameObject& parent, const char* name, const glm::vec3& box,
                                                int count) {
    engine::GameObject& obj = gameObject().scene()->createObject(name, &parent);
    obj.setActive(false);
    auto& ps = obj.addComponent<engine::ParticleSystem>();
    ps.playOnAwake = false;
    ps.looping = true;
    ps.simulationSpace = engine::ParticleSystem::SimulationSpace::Local;  // the box carries its drops along
    ps.shape = engine::ParticleSystem::Shape::Box;
    // Born on the top of the box and falling through it for one life, the drops fill it evenly.
    // The box emits along its forward, turned to be the fall: its thin depth is the top layer.
    ps.shapeBoxSize = glm::vec3(box.x, box.z, 0.5f);
    // Time to fall the box's height: 16 / 22 gives about 0.73 s for the default area.
    const float life = box.y / fallSpeed;
    ps.startLifetime = glm::vec2(life, life);
    ps.startSpeed = glm::vec2(fallSpeed * 0.9f, fallSpeed * 1.1f);
    ps.startSize = glm::vec2(dropWidth, dropWidth);
    ps.endColor = glm::vec4(1.0f);
    ps.endSize = 1.0f;
    ps.maxParticles = count;
    // Births per second times life equals count, so the number alive settles at the limit: 3200 /
    // 0.727 is about 4400 a second.
    ps.rateOverTime = static_cast<float>(count) / life;
    ps.renderMode = engine::ParticleSystem::RenderMode::Stretched;
    ps.lengthScale = 0.0f;
    ps.velocityScale = streakSeconds;
    ps.reserveParticles();
    // Normalized because fallDirection need not have length 1; the default's is about 1.016.
    obj.transform().setRotation(glm::rotation(glm::vec3(0, 0, 1), glm::normalize(fallDirection)));
    return ps;
}

void RainWeather::startShower(engine::ParticleSystem& shower, const glm::vec4& color) {
    shower.startColor = color;
    // Already raining on the first frame: one drop's life of rain, simulated at once.
    shower.play(false);
    const float life = shower.startLifetime.y;
    // With the default 0.727 s life this makes 22 steps, the last beginning at t = 0.7.
    for (float t = 0.0f; t < life; t += 1.0f / 30.0f) shower.simulate(1.0f / 30.0f);
}

void RainWeather::place(engine::ParticleSystem& shower, const glm::vec3& centre, float height) {
    // The top of the box, half its height above its centre along the fall.
    const glm::vec3 fall = shower.transform().rotation() * glm::vec3(0, 0, 1);
    shower.transform().setPosition(centre - fall * (0.5f * height));
}

void RainWeather::follow() {
    // areaOffset is added along world axes and does not turn with the camera, while
    // headlightOffset below is turned by the car's rotation.
    if (const engine::Camera* cam = engine::Camera::main(); cam && drops_)
        place(*drops_, cam->transform().position() + areaOffset, area.y);
    if (lit_ && car_ && lit_->gameObject().activeInHierarchy())
        place(*lit_, car_->position() + car_->rotation() * headlightOffset, headlightArea.y);
}

void RainWeather::onFrame() {
    if (raining_) follow();
}

void RainWeather::darken() {
    const Look& l = look();
    auto& rs = engine::RenderSettings::current();
    // Clears the camera and sun pointers, so restore() skips whichever is not found here.
    saved_ = Saved{};
    saved_.ambient = rs.ambientLight;
    saved_.fog = rs.fogColor;
    saved_.wetness = rs.wetness;
    rs.ambientLight = glm::vec4(glm::vec3(rs.ambientLight) * l.lightBrightness, rs.ambientLight.a);
    rs.fogColor = overcast(rs.fogColor, l.skyGreyness, l.skyBrightness);
    rs.wetness = l.wetness;
    if (engine::Camera* cam = engine::Camera::main()) {
        saved_.camera = cam;
        saved_.skyTop = cam->skyTopColor;
        saved_.skyHorizon = cam->skyHorizonColor;
        saved_.skyGround = cam->skyGroundColor;
        saved_.background = cam->backgroundColor;
        cam->skyTopColor = overcast(cam->skyTopColor, l.skyGreyness, l.skyBrightness);
        cam->skyHorizonColor = overcast(cam->skyHorizonColor, l.skyGreyness, l.skyBrightness);
        cam->skyGroundColor = overcast(cam->skyGroundColor, l.skyGreyness, l.skyBrightness);
        cam->backgroundColor = overcast(cam->backgroundColor, l.skyGreyness, l.skyBrightness);
    }
    if (const GameLevelSettings* settings = GameLevelSettings::Instance; settings && settings->sceneLight) {
        saved_.sun = settings->sceneLight;
        saved_.sunIntensity = saved_.sun->intensity;
        saved_.sun->intensity *= l.lightBrightness;
    }
}

void RainWeather::restore() {
    auto& rs = engine::RenderSettings::current();
    // Written back whole, so changes made to these three during the rain are lost.
    rs.ambientLight = saved_.ambient;
    rs.fogColor = saved_.fog;
    rs.wetness = saved_.wetness;
    // Only a camera still drawing: one that went first (a scene unloading) is no longer there.
    if (engine::Camera* cam = saved_.camera; cam && cam == engine::Camera::main()) {
        cam->skyTopColor = saved_.skyTop;
        cam->skyHorizonColor = saved_.skyHorizon;
        cam->skyGroundColor = saved_.skyGround;
        cam->backgroundColor = saved_.background;
    }
    if (saved_.sun) saved_.sun->intensity = saved_.sunIntensity;
    saved_ = Saved{};
}

void RainWeather::onDisable() { setRaining(false); }

void RainWeather::onDestroy() { setRaining(false); }

}  // namespace game
