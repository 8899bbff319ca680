#pragma once

#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Engine.h"

namespace engine {
class Button;
class GameObject;
class Rigidbody;
class Scene;
class Text;
}  // namespace engine

namespace game {
class AdsManager;
class CheckpointPoolSpawner;
class CrashMenuUI;
class GameLevelSettings;
class GameManager;
class InGamePlayerStatusUI;
class PlayerCarFuelSystem;
class PlayerCarPhysics;
class PlayerCarResetButton;
class PlayerCollision;
class RoadBonusScoreCalc;
class TimeAttackManager;
}  // namespace game

namespace testsupport {

// A small driving scene made of the run's real components, headless, with the game's execution
// order: a player car (no gravity, so a test can give it any velocity and it keeps it), the run
// manager, the car's condition and tank, the display with every widget it looks for, the score,
// the clock, the crash menu, the reset button and the run settings with their flags set by hand.
// Each part can be left out to see how the others cope.
class RunScene {
public:
    struct Options {
        glm::vec3 carAt{0.0f, 0.5f, 0.0f};
        // Drive values; 40 puts the barriers at 102 and 48 on the display's scale, both exact.
        float accelSpeed = 40.0f;
        float brakeSpeed = -20.0f;
        float idleSpeed = 5.0f;
        bool timeAttack = false;
        bool twoWay = false;
        int countdown = 0;  // 0: the car is released as the manager starts
        bool manager = true;
        bool managerStarts = true;  // false: created (flags, events) but never started
        bool collision = true;
        bool fuel = true;
        bool display = true;
        bool score = true;
        bool clock = true;
        bool crashMenu = true;
        bool reset = true;
        bool settings = true;
        bool widgets = true;
        bool ads = false;  // an ads manager, which gives the continue the button asks for
        float uiLerpSpeed = 0.5f;
        std::vector<glm::vec3> trafficCars;  // each also brings the (empty) traffic pool its removal reads
        // The checkpoint pool with its 10 gates (filled only in time attack), placing each next gate
        // a distance from [gateDistanceMin, gateDistanceMax) ahead of the car.
        bool gates = false;
        int gateDistanceMin = 300;
        int gateDistanceMax = 301;
        std::function<void(engine::Scene&)> extra;  // more objects, built and woken with the rest
        std::function<void(RunScene&)> configure;   // last changes before the scene wakes
    };

    static constexpr double kStep = 0.02;  // a frame of this length runs exactly one physics step

    explicit RunScene(const Options& options);
    RunScene() : RunScene(Options{}) {}
    RunScene(const RunScene&) = delete;
    RunScene& operator=(const RunScene&) = delete;

    void frames(int n, double frame = kStep);
    void seconds(double s) { frames(static_cast<int>(s / kStep + 0.5)); }
    // A new solid contact of the player car with `other`, as the physics step reports it.
    void contact(engine::GameObject& other);
    // The gates on the road, and the player car leaving the newest one, as the physics step
    // reports it.
    std::vector<engine::GameObject*> activeGates() const;
    void passGate();

    // Sets the body's velocity (along the road) and has the display read it, as the score's
    // step does.
    void setSpeed(float displaySpeed);

    engine::Engine engine;
    engine::GameObject* car = nullptr;
    engine::Rigidbody* body = nullptr;
    game::PlayerCarPhysics* physics = nullptr;
    game::GameManager* manager = nullptr;
    game::AdsManager* ads = nullptr;
    game::PlayerCollision* collision = nullptr;
    game::PlayerCarFuelSystem* fuel = nullptr;
    game::InGamePlayerStatusUI* display = nullptr;
    game::RoadBonusScoreCalc* score = nullptr;
    game::TimeAttackManager* clock = nullptr;
    game::CrashMenuUI* crashMenu = nullptr;
    game::PlayerCarResetButton* reset = nullptr;
    game::GameLevelSettings* settings = nullptr;
    engine::Text* countdownLabel = nullptr;
    engine::Text* endMessage = nullptr;
    engine::Button* continueButton = nullptr;
    engine::GameObject* hud = nullptr;    // "InGameResultUI"
    engine::GameObject* touch = nullptr;  // "TouchControlsUI"
    std::vector<engine::GameObject*> traffic;
    game::CheckpointPoolSpawner* gatePool = nullptr;

    // Every widget the display looks for, under "InGameResultUI"; and the touch controls the
    // car's control looks for, under "TouchControlsUI". Each returns its group.
    static engine::GameObject& buildWidgets(engine::Scene& s);
    static engine::GameObject& buildTouchControls(engine::Scene& s);
    // A traffic car as the player meets it: tagged, kinematic, one solid box, TrafficCarsDestroy.
    static engine::GameObject& buildTrafficCar(engine::Scene& s, const glm::vec3& at);

    // An active display widget by scene path ("ScoreUI/Score"), and its text.
    static engine::GameObject* widget(const char* path);
    static engine::Text* text(const char* path);
};

}  // namespace testsupport
