// Run configuration: the stored choices become the driving scene's flags and lighting.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "game/persistence/SaveManager.h"
#include "game/scoring/GameLevelSettings.h"
#include "game/scoring/GameModeManager.h"
#include "game/scoring/TimeAttackManager.h"

using engine::GameObject;
using game::GameLevelSettings;
using game::TimeAttackManager;
using game::GameModeManager;
using game::SaveManager;

namespace {

// An empty data folder of its own, so no save file is read or written elsewhere.
struct TempDataDir {
    std::filesystem::path dir;
    TempDataDir() {
        dir = std::filesystem::temp_directory_path() /
              ("overtake-scoring-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        engine::Application::setDataDirOverride(dir);
    }
    ~TempDataDir() {
        engine::Application::clearDataDirOverride();
        std::filesystem::remove_all(dir);
    }
};

struct Choices {
    int mode, condition, dayTime, weather;
};

struct SettingsRig {
    TempDataDir data;
    engine::Engine engine;
    TimeAttackManager* clock = nullptr;
    engine::Light* sun = nullptr;
    engine::Light* lamp = nullptr;
    GameLevelSettings* settings = nullptr;

    // Builds, in this order, the save data (if choices are given), the clock (if wanted), two
    // lights and the settings with the given scene values of the flags.
    SettingsRig(const Choices* choices, bool clockStartsEnabled, bool sceneFlags, bool withClock = true) {
        engine.beginConstruction();
        engine::Scene& s = engine::SceneManager::activeScene();
        if (choices) {
            auto& save = s.createObject("SaveManager").addComponent<SaveManager>();
            save.currentGameModeIndex = choices->mode;
            save.currentConditionIndex = choices->condition;
            save.currentDayTimeIndex = choices->dayTime;
            save.currentWeatherIndex = choices->weather;
        }
        if (withClock) {
            clock = &s.createObject("TimeAttackManager").addComponent<TimeAttackManager>();
            clock->setEnabled(clockStartsEnabled);
        }
        sun = &s.createObject("Directional Light").addComponent<engine::Light>();
        lamp = &s.createObject("Lamp").addComponent<engine::Light>(engine::Light::Type::Point);
        settings = &s.createObject("GameLevelSettings").addComponent<GameLevelSettings>();
        settings->isEndless = settings->isTwoWay = settings->isNight = sceneFlags;
        engine.endConstruction();
    }
    ~SettingsRig() { SaveManager::Instance = nullptr; }
};

constexpr glm::vec4 kDayLight{1.0f, 0.9788977f, 0.9292453f, 1.0f};
constexpr glm::vec4 kDayAmbient{0.6886792f, 0.606058f, 0.5489943f, 1.0f};
constexpr glm::vec4 kNightLight{0.24f, 0.58f, 0.73f, 1.0f};
constexpr glm::vec4 kNightAmbient{0.1585084f, 0.1647939f, 0.245283f, 1.0f};

}  // namespace

TEST(RunConfiguration, EnumNumbersAreThoseOfTheSaveData) {
    EXPECT_EQ(static_cast<int>(GameModeManager::GameMode::Endless), 0);
    EXPECT_EQ(static_cast<int>(GameModeManager::GameMode::TimeAttack), 1);
    EXPECT_EQ(static_cast<int>(GameModeManager::GameMode::Battle), 2);
    EXPECT_EQ(static_cast<int>(GameModeManager::Condition::TwoWay), 1);
    EXPECT_EQ(static_cast<int>(GameModeManager::DayTime::Night), 1);
    EXPECT_EQ(static_cast<int>(GameModeManager::Map::City), 1);
    EXPECT_EQ(static_cast<int>(GameModeManager::Map::Beach), 2);
    EXPECT_EQ(static_cast<int>(GameModeManager::Weather::Rainy), 1);
}

TEST(RunConfiguration, GameModeManagerIsASingletonWithZeroDefaults) {
    engine::Engine e;
    e.beginConstruction();
    auto& m = engine::SceneManager::activeScene().createObject("GameModeManager").addComponent<GameModeManager>();
    e.endConstruction();
    EXPECT_EQ(GameModeManager::Instance(), &m);
    EXPECT_EQ(m.gameMode, GameModeManager::GameMode::Endless);
    EXPECT_EQ(m.condition, GameModeManager::Condition::OneWay);
    EXPECT_EQ(m.weather, GameModeManager::Weather::Sunny);
    EXPECT_EQ(m.dayTime, GameModeManager::DayTime::Day);
    EXPECT_EQ(m.map, GameModeManager::Map::Forest);
}

// Each stored choice sets its pair of flags, the clock and the lighting; unknown values leave
// the scene's own values, but the clock runs only in time attack; the weather changes nothing.
TEST(RunConfiguration, FlagsClockAndLightsForEachStoredChoice) {
    const glm::vec4 defaultLight = engine::Light().color;
    struct Case {
        const char* name;
        Choices choices;
        bool clockStartsEnabled;
        bool sceneFlags;  // scene's starting value of isEndless, isTwoWay and isNight
        bool endless, timeAttack, oneWay, twoWay, day, night;
        bool clockEnabled;
        glm::vec4 light;
        glm::vec4 ambient;  // w = 0: the scene's default stays
    };
    const std::vector<Case> cases = {
        {"endless, two-way, night", {0, 1, 1, 0}, true, false, true, false, false, true, false, true, false,
         kNightLight, kNightAmbient},
        {"time attack, one-way, day", {1, 0, 0, 0}, false, false, false, true, true, false, true, false, true,
         kDayLight, kDayAmbient},
        {"rainy changes nothing", {0, 1, 1, 1}, true, false, true, false, false, true, false, true, false, kNightLight,
         kNightAmbient},
        {"endless, one-way, day over scene flags", {0, 0, 0, 0}, true, true, true, false, true, false, true, false,
         false, kDayLight, kDayAmbient},
        {"unknown values keep the scene's flags but stop the clock", {2, 5, 7, 0}, true, true, true, false, false, true,
         false, true, false, defaultLight, {0, 0, 0, 0}},
        {"a negative mode number starts no hidden clock", {-1, 0, 0, 0}, true, false, false, false, true, false,
         true, false, false, kDayLight, kDayAmbient},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SettingsRig rig(&c.choices, c.clockStartsEnabled, c.sceneFlags);
        const GameLevelSettings& s = *rig.settings;
        EXPECT_EQ(GameLevelSettings::Instance, rig.settings);
        EXPECT_EQ(s.sceneLight, rig.sun);  // the first light of the scene
        EXPECT_EQ(s.isEndless, c.endless);
        EXPECT_EQ(s.isTimeAttack, c.timeAttack);
        EXPECT_EQ(s.isOneWay, c.oneWay);
        EXPECT_EQ(s.isTwoWay, c.twoWay);
        EXPECT_EQ(s.isDay, c.day);
        EXPECT_EQ(s.isNight, c.night);
        EXPECT_EQ(rig.clock->enabled(), c.clockEnabled);
        EXPECT_EQ(rig.sun->color, c.light);
        EXPECT_EQ(rig.lamp->color, defaultLight);
        if (c.ambient.w != 0.0f)
            EXPECT_EQ(engine::RenderSettings::current().ambientLight, c.ambient);
        else
            EXPECT_EQ(engine::RenderSettings::current().ambientLight, engine::RenderSettings().ambientLight);
    }
}

TEST(RunConfiguration, FlagsAreSettledBeforeAnyComponentStarts) {
    const Choices choices{1, 1, 1, 0};
    SettingsRig rig(&choices, false, false);
    // No frame has run: the flags are already there for every start hook to read.
    EXPECT_EQ(rig.engine.frameCount(), 0u);
    EXPECT_TRUE(rig.settings->isTimeAttack && rig.settings->isTwoWay && rig.settings->isNight);
    EXPECT_FALSE(rig.settings->started());
}

TEST(RunConfiguration, WithoutClockOrSaveDataTheSceneStillLoads) {
    {
        engine::Debug::Capture log;
        SettingsRig rig(nullptr, true, true);  // no save data: the scene's flags stay
        EXPECT_TRUE(rig.settings->isEndless && rig.settings->isTwoWay && rig.settings->isNight);
        EXPECT_FALSE(rig.clock->enabled()) << "the scene is not in time attack";
        EXPECT_EQ(log.count("GameLevelSettings: no save data; the scene's own flags stay"), 1u);
    }
    const Choices choices{1, 0, 0, 0};
    SettingsRig noClock(&choices, true, false, /*withClock=*/false);
    EXPECT_TRUE(noClock.settings->isTimeAttack && noClock.settings->isOneWay && noClock.settings->isDay);
    EXPECT_EQ(TimeAttackManager::Instance, nullptr);
}
