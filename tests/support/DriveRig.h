#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include <glm/glm.hpp>

#include "app/Options.h"
#include "content/data/Tuning.h"
#include "engine/core/Engine.h"

namespace engine {
class GameObject;
class Rigidbody;
}  // namespace engine

namespace testsupport {

// A driving scene started the way the game starts it (main menu and save data first), headless,
// with its own empty data folder, and helpers to drive the player's car through the input axes.
// With a tuning given, the forest map is built from that tuning instead of the data file's.
class DriveRig {
public:
    struct Options {
        std::string scene = "ForestScene";
        app::RunOptions run;
        std::optional<content::Tuning> tuning;
        // Off: the traffic pool is switched off before it starts, for measuring the car and the
        // streaming on an empty road.
        bool traffic = true;
        // On: the rig runs the start countdown out ("3", "2", "1", "GO!"), so the car can be
        // driven at once; off: it starts at the scene's first frame, the car held.
        bool live = true;
        // The network the device seems to be on ("wifi", "carrier", "none"): never the machine's own.
        std::string network = "none";
    };
    static Options emptyRoad() {
        Options o;
        o.traffic = false;
        return o;
    }
    explicit DriveRig(const Options& options);
    DriveRig() : DriveRig(Options{}) {}
    ~DriveRig();
    DriveRig(const DriveRig&) = delete;
    DriveRig& operator=(const DriveRig&) = delete;

    static constexpr double kFrame = 1.0 / 60.0;

    engine::Engine& engine() { return engine_; }
    engine::GameObject& car() const { return *car_; }
    engine::Rigidbody& body() const { return *body_; }

    void frames(long n);
    // Runs frames until the run manager has released the car (at most `limit` seconds); false
    // when it did not.
    bool untilLive(double limit = 10.0);
    void seconds(double s) { frames(static_cast<long>(s / kFrame + 0.5)); }
    double time() const;

    // The named axes, as keys or a pad would give them.
    void gas(float v);
    void steer(float v);

    float speed() const;          // body speed, units per second
    float displaySpeed() const { return speed() * 3.0f; }
    glm::vec3 position() const;
    glm::vec3 up() const;
    glm::vec3 forward() const;

private:
    std::filesystem::path dataDir_;
    engine::Engine engine_;
    engine::GameObject* car_ = nullptr;
    engine::Rigidbody* body_ = nullptr;
};

}  // namespace testsupport
