// The weather of the map screen in the driving scenes: rain falls around the camera and dims the
// day or night look when chosen, and a sunny run is left exactly as the scene builds it; the
// choice holds through a scene reload and a restart, stopping puts the look back, and the drops
// never grow their storage while it rains.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/scenes/DayNightLook.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "game/effects/RainWeather.h"
#include "game/flow/PauseMenu.h"
#include "game/persistence/SaveManager.h"
#include "game/scoring/GameLevelSettings.h"
#include "support/DriveRig.h"
#include "support/RunCommand.h"
#include "support/TempDataDir.h"

namespace scenarios_rain_weather_test {

using engine::GameObject;
using testsupport::DriveRig;

float luma(const glm::vec4& c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }

float chroma(const glm::vec4& c) { return std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}); }

DriveRig::Options runOf(const std::string& scene, const std::string& daytime, const std::string& weather) {
    DriveRig::Options o;
    o.scene = scene;
    o.run.daytime = daytime;
    o.run.weather = weather;
    o.live = false;
    return o;
}

// Every object called "Rain" in the active scene, inactive ones too.
int rainObjects() {
    int n = 0;
    engine::SceneManager::activeScene().forEachObject([&](GameObject& g) { n += g.name() == "Rain"; });
    return n;
}

const content::DayNightLook::Look& builtLook() {
    const auto* look = GameObject::find("DayNightLook")->getComponent<content::DayNightLook>();
    return game::GameLevelSettings::Instance->isNight ? look->night : look->day;
}

// What the rain changes, read from the scene.
struct SceneLook {
    glm::vec4 skyTop, skyHorizon, fog, ambient;
    float sun = 0.0f;
    float wetness = 0.0f;

    static SceneLook now() {
        const engine::Camera* cam = engine::Camera::main();
        const auto& rs = engine::RenderSettings::current();
        return {cam->skyTopColor, cam->skyHorizonColor, rs.fogColor, rs.ambientLight,
                game::GameLevelSettings::Instance->sceneLight->intensity, rs.wetness};
    }
};

void expectSameLook(const SceneLook& a, const SceneLook& b) {
    EXPECT_EQ(a.skyTop, b.skyTop);
    EXPECT_EQ(a.skyHorizon, b.skyHorizon);
    EXPECT_EQ(a.fog, b.fog);
    EXPECT_EQ(a.ambient, b.ambient);
    EXPECT_EQ(a.sun, b.sun);
    EXPECT_EQ(a.wetness, b.wetness);
}

struct WeatherCase {
    const char* name;
    const char* scene;
    const char* daytime;
    const char* weather;
    bool rains;
    bool headlightDrops;  // drops caught in the headlights, at night
};

const WeatherCase kWeatherCases[] = {
    {"ForestDaySunny", "ForestScene", "day", "sunny", false, false},
    {"ForestDayRainy", "ForestScene", "day", "rainy", true, false},
    {"CityNightSunny", "CityNightScene", "night", "sunny", false, false},
    {"CityNightRainy", "CityNightScene", "night", "rainy", true, true},
    {"BeachNightRainy", "BeachScene", "night", "rainy", true, true},
    {"StoredNothingIsSunny", "SubDayScene", "day", "", false, false},
};

class RainWeatherCases : public ::testing::TestWithParam<WeatherCase> {};

TEST_P(RainWeatherCases, RainFallsAndDimsTheLookOnlyWhenChosen) {
    const WeatherCase& c = GetParam();
    DriveRig rig(runOf(c.scene, c.daytime, c.weather));
    rig.frames(3);
    const game::RainWeather* rain = game::RainWeather::Instance;
    ASSERT_NE(rain, nullptr);
    const content::DayNightLook::Look& built = builtLook();
    const SceneLook seen = SceneLook::now();
    const auto& rs = engine::RenderSettings::current();
    const glm::vec4 builtTop(built.skyTop, 1.0f), builtFog(built.fog, 1.0f);

    EXPECT_EQ(rain->raining(), c.rains);
    if (!c.rains) {
        EXPECT_EQ(rainObjects(), 0) << "a sunny scene makes nothing";
        EXPECT_EQ(seen.skyTop, builtTop);
        EXPECT_EQ(seen.fog, builtFog);
        EXPECT_EQ(rs.wetness, 0.0f);
        return;
    }
    ASSERT_NE(rain->drops(), nullptr);
    EXPECT_EQ(rainObjects(), 1);
    EXPECT_TRUE(rain->drops()->gameObject().activeInHierarchy());
    EXPECT_GT(rain->drops()->particleCount(), static_cast<size_t>(rain->maxDrops / 2)) << "raining from the first frame";
    EXPECT_LT(luma(seen.skyTop), luma(builtTop));
    EXPECT_LT(luma(seen.fog), luma(builtFog));
    EXPECT_LT(chroma(seen.skyTop), chroma(builtTop)) << "greyer";
    EXPECT_GT(rs.wetness, 0.0f);
    const engine::ParticleSystem* lit = rain->headlightDrops();
    EXPECT_EQ(lit && lit->gameObject().activeInHierarchy() && lit->particleCount() > 0, c.headlightDrops);
}

