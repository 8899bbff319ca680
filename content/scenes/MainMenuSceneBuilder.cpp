#include "content/scenes/MainMenuSceneBuilder.h"

#include <memory>

#include <glm/gtc/quaternion.hpp>

#include "content/data/Theme.h"
#include "content/data/Tuning.h"
#include "content/models/TrafficCarTemplate.h"
#include "content/scenes/DayNightLook.h"
#include "content/scenes/MenuCameraClips.h"
#include "content/scenes/MenuScenery.h"
#include "content/scenes/PostProcessProfile.h"
#include "content/scenes/Turntable.h"
#include "content/ui/MainMenuCanvas.h"
#include "content/ui/ScreenFader.h"
#include "engine/core/GameObject.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Scene.h"
#include "engine/render/Animation.h"
#include "engine/render/AnimationClip.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "content/models/Visuals.h"
#include "game/frontend/MainMenuCameraMovement.h"
#include "game/frontend/MainMenuEnvironment.h"
#include "game/audio/ButtonClickSounds.h"
#include "game/online/InternetReachabilityTest.h"
#include "game/persistence/SaveManager.h"
#include "game/traffic/TrafficCarPoolSpawner.h"

namespace content {

namespace {

constexpr Theme::Kind kSceneries[] = {Theme::Kind::Forest, Theme::Kind::City, Theme::Kind::Beach};

// The showroom's turntable stands on the verge right of the road, near the camera.
constexpr glm::vec3 kTurntable{14.5f, 0.05f, 34.0f};

glm::quat looking(const glm::vec3& from, const glm::vec3& at) {
    return glm::quatLookAtLH(glm::normalize(at - from), glm::vec3(0, 1, 0));
}

// The idle sway: a slow drift along the verge, looking up the road past the traffic.
std::shared_ptr<engine::AnimationClip> idleClip() {
    auto clip = std::make_shared<engine::AnimationClip>();
    clip->loop = true;
    const glm::vec3 a{8.5f, 5.0f, -16.0f}, b{6.5f, 6.2f, -6.0f};
    clip->addKey(0.0f, a, looking(a, glm::vec3(-1.0f, 0.5f, 70.0f)));
    clip->addKey(7.0f, b, looking(b, glm::vec3(-3.0f, 1.0f, 80.0f)));
    clip->addKey(14.0f, a, looking(a, glm::vec3(-1.0f, 0.5f, 70.0f)));
    return clip;
}

// About the showroom view: a small drift round the turntable.
std::shared_ptr<engine::AnimationClip> showroomClip(const glm::vec3& view, const glm::vec3& at) {
    auto clip = std::make_shared<engine::AnimationClip>();
    clip->loop = true;
    const glm::vec3 side = view + glm::vec3(0.9f, 0.3f, -0.4f);
    clip->addKey(0.0f, view, looking(view, at));
    clip->addKey(6.0f, side, looking(side, at));
    clip->addKey(12.0f, view, looking(view, at));
    return clip;
}

}  // namespace

void MainMenuSceneBuilder::build(engine::Scene& scene) {
    scene.createObject("SaveManager").addComponent<game::SaveManager>();
    // Survives the load like the save data; every run asks it once.
    scene.createObject("InternetReachabilityTest").addComponent<game::InternetReachabilityTest>();
    const Tuning& tuning = Tuning::standard();
    const Theme& forest = Theme::get(Theme::Kind::Forest);

    auto& sun = scene.createObject("Directional Light");
    sun.transform().setRotation(engine::euler(tuning.light.pitch, tuning.light.yaw, 0.0f));
    sun.addComponent<engine::Light>(engine::Light::Type::Directional).intensity = tuning.light.intensity;
    engine::RenderSettings::current().ambientLight = glm::vec4(0.55f, 0.58f, 0.62f, 1.0f);

    // One scenery per load; each is built only when it is the one chosen.
    auto& envObj = scene.createObject("MainMenuEnvironment");
    auto& env = envObj.addComponent<game::MainMenuEnvironment>();
    env.environmentContainer = &envObj;
    for (Theme::Kind kind : kSceneries) {
        auto& variant = scene.createObject(std::string("MenuScenery") + Theme::kindName(kind), &envObj);
        auto& scenery = variant.addComponent<MenuScenery>();
        scenery.theme = kind;
        // Nothing of the roadside between the showroom camera and the turntable, nor round it.
        scenery.clearingCentre = glm::vec2(kTurntable.x - 3.0f, kTurntable.z - 2.5f);
        scenery.clearingRadius = 13.0f;
        variant.setActive(false);
        env.mainMenuScenes.push_back(&variant);
    }

    // Traffic both ways: same-direction cars set off near the camera, oncoming ones far up the
    // road; both drive off the road's ends and return to the pool.
    auto& trafficObj = scene.createObject("TrafficCarPoolSpawner");
    auto& traffic = trafficObj.addComponent<game::TrafficCarPoolSpawner>();
    traffic.gameObjectPoolSize = 12;
    traffic.gameObjectPrefab = TrafficCarTemplate::pool(tuning.traffic);
    traffic.gameObjectPrefab.resize(12, traffic.gameObjectPrefab.front());
    traffic.spawnPosXAxisMin = tuning.traffic.spawnPosXAxisMin;
    traffic.spawnPosXAxisMax = tuning.traffic.spawnPosXAxisMax;
    traffic.timerMax = 1.4f;
    traffic.setOncomingSpawnPos(glm::vec3(0.0f, 0.5f, 200.0f));

    // The turntable: a low disc, and above it the container the showroom puts its car on.
    auto& platform = scene.createObject("CarPlatform");
    platform.transform().setPosition(kTurntable);
    MeshBuilder disc;
    disc.cylinder("platform", glm::vec3(0), 3.4f, 0.18f, 40);
    Visuals::attach(platform, Visuals::bake(disc, [](const std::string&) { return glm::vec3(0.32f, 0.34f, 0.38f); }));
    auto& carContainer = scene.createObject("CarContainer");
    carContainer.transform().setPosition(kTurntable + glm::vec3(0, 0.18f, 0));
    carContainer.addComponent<Turntable>();

    auto& camObj = scene.createObject("Main Camera");
    camObj.setTag("MainCamera");
    auto clip = idleClip();
    const engine::AnimationClip::Key start = clip->sample(0.0f);
    camObj.transform().setPositionAndRotation(start.position, start.rotation);
    auto& cam = camObj.addComponent<engine::Camera>();
    cam.fieldOfView = tuning.camera.fieldOfView;
    cam.keepWidthDownToAspect = 16.0f / 9.0f;  // the scenes are framed for 16:9
    cam.farClipPlane = tuning.camera.farClip;
    camObj.addComponent<engine::Animation>(clip);
    auto& glide = camObj.addComponent<game::MainMenuCameraMovement>();
    const glm::vec3 view = kTurntable + glm::vec3(-6.2f, 2.4f, -6.6f);
    const glm::vec3 at = kTurntable + glm::vec3(0, 0.7f, 0);
    glide.targetPos = view;
    glide.targetRot = looking(view, at);
    auto& clips = camObj.addComponent<MenuCameraClips>();
    clips.idle = clip;
    clips.showroom = showroomClip(view, at);
    glide.lerpSpeed = 0.05f;
    env.mainCamera = &camObj;

    MainMenuCanvas::build(scene, carContainer, glide);
    PostProcessProfile::addTo(scene);
    ScreenFader::build(scene);
    scene.createObject("MenuSounds").addComponent<game::ButtonClickSounds>();

    auto& look = scene.createObject("DayNightLook").addComponent<DayNightLook>();
    look.day.fog = forest.color(Theme::Lighting::Day, "fog");
    look.day.skyHorizon = look.day.fog;
    look.day.skyTop = forest.color(Theme::Lighting::Day, "sky") * 0.78f;
    look.day.skyGround = forest.color(Theme::Lighting::Day, "terrainFar");
    look.fogStart = tuning.fog.start;
    look.fogEnd = tuning.fog.end;
}

}  // namespace content
