#include "content/scenes/DrivingSceneBuilder.h"

#include <vector>

#include "content/scenes/DayNightLook.h"
#include "content/scenes/WreckBlast.h"
#include "content/models/EnvironmentPieces.h"
#include "content/ui/CrashMenuCanvas.h"
#include "content/ui/ServiceStatusCanvas.h"
#include "content/scenes/PostProcessProfile.h"
#include "content/ui/InRunCanvas.h"
#include "content/ui/PauseMenuCanvas.h"
#include "content/ui/ScreenFader.h"
#include "content/models/PlayerCarTemplate.h"
#include "content/models/RoadPieces.h"
#include "content/models/TrafficCarTemplate.h"
#include "content/scenes/RunContent.h"
#include "content/scenes/TrafficContactCounter.h"
#include "engine/core/GameObject.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "game/audio/ButtonClickSounds.h"
#include "game/audio/CarEngineSound.h"
#include "game/audio/CountdownSounds.h"
#include "game/audio/PassingTrafficSound.h"
#include "game/audio/RunEventSounds.h"
#include "game/camera/CameraCustomController.h"
#include "game/effects/RainWeather.h"
#include "game/frontend/SelectedCarPlay.h"
#include "game/persistence/SaveManager.h"
#include "game/scoring/GameLevelSettings.h"
#include "game/traffic/TrafficCarPoolSpawner.h"
#include "game/world/EnvironmentPoolSpawner.h"
#include "game/world/RoadDestroy.h"
#include "game/world/RoadSpawner.h"