INSTANTIATE_TEST_SUITE_P(Weather, RainWeatherCases, ::testing::ValuesIn(kWeatherCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A reload builds the scene again from the save data: as much rain, dimmed once, or none.
struct ReloadCase {
    const char* name;
    int weatherBefore;
    int weatherAfter;  // stored between the loads
    bool restartButton;  // the pause menu's restart, else a plain load of the scene
};

const ReloadCase kReloadCases[] = {
    {"RainyReloadStaysRainy", 1, 1, false},
    {"RainyRestartStaysRainy", 1, 1, true},
    {"RainyThenSunnyRestartIsDry", 1, 0, true},
    {"SunnyThenRainyReloadRains", 0, 1, false},
};

class RainReloadCases : public ::testing::TestWithParam<ReloadCase> {};

TEST_P(RainReloadCases, TheSceneFollowsTheStoredWeatherEachLoad) {
    const ReloadCase& c = GetParam();
    DriveRig rig(runOf("ForestScene", "day", c.weatherBefore ? "rainy" : "sunny"));
    rig.frames(3);
    game::SaveManager::Instance->currentWeatherIndex = c.weatherAfter;
    if (c.restartButton) {
        const auto menus = GameObject::findObjectsOfType<game::PauseMenu>(true);
        ASSERT_EQ(menus.size(), 1u);
        menus.front()->RestartUIBtn();  // loads at the end of the frame
    } else {
        rig.engine().scenes().loadNow("ForestScene");
    }
    rig.frames(3);
    const game::RainWeather* rain = game::RainWeather::Instance;
    ASSERT_NE(rain, nullptr);
    EXPECT_EQ(rain->raining(), c.weatherAfter == 1);
    EXPECT_EQ(rainObjects(), c.weatherAfter == 1 ? 1 : 0);
    const glm::vec4 builtTop(builtLook().skyTop, 1.0f);
    const glm::vec4 top = engine::Camera::main()->skyTopColor;
    if (c.weatherAfter == 0) {
        EXPECT_EQ(top, builtTop);
        EXPECT_EQ(engine::RenderSettings::current().wetness, 0.0f);
        return;
    }
    // Dimmed once from the built look, not again on top of the last scene's.
    EXPECT_NEAR(luma(top), luma(builtTop) * rain->look().skyBrightness, 1e-4f);
    EXPECT_GT(rain->drops()->particleCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Weather, RainReloadCases, ::testing::ValuesIn(kReloadCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Rain belongs to the driving scene: back in the menu nothing of it is left.
TEST(RainWeatherTest, TheMainMenuAfterARainyRunIsDry) {
    DriveRig rig(runOf("ForestScene", "day", "rainy"));
    rig.frames(3);
    rig.engine().scenes().loadNow("MainMenuScene");
    rig.frames(3);
    EXPECT_EQ(game::RainWeather::Instance, nullptr);
    EXPECT_EQ(rainObjects(), 0);
    EXPECT_EQ(engine::RenderSettings::current().wetness, 0.0f);
}

TEST(RainWeatherTest, StoppingPutsBackWhatRainChanged) {
    DriveRig rig(runOf("CityNightScene", "night", "sunny"));
    rig.frames(2);
    game::RainWeather* rain = game::RainWeather::Instance;
    const SceneLook dry = SceneLook::now();
    rain->setRaining(true);
    rig.frames(2);
    const SceneLook wet = SceneLook::now();
    EXPECT_LT(wet.sun, dry.sun);
    EXPECT_LT(luma(wet.ambient), luma(dry.ambient));
    EXPECT_GT(wet.wetness, 0.0f);
    rain->setRaining(false);
    expectSameLook(SceneLook::now(), dry);
    EXPECT_FALSE(rain->drops()->gameObject().activeSelf());
    EXPECT_EQ(rain->drops()->particleCount(), 0u);
    // Again: the same rain, made once.
    rain->setRaining(true);
    EXPECT_EQ(rainObjects(), 1);
    expectSameLook(SceneLook::now(), wet);
}

TEST(RainWeatherTest, DisablingTheWeatherStopsTheRainAndEnablingFollowsTheSave) {
    DriveRig rig(runOf("ForestScene", "day", "rainy"));
    rig.frames(2);
    game::RainWeather* rain = game::RainWeather::Instance;
    rain->setEnabled(false);
    EXPECT_FALSE(rain->raining());
    EXPECT_EQ(engine::RenderSettings::current().wetness, 0.0f);
    rain->setEnabled(true);
    EXPECT_TRUE(rain->raining());
}

// The drops stay in their box around the camera however far the car goes.
TEST(RainWeatherTest, DropsFollowTheCameraDownTheRoad) {
    DriveRig::Options o = runOf("ForestScene", "night", "rainy");
    o.live = true;
    DriveRig rig(o);
    rig.gas(1.0f);
    rig.seconds(6.0);
    ASSERT_GT(rig.position().z, 60.0f) << "the car must have gone a good way";
    const game::RainWeather* rain = game::RainWeather::Instance;
    const engine::ParticleSystem* drops = rain->drops();
    const glm::vec3 cam = engine::Camera::main()->transform().position();
    const glm::vec3 centre = cam + rain->areaOffset;
    ASSERT_GT(drops->particleCount(), 0u);
    int outside = 0;
    for (const auto& p : drops->particles()) {
        const glm::vec3 d = drops->worldPosition(p) - centre;
        // The box, give or take the slant of the fall and the spread of the drops' speeds.
        outside += std::abs(d.x) > 0.5f * rain->area.x + 0.1f || std::abs(d.z) > 0.5f * rain->area.z + 6.0f ||
                   std::abs(d.y) > 0.6f * rain->area.y + 0.1f * rain->area.z;
    }
    EXPECT_EQ(outside, 0);
    // And those in the headlights ride ahead of the car.
    const engine::ParticleSystem* lit = rain->headlightDrops();
    ASSERT_NE(lit, nullptr);
    ASSERT_GT(lit->particleCount(), 0u);
    int behind = 0;
    for (const auto& p : lit->particles()) behind += lit->worldPosition(p).z < rig.position().z;
    EXPECT_EQ(behind, 0);
}

// The drops' storage is made when the rain starts, and a long shower never grows it.
TEST(RainWeatherTest, DropsNeverGrowTheirStorageWhileItRains) {
    DriveRig::Options o = runOf("ForestScene", "night", "rainy");
    o.live = true;
    DriveRig rig(o);
    rig.gas(1.0f);
    const engine::ParticleSystem* drops = game::RainWeather::Instance->drops();
    const size_t capacity = drops->particleCapacity();
    const auto* storage = drops->particles().data();
    EXPECT_EQ(capacity, static_cast<size_t>(game::RainWeather::Instance->maxDrops));
    for (int i = 0; i < 600; ++i) {
        rig.frames(1);
        ASSERT_LE(drops->particleCount(), capacity);
    }
    EXPECT_EQ(drops->particleCapacity(), capacity);
    EXPECT_EQ(drops->particles().data(), storage);
}

// `--weather` picks the weather of a sim's run, which the report tells, for that run only.
struct CommandCase {
    const char* name;
    const char* weather;  // "": none given
    bool raining;
};

const CommandCase kCommandCases[] = {
    {"Rainy", "rainy", true},
    {"Sunny", "sunny", false},
    {"NoneGivenIsTheStoredSunny", "", false},
};

class RainCommandCases : public ::testing::TestWithParam<CommandCase> {};

TEST_P(RainCommandCases, SimReportsTheRainOfTheChosenWeatherAndSavesNothing) {
    const CommandCase& c = GetParam();
    testsupport::TempDataDir dir;
    const std::string data = " --data-dir '" + dir.path().string() + "'";
    const std::string weather = *c.weather ? std::string(" --weather ") + c.weather : "";
    const auto r = testsupport::runOvertake("sim --scene CityNightScene --seconds 2 --report -" + weather + data);
    ASSERT_EQ(r.status, 0) << r.err;
    const auto j = nlohmann::json::parse(r.out);
    ASSERT_TRUE(j.contains("rain"));
    EXPECT_EQ(j["rain"]["raining"].get<bool>(), c.raining);
    EXPECT_EQ(j["rain"]["drops"].get<int>() > 0, c.raining);
    const auto saved = testsupport::runOvertake("save show" + data);
    ASSERT_EQ(saved.status, 0) << saved.err;
    EXPECT_EQ(nlohmann::json::parse(saved.out)["currentWeatherIndex"].get<int>(), 0);
}

INSTANTIATE_TEST_SUITE_P(Weather, RainCommandCases, ::testing::ValuesIn(kCommandCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace scenarios_rain_weather_test
