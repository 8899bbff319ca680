// Traffic: self-driving cars, the traffic pool's waves, hits and removal.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/LayerMask.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Template.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/flow/GameManager.h"
#include "game/scoring/GameLevelSettings.h"
#include "game/traffic/TrafficCarHit.h"
#include "game/traffic/TrafficCarPhysics.h"
#include "game/traffic/TrafficCarPoolSpawner.h"
#include "game/traffic/TrafficCarsDestroy.h"
#include "game/vehicle/PlayerCarPhysics.h"
#include "game/world/ObjectPoolingMaster.h"

namespace game_traffic_test {

using engine::GameObject;
using engine::Rigidbody;
using game::GameLevelSettings;
using game::TrafficCarHit;
using game::TrafficCarPhysics;
using game::TrafficCarPoolSpawner;
using game::TrafficCarsDestroy;

constexpr double kStep = 0.02;  // a frame of this length runs exactly one physics step
// Shorter than a physics step, so it suits the spawner tests, which count frames of the spawn
// timer: 30 of these frames make up one 0.5 s wave interval.
constexpr double kFrame = 1.0 / 60.0;
constexpr float kAccel = 60.0f;  // the player car's top acceleration

// Covers the four combinations of the two independent road flags. Both and Neither are there to
// pin which flag takes precedence and what happens when no road condition applies.
enum class Road { OneWay, TwoWay, Both, Neither };

// Runs fn between the two construction calls, so the helpers can add a component and then set its
// fields as part of one bracket. Tests capture pointers to the created objects by reference inside
// fn and use them after it returns, while the engine is alive.
template <class F>
void build(engine::Engine& e, F&& fn) {
    e.beginConstruction();
    fn(engine::SceneManager::activeScene());
    e.endConstruction();
}

// The top face lies at y = 0, since the box is 1 high and centred at -0.5. It reaches 2000 units
// either way along z and 20 either way along x, so the cars in these tests stay above ground.
void buildGround(engine::Scene& s) {
    GameObject& g = s.createObject("Ground");
    g.setLayer(engine::LayerMask::Ground);
    g.transform().setPosition({0, -0.5f, 0});
    g.addComponent<engine::BoxCollider>().setSize({40, 1, 4000});
}

// The run configuration with its road flags set by hand (there is no save data here).
void buildSettings(engine::Scene& s, Road road) {
    auto& settings = s.createObject("GameLevelSettings").addComponent<GameLevelSettings>();
    settings.isOneWay = road == Road::OneWay || road == Road::Both;
    settings.isTwoWay = road == Road::TwoWay || road == Road::Both;
}

// The run configuration and an empty traffic pool, whose spawn distance (300) the removal reads.
void buildRun(engine::Scene& s, Road road) {
    buildSettings(s, road);
    auto& pool = s.createObject("TrafficCarPoolSpawner").addComponent<TrafficCarPoolSpawner>();
    pool.spawnPosZAxis = 300;  // cars 320 or more away are removed
    // An empty pool keeps spawned cars out of the scene, so the only traffic is what a test builds
    // itself.
    pool.gameObjectPoolSize = 0;
}

// Creates the four named wheel points as children of the car. They lie inside the 1.6 by 3.6 body
// box used for both kinds of car: 0.7 of its 0.8 half width and 1.4 of its 1.8 half length.
void addWheels(engine::Scene& s, GameObject& car) {
    const struct {
        const char* name;
        glm::vec3 at;
    } wheels[] = {{"LR", {-0.7f, -0.1f, -1.4f}}, {"LF", {-0.7f, -0.1f, 1.4f}},
                  {"RF", {0.7f, -0.1f, 1.4f}},   {"RR", {0.7f, -0.1f, -1.4f}}};
    for (const auto& w : wheels) s.createObject(w.name, &car).transform().setLocalPosition(w.at);
}

// A player car that stands where it is put (kinematic), with its touch controls, holding the
// top acceleration traffic speeds are taken from.
game::PlayerCarPhysics& buildPlayer(engine::Scene& s, glm::vec3 at) {
    // The touch controls are separate scene objects with fixed names, created before the car that
    // goes with them.
    for (const char* n : {"TurnLeft", "TurnRight", "Gas", "Brake"}) s.createObject(n);
    GameObject& car = s.createObject("PlayerCar");
    car.setTag("Player");
    car.setLayer(engine::LayerMask::RaycastTarget);
    car.transform().setPosition(at);
    auto& rb = car.addComponent<Rigidbody>();
    rb.setMass(100.0f);
    // Being kinematic, the car moves only when a test sets its position, so distances to traffic
    // stay exactly as written in the case tables.
    rb.setIsKinematic(true);
    car.addComponent<engine::BoxCollider>().setSize({1.6f, 0.5f, 3.6f});
    addWheels(s, car);
    auto& phys = car.addComponent<game::PlayerCarPhysics>();
    phys.accelSpeed = kAccel;
    return phys;
}

// Variations on the standard traffic car. The defaults give a complete car, and a test changes
// just the part it is about.
struct CarOptions {
    // Counts the group object itself: 1 is "ForwardRays" alone, 3 is "ForwardRays" with two
    // objects nested below it.
    int rayEntries = 1;  // 0: no "ForwardRays" group at all
    bool setCarBaseRb = true;
    bool smoke = true;
    int forwardRayLength = 10;
    float idleSpeed = 7.0f;  // the template's starting value
};

// A traffic car as its template builds it: tagged, on "RaycastTarget", one solid collider on
// the root, the ray group, the wheel points, smoke and scratch objects, both removal components.
GameObject& buildTrafficCar(engine::Scene& s, glm::vec3 at, float yawDegrees = 0.0f, CarOptions o = {}) {
    GameObject& car = s.createObject("TrafficCar");
    car.setTag("TrafficCar");
    car.setLayer(engine::LayerMask::RaycastTarget);
    car.transform().setPosition(at);
    car.transform().setRotation(engine::euler(0.0f, yawDegrees, 0.0f));
    auto& rb = car.addComponent<Rigidbody>();
    rb.setMass(100.0f);
    car.addComponent<engine::BoxCollider>().setSize({1.6f, 0.5f, 3.6f});
    addWheels(s, car);
    if (o.rayEntries > 0) {
        GameObject& rays = s.createObject("ForwardRays", &car);
        GameObject* parent = &rays;
        // Starts at 1 because the group object is already the first entry. Each new object becomes
        // the parent of the next, so three entries form a chain three levels deep rather than a
        // flat list.
        for (int i = 1; i < o.rayEntries; ++i) parent = &s.createObject("Ray" + std::to_string(i), parent);
    }
    // With the smoke option off, both pointers stay null and are handed to both removal components
    // in that state, which is what the missing content test relies on.
    GameObject* smoke = o.smoke ? &s.createObject("Smoke", &car) : nullptr;
    GameObject* scratch = o.smoke ? &s.createObject("Scratch", &car) : nullptr;
    auto& phys = car.addComponent<TrafficCarPhysics>();
    phys.charSelect = game::CarPhysicsMaster::CharSelect::Traffic;
    // When skipped, carBaseRb stays unset although the car does have a Rigidbody. The missing
    // content test expects one error and a car that still drives.
    if (o.setCarBaseRb) phys.carBaseRb = &rb;
    phys.groundLayer = engine::LayerMask::getMask("Ground");
    phys.trafficForwardRayLength = o.forwardRayLength;
    phys.springForce = 1500.0f;
    phys.dampingFroce = 150.0f;
    phys.springRestLength = 0.5f;
    phys.frontTraction = 25.0f;
    phys.rearTraction = 25.0f;
    phys.idleSpeed = o.idleSpeed;
    auto& destroy = car.addComponent<TrafficCarsDestroy>();
    destroy.setSmokeUI(smoke);
    destroy.setScratchUI(scratch);
    auto& hit = car.addComponent<TrafficCarHit>();
    hit.setSmokeUI(smoke);
    hit.setScratchUI(scratch);
    return car;
}

// Switches a car off, moves it and switches it on again, as the pool does.
void respawn(GameObject& car, glm::vec3 at, float yawDegrees = 0.0f) {
    // The order matters: the speed is picked during activation from the lane the car stands in, so
    // position and rotation have to be in place before the car is switched on.
    car.setActive(false);
    car.transform().setPosition(at);
    car.transform().setRotation(engine::euler(0.0f, yawDegrees, 0.0f));
    car.setActive(true);
}

// Projects the velocity on the car's own forward axis. Sideways drift and suspension bounce drop
// out, a car turned by 180 degrees still reads positive when it drives ahead, and rolling
// backwards gives a negative value.
float forwardSpeed(const GameObject& car) {
    return glm::dot(car.getComponent<Rigidbody>()->velocity(), car.transform().forward());
}

// -------------------------------------------------------------------------------------------
// Driving

TEST(TrafficDriving, LaneSpeedFollowsTheRoadConditionAndTheLane) {
    // With a top acceleration of 60, the faster range runs from 15 to 20 and the oncoming range
    // from 3 to about 3.33. On a two-way road the sign of x selects the range; on a one-way road
    // both sides get the faster one. Where no rule applies, the template's 7 has to survive.
    struct Case {
        const char* name;
        Road road;
        float x;
        float lo, hi;  // expected range; lo == hi == 7 means "unchanged"
    };
    const Case cases[] = {
        {"two-way, same-direction lane", Road::TwoWay, 4.0f, kAccel * 0.25f, kAccel / 3.0f},
        {"two-way, oncoming lane", Road::TwoWay, -4.0f, kAccel / 20.0f, kAccel / 18.0f},
        {"two-way, on the centre line", Road::TwoWay, 0.0f, 7.0f, 7.0f},
        {"one-way, left lane", Road::OneWay, -4.0f, kAccel * 0.25f, kAccel / 3.0f},
        {"one-way, right lane", Road::OneWay, 3.0f, kAccel * 0.25f, kAccel / 3.0f},
        {"both flags: two-way wins", Road::Both, -2.0f, kAccel / 20.0f, kAccel / 18.0f},
        {"neither flag", Road::Neither, 5.0f, 7.0f, 7.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Engine e;
        // A fixed seed makes the 40 draws the same in every run, so the count of distinct speeds
        // below cannot vary by chance.
        engine::Random::initState(11);
        GameObject* car = nullptr;
        build(e, [&](engine::Scene& s) {
            buildGround(s);
            buildRun(s, c.road);
            buildPlayer(s, {0, 0.5f, -30});
            car = &buildTrafficCar(s, {c.x, 0.5f, 0});
        });
        // Collects distinct speeds. A speed picked once and kept would leave a single entry, and
        // so would the rows whose expected value is a plain 7.
        std::set<float> seen;
        for (int i = 0; i < 40; ++i) {
            respawn(*car, {c.x, 0.5f, 0});
            const float speed = car->getComponent<TrafficCarPhysics>()->idleSpeed;
            EXPECT_GE(speed, c.lo);
            EXPECT_LE(speed, c.hi);
            seen.insert(speed);
        }
        if (c.lo < c.hi) {
            EXPECT_GT(seen.size(), 10u);  // drawn afresh on every activation
        }
        e.frame(kFrame);  // the start hook picks once more, by the same rule
        const auto* phys = car->getComponent<TrafficCarPhysics>();
        EXPECT_GE(phys->idleSpeed, c.lo);
        EXPECT_LE(phys->idleSpeed, c.hi);
        // The car has read the top acceleration from the player's component, which is the base of
        // the ranges above.
        EXPECT_EQ(phys->playerCarSpeed, kAccel);
        EXPECT_EQ(phys->targetLayerMask, engine::LayerMask::getMask("RaycastTarget"));
    }
}

// Traffic speeds are fractions of the player's top acceleration, so with that at 0 both ends of
// the range collapse to 0.
TEST(TrafficDriving, PlayerWithoutTopAccelerationLeavesTrafficStanding) {
    engine::Engine e;
    GameObject* car = nullptr;
    game::PlayerCarPhysics* player = nullptr;
    build(e, [&](engine::Scene& s) {
        buildGround(s);
        buildRun(s, Road::TwoWay);
        player = &buildPlayer(s, {0, 0.5f, -30});
        car = &buildTrafficCar(s, {2, 0.5f, 0});
    });
    player->accelSpeed = 0.0f;  // the run has ended
    // Changing the player's value does not by itself alter the speed the car already holds. The
    // respawn forces a new pick, which is checked before any frame has run.
    respawn(*car, {2, 0.5f, 0});
    EXPECT_EQ(car->getComponent<TrafficCarPhysics>()->idleSpeed, 0.0f);
    // 100 steps are 2 s, long enough for even a small push to show up as movement beyond the 0.05
    // tolerance.
    for (int i = 0; i < 100; ++i) e.frame(kStep);
    EXPECT_NEAR(car->transform().position().z, 0.0f, 0.05f);
}

// The push adds up over the entries: with idleSpeed 5, one entry gains 5 * 0.2 = 1.0 in ten steps,
// three gain 3.0 and a car without the group gains nothing.
TEST(TrafficDriving, EachForwardRayEntryPushesOnceAStep) {
    struct Case {
        const char* name;
        int entries;
    };
    const Case cases[] = {{"no group", 0}, {"a single object", 1}, {"a group of three", 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Engine e;
        GameObject* car = nullptr;
        CarOptions o;
        o.rayEntries = c.entries;
        build(e, [&](engine::Scene& s) {
            buildGround(s);
            buildRun(s, Road::Neither);  // keeps the template's idleSpeed
            buildPlayer(s, {10, 0.5f, -30});
            car = &buildTrafficCar(s, {0, 0.55f, 0}, 0.0f, o);
        });
        auto* phys = car->getComponent<TrafficCarPhysics>();
        // Without ground drag the speed grows in a straight line, so the gain over a stretch
        // depends only on the number of entries and not on the speed already reached.
        phys->trafficGroundDrag = 0.0f;
        phys->idleSpeed = 5.0f;
        for (int i = 0; i < 50; ++i) e.frame(kStep);  // settle and start
        EXPECT_EQ(phys->forwardRayTransforms.size(), static_cast<size_t>(c.entries));
        // Measures a difference in speed instead of a speed, so whatever happened while the car
        // settled on its springs does not affect the result.
        const float before = forwardSpeed(*car);
        for (int i = 0; i < 10; ++i) e.frame(kStep);
        const float gained = forwardSpeed(*car) - before;
        EXPECT_NEAR(gained, c.entries * 5.0f * 0.2f, 0.05f) << "10 steps of 0.02 s";
    }
}

// Varies the obstacle's layer and distance and the ray's length one against the other. Only an
// object on the target layer and within the ray's length may hold back the push; a clear way gives
// 5.0 * 0.1 s = 0.5 over the five measured steps.
TEST(TrafficDriving, SomethingAheadOnTheTargetLayerStopsThePush) {
    struct Case {
        const char* name;
        int layer;
        // An unblocked car covers roughly 0.6 units in the 25 steps of a case. In the shortest row
        // the nose starts 3 - 1.8 = 1.2 from the wall, so the car is measured before it can touch.
        float gap;  // from the car's centre to the obstacle's near face
        int rayLength;
        bool blocked;
    };
    const Case cases[] = {
        {"target layer within reach", engine::LayerMask::RaycastTarget, 6.0f, 10, true},
        {"target layer at the very end of the ray", engine::LayerMask::RaycastTarget, 9.9f, 10, true},
        {"target layer beyond reach", engine::LayerMask::RaycastTarget, 14.0f, 10, false},
        {"another layer within reach", engine::LayerMask::Default, 6.0f, 10, false},
        {"a ray of length 0 sees nothing", engine::LayerMask::RaycastTarget, 3.0f, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Engine e;
        GameObject* car = nullptr;
        GameObject* wall = nullptr;
        CarOptions o;
        o.forwardRayLength = c.rayLength;
        build(e, [&](engine::Scene& s) {
            buildGround(s);
            buildRun(s, Road::Neither);
            buildPlayer(s, {10, 0.5f, -30});
            car = &buildTrafficCar(s, {0, 0.55f, 0}, 0.0f, o);
            wall = &s.createObject("Wall");
            wall->setLayer(c.layer);
            // The wall is 1 thick and positioned by its centre, so adding half of that puts its
            // near face exactly at the gap. For 9.9 the centre is at 10.4 and the face is still
            // inside a ray of 10.
            wall->transform().setPosition({0, 0.5f, c.gap + 0.5f});
            wall->addComponent<engine::BoxCollider>().setSize({4, 2, 1});
        });
        auto* phys = car->getComponent<TrafficCarPhysics>();
        // Drag would slow a blocked car and reduce the gain of a free one, so it is switched off
        // to make the two expected values exactly 0 and 0.5.
        phys->trafficGroundDrag = 0.0f;
        phys->idleSpeed = 5.0f;
        for (int i = 0; i < 20; ++i) e.frame(kStep);
        const float before = forwardSpeed(*car);
        for (int i = 0; i < 5; ++i) e.frame(kStep);  // moves < 0.1: the gap stays the same
        EXPECT_NEAR(forwardSpeed(*car) - before, c.blocked ? 0.0f : 0.5f, 0.03f);
    }
}

// Unlike the tests above, this one keeps the ground drag, so a car that is not pushed loses speed.
// It shows that being blocked removes the push without applying a brake, and that the state is
// judged again as the car drives on.
TEST(TrafficDriving, BlockedCarCoastsAndResumesOnceTheWayIsClear) {
    engine::Engine e;
    GameObject* car = nullptr;
    GameObject* blocker = nullptr;
    build(e, [&](engine::Scene& s) {
        buildGround(s);
        buildRun(s, Road::Neither);
        buildPlayer(s, {10, 0.5f, -30});
        car = &buildTrafficCar(s, {0, 0.55f, 0});
        blocker = &s.createObject("Blocker");
        blocker->setLayer(engine::LayerMask::RaycastTarget);
        // Kept inactive while the car gets up to speed, so it blocks the ray only after it has
        // been moved into place.
        blocker->setActive(false);
        blocker->addComponent<engine::BoxCollider>().setSize({4, 2, 1});
    });
    auto* phys = car->getComponent<TrafficCarPhysics>();
    // Against a drag of 2, a push of 10 levels off near 10 / 2 = 5, which is why 3.5 is a
    // comfortable lower bound for cruising after 3 s.
    phys->idleSpeed = 10.0f;
    for (int i = 0; i < 150; ++i) e.frame(kStep);  // 3 s: near its top speed (drag 2)
    const float cruising = forwardSpeed(*car);
    EXPECT_GT(cruising, 3.5f);
    // The blocker's near face is 7.5 from the car's centre, inside the ray length of 10. The car's
    // nose then has 5.7 units left, while half a second at about 5 covers at most 2.5, so it slows
    // by drag and not by a collision.
    blocker->transform().setPosition(car->transform().position() + glm::vec3(0, 0, 8));
    blocker->setActive(true);
    float last = cruising;
    for (int i = 0; i < 25; ++i) {
        e.frame(kStep);
        EXPECT_LT(forwardSpeed(*car), last + 1e-4f);  // never pushed while the way is blocked
        last = forwardSpeed(*car);
    }
    // Half a second at drag 2 leaves about exp(-1), or 37 percent, of the speed. The limit of 65
    // percent leaves room for the damping to differ from that ideal curve.
    EXPECT_LT(last, cruising * 0.65f);
    blocker->setActive(false);
    for (int i = 0; i < 25; ++i) e.frame(kStep);
    EXPECT_GT(forwardSpeed(*car), last + 1.0f);
}

// A pooled car is reused, so motion left over from one appearance must not carry into the next.
TEST(TrafficDriving, DisablingZeroesTheVelocities) {
    engine::Engine e;
    GameObject* car = nullptr;
    build(e, [&](engine::Scene& s) {
        buildGround(s);
        buildRun(s, Road::OneWay);
        buildPlayer(s, {10, 0.5f, -30});
        car = &buildTrafficCar(s, {2, 0.55f, 0});
    });
    for (int i = 0; i < 60; ++i) e.frame(kStep);
    auto* rb = car->getComponent<Rigidbody>();
    // The car has to be moving first; otherwise the zero checks below would pass without showing
    // anything.
    ASSERT_GT(glm::length(rb->velocity()), 1.0f);
    car->setActive(false);
    // No frame runs between switching the car off and these checks, so the values must be cleared
    // by the deactivation itself and not by a later physics step.
    EXPECT_EQ(rb->velocity(), glm::vec3(0.0f));
    EXPECT_EQ(rb->angularVelocity(), glm::vec3(0.0f));
    EXPECT_EQ(car->getComponent<TrafficCarPhysics>()->playerCarSpeed, 0.0f);
}

// Leaves out one piece of content per row. Comparing the total number of error lines with the
// list, and then finding each listed text exactly once, together proves that nothing else was
// reported as an error.
TEST(TrafficDriving, MissingContentIsReportedOnceAndNothingBreaks) {
    struct Case {
        const char* name;
        CarOptions options;
        bool player;
        std::vector<const char*> errors;  // each logged exactly once, and nothing else
        bool drives;
    };
    CarOptions noRb;
    noRb.setCarBaseRb = false;
    CarOptions noRays;
    noRays.rayEntries = 0;
    CarOptions noSmoke;
    noSmoke.smoke = false;
    const Case cases[] = {
        {"carBaseRb not set on the template", noRb, true, {"carBaseRb is not set"}, true},
        {"no ForwardRays group: never pushed", noRays, true, {}, false},
        {"no smoke or scratch objects", noSmoke, true, {}, true},
        // Without a player the car keeps its template speed and is never removed; the pool
        // places nothing.
        {"no player car in the scene", CarOptions{}, false,
         {"TrafficCar: no player car with PlayerCarPhysics", "TrafficCar: no player car in the scene",
          "TrafficCarPoolSpawner: no player car"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared before the engine so that it also records what is logged while the scene is
        // being built, and is still listening when the engine is destroyed.
        engine::Debug::Capture log;
        engine::Engine e;
        GameObject* car = nullptr;
        build(e, [&](engine::Scene& s) {
            buildGround(s);
            buildRun(s, Road::OneWay);
            if (c.player) buildPlayer(s, {10, 0.5f, -30});
            car = &buildTrafficCar(s, {2, 0.55f, 0}, 0.0f, c.options);
        });
        // Three activations followed by 200 frames give each report many chances to repeat; every
        // listed error must still appear just once.
        for (int i = 0; i < 3; ++i) respawn(*car, {2, 0.55f, 0});
        for (int i = 0; i < 200; ++i) e.frame(kStep);
        size_t errors = 0;
        for (const auto& line : log.lines())
            if (line.level == engine::Debug::Level::Error) ++errors;
        EXPECT_EQ(errors, c.errors.size()) << testing::PrintToString(log.texts());
        for (const char* text : c.errors) {
            size_t n = 0;
            // Adds 0 or 1 per line, so this counts the lines containing the text, at any log
            // level.
            for (const auto& line : log.lines()) n += line.text.find(text) != std::string::npos;
            EXPECT_EQ(n, 1u) << text;
        }
        const glm::vec3 p = car->transform().position();
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
        // In 4 s a driving car covers far more than 5 units, while the car without rays is only
        // held up by its springs and must stay close to its starting point.
        if (c.drives) EXPECT_GT(p.z, 5.0f);
        else EXPECT_LT(p.z, 0.5f);
    }
}

// -------------------------------------------------------------------------------------------
// Spawning

// Pooled stand-ins that stay on the road: the spawner only moves and switches on objects.
struct PoolRig {
    // Holds the engine, so the raw pointers below are valid for as long as the rig exists. They
    // are filled in while the scene is built; player and run stay null in the main menu, so
    // frame() and active() work there but gas() must not be called.
    engine::Engine engine;
    TrafficCarPoolSpawner* spawner = nullptr;
    game::PlayerCarPhysics* player = nullptr;
    game::GameManager* run = nullptr;  // its flags only: created, never started

    // The case values are copied into the scene function, while the pointers are reached through
    // this rig. The sceneName decides what is built: in "MainMenuScene" the road settings, the
    // player and the run manager are left out.
    PoolRig(Road road, int laneMin, int laneMax, int poolSize, const char* sceneName = "ForestScene") {
        engine.scenes().registerScene(0, sceneName, [&, road, laneMin, laneMax, poolSize](engine::Scene& s) {
            const bool menu = std::string(s.name()) == "MainMenuScene";
            if (!menu) {
                buildSettings(s, road);
                player = &buildPlayer(s, {0, 0.5f, 100});
                run = &s.createObject("GameManager").addComponent<game::GameManager>();
                run->setEnabled(false);
            }
            auto& obj = s.createObject("TrafficCarPoolSpawner");
            spawner = &obj.addComponent<TrafficCarPoolSpawner>();
            // The lower bound is included and the upper one is not: 1 and 2 give lane 1 every
            // time, while -3 and 4 give the lanes from -3 to 3, the centre line among them.
            spawner->spawnPosXAxisMin = laneMin;
            spawner->spawnPosXAxisMax = laneMax;
            spawner->spawnPosZAxis = 300;
            spawner->timerMax = 0.5f;
            spawner->gameObjectPoolSize = poolSize;
            // The z of 55 is where the main menu test expects its oncoming cars to stand.
            spawner->setOncomingSpawnPos({0, 0, 55});
            for (int i = 0; i < poolSize; ++i)
                spawner->gameObjectPrefab.emplace_back("Car" + std::to_string(i), [](GameObject&) {}, true);
        });
        // Loads the scene straight away, so a test can use the pointers as soon as the rig is
        // constructed.
        engine.scenes().loadNow(sceneName);
    }

    int active() const { return spawner->activeCount(); }
    void gas(bool held) { player->MovePress(held ? 1.0f : 0.0f); }  // as a bound pedal button does
    // Cars switched on during one frame.
    int frame() {
        const int before = active();
        engine.frame(kFrame);
        return active() - before;
    }
};

// The instance and the menu flag are checked before any frame has run; the filled pool and the
// references to the player are checked after the first one.
TEST(TrafficSpawning, RegistersAsThePoolInstanceAndMakesThePoolInactive) {
    PoolRig rig(Road::TwoWay, 1, 2, 6);
    EXPECT_EQ(game::ObjectPoolingMaster::Instance, rig.spawner);
    EXPECT_FALSE(rig.spawner->isMainMenu);
    rig.engine.frame(kFrame);
    ASSERT_EQ(rig.spawner->gameObjectPool.size(), 6u);
    EXPECT_EQ(rig.active(), 0);
    EXPECT_EQ(rig.spawner->player, &rig.player->gameObject());
    EXPECT_EQ(rig.spawner->playerPhysics, rig.player);
}

// Follows the timer through a pause without gas, the catching up and the steady rhythm. At most 24
// or so waves of three cars occur, about 72 in all, so the pool of 400 cannot run into a busy slot
// and hide part of a wave.
TEST(TrafficSpawning, WavesOfTwoOrThreeOnlyWhileTheGasIsHeldAndTheTimerCatchesUp) {
    engine::Random::initState(5);
    PoolRig rig(Road::TwoWay, 1, 2, 400);  // every draw is lane 1: every attempt places a car
    for (int i = 0; i < 60; ++i) EXPECT_EQ(rig.frame(), 0) << "no waves before the gas";
    EXPECT_NEAR(rig.spawner->timer, -1.0f, 1e-3f) << "the timer keeps falling, unclamped";
    rig.gas(true);
    // -1 s of backlog at 0.5 s a wave: a wave on each of the next three frames, then none.
    for (int i = 0; i < 3; ++i) {
        // Each wave gives the timer 0.5 s back and each frame takes off about 0.017. From -1 it
        // goes to roughly -0.52, then -0.03, then 0.45, so the third wave is the one that brings
        // it above zero.
        const int n = rig.frame();
        EXPECT_TRUE(n == 2 || n == 3) << n;
    }
    EXPECT_GT(rig.spawner->timer, 0.0f);
    EXPECT_EQ(rig.frame(), 0);
    std::set<int> sizes;
    int waves = 0;
    // 600 frames are 10 s, which at 0.5 s a wave gives 20. One more or less is accepted, as the
    // timer is somewhere within an interval when the count begins.
    for (int i = 0; i < 600; ++i) {
        const int n = rig.frame();
        if (n == 0) continue;
        ++waves;
        sizes.insert(n);
    }
    EXPECT_EQ(sizes, (std::set<int>{2, 3}));
    EXPECT_NEAR(waves, 20, 1) << "one wave each timerMax";
    EXPECT_EQ(rig.spawner->spawned(), static_cast<uint64_t>(rig.active()));
}

// The pedal button is not used here; the input comes through the "Vertical" axis alone. A half
// pressed pad already counts as gas, while zero and negative values do not.
TEST(TrafficSpawning, GasOnTheKeysOrAPadBringsTrafficLikeTheTouchPedal) {
    struct Case {
        const char* name;
        float vertical;
        bool traffic;
    };
    const Case cases[] = {{"gas key", 1.0f, true}, {"pad half way", 0.5f, true}, {"brake key", -1.0f, false},
                          {"nothing pressed", 0.0f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PoolRig rig(Road::TwoWay, 1, 2, 50);
        engine::InputSystem::current().setAxisOverride("Vertical", c.vertical);
        // One second is two wave intervals, so a row that should bring traffic gets several
        // attempts and a row that should not has time to go wrong.
        for (int i = 0; i < 60; ++i) rig.engine.frame(kFrame);
        EXPECT_EQ(rig.active() > 0, c.traffic);
    }
}

// Holds the gas throughout, so the run's end flag is the only thing that keeps the waves back. The
// timer still falls for those 2 s, which is why cars appear on the very first frame after the flag
// is cleared.
TEST(TrafficSpawning, NoWavesOnceTheRunHasEnded) {
    PoolRig rig(Road::TwoWay, 1, 2, 100);
    rig.gas(true);
    rig.run->gameHasEnded = true;
    for (int i = 0; i < 120; ++i) EXPECT_EQ(rig.frame(), 0);
    rig.run->gameHasEnded = false;  // the backlog comes as waves on consecutive frames
    EXPECT_GT(rig.frame(), 0);
    EXPECT_GT(rig.frame(), 0);
}

TEST(TrafficSpawning, WithoutARunManagerThereIsNoTrafficAndOneError) {
    engine::Debug::Capture log;
    PoolRig rig(Road::TwoWay, 1, 2, 100);
    // Cleared after the scene is built and before the first frame, so the spawner does not find a
    // manager when it looks for one.
    game::GameManager::Instance = nullptr;  // as in a scene that has none
    rig.gas(true);
    for (int i = 0; i < 120; ++i) EXPECT_EQ(rig.frame(), 0);
    // The gas is held for 120 frames without a manager, yet the error must be logged a single time
    // and not once per frame or per wave.
    EXPECT_EQ(log.count("TrafficCarPoolSpawner: no GameManager; no traffic"), 1u);
}

// Calls the placement directly, without timer or gas, so each row makes exactly one attempt. On a
// two-way road the sign of the lane decides the heading; on a one-way road both sides face the way
// the player does.
TEST(TrafficSpawning, PlacementFollowsTheRoadConditionAndTheLane) {
    struct Case {
        const char* name;
        Road road;
        int lane;
        bool placed;
        float yaw;
    };
    const Case cases[] = {
        {"two-way, right of the centre: with the player", Road::TwoWay, 3, true, 0.0f},
        {"two-way, left of the centre: oncoming", Road::TwoWay, -3, true, 180.0f},
        {"one-way, left of the centre: with the player", Road::OneWay, -3, true, 0.0f},
        {"both flags: two-way wins", Road::Both, -2, true, 180.0f},
        {"neither flag: no car", Road::Neither, 2, false, 0.0f},
        {"the centre line: no car", Road::TwoWay, 0, false, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The upper bound is not included, so lane to lane + 1 leaves a single possible draw and
        // the row's lane is certain.
        PoolRig rig(c.road, c.lane, c.lane + 1, 4);
        // The first frame makes the pool and finds the player, both of which the direct call below
        // depends on.
        rig.engine.frame(kFrame);
        const int indexBefore = rig.spawner->currentPoolIndex;
        rig.spawner->TrafficSpawnPos();
        EXPECT_EQ(rig.spawner->spawnPosXAxis, c.lane);
        EXPECT_EQ(rig.active(), c.placed ? 1 : 0);
        EXPECT_EQ(rig.spawner->currentPoolIndex != indexBefore, c.placed) << "the slot index moves only for a car";
        if (!c.placed) continue;
        // After a placement the index names the slot just used, not the next free one, so it leads
        // straight to the new car.
        const GameObject& car = *rig.spawner->gameObjectPool[static_cast<size_t>(rig.spawner->currentPoolIndex)];
        // The car appears ahead of the player by the spawn distance: the player stands at z = 100
        // and spawnPosZAxis is 300, which gives 400.
        EXPECT_EQ(car.transform().position(), glm::vec3(float(c.lane), 0.5f, 100.0f + 300.0f));
        const glm::vec3 f = car.transform().forward();
        EXPECT_NEAR(f.z, c.yaw == 0.0f ? 1.0f : -1.0f, 1e-5f);
        EXPECT_NEAR(f.x, 0.0f, 1e-5f);
    }
}

// The index moves on before it is used, so a fresh pool of three is filled in the order 1, 2, 0. A
// busy slot places no car but still moves the index; if it did not, the next attempt would meet
// the same busy slot and the free one behind it would not be reached.
TEST(TrafficSpawning, ABusySlotDropsTheAttemptAndTheWaveGoesOn) {
    PoolRig rig(Road::OneWay, 2, 3, 3);
    rig.engine.frame(kFrame);
    rig.spawner->TrafficSpawnPos();  // slot 1
    rig.spawner->TrafficSpawnPos();  // slot 2
    rig.spawner->TrafficSpawnPos();  // slot 0
    EXPECT_EQ(rig.active(), 3);
    rig.spawner->gameObjectPool[2]->setActive(false);  // the car in slot 2 leaves the road
    rig.spawner->TrafficSpawnPos();  // slot 1: busy, dropped
    rig.spawner->TrafficSpawnPos();  // slot 2: free again
    EXPECT_EQ(rig.active(), 3);
    // Three cars at first and one in the slot that became free: the dropped attempt is not
    // counted.
    EXPECT_EQ(rig.spawner->spawned(), 4u);
    EXPECT_EQ(rig.spawner->currentPoolIndex, 2);
}

// Needs neither gas nor player nor road settings. 1200 frames are 20 s, or about 40 waves of at
// most two cars, so the pool of 300 does not run out.
TEST(TrafficSpawning, InTheMainMenuWavesOfOneOrTwoFillTheBackdropWithoutAPlayer) {
    engine::Random::initState(9);
    PoolRig rig(Road::Neither, -3, 4, 300, "MainMenuScene");
    EXPECT_TRUE(rig.spawner->isMainMenu);
    std::set<int> sizes;
    for (int i = 0; i < 1200; ++i) {
        const int before = rig.active();
        const uint64_t spawnedBefore = rig.spawner->spawned();
        rig.engine.frame(kFrame);
        (void)before;
        // Counts through the spawner's running total. A draw on the centre line places nothing, so
        // a wave of two attempts may show up here as one car, or as none and be skipped.
        const auto n = static_cast<int>(rig.spawner->spawned() - spawnedBefore);
        if (n > 0) sizes.insert(n);
    }
    EXPECT_EQ(rig.spawner->player, nullptr);
    EXPECT_TRUE(sizes.count(1) && sizes.count(2) && !sizes.count(3)) << testing::PrintToString(sizes);
    bool sawOncoming = false, sawWith = false;
    for (const GameObject* car : rig.spawner->gameObjectPool) {
        if (!car->activeSelf()) continue;
        const glm::vec3 p = car->transform().position();
        EXPECT_NE(p.x, 0.0f);
        EXPECT_EQ(p.z, p.x > 0 ? 20.0f : 55.0f);
        EXPECT_NEAR(car->transform().forward().z, p.x > 0 ? 1.0f : -1.0f, 1e-5f);
        (p.x > 0 ? sawWith : sawOncoming) = true;
    }
    EXPECT_TRUE(sawWith && sawOncoming);
}

// -------------------------------------------------------------------------------------------
// Hits and removal

// A removal rig: a player and a traffic car that stand where they are put.
struct RemovalRig {
    engine::Engine engine;
    GameObject* player = nullptr;
    GameObject* car = nullptr;
    TrafficCarsDestroy* destroy = nullptr;

    // The car gets only the removal component, with no body, collider or driving, so it stays put
    // and nothing but the removal rules can switch it off. In the main menu there is no player and
    // the pointer stays null.
    RemovalRig(Road road, glm::vec3 carAt, float carYaw, glm::vec3 playerAt, const char* sceneName = "ForestScene") {
        engine.scenes().registerScene(0, sceneName, [&, road, carAt, carYaw, playerAt](engine::Scene& s) {
            if (std::string(s.name()) != "MainMenuScene") {
                buildRun(s, road);
                player = &buildPlayer(s, playerAt).gameObject();
            }
            car = &s.createObject("TrafficCar");
            car->setTag("TrafficCar");
            car->transform().setPosition(carAt);
            car->transform().setRotation(engine::euler(0.0f, carYaw, 0.0f));
            destroy = &car->addComponent<TrafficCarsDestroy>();
        });
        engine.scenes().loadNow(sceneName);
    }
    // Steps until the car is switched off, up to `seconds`; the time it took, or -1.
    double runUntilGone(double seconds) {
        // Adding 0.5 rounds to the nearest whole number of steps; 6.0 / 0.02 could otherwise land
        // just under 300 and lose a step in the conversion.
        for (int i = 0; i < static_cast<int>(seconds / kStep + 0.5); ++i) {
            engine.frame(kStep);
            // The step in which the car disappears counts as elapsed, hence i + 1. The fallback of
            // -1 cannot be mistaken for a time, so callers test for a negative value.
            if (!car->activeSelf()) return (i + 1) * kStep;
        }
        return -1.0;
    }
};

// Each row holds the positions still, so the first check already decides it. A car is due once the
// player is beyond it along z or it is at least 320 away; on the centre line of a two-way road, or
// with no road flag, even 550 units do not remove it.
TEST(TrafficRemoval, PassedOrFarCarsGoTwoSecondsAfterTheCheck) {
    struct Case {
        const char* name;
        Road road;
        glm::vec3 car;
        float yaw;
        glm::vec3 player;
        bool removed;
    };
    const Case cases[] = {
        {"one-way, player still behind", Road::OneWay, {2, 0.5f, 50}, 0, {0, 0.5f, 0}, false},
        {"one-way, player has passed", Road::OneWay, {2, 0.5f, 50}, 0, {0, 0.5f, 60}, true},
        {"one-way, even in the left lanes", Road::OneWay, {-2, 0.5f, 50}, 0, {0, 0.5f, 60}, true},
        {"one-way, far ahead", Road::OneWay, {2, 0.5f, 330}, 0, {0, 0.5f, 0}, true},
        {"one-way, just inside the reach", Road::OneWay, {0, 0.5f, 319}, 0, {0, 0.5f, 0}, false},
        {"two-way, oncoming still ahead", Road::TwoWay, {-2, 0.5f, 50}, 180, {0, 0.5f, 0}, false},
        {"two-way, oncoming passed", Road::TwoWay, {-2, 0.5f, 50}, 180, {0, 0.5f, 60}, true},
        {"two-way, same direction passed", Road::TwoWay, {2, 0.5f, 50}, 0, {0, 0.5f, 60}, true},
        {"two-way, same direction far ahead", Road::TwoWay, {2, 0.5f, 330}, 0, {0, 0.5f, 0}, true},
        {"two-way, on the centre line", Road::TwoWay, {0, 0.5f, 50}, 0, {0, 0.5f, 600}, false},
        {"neither flag", Road::Neither, {2, 0.5f, 50}, 0, {0, 0.5f, 600}, false},
        {"coinciding with the player", Road::OneWay, {0, 0.5f, 0}, 0, {0, 0.5f, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RemovalRig rig(c.road, c.car, c.yaw, c.player);
        // The first check runs in the first physics step (the countdown starts at 0).
        const double gone = rig.runUntilGone(6.0);
        // One step of 0.02 s until the first check, then the delay of 2 s, makes 2.02 s.
        if (c.removed) EXPECT_NEAR(gone, 2.0 + kStep, 1e-6);
        else EXPECT_LT(gone, 0.0);
        // The row with both objects at the same point has a direction of zero length. Normalising
        // that carelessly would divide by zero, so the components are checked to be finite in
        // every row.
        const glm::vec3 d = rig.destroy->directionToPlayer();
        EXPECT_TRUE(std::isfinite(d.x) && std::isfinite(d.y) && std::isfinite(d.z));
    }
}

// The time a passed car remains is the wait for the next check, at most one 2 s interval, plus the
// fixed 2 s delay. That gives the range of 2 to 4 s.
TEST(TrafficRemoval, ChecksRunEveryIntervalSoAPassedCarGoesWithinTwoToFourSeconds) {
    RemovalRig rig(Road::OneWay, {2, 0.5f, 50}, 0, {0, 0.5f, 0});
    for (int i = 0; i < 37; ++i) rig.engine.frame(kStep);  // checks at steps 1 and 101 see it ahead
    rig.player->transform().setPosition({0, 0.5f, 60});    // the player passes it now
    const double gone = rig.runUntilGone(6.0);
    EXPECT_GE(gone, 2.0);
    EXPECT_LE(gone, 4.0);
    // The player passes after 37 steps and the next check comes in step 101. Those 64 steps are
    // 1.28 s, and the delay brings the total to 3.28 s.
    EXPECT_NEAR(gone, (101 - 37) * kStep + 2.0, 1e-6);
}

// With no player to compare against, distance plays no part: the car at z = 900 stays for 4.5 s,
// which spans more than one check and its delay. Only lowering it to y = -3 makes it go.
TEST(TrafficRemoval, InTheMainMenuOnlyAFallRemovesACar) {
    RemovalRig rig(Road::Neither, {5, 0.5f, 900}, 0, {}, "MainMenuScene");
    EXPECT_TRUE(rig.destroy->isMainMenuScene());
    EXPECT_LT(rig.runUntilGone(4.5), 0.0) << "far from everything, but on the scenery";
    rig.car->transform().setPosition({5, -3.0f, 900});
    const double gone = rig.runUntilGone(4.5);
    EXPECT_GE(gone, 2.0);
    EXPECT_LE(gone, 4.0 + kStep);
}

// A scene where the player's car really drives into traffic.
struct HitRig {
    engine::Engine engine;
    GameObject* car = nullptr;
    GameObject* other = nullptr;
    GameObject* player = nullptr;

    explicit HitRig(bool secondCar = false, Road road = Road::OneWay) {
        build(engine, [&](engine::Scene& s) {
            buildGround(s);
            buildRun(s, road);
            player = &buildPlayer(s, {2, 0.55f, -20}).gameObject();
            car = &buildTrafficCar(s, {2, 0.55f, 0});
            if (secondCar) other = &buildTrafficCar(s, {2, 0.55f, 14}, 180.0f);
        });
    }
};

// Follows one car through the hit, its removal and its next use from the pool. The smoke object
// serves as the signal for the hit, which is why it must be seen hidden first.
TEST(TrafficHits, APlayerHitSpinsTheCarOffSmokingAndSwitchesItOffTwoSecondsLater) {
    HitRig rig;
    auto& e = rig.engine;
    for (int i = 0; i < 25; ++i) e.frame(kStep);
    auto* phys = rig.car->getComponent<TrafficCarPhysics>();
    GameObject* smoke = rig.car->findChild("Smoke");
    ASSERT_TRUE(smoke);
    EXPECT_FALSE(smoke->activeSelf()) << "hidden on activation";
    // The player's car (kinematic) slides into the traffic car from behind.
    auto* playerRb = rig.player->getComponent<Rigidbody>();
    int hitStep = -1;
    for (int i = 0; i < 200 && hitStep < 0; ++i) {
        // Moves 0.5 per step, or 25 units a second, which is enough to catch up with the traffic
        // car. A step is much shorter than the 3.6 long bodies, so the player cannot jump through
        // without overlapping.
        rig.player->transform().setPosition(rig.player->transform().position() + glm::vec3(0, 0, 0.5f));
        e.frame(kStep);
        if (smoke->activeSelf()) hitStep = i;
    }
    (void)playerRb;
    // hitStep stays at -1 if 200 steps pass without smoke, and stopping here keeps the checks
    // below from reporting a missed contact as a wrong value.
    ASSERT_GE(hitStep, 0) << "no contact";
    EXPECT_EQ(phys->idleSpeed, 0.0f);
    EXPECT_EQ(phys->frontTraction, 0.0f);
    EXPECT_EQ(phys->rearTraction, 0.0f);
    rig.player->transform().setPosition({-10, 0.55f, -50});  // out of the way
    int steps = 0;
    // The player now stands well behind and within the 320 reach, so the regular check has no
    // ground to remove the car and its disappearance comes from the hit. The limit of 300 steps
    // ends the loop if it never goes.
    while (rig.car->activeSelf() && steps < 300) {
        e.frame(kStep);
        ++steps;
    }
    EXPECT_NEAR(steps * kStep, 2.0, kStep + 1e-9);
    // Its next appearance: a fresh speed, no smoke, not hit, but no grip any more.
    respawn(*rig.car, {2, 0.55f, 40});
    EXPECT_FALSE(smoke->activeSelf());
    EXPECT_FALSE(rig.car->getComponent<TrafficCarsDestroy>()->isHit);
    EXPECT_GE(phys->idleSpeed, kAccel * 0.25f);
    EXPECT_EQ(phys->frontTraction, 0.0f);
    EXPECT_EQ(phys->rearTraction, 0.0f);
    EXPECT_TRUE(phys->enabled());
}

// The loop stops as soon as either car is off, so finding both off right afterwards means that
// they went in the same step.
TEST(TrafficHits, TwoTouchingTrafficCarsBothVanishInTheSameStep) {
    // No road condition: neither the removal check nor a fresh speed gets in the way.
    HitRig rig(/*secondCar=*/true, Road::Neither);
    auto& e = rig.engine;
    // Head on: each drives toward the other.
    rig.car->getComponent<TrafficCarPhysics>()->idleSpeed = 20.0f;
    rig.other->getComponent<TrafficCarPhysics>()->idleSpeed = 20.0f;
    // A ray of length 0 sees nothing. With the usual length each car would notice the other ahead
    // on the target layer and lose its push before they met.
    rig.car->getComponent<TrafficCarPhysics>()->trafficForwardRayLength = 0;
    rig.other->getComponent<TrafficCarPhysics>()->trafficForwardRayLength = 0;
    int step = 0;
    while (rig.car->activeSelf() && rig.other->activeSelf() && step < 500) {
        e.frame(kStep);
        ++step;
    }
    ASSERT_LT(step, 500) << "they never met";
    EXPECT_FALSE(rig.car->activeSelf());
    EXPECT_FALSE(rig.other->activeSelf());
}

// Sets the flag by hand before each switch, so clearing on deactivation and clearing on activation
// are proved separately; with a single set, one could cover for the other.
TEST(TrafficHits, IsHitIsClearedOnEveryActivationAndDeactivation) {
    HitRig rig;
    rig.engine.frame(kStep);
    auto* destroy = rig.car->getComponent<TrafficCarsDestroy>();
    destroy->isHit = true;
    rig.car->setActive(false);
    EXPECT_FALSE(destroy->isHit);
    destroy->isHit = true;
    rig.car->setActive(true);
    EXPECT_FALSE(destroy->isHit);
}

}  // namespace game_traffic_test