namespace content {

namespace {

DayNightLook::Look lookOf(const Theme& theme, Theme::Lighting lighting) {
    DayNightLook::Look l;
    const glm::vec3 sky = theme.color(lighting, "sky");
    l.fog = theme.color(lighting, "fog");
    l.skyHorizon = l.fog;
    l.skyTop = sky * (lighting == Theme::Lighting::Day ? 0.78f : 0.7f);
    l.skyGround = theme.color(lighting, "terrainFar");
    return l;
}

}  // namespace

void DrivingSceneBuilder::build(engine::Scene& scene, Theme::Kind kind, const Tuning& tuning) {
    const Theme& theme = Theme::get(kind);
    const Theme::Lighting day = Theme::Lighting::Day;

    // The sun first: the run configuration takes the first light of the scene as its own.
    auto& sun = scene.createObject("Directional Light");
    sun.transform().setRotation(engine::euler(tuning.light.pitch, tuning.light.yaw, 0.0f));
    auto& light = sun.addComponent<engine::Light>(engine::Light::Type::Directional);
    light.intensity = tuning.light.intensity;

    // The run configuration: flags and lighting from the save data, before anything starts. A
    // stored choice it does not know leaves these flags as they are, so the scene gives one of
    // each pair (the save data's defaults): without them there would be no scenery or traffic.
    auto& settings = scene.createObject("GameLevelSettings").addComponent<game::GameLevelSettings>();
    settings.isEndless = true;
    settings.isOneWay = true;
    settings.isDay = true;

    // The road: a long first piece from behind the start to near where pieces are laid, so the
    // road ahead is complete from the first frame; then random pieces. The first piece switches
    // itself off when its end lies as far behind the car as any other piece's does.
    auto& first = scene.createObject("RoadStart");
    const float firstLength = kFirstPieceBehind + tuning.road.distancePlayerSpawnPoint - 10.0f;
    first.transform().setPosition(glm::vec3(0, 0, -kFirstPieceBehind));
    RoadPieces::dress(first, *RoadPieces::bakeShared(0, firstLength, tuning.road, theme, day), firstLength, tuning.road);
    RoadPieces::closeStart(first, tuning.road);
    first.getComponent<game::RoadDestroy>()->distance =
        tuning.road.destroyDistance + firstLength - tuning.road.pieceLength;
    auto& roads = scene.createObject("RoadSpawner");
    auto& spawner = roads.addComponent<game::RoadSpawner>();
    spawner.distancePlayerSpawnPoint = tuning.road.distancePlayerSpawnPoint;
    spawner.setRoadCollection(&first.transform());
    std::vector<engine::Template> roadTemplates;
    for (int v = 0; v < RoadPieces::kVariants; ++v) roadTemplates.push_back(RoadPieces::makeTemplate(v, tuning.road, theme, day));
    spawner.setRoadCollections(std::move(roadTemplates));

    // Roadside scenery, day and night sets; the run configuration picks one.
    auto& envObj = scene.createObject("EnvironmentPoolSpawner");
    auto& env = envObj.addComponent<game::EnvironmentPoolSpawner>();
    env.gameObjectPoolSize = tuning.environment.poolSize;
    env.distancePlayerSpawnPoint = tuning.environment.distancePlayerSpawnPoint;
    for (int i = 0; i < tuning.environment.poolSize; ++i) {
        env.environmentDayPrefab.push_back(EnvironmentPieces::makeTemplate(i, tuning, theme, Theme::Lighting::Day));
        env.environmentNightPrefab.push_back(EnvironmentPieces::makeTemplate(i, tuning, theme, Theme::Lighting::Night));
    }

    // The player's cars, all eleven standing at the start in showroom order; the chosen one is
    // switched on before any of them wakes, and only it ever runs.
    auto& choice = scene.createObject("SelectedCarPlay").addComponent<game::SelectedCarPlay>();
    for (int i = 0; i < game::SaveManager::kCarCount; ++i)
        choice.playerCarsArray.push_back(&PlayerCarTemplate::make(tuning, i).instantiate());
    engine::GameObject& playerCar =
        *choice.playerCarsArray[static_cast<size_t>(game::SelectedCarPlay::savedChoice(game::SaveManager::kCarCount))];
    playerCar.addComponent<TrafficContactCounter>();
    playerCar.addComponent<game::CarEngineSound>();

    // Traffic: the pool is made when the spawner starts; cars appear in the fog ahead.
    auto& trafficObj = scene.createObject("TrafficCarPoolSpawner");
    auto& traffic = trafficObj.addComponent<game::TrafficCarPoolSpawner>();
    traffic.gameObjectPoolSize = tuning.traffic.poolSize;
    traffic.gameObjectPrefab = TrafficCarTemplate::pool(tuning.traffic);
    traffic.spawnPosXAxisMin = tuning.traffic.spawnPosXAxisMin;
    traffic.spawnPosXAxisMax = tuning.traffic.spawnPosXAxisMax;
    traffic.spawnPosZAxis = tuning.traffic.spawnPosZAxis;
    traffic.timerMax = tuning.traffic.timerMax;

    // The chase camera: behind and above the car, looking a little down the road.
    auto& camObj = scene.createObject("Main Camera");
    camObj.setTag("MainCamera");
    const glm::vec3 start = tuning.car.startPosition;
    camObj.transform().setPosition(glm::vec3(0, start.y + tuning.camera.offset2.y, start.z + tuning.camera.offset2.z));
    camObj.transform().setRotation(engine::euler(tuning.camera.pitch, 0.0f, 0.0f));
    // The lens sits on a child, so a shake can wobble it about the followed point.
    auto& lens = scene.createObject("CameraShake", &camObj);
    lens.setTag("MainCamera");
    auto& cam = lens.addComponent<engine::Camera>();
    cam.fieldOfView = tuning.camera.fieldOfView;
    cam.keepWidthDownToAspect = 16.0f / 9.0f;  // the scenes are framed for 16:9
    cam.nearClipPlane = tuning.camera.nearClip;
    cam.farClipPlane = tuning.camera.farClip;
    auto& follow = camObj.addComponent<game::CameraCustom>();
    follow.setOffset2(tuning.camera.offset2);
    follow.setLerpspeed(tuning.camera.lerpspeed);
    follow.setDuration(tuning.camera.duration);
    follow.setMagnitude(tuning.camera.magnitude);
    follow.setShakeLerp(tuning.camera.shakeLerp);
    follow.setDecreaseFactor(tuning.camera.decreaseFactor);

    auto& blast = scene.createObject("WreckBlast").addComponent<WreckBlast>();
    blast.car = &playerCar;
    blast.cameraShake = &lens;

    const InRunCanvas::Built canvas = InRunCanvas::build(scene);
    game::CrashMenuUI& crashMenu = CrashMenuCanvas::build(scene);
    PauseMenuCanvas::build(scene);
    ScreenFader::build(scene);
    PostProcessProfile::addTo(scene);
    RunContent::build(scene, tuning, canvas, crashMenu, choice.playerCarsArray);
    ServiceStatusCanvas::build(scene);

    auto& sounds = scene.createObject("RunSounds");
    sounds.addComponent<game::RunEventSounds>();
    sounds.addComponent<game::CountdownSounds>();
    sounds.addComponent<game::PassingTrafficSound>();
    sounds.addComponent<game::ButtonClickSounds>();

    auto& lookObj = scene.createObject("DayNightLook");
    auto& look = lookObj.addComponent<DayNightLook>();
    look.day = lookOf(theme, Theme::Lighting::Day);
    look.night = lookOf(theme, Theme::Lighting::Night);
    look.fogStart = tuning.fog.start;
    look.fogEnd = tuning.fog.end;

    // The weather of the map screen: rain, if chosen, starts after the look above.
    scene.createObject("Weather").addComponent<game::RainWeather>();
}

}  // namespace content
