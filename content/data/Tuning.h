#pragma once

#include <array>
#include <string>
#include <vector>

#include <glm/glm.hpp>
namespace content {

class DataValue;

// The scene values of a driving scene that a designer tunes: the player car's body, springs,
// grip and drive, road and scenery streaming distances, the chase camera, fog and light, the
// autopilot, the traffic pool with its kinds of car, and the run's content (countdown, display
// easing, near-miss zone, fuel cans, checkpoint gates, fuel pointer). Loaded from content/data/tuning.json;
// tests copy and change it.
class Tuning {
public:
    struct Car {
        float mass = 1200.0f;
        float drag = 1.0f;
        float angularDrag = 3.0f;
        glm::vec3 centerOfMass{0.0f};
        float springForce = 0.0f;
        float dampingFroce = 0.0f;
        float springRestLength = 0.0f;
        float wheelsRadius = 0.1f;
        float springTravel = 0.2f;
        float frontTraction = 0.0f;
        float rearTraction = 0.0f;
        float wheelTurnLerpSpeed = 0.5f;
        float wheelsTurnAngle = 25.0f;  // degrees either side of the road that full steering aims the front wheels
        float groundRayLength = 1.0f;
        float accelSpeed = 0.0f;
        float brakeSpeed = 0.0f;
        float idleSpeed = 0.0f;
        int driveAxle = 1;  // CarPhysicsMaster::DriveAxle as a number
        glm::vec3 startPosition{0.0f, 0.6f, 0.0f};
        // "LR", "LF", "RF", "RR"
        std::array<glm::vec3, 4> wheelPoints{};
    };
    struct Road {
        float pieceLength = 50.0f;
        float asphaltWidth = 16.0f;
        float groundWidth = 180.0f;
        float distancePlayerSpawnPoint = 420.0f;
        float destroyDistance = 480.0f;
    };
    struct Environment {
        float pieceLength = 60.0f;
        int poolSize = 10;
        float distancePlayerSpawnPoint = 360.0f;
    };
    struct Camera {
        glm::vec3 offset2{0.0f, 3.0f, -7.5f};
        float pitch = 10.0f;
        float fieldOfView = 60.0f;
        float nearClip = 0.3f;
        float farClip = 700.0f;
        float lerpspeed = 0.2f;
        float duration = 0.25f;
        float magnitude = 0.1f;
        float shakeLerp = 0.6f;
        float decreaseFactor = 1.0f;
    };
    struct Fog {
        float start = 140.0f;
        float end = 390.0f;
    };
    struct Light {
        float pitch = 50.0f;
        float yaw = -35.0f;
        float intensity = 1.0f;
    };
    struct Autopilot {
        std::array<float, 4> lanes{-6.0f, -2.0f, 2.0f, 6.0f};
        glm::vec2 laneHold{3.0f, 7.0f};
        float lookAhead = 0.15f;
        float deadband = 0.5f;
        float headway = 2.5f;
        float oncomingClear = 3.5f;
        float brakeHeadway = 1.8f;
        float slideRate = 0.11f;
        float sideMargin = 0.6f;
        float canReach = 400.0f;
    };

    // One kind of traffic car: its body and springs, how far ahead it looks, and its paints.
    struct TrafficKind {
        std::string kind;  // a TrafficCarModel kind name
        float mass = 1100.0f;
        float centerOfMassHeight = 0.55f;  // above the road
        float springForce = 33000.0f;
        float dampingFroce = 3000.0f;
        float springRestLength = 0.3f;
        float frontTraction = 190.0f;
        float rearTraction = 220.0f;
        int trafficForwardRayLength = 13;
        std::vector<glm::vec3> paints;
    };
    struct Traffic {
        int poolSize = 10;
        int spawnPosXAxisMin = -6;
        int spawnPosXAxisMax = 7;  // exclusive
        int spawnPosZAxis = 330;
        float timerMax = 0.5f;
        float trafficGroundDrag = 2.0f;
        float angularDrag = 1.0f;
        float groundRayLength = 1.0f;
        float hitTimer = 2.0f;  // TrafficCarHit: seconds from a player hit to the car's removal
        std::vector<TrafficKind> kinds;
    };

    struct Run {
        int countdown = 3;         // GameManager.gameCountdownAmount
        float uiLerpSpeed = 0.1f;  // share of the gap a display bar closes per update
        // How far the near-miss zone reaches beyond the car's body on each side (x), above (y)
        // and at each end (z).
        glm::vec3 nearMissMargin{1.5f, 0.5f, 1.5f};
    };
    struct FuelCans {
        int poolSize = 4;
        int laneMin = -6;
        int laneMax = 7;  // exclusive
        int distanceMin = 180;
        int distanceMax = 420;  // exclusive
        float timerMax = 0.5f;
        float sinMagnitude = 0.15f;
        float sinSpeed = 3.0f;
        float yposOffset = 1.3f;
        glm::vec3 trigger{3.0f, 3.0f, 3.0f};  // size of the pickup volume around the can
    };
    struct Gates {
        int poolSize = 3;
        int distanceMin = 350;
        int distanceMax = 650;  // exclusive
    };
    struct FuelPointer {
        glm::vec3 positionOffset{0.0f, 2.1f, 0.0f};
        float distance = 10.0f;
        float lerpSpeed = 10.0f;
    };

    Car car;
    Road road;
    Environment environment;
    Camera camera;
    Fog fog;
    Light light;
    Autopilot autopilot;
    Traffic traffic;
    Run run;
    FuelCans fuelCans;
    Gates gates;
    FuelPointer fuelPointer;

    // The bounds of the drive values, which the showroom's cars may set too.
    struct Range {
        double lo, hi;
    };
    static constexpr Range kAccelSpeed{0.0, 1000.0};
    static constexpr Range kBrakeSpeed{-1000.0, 1000.0};
    static constexpr Range kWheelsTurnAngle{0.0, 80.0};
    static constexpr Range kTraction{0.0, 100000.0};

    // Throws DataError naming the key for a value of the wrong type or outside its range.
    static Tuning fromJson(const DataValue& j);
    // content/data/tuning.json, read once.
    static const Tuning& standard();
};

}  // namespace content
