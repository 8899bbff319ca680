// Raycast car physics, the player's controls and the car reset.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/LayerMask.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/input/EventTrigger.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "game/vehicle/CarPhysicsMaster.h"
#include "game/vehicle/PlayerCarPhysics.h"
#include "game/vehicle/PlayerCarResetButton.h"

namespace game_vehicle_test {

using engine::GameObject;
using engine::Rigidbody;
using game::CarPhysicsMaster;
using game::PlayerCarPhysics;
using game::PlayerCarResetButton;
using DriveAxle = CarPhysicsMaster::DriveAxle;
using CharSelect = CarPhysicsMaster::CharSelect;

// The literal cases below multiply by 0.02 directly, for example 4 * F / kMass * 0.02, so a
// different step length here would break their expected velocities.
constexpr double kStep = 0.02;  // a frame of this length runs exactly one physics step
// Used where a test counts rendered frames rather than physics steps, as the menu and reset tests
// do. At about 0.0167 s it is shorter than kStep, so it must not be read as one physics step per
// frame.
constexpr double kFrame = 1.0 / 60.0;
constexpr float kMass = 100.0f;
constexpr float kWheelY = -0.1f;  // wheel points sit 0.1 below the body's origin

template <class F>
void build(engine::Engine& e, F&& fn) {
    // Objects are created between the begin and end calls, and onStart has not run when this
    // returns. Callers follow with runStarts() or a first frame(), which leaves them room to look
    // at the state before the start or to change it.
    e.beginConstruction();
    fn(engine::SceneManager::activeScene());
    e.endConstruction();
}

// A static slab whose top face is at Y = 0, on the "Ground" layer.
GameObject& buildGround(engine::Scene& s) {
    // The box is 1 high and centred at Y = -0.5, which puts its top at 0, so a body's Y is also
    // its height above the ground. It reaches 2000 along Z either way, enough for the reset tests
    // that place cars as far out as Z = 250.
    GameObject& g = s.createObject("Ground");
    g.setLayer(engine::LayerMask::Ground);
    g.transform().setPosition({0, -0.5f, 0});
    g.addComponent<engine::BoxCollider>().setSize({40, 1, 4000});
    return g;
}

// A car body with a box collider and the four wheel points; the car component T is added last
// and tuned to carry its weight (100 kg on four springs of 1500 N/m, rest 0.5 + radius 0.1).
template <class T>
T& buildCar(engine::Scene& s, glm::vec3 at, glm::quat rotation = glm::quat(1, 0, 0, 0), bool gravity = true) {
    // The Rigidbody goes on before T because StepCar::onCreate fetches it with getComponent. The
    // body, its collider and the wheel points belong to the scene, so the returned reference is
    // good only while the engine that owns the scene lives.
    GameObject& car = s.createObject("PlayerCar");
    car.setTag("Player");
    car.transform().setPosition(at);
    car.transform().setRotation(rotation);
    auto& rb = car.addComponent<Rigidbody>();
    rb.setMass(kMass);
    rb.setUseGravity(gravity);
    car.addComponent<engine::BoxCollider>().setSize({1.6f, 0.5f, 3.6f});
    const struct {
        const char* name;
        glm::vec3 at;
    } wheels[] = {{"LR", {-0.7f, kWheelY, -1.4f}}, {"LF", {-0.7f, kWheelY, 1.4f}},
                  {"RF", {0.7f, kWheelY, 1.4f}},   {"RR", {0.7f, kWheelY, -1.4f}}};
    // The points are children of the body with local positions, so they follow its turns and
    // tilts. Their names are what the wheel search goes by, and a renamed point would end that
    // search early.
    for (const auto& w : wheels) s.createObject(w.name, &car).transform().setLocalPosition(w.at);
    T& phys = car.addComponent<T>();
    // These assignments replace the constructor defaults, and a test's own tuning runs after them
    // and replaces them in turn. With rest 0.5 and radius 0.1 a spring starts to push once its
    // wheel point is less than 0.6 above the ground.
    phys.springForce = 1500.0f;
    phys.dampingFroce = 150.0f;
    phys.springRestLength = 0.5f;
    // The three speeds are distinct on purpose: 10, -5 and 0 let a test tell from the recorded
    // accelType alone which branch ran, gas, brake or idle.
    phys.accelSpeed = 10.0f;
    phys.brakeSpeed = -5.0f;
    phys.idleSpeed = 0.0f;
    // A quarter of the mass is what one wheel carries, here 25 kg. With that traction on four
    // wheels the grip takes out the whole sideways speed in a single step, which gives the grip
    // tests their round expected values.
    phys.frontTraction = kMass / 4.0f;
    phys.rearTraction = kMass / 4.0f;
    return phys;
}

// The four touch controls of the in-run interface.
void buildTouchControls(engine::Scene& s, const std::vector<std::string>& names = {"TurnLeft", "TurnRight", "Gas", "Brake"}) {
    // Plain objects are enough, since the player car finds them by name at its start and adds the
    // triggers itself. They have to exist before the starts run, or the car's start stops at the
    // first one it cannot find.
    for (const auto& n : names) s.createObject(n);
}

// A car that runs only the steps a test names, for measuring each law on its own.
struct StepCar : CarPhysicsMaster {
    // With the flags off a StepCar does nothing in a physics step, so a test that switches on one
    // law sees the velocity change of that law alone.
    bool suspension = false, movement = false, grip = false;
    void onCreate() override {
        carBaseRb = getComponent<Rigidbody>();
        CarPhysicsMaster::onCreate();
    }
    // The suspension, drive and grip steps work on the wheel lists that this search fills, so a
    // StepCar needs its start to have run before a step can produce any force.
    void onStart() override { FindWheelTransforms(); }
    std::function<void()> afterSuspension;  // what moves between the steps, if anything
    // The order is fixed: suspension, then the hook, then movement, then grip. Tests that turn
    // wheel points in the hook depend on the grip coming after it and the suspension before it.
    void onPhysicsStep() override {
        if (suspension) HandleSuspension();
        if (afterSuspension) afterSuspension();
        if (movement) HandleMovement();
        if (grip) HandleFrictionTraction(frontTraction, rearTraction);
    }
};

// A StepCar without gravity over the ground at `height`, tuned by `tune` and started.
StepCar& startStepCar(engine::Engine& e, float height, const std::function<void(StepCar&)>& tune) {
    // The tune callback runs after buildCar, so it can override the shared numbers, and before the
    // starts. Gravity is off so that the spring or grip force under test is not mixed with the
    // car's weight.
    StepCar* car = nullptr;
    build(e, [&](engine::Scene& s) {
        buildGround(s);
        car = &buildCar<StepCar>(s, {0, height, 0}, glm::quat(1, 0, 0, 0), /*gravity=*/false);
        tune(*car);
    });
    e.runStarts();
    return *car;
}

// Records what the shared steps decide, then lets them act.
struct RecordingCar : PlayerCarPhysics {
    struct Move {
        float accelType;
        std::vector<std::string> wheels;
        int powerDevider;
    };
    std::vector<Move> moves;
    std::vector<glm::quat> turnTargets;
    int accelerating = 0, notAccelerating = 0, turning = 0, notTurning = 0;

    void onStart() override {
        // The base start comes first and does the wiring. It may give up early, as when a control
        // is missing or in the main menu, but the subscriptions below are made either way.
        PlayerCarPhysics::onStart();
        OnIsAccelerating.subscribe(this, [this](engine::Component*, const engine::EventArgs&) { ++accelerating; });
        OnIsNotAccelerating.subscribe(this, [this](engine::Component*, const engine::EventArgs&) { ++notAccelerating; });
        OnIsTurning.subscribe(this, [this](engine::Component*, const engine::EventArgs&) { ++turning; });
        OnIsNotTurning.subscribe(this, [this](engine::Component*, const engine::EventArgs&) { ++notTurning; });
    }
    void MoveType(float accelType, const std::vector<GameObject*>& wheels, int powerDevider) override {
        // Wheel names are stored instead of pointers, so a case can state its expected wheels as a
        // plain list of strings, order included.
        Move m{accelType, {}, powerDevider};
        for (auto* w : wheels) m.wheels.push_back(w->name());
        moves.push_back(m);
        PlayerCarPhysics::MoveType(accelType, wheels, powerDevider);
    }
    void TurnType(const std::vector<GameObject*>& wheels, glm::quat target, float speed) override {
        turnTargets.push_back(target);
        PlayerCarPhysics::TurnType(wheels, target, speed);
    }
    // A grounded step raises one event of the accelerate pair and one of the turn pair, so this
    // sum grows by 2 per grounded step and by 0 when the car has no ground under its wheels.
    int events() const { return accelerating + notAccelerating + turning + notTurning; }
    struct Wants {
        bool accelerate, brake, right, left;
        // The defaulted comparison checks the four flags together, so a case fails if any one
        // differs.
        bool operator==(const Wants&) const = default;
    };
    // The initialisers are positional and must keep the order of the fields in Wants: accelerate,
    // brake, right, left.
    Wants wants() const { return {wantsAccelerate(), wantsBrake(), wantsRight(), wantsLeft()}; }
};

// The heading is measured from +Z toward +X, matching the sign of the steering targets: forward
// (0, 0, 1) gives 0, forward (1, 0, 0) gives 90 and forward (-1, 0, 0) gives -90.
float yawDegrees(const engine::Transform& t) {
    const glm::vec3 f = t.forward();
    return glm::degrees(std::atan2(f.x, f.z));
}

// Half a turn about Z points the car's up axis at the ground while its forward stays on +Z, so
// only the tilt changes and not the heading.
glm::quat onRoof() { return glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 0, 1)); }

// ---------------------------------------------------------------------------------------------
// Raycast car physics

TEST(CarPhysics, ConstructorDefaults) {
    engine::Engine e;
    StepCar* car = nullptr;
    // A bare object without body, collider or wheel points will do here, because no start and no
    // frame is run. What is read below is the state straight after construction, before buildCar's
    // tuning could hide the defaults.
    build(e, [&](engine::Scene& s) { car = &s.createObject("Car").addComponent<StepCar>(); });
    EXPECT_FLOAT_EQ(car->wheelTurnLerpSpeed, 0.5f);
    EXPECT_FLOAT_EQ(car->springTravel, 0.2f);
    EXPECT_FLOAT_EQ(car->wheelsRadius, 0.1f);
    EXPECT_FLOAT_EQ(car->groundRayLength, 1.0f);
    EXPECT_FLOAT_EQ(car->trafficGroundDrag, 2.0f);
    EXPECT_EQ(car->driveAxle, DriveAxle::FrontDrive);
    EXPECT_EQ(car->charSelect, CharSelect::Player);
    // World targets: +25 degrees turns +Z toward +X, -25 toward -X, straight is the identity.
    const glm::vec3 right = car->wheelsRotateRight * glm::vec3(0, 0, 1);
    const glm::vec3 left = car->wheelsRotateLeft * glm::vec3(0, 0, 1);
    EXPECT_NEAR(glm::degrees(std::atan2(right.x, right.z)), 25.0f, 1e-4f);
    EXPECT_NEAR(glm::degrees(std::atan2(left.x, left.z)), -25.0f, 1e-4f);
    EXPECT_EQ(car->wheelsRotateStraight, glm::quat(1, 0, 0, 0));
}

TEST(CarPhysics, FindWheelTransformsOrdersAndSplitsTheWheels) {
    engine::Engine e;
    StepCar* car = nullptr;
    build(e, [&](engine::Scene& s) { car = &buildCar<StepCar>(s, {0, 5, 0}); });
    // The first frame runs the starts, and the wheel search with them, so the three lists are
    // filled only after this line.
    e.frame(kStep);
    auto names = [](const std::vector<GameObject*>& v) {
        std::vector<std::string> out;
        for (auto* g : v) out.push_back(g->name());
        return out;
    };
    // The order is that of the search, LR, LF, RF, RR, and the front and rear lists keep it. The
    // tests of the driven wheels compare against the same sequences.
    EXPECT_EQ(names(car->allWheelsTransform), (std::vector<std::string>{"LR", "LF", "RF", "RR"}));
    EXPECT_EQ(names(car->frontWheelsTransform), (std::vector<std::string>{"LF", "RF"}));
    EXPECT_EQ(names(car->rearWheelsTransform), (std::vector<std::string>{"LR", "RR"}));
}

TEST(CarPhysics, MissingWheelStopsTheSearchWithAnError) {
    engine::Engine e;
    engine::Debug::Capture log;
    StepCar* car = nullptr;
    build(e, [&](engine::Scene& s) {
        car = &buildCar<StepCar>(s, {0, 5, 0});
        // The point is destroyed while the scene is still being built, so it is already gone when
        // the start looks for it.
        engine::destroy(*car->gameObject().findChild("RF"));
    });
    e.frame(kStep);
    ASSERT_EQ(car->allWheelsTransform.size(), 2u);  // LR, LF: stopped at RF
    // The split into front and rear is made only after a complete search, so a car with a missing
    // point has two entries in the full list but none in either half.
    EXPECT_TRUE(car->frontWheelsTransform.empty() && car->rearWheelsTransform.empty());
    EXPECT_EQ(log.count("PlayerCar: wheel point 'RF' is missing"), 1u);
}

// F = springForce * (rest + radius - d) - damping * (v . up), applied at each of the four wheels
// as a plain force; measured as the body's change of vertical velocity in one step (no gravity).
TEST(CarPhysics, SuspensionLaw) {
    struct Case {
        const char* name;
        float height;     // body origin above the ground; wheels 0.1 lower
        float vy;         // body's vertical velocity before the step
        float damping;
        float expectedF;  // per wheel
    };
    // With d = height - 0.1, the first case has d = 0.4 and F = 1500 * 0.2 = 300 N per wheel.
    // Falling at 1 m/s adds 150 for 450 N, and rising at 3 m/s with damping 200 gives 300 - 600 =
    // -300 N, a pull downward. At d = 0.59 only 15 N are left, and at d = 0.9 the ground is out of
    // the spring's reach.
    const std::vector<Case> cases = {
        {"compressed at rest", 0.5f, 0.0f, 0.0f, 1500.0f * (0.6f - 0.4f)},
        {"compressing: damper adds", 0.5f, -1.0f, 150.0f, 1500.0f * 0.2f + 150.0f},
        {"wheel rising fast: force pulls down", 0.5f, 3.0f, 200.0f, 1500.0f * 0.2f - 600.0f},
        {"ray just touching", 0.69f, 0.0f, 0.0f, 1500.0f * (0.6f - 0.59f)},
        {"ray misses", 1.0f, -1.0f, 150.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Engine e;
        StepCar* car = &startStepCar(e, c.height, [&](StepCar& sc) {
            sc.suspension = true;
            sc.dampingFroce = c.damping;
        });
        // The speed is set after the starts and just before the only frame, so the damper sees
        // exactly this value and no earlier step has altered it.
        car->carBaseRb->setVelocity({0, c.vy, 0});
        e.frame(kStep);
        const float dv = car->carBaseRb->velocity().y - c.vy;
        // Four wheels push one body: 300 N each gives 4 * 300 / 100 * 0.02 = 0.24 m/s in the step.
        // The smallest case that pushes, 15 N, gives 0.012 m/s, still well above the tolerance of
        // 0.002.
        EXPECT_NEAR(dv, 4.0f * c.expectedF / kMass * 0.02f, 2e-3f);
        // Comparing with exactly 0 is sound here, because only the case that misses the ground
        // holds the literal 0. That case must also leave no collider in springRay, which proves a
        // miss and not merely a spring at rest length.
        if (c.expectedF == 0.0f)
            EXPECT_EQ(car->springRay.collider, nullptr);
        else
            EXPECT_NEAR(car->springRay.distance, c.height - 0.1f, 1e-4f);  // the last wheel's hit
    }
}

// G = -(v . right) * traction / step: a traction equal to the mass a wheel carries cancels that
// wheel's sideways speed in one step.
TEST(CarPhysics, GripCancelsSidewaysSpeedByTraction) {
    struct Case {
        float tractionPerWheel;
        float expectedVx;
    };
    // For 25 per wheel the force is -2 * 25 / 0.02 = -2500 N, four wheels give -10000 N, and on
    // 100 kg over 0.02 s that is -2 m/s, so the speed goes to 0. Half the traction removes half,
    // leaving 1, and zero traction leaves the full 2.
    const std::vector<Case> cases = {{kMass / 4.0f, 0.0f}, {kMass / 8.0f, 1.0f}, {0.0f, 2.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tractionPerWheel);
        engine::Engine e;
        StepCar* car = &startStepCar(e, 3.0f, [&](StepCar& sc) {  // grip rays are unlimited
            sc.grip = true;
            sc.frontTraction = sc.rearTraction = c.tractionPerWheel;
        });
        car->carBaseRb->setVelocity({2, 0, 0});
        e.frame(kStep);
        EXPECT_NEAR(car->carBaseRb->velocity().x, c.expectedVx, 2e-3f);
    }
}

// The grip reads the wheel points where they are when it runs, whatever moved them after the
// suspension read them: turned a quarter about up, a point grips along the car instead of across.
TEST(CarPhysics, GripSeesWheelPointsMovedAfterTheSuspension) {
    struct Case {
        const char* name;
        std::function<void(GameObject& car)> move;
        float expectedVx;
    };
    // A quarter turn about up takes a point's right axis from X to Z. The car slides along X, so a
    // turned point sees no sideways speed and adds no force.
    const glm::quat quarter = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    // Each wheel with its right axis still along X removes a quarter of the 2 m/s. Four of them
    // stop the slide, two leave 1, and none leaves 2, so the result tells how many points the grip
    // read as turned.
    const Case cases[] = {
        {"nothing moved", [](GameObject&) {}, 0.0f},
        {"every wheel point turned",
         [&](GameObject& car) {
             for (const auto& w : car.children()) w->transform().setLocalRotation(quarter);
         },
         2.0f},
        {"the rear wheel points turned",
         [&](GameObject& car) {
             for (const char* name : {"LR", "RR"}) car.findChild(name)->transform().setLocalRotation(quarter);
         },
         1.0f},
        {"the body turned", [&](GameObject& car) { car.transform().setRotation(quarter); }, 2.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Engine e;
        // High up: the springs reach nothing, the unlimited grip rays the ground.
        StepCar* car = &startStepCar(e, 3.0f, [](StepCar& sc) { sc.suspension = sc.grip = true; });
        // The hook holds references to the case and to the car pointer, both of which outlive the
        // frame below. The body's velocity is a world vector, so turning the car inside the hook
        // changes the wheel axes but not the slide along X.
        car->afterSuspension = [&] { c.move(car->gameObject()); };
        car->carBaseRb->setVelocity({2, 0, 0});
        e.frame(kStep);
        EXPECT_NEAR(car->carBaseRb->velocity().x, c.expectedVx, 2e-3f);
    }
}

// Steering between the suspension and the grip turns the front points: the grip must see them as
// turned, with the body's own turn under them, exactly as a fresh read of the points would.
TEST(CarPhysics, GripSeesTheFrontPointsAsTheSteeringLeftThem) {
    struct Case {
        const char* name;
        float bodyYawDegrees;
        float steerToYawDegrees;  // the front points' world heading after the steering
        float expectedVx;
    };
    // The rear points stay with the body while the front ones are set to a world heading. Body at
    // 0 and front at 90: only the rear pair grips across X. Body at 90 and front at 0: only the
    // front pair does. Both at 90: no wheel does, and the 2 m/s stay.
    const Case cases[] = {
        {"steered across a straight car", 0.0f, 90.0f, 1.0f},
        {"steered back along x under a car turned across it", 90.0f, 0.0f, 1.0f},
        {"steered to where the car already points", 90.0f, 90.0f, 2.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Engine e;
        const glm::quat yaw = glm::angleAxis(glm::radians(c.bodyYawDegrees), glm::vec3(0, 1, 0));
        StepCar* car = nullptr;
        // Built by hand because startStepCar places its car without a rotation, and these cases
        // need the body's own yaw from the beginning.
        build(e, [&](engine::Scene& s) {
            buildGround(s);
            // High up: the springs reach nothing, the unlimited grip rays the ground.
            car = &buildCar<StepCar>(s, {0, 3.0f, 0}, yaw, /*gravity=*/false);
            car->suspension = car->grip = true;
        });
        e.runStarts();
        const glm::quat heading = glm::angleAxis(glm::radians(c.steerToYawDegrees), glm::vec3(0, 1, 0));
        // A turn speed of 1 brings the points all the way to the heading in one call, where the
        // default 0.5 would stop halfway and leave them gripping partly across X.
        car->afterSuspension = [&] { car->TurnType(car->frontWheelsTransform, heading, 1.0f); };
        car->carBaseRb->setVelocity({2, 0, 0});
        e.frame(kStep);
        // Across x, two of the four wheels hold the car's sideways speed: half of it goes.
        EXPECT_NEAR(car->carBaseRb->velocity().x, c.expectedVx, 2e-3f);
    }
}

TEST(CarPhysics, CarOnItsRoofGetsNoSpringOrGripForce) {
    engine::Engine e;
    StepCar* car = nullptr;
    build(e, [&](engine::Scene& s) {
        buildGround(s);
        // Upside down, the wheel points lie above the body's origin at Y = 0.6 and the car's down
        // direction faces the sky. The ground is near enough to be reached, so it is the direction
        // of the rays that keeps them from hitting.
        car = &buildCar<StepCar>(s, {0, 0.5f, 0}, onRoof(), false);
        car->suspension = car->grip = true;
    });
    e.runStarts();
    car->carBaseRb->setVelocity({1, 0, 0});
    // Gravity is off, so a spring or grip force in any of the five steps would show as a change of
    // velocity. Sideways speed must stay at 1 and vertical speed at 0.
    for (int i = 0; i < 5; ++i) e.frame(kStep);
    EXPECT_NEAR(car->carBaseRb->velocity().x, 1.0f, 1e-5f);
    EXPECT_NEAR(car->carBaseRb->velocity().y, 0.0f, 1e-5f);
    EXPECT_EQ(car->springRay.collider, nullptr);
}

// Each listed wheel pushes accelType / powerDevider along its forward axis as an acceleration:
// the body gains accelType in total whichever wheels drive.
TEST(CarPhysics, DriveAxlesShareTheAcceleration) {
    struct Case {
        DriveAxle axle;
        std::vector<std::string> wheels;
        int divider;
    };
    // Two driven wheels push 10 / 2 = 5 m/s^2 each and four push 10 / 4 = 2.5, so the body gains
    // 10 m/s^2 in every drive mode. The cast value 7 matches no axle and must lead to no MoveType
    // call at all, rather than to a push with a divider of 0.
    const std::vector<Case> cases = {{DriveAxle::FrontDrive, {"LF", "RF"}, 2},
                                     {DriveAxle::RearDrive, {"LR", "RR"}, 2},
                                     {DriveAxle::AllWheelDrive, {"LR", "LF", "RF", "RR"}, 4},
                                     {static_cast<DriveAxle>(7), {}, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.axle));
        engine::Engine e;
        engine::InputSystem::current();
        RecordingCar* car = nullptr;
        build(e, [&](engine::Scene& s) {
            car = &buildCar<RecordingCar>(s, {0, 5, 0}, glm::quat(1, 0, 0, 0), false);
            car->driveAxle = c.axle;
            buildTouchControls(s);
        });
        e.frame(kStep);  // the body joins the world in its first step
        car->moveInput = 1.0f;
        car->HandleMovement();  // airborne: the car's own step does nothing, so this is the only push
        // HandleMovement only hands the push to the body; the velocity changes when this frame's
        // physics step runs. One step of 10 m/s^2 gives 0.2 m/s along Z, whatever the mass.
        e.frame(kStep);
        if (c.wheels.empty()) {
            EXPECT_TRUE(car->moves.empty());
            EXPECT_NEAR(car->carBaseRb->velocity().z, 0.0f, 1e-6f);
            continue;
        }
        ASSERT_EQ(car->moves.size(), 1u);
        EXPECT_EQ(car->moves[0].wheels, c.wheels);
        EXPECT_EQ(car->moves[0].powerDevider, c.divider);
        EXPECT_NEAR(car->carBaseRb->velocity().z, 10.0f * 0.02f, 1e-4f);
    }
}

TEST(CarPhysics, WhoDrivesDecidesWhatTheSharedStepsDo) {
    struct Case {
        CharSelect who;
        bool driven;
        bool steered;
        bool straight;  // steered toward straight whatever the input
    };
    // The inputs ask for gas and right in each case, so differences come from charSelect alone:
    // the player's car obeys both, a traffic car is not driven and has its wheels held straight,
    // and an AI car is left alone by these shared steps.
    const std::vector<Case> cases = {{CharSelect::Player, true, true, false},
                                     {CharSelect::Traffic, false, true, true},
                                     {CharSelect::AI, false, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.who));
        engine::Engine e;
        engine::InputSystem::current();
        RecordingCar* car = nullptr;
        build(e, [&](engine::Scene& s) {
            car = &buildCar<RecordingCar>(s, {0, 5, 0}, glm::quat(1, 0, 0, 0), false);
            buildTouchControls(s);
        });
        e.runStarts();
        car->charSelect = c.who;
        car->moveInput = 1.0f;
        car->turnInput = 1.0f;
        // The qualified calls run the base class versions directly, past any override in the
        // derived car. MoveType and TurnType inside them are still virtual, so they reach the
        // recording overrides.
        car->CarPhysicsMaster::HandleMovement();
        car->CarPhysicsMaster::HandleTurning();
        EXPECT_EQ(car->moves.size(), c.driven ? 1u : 0u);
        // This has to be an ASSERT, since the first recorded target is read right after it and an
        // empty list would be indexed.
        ASSERT_EQ(car->turnTargets.size(), c.steered ? 1u : 0u);
        if (c.steered) {
            EXPECT_EQ(car->turnTargets[0], c.straight ? car->wheelsRotateStraight : car->wheelsRotateRight);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Player car control

struct PlayerRig {
    engine::Engine engine;
    RecordingCar* car = nullptr;
    explicit PlayerRig(glm::vec3 at = {0, 5, 0}, bool gravity = false, bool ground = false,
                       glm::quat rotation = glm::quat(1, 0, 0, 0)) {
        engine::InputSystem::current();
        build(engine, [&](engine::Scene& s) {
            if (ground) buildGround(s);
            car = &buildCar<RecordingCar>(s, at, rotation, gravity);
            buildTouchControls(s);
        });
        engine.runStarts();
    }
    void axis(const char* name, float v) { engine::InputSystem::current().setAxisOverride(name, v); }
};

// Either source passes a test; accelerate is tested before brake, right before left.
TEST(PlayerControl, TouchAndAxisPrecedence) {
    enum Pick { Accel, Brake, Idle };
    struct MoveCase {
        float touch, axis;
        Pick pick;
    };
    // The first two rows set touch and axis against each other: gas wins from either side because
    // it is tested first. Brake is reached only when neither source asks for gas, and idle only
    // when both are 0.
    const std::vector<MoveCase> moves = {
        {1, -1, Accel}, {-1, 1, Accel}, {1, 0, Accel}, {0, 1, Accel}, {1, 1, Accel},
        {-1, 0, Brake}, {0, -1, Brake}, {-1, -1, Brake}, {0, 0, Idle},
    };
    for (const MoveCase& c : moves) {
        SCOPED_TRACE("touch " + std::to_string(c.touch) + " Vertical " + std::to_string(c.axis));
        // A new rig for each case starts the event counters and the recorded moves at zero, so the
        // exact counts below belong to one call of HandleMovement.
        PlayerRig rig;
        rig.car->moveInput = c.touch;
        rig.axis("Vertical", c.axis);
        rig.car->HandleMovement();
        // Idle also goes through MoveType, with idleSpeed as its value, so one move is expected in
        // all three outcomes.
        ASSERT_EQ(rig.car->moves.size(), 1u);
        const float expected = c.pick == Accel ? 10.0f : c.pick == Brake ? -5.0f : 0.0f;
        EXPECT_EQ(rig.car->moves[0].accelType, expected);
        EXPECT_EQ(rig.car->accelerating, c.pick == Accel ? 1 : 0);
        EXPECT_EQ(rig.car->notAccelerating, c.pick == Accel ? 0 : 1);  // braking counts as not accelerating
    }

    enum Turn { Right, Left, Straight };
    struct TurnCase {
        float touch, axis;
        Turn turn;
    };
    // In the first two rows the sources disagree, and right wins both times because it is tested
    // before left. Left needs one source below zero and none above it.
    const std::vector<TurnCase> turns = {
        {1, -1, Right}, {-1, 1, Right}, {0, 1, Right}, {-1, 0, Left}, {0, -1, Left}, {0, 0, Straight},
    };
    for (const TurnCase& c : turns) {
        SCOPED_TRACE("touch " + std::to_string(c.touch) + " Horizontal " + std::to_string(c.axis));
        PlayerRig rig;
        rig.car->turnInput = c.touch;
        rig.axis("Horizontal", c.axis);
        rig.car->HandleTurning();
        ASSERT_EQ(rig.car->turnTargets.size(), 1u);
        // With no input the wheels are still steered, toward the straight target; that is how they
        // return to the middle. Left and right both count as turning, and only straight raises the
        // other event.
        const glm::quat expected = c.turn == Right  ? rig.car->wheelsRotateRight
                                   : c.turn == Left ? rig.car->wheelsRotateLeft
                                                    : rig.car->wheelsRotateStraight;
        EXPECT_EQ(rig.car->turnTargets[0], expected);
        EXPECT_EQ(rig.car->turning, c.turn == Straight ? 0 : 1);
        EXPECT_EQ(rig.car->notTurning, c.turn == Straight ? 1 : 0);
    }
}

// Each step the front wheel points close half the remaining angle to a world heading, whatever
// the body's own heading and tilt.
TEST(PlayerControl, FrontWheelsCloseHalfTheGapEachStep) {
    struct Case {
        const char* name;
        float turnInput;
        float target;
        glm::quat body;
    };
    const std::vector<Case> cases = {
        {"right, body straight", 1.0f, 25.0f, glm::quat(1, 0, 0, 0)},
        {"left, body straight", -1.0f, -25.0f, glm::quat(1, 0, 0, 0)},
        {"right, body turned and tilted", 1.0f, 25.0f, engine::euler(8.0f, 40.0f, -5.0f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerRig rig({0, 5, 0}, false, false, c.body);
        rig.car->turnInput = c.turnInput;
        const glm::quat target = c.turnInput > 0 ? rig.car->wheelsRotateRight : rig.car->wheelsRotateLeft;
        // The rotation between wheel and target is rel, and its angle is 2 * atan2(|xyz|, |w|).
        // Taking the absolute value of w treats q and -q as the same rotation, and atan2 stays
        // accurate for the very small angles reached after many steps.
        auto gap = [&](GameObject* w) {  // angle in degrees from the wheel's world rotation to the target
            const glm::quat rel = glm::inverse(target) * w->transform().rotation();
            return glm::degrees(2.0f * std::atan2(glm::length(glm::vec3(rel.x, rel.y, rel.z)), std::abs(rel.w)));
        };
        const float startGap = gap(rig.car->frontWheelsTransform[0]);
        const float startYaw = yawDegrees(rig.car->frontWheelsTransform[0]->transform());
        // From a start gap of 25 degrees the calls leave 12.5, then 6.25, then 3.125, and about
        // 0.1 after the eighth. HandleTurning is called directly, without frames, so n is exactly
        // the number of steering steps.
        for (int n = 1; n <= 8; ++n) {
            rig.car->HandleTurning();
            for (GameObject* w : rig.car->frontWheelsTransform) {
                EXPECT_NEAR(gap(w), startGap * std::pow(0.5f, float(n)), 0.02f);
                // Yaw itself halves only while the rotation is a pure turn about up. With a tilted
                // body the wheels also level out on the way, so just the full angle follows the
                // halving rule there.
                if (c.body == glm::quat(1, 0, 0, 0)) {
                    EXPECT_NEAR(yawDegrees(w->transform()), c.target + (startYaw - c.target) * std::pow(0.5f, float(n)), 1e-3f);
                }
            }
        }
        // Thirty more halvings shrink even a large starting angle below what a float can show, so
        // the checks that follow may treat the wheels as having arrived.
        for (int n = 0; n < 30; ++n) rig.car->HandleTurning();
        for (GameObject* w : rig.car->frontWheelsTransform) {
            // The target is a pure turn about up, so matching it also means the wheels stand level
            // although the third body is tilted. The absolute value of the dot product accepts
            // either sign of the quaternion.
            EXPECT_NEAR(std::abs(glm::dot(w->transform().rotation(), target)), 1.0f, 1e-6f);  // level, at the target
            EXPECT_NEAR(yawDegrees(w->transform()), c.target, 1e-3f);
        }
        // Released: back toward straight by halves.
        rig.car->turnInput = 0.0f;
        rig.car->HandleTurning();
        // One released step takes 25 degrees to 12.5, using the same halving toward the straight
        // target as toward a turned one.
        EXPECT_NEAR(yawDegrees(rig.car->frontWheelsTransform[0]->transform()), c.target * 0.5f, 0.05f);
        for (GameObject* w : rig.car->rearWheelsTransform)  // rear points are never turned
            EXPECT_EQ(w->transform().localRotation(), glm::quat(1, 0, 0, 0));
    }
}

TEST(PlayerControl, TouchControlsSetLevelsOnEnterAndExit) {
    struct Case {
        const char* name;
        std::vector<std::pair<bool, const char*>> events;  // (enter?, control)
        float moveInput, turnInput;
    };
    // An enter writes the control's level and an exit writes 0; no stack of held controls is kept.
    // So with gas held, touching and lifting the brake ends at 0 and not back at 1, and of two
    // held controls the later one decides.
    const std::vector<Case> cases = {
        {"gas held", {{true, "Gas"}}, 1, 0},
        {"gas held, brake touched", {{true, "Gas"}, {true, "Brake"}}, -1, 0},
        {"gas held, brake lifted", {{true, "Gas"}, {true, "Brake"}, {false, "Brake"}}, 0, 0},
        {"slide from gas onto brake", {{true, "Gas"}, {false, "Gas"}, {true, "Brake"}}, -1, 0},
        {"right held, left touched", {{true, "TurnRight"}, {true, "TurnLeft"}}, 0, -1},
        {"left lifted while right held", {{true, "TurnRight"}, {true, "TurnLeft"}, {false, "TurnLeft"}}, 0, 0},
        {"gas and right", {{true, "Gas"}, {true, "TurnRight"}}, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerRig rig;
        // No frame is run between or after the events, so the values checked are exactly what the
        // triggers wrote, before a physics step could fold the axes into them.
        for (auto [enter, control] : c.events)
            ASSERT_TRUE(enter ? engine::EventSystem::current().pointerEnter(control)
                              : engine::EventSystem::current().pointerExit(control));
        EXPECT_EQ(rig.car->moveInput, c.moveInput);
        EXPECT_EQ(rig.car->turnInput, c.turnInput);
    }
}

TEST(PlayerControl, StartWiresControlsKeepsSceneEntriesAndSetsGround) {
    engine::Engine e;
    engine::InputSystem::current();
    RecordingCar* car = nullptr;
    GameObject* gas = nullptr;
    int sceneEntryRuns = 0;
    build(e, [&](engine::Scene& s) {
        car = &buildCar<RecordingCar>(s, {0, 5, 0}, glm::quat(1, 0, 0, 0), false);
        buildTouchControls(s, {"TurnLeft", "TurnRight", "Brake"});
        gas = &s.createObject("Gas");
        // A trigger the scene already put on "Gas" keeps its own entry, which runs first.
        gas->addComponent<engine::EventTrigger>().addEntry(engine::EventTriggerType::PointerEnter,
                                                           std::function<void()>([&] { ++sceneEntryRuns; }));
    });
    // Nothing is wired while the scene is being built; the zero mask here shows that the values
    // checked below are the work of the start.
    EXPECT_EQ(car->groundLayer, 0u);
    e.runStarts();
    EXPECT_EQ(car->touchGas, gas);
    EXPECT_EQ(car->touchTurnLeft, engine::GameObject::find("TurnLeft"));
    EXPECT_EQ(car->touchTurnRight, engine::GameObject::find("TurnRight"));
    EXPECT_EQ(car->touchBrake, engine::GameObject::find("Brake"));
    // The start reuses the trigger component it finds. "Gas" ends with one component and three
    // entries, the scene's own plus enter and exit, while "Brake", which had none, gets a new
    // component with just the two.
    EXPECT_EQ(gas->getComponentsInChildren<engine::EventTrigger>().size(), 1u);
    EXPECT_EQ(gas->getComponent<engine::EventTrigger>()->triggers.size(), 3u);
    EXPECT_EQ(car->touchBrake->getComponent<engine::EventTrigger>()->triggers.size(), 2u);
    // groundLayer is a bit mask with the layer's bit set, not the layer's index.
    EXPECT_EQ(car->groundLayer, 1u << engine::LayerMask::Ground);
    EXPECT_EQ(car->allWheelsTransform.size(), 4u);
    // One event has to run both entries: the scene's counter goes up and the car's own entry sets
    // moveInput.
    engine::EventSystem::current().pointerEnter("Gas");
    EXPECT_EQ(sceneEntryRuns, 1);
    EXPECT_EQ(car->moveInput, 1.0f);
}

TEST(PlayerControl, MissingControlStopsTheWiringThere) {
    engine::Engine e;
    engine::InputSystem::current();
    engine::Debug::Capture log;
    RecordingCar* car = nullptr;
    build(e, [&](engine::Scene& s) {
        car = &buildCar<RecordingCar>(s, {0, 5, 0}, glm::quat(1, 0, 0, 0), false);
        // "TurnRight" is left out because it comes after "TurnLeft" in the wiring, so the test can
        // see one control done before the gap and another one skipped after it.
        buildTouchControls(s, {"TurnLeft", "Gas", "Brake"});
    });
    e.runStarts();
    EXPECT_EQ(log.count("PlayerCarPhysics: touch control 'TurnRight' not found"), 1u);
    EXPECT_NE(car->touchTurnLeft->getComponent<engine::EventTrigger>(), nullptr);  // wired before the gap
    // The pointer is used without a check, so this relies on touchGas being set even though the
    // wiring stopped: finding the objects does not depend on wiring them.
    EXPECT_EQ(car->touchGas->getComponent<engine::EventTrigger>(), nullptr);       // not after it
    // The ground mask and the wheel search come after the wiring in the start, so a missing
    // control also leaves the car without a ground layer and without wheels.
    EXPECT_EQ(car->groundLayer, 0u);
    EXPECT_TRUE(car->allWheelsTransform.empty());
}

TEST(PlayerControl, InTheMainMenuTheCarIsStillScenery) {
    engine::Engine e;
    engine::InputSystem::current();
    RecordingCar* car = nullptr;
    // The scene's name is what makes the car behave as scenery, so the car is built through a
    // registered scene instead of the build() helper. The pointer is filled when loadNow runs this
    // callback.
    e.scenes().registerScene(0, "MainMenuScene", [&](engine::Scene& s) {
        buildGround(s);
        car = &buildCar<RecordingCar>(s, {0, 0.5f, 0});
        buildTouchControls(s);
    });
    e.scenes().loadNow("MainMenuScene");
    for (int i = 0; i < 10; ++i) e.frame(kFrame);
    EXPECT_FALSE(car->enabled());
    EXPECT_TRUE(car->carBaseRb->isKinematic());
    // buildCar turned gravity on for this car, so finding it off shows that the car itself changed
    // its body.
    EXPECT_FALSE(car->carBaseRb->useGravity());
    EXPECT_EQ(car->Instance, car);
    EXPECT_EQ(car->scene, &engine::SceneManager::activeScene());
    EXPECT_EQ(car->touchGas, nullptr);  // never looked up
    EXPECT_EQ(car->events(), 0);
    // An exact comparison is intended: a car that sagged on its springs even slightly over the ten
    // frames would fail.
    EXPECT_EQ(car->transform().position(), glm::vec3(0, 0.5f, 0));
}

TEST(PlayerControl, GroundedStepsRaiseOneOfEachPairAndDrive) {
    PlayerRig rig({0, 0.5f, 0}, /*gravity=*/true, /*ground=*/true);
    // Fifty steps are one second. They also raise 50 notAccelerating and 50 notTurning events,
    // which the totals further down include.
    for (int i = 0; i < 50; ++i) rig.engine.frame(kStep);  // settle on the springs
    // Under ordinary gravity the weight is about 981 N, and four springs of 1500 N/m balance it at
    // a compression of 981 / 6000, roughly 0.16. The wheel points then sit near 0.44 and the body
    // near 0.54, inside the allowed 0.1.
    EXPECT_NEAR(rig.car->transform().position().y, 0.5f, 0.1f);
    EXPECT_GT(glm::dot(rig.car->transform().up(), glm::vec3(0, 1, 0)), 0.999f);
    const int before = rig.car->accelerating;
    EXPECT_EQ(before, 0);
    ASSERT_TRUE(engine::EventSystem::current().pointerEnter("Gas"));
    rig.axis("Vertical", -1.0f);  // gas on the touch controls beats the axis' brake
    const float z0 = rig.car->transform().position().z;
    for (int i = 0; i < 50; ++i) rig.engine.frame(kStep);
    // Gas is held for 50 steps, so accelerating reaches 50 and notAccelerating stays at the 50
    // from settling. Steering is idle throughout, which makes notTurning 100. These exact counts
    // also require the car to stay grounded in all 100 steps.
    EXPECT_EQ(rig.car->accelerating, 50);
    EXPECT_EQ(rig.car->notTurning, 100);
    EXPECT_EQ(rig.car->notAccelerating, 50);
    // A full second at 10 m/s^2 would give 10 m/s and about 5 m of travel; the bounds of 5 and 2
    // leave room for losses while still ruling out the axis' brake having won.
    EXPECT_GT(rig.car->carBaseRb->velocity().z, 5.0f);  // about 10 m/s^2 for a second
    EXPECT_GT(rig.car->transform().position().z, z0 + 2.0f);
}

TEST(PlayerControl, AirborneOrOnItsRoofNothingActsAndNothingIsRaised) {
    struct Case {
        const char* name;
        glm::vec3 at;
        glm::quat rotation;
        bool ground;
    };
    const std::vector<Case> cases = {{"in the air", {0, 5, 0}, glm::quat(1, 0, 0, 0), false},
                                     {"on its roof", {0, 0.5f, 0}, onRoof(), true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerRig rig(c.at, /*gravity=*/false, c.ground, c.rotation);
        // Both inputs are set before the frames run, so it is the failed ground check, and not a
        // lack of input, that keeps the car from acting.
        rig.car->moveInput = 1.0f;
        rig.car->turnInput = 1.0f;
        // Compared for exact equality at the end, since even one steering step toward 25 degrees
        // would have changed the front point's rotation.
        const glm::quat wheelBefore = rig.car->frontWheelsTransform[0]->transform().localRotation();
        for (int i = 0; i < 10; ++i) rig.engine.frame(kStep);
        EXPECT_EQ(rig.car->events(), 0);
        EXPECT_TRUE(rig.car->moves.empty());
        EXPECT_NEAR(glm::length(rig.car->carBaseRb->velocity()), 0.0f, 1e-6f);
        EXPECT_EQ(rig.car->frontWheelsTransform[0]->transform().localRotation(), wheelBefore);
    }
}

// Keys and pads land in moveInput and turnInput each physics step, grounded or not, unless a
// touch control (or Move/SteerPress) holds that input; what the car decides stays as before.
TEST(PlayerControl, AxesFoldIntoTheInputsWhileNoTouchHoldsThem) {
    using Action = std::function<void(RecordingCar&)>;
    // ASSERT macros can only be used in functions that return void, so the check sits in the inner
    // lambda, which is the stored action, and not in the outer one that returns it.
    auto enter = [](const char* control) {
        return Action([control](RecordingCar&) { ASSERT_TRUE(engine::EventSystem::current().pointerEnter(control)); });
    };
    auto leave = [](const char* control) {
        return Action([control](RecordingCar&) { ASSERT_TRUE(engine::EventSystem::current().pointerExit(control)); });
    };
    auto movePress = [](float v) { return Action([v](RecordingCar& car) { car.MovePress(v); }); };
    auto steerPress = [](float v) { return Action([v](RecordingCar& car) { car.SteerPress(v); }); };
    using Wants = RecordingCar::Wants;
    struct Case {
        const char* name;
        // The step with these axes leaves a value in moveInput or turnInput before the real case
        // begins. That is how the "released" rows show that an axis back at 0 clears the input
        // instead of leaving the old 1.
        glm::vec2 earlierAxes;  // (Vertical, Horizontal) for one step before the touches
        std::vector<Action> touches;
        glm::vec2 axes;
        float moveInput, turnInput;
        Wants wants;
    };
    // While touch holds an input, the axis does not overwrite it but still counts in what the car
    // wants. Touch gas with key brake keeps moveInput at 1 and reports both accelerate and brake.
    // Once the touch is lifted the axis takes over, so the same key then gives -1 and brake alone.
    const std::vector<Case> cases = {
        {"neither", {0, 0}, {}, {0, 0}, 0, 0, {false, false, false, false}},
        {"key gas alone", {0, 0}, {}, {1, 0}, 1, 0, {true, false, false, false}},
        {"key brake alone", {0, 0}, {}, {-1, 0}, -1, 0, {false, true, false, false}},
        {"key gas released", {1, 0}, {}, {0, 0}, 0, 0, {false, false, false, false}},
        {"pad half gas", {0, 0}, {}, {0.4f, 0}, 0.4f, 0, {true, false, false, false}},
        {"touch gas alone", {0, 0}, {enter("Gas")}, {0, 0}, 1, 0, {true, false, false, false}},
        {"touch gas held, key brake", {0, 0}, {enter("Gas")}, {-1, 0}, 1, 0, {true, true, false, false}},
        {"touch brake held, key gas", {0, 0}, {enter("Brake")}, {1, 0}, -1, 0, {true, true, false, false}},
        {"touch gas lifted, key brake", {0, 0}, {enter("Gas"), leave("Gas")}, {-1, 0}, -1, 0, {false, true, false, false}},
        {"brake lifted while gas held, key gas", {0, 0}, {enter("Gas"), enter("Brake"), leave("Brake")}, {1, 0}, 1, 0,
         {true, false, false, false}},
        {"MovePress held, key brake", {0, 0}, {movePress(1)}, {-1, 0}, 1, 0, {true, true, false, false}},
        {"MovePress released, key brake", {0, 0}, {movePress(1), movePress(0)}, {-1, 0}, -1, 0,
         {false, true, false, false}},
        {"key right alone", {0, 0}, {}, {0, 1}, 0, 1, {false, false, true, false}},
        {"key left alone", {0, 0}, {}, {0, -1}, 0, -1, {false, false, false, true}},
        {"key right released", {0, 1}, {}, {0, 0}, 0, 0, {false, false, false, false}},
        {"touch right held, key left", {0, 0}, {enter("TurnRight")}, {0, -1}, 0, 1, {false, false, true, true}},
        {"touch left held, key right", {0, 0}, {enter("TurnLeft")}, {0, 1}, 0, -1, {false, false, true, true}},
        {"touch left lifted, key right", {0, 0}, {enter("TurnLeft"), leave("TurnLeft")}, {0, 1}, 0, 1,
         {false, false, true, false}},
        {"SteerPress held, key right", {0, 0}, {steerPress(-1)}, {0, 1}, 0, -1, {false, false, true, true}},
        {"touch gas held, key right", {0, 0}, {enter("Gas")}, {0, 1}, 1, 1, {true, false, true, false}},
    };
    for (bool grounded : {false, true}) {
        // The same expectations hold on the ground and in the air; only the number of raised
        // events differs, because folding the axes in does not depend on the ground check.
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (grounded ? ", grounded" : ", in the air"));
            // No gravity: on the ground the body stays within its ground ray, in the air it never lands.
            PlayerRig rig(grounded ? glm::vec3(0, 0.5f, 0) : glm::vec3(0, 5, 0), false, grounded);
            rig.axis("Vertical", c.earlierAxes.x);
            rig.axis("Horizontal", c.earlierAxes.y);
            rig.engine.frame(kStep);
            // The touches fall between the two steps: after the earlier axes have been folded in
            // and before the new axes are set, so the second step has to decide between a held
            // touch and the axis.
            for (const Action& touch : c.touches) touch(*rig.car);
            rig.axis("Vertical", c.axes.x);
            rig.axis("Horizontal", c.axes.y);
            rig.engine.frame(kStep);
            EXPECT_EQ(rig.car->moveInput, c.moveInput);
            EXPECT_EQ(rig.car->turnInput, c.turnInput);
            EXPECT_TRUE(rig.car->wants() == c.wants);
            // Two steps have run, each raising one event of the accelerate pair and one of the
            // turn pair, which makes 4 on the ground.
            EXPECT_EQ(rig.car->events(), grounded ? 4 : 0);  // each grounded step raises one of each pair
        }
    }
}

TEST(PlayerControl, MovePressAndSteerPressSetTheInputs) {
    PlayerRig rig;
    rig.car->MovePress(-0.3f);
    rig.car->SteerPress(0.7f);
    EXPECT_EQ(rig.car->moveInput, -0.3f);
    EXPECT_EQ(rig.car->turnInput, 0.7f);
    rig.car->HandleMovement();
    // A press of -0.3 leads to the full brakeSpeed of -5, not to a scaled -1.5.
    EXPECT_EQ(rig.car->moves.back().accelType, -5.0f);  // only the sign counts
}

// ---------------------------------------------------------------------------------------------
// Car reset

struct ResetRig {
    engine::Engine engine;
    RecordingCar* car = nullptr;
    PlayerCarResetButton* reset = nullptr;
    ResetRig(glm::vec3 at, glm::quat rotation, float lerpSpeed = 0.5f) {
        engine::InputSystem::current();
        build(engine, [&](engine::Scene& s) {
            buildGround(s);
            car = &buildCar<RecordingCar>(s, at, rotation);
            buildTouchControls(s);
            GameObject& b = s.createObject("ResetButton");
            b.addComponent<engine::Button>();
            reset = &b.addComponent<PlayerCarResetButton>();
            reset->setLerpSpeed(lerpSpeed);
        });
        engine.runStarts();
    }
    // On and off are separate checks, not opposites: a car whose component is enabled while its
    // body is still kinematic satisfies neither, and so a half restored state is caught.
    bool physicsOn() const { return car->enabled() && !car->carBaseRb->isKinematic(); }
    bool physicsOff() const { return !car->enabled() && car->carBaseRb->isKinematic(); }
    // Frames until the reset gives physics back (0 if it already had).
    int framesUntilRestored(int limit = 200) {
        // A frame runs before the first check, so the smallest result is 1. If physics is not back
        // within the limit the result is -1, which the callers' comparisons reject or would show
        // as a wrong count.
        for (int f = 1; f <= limit; ++f) {
            engine.frame(kFrame);
            if (physicsOn()) return f;
            // Until it is restored the car must be fully off, component and body together, in
            // every frame of the wait.
            EXPECT_TRUE(physicsOff());
        }
        return -1;
    }
};

TEST(CarReset, OverturnedCarEasesUprightOntoTheCentreLine) {
    // The product applies the 70 degree yaw first and the roll second, so the reset has to undo a
    // wrong heading as well as the overturned pose.
    ResetRig rig({4.0f, 0.3f, 250.0f}, onRoof() * engine::euler(0, 70, 0));
    EXPECT_EQ(PlayerCarResetButton::Instance, rig.reset);
    EXPECT_EQ(rig.reset->getPlayer(), &rig.car->gameObject());
    ASSERT_TRUE(engine::EventSystem::current().click("ResetButton"));
    EXPECT_TRUE(rig.physicsOff());  // the first step runs at once
    // The target keeps the Z the car had at the press and replaces X with 0 and Y with 0.5, so a
    // reset costs the player no distance along the road.
    EXPECT_EQ(rig.reset->getZeroPos(), glm::vec3(0, 0.5f, 250.0f));
    EXPECT_EQ(rig.reset->getZeroRot(), glm::quat(1, 0, 0, 0));
    const int frames = rig.framesUntilRestored();
    // The gap is about 4 m and halves per step, so the position alone needs around 19 steps to
    // come under 0.00001. The wide bounds only rule out an instant jump and a routine that hangs.
    EXPECT_GT(frames, 5);
    EXPECT_LT(frames, 40);
    const engine::Transform& t = rig.car->transform();
    EXPECT_LT(glm::distance(t.position(), glm::vec3(0, 0.5f, 250.0f)), 1e-5f);
    EXPECT_GT(glm::dot(t.up(), glm::vec3(0, 1, 0)), 0.99999f);
    EXPECT_GT(glm::dot(t.forward(), glm::vec3(0, 0, 1)), 0.99999f);
    // And it drives again.
    for (int i = 0; i < 30; ++i) rig.engine.frame(kStep);
    engine::EventSystem::current().pointerEnter("Gas");
    for (int i = 0; i < 30; ++i) rig.engine.frame(kStep);
    EXPECT_GT(rig.car->carBaseRb->velocity().z, 2.0f);
}

TEST(CarReset, EasingHalvesTheGapEachFrameAndEndsOnPosition) {
    struct Case {
        const char* name;
        glm::vec3 at;
        float lerpSpeed;
        float timeScale;
        int expectedFrames;  // frames after the press until physics is back
    };
    // Even a car that needs no moving takes one frame, because the press switches physics off and
    // the finished pose is only noticed in the next frame.
    const std::vector<Case> cases = {
        {"already at the target", {0, 0.5f, 30}, 0.5f, 1.0f, 1},
        {"lerpSpeed 1 jumps at once", {3, 2, 30}, 1.0f, 1.0f, 1},
        // 1 m off: 0.5^n < 1e-5 first at n = 17 steps; the first runs at the press and frame k
        // checks the result of k steps.
        {"one metre off", {1, 0.5f, 30}, 0.5f, 1.0f, 17},
        {"paused game still resets", {1, 0.5f, 30}, 0.5f, 0.0f, 17},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetRig rig(c.at, glm::quat(1, 0, 0, 0), c.lerpSpeed);
        // With a time scale of 0 the count is still expected to be 17, so the easing has to
        // advance per frame and not by scaled game time.
        rig.engine.setTimeScale(c.timeScale);
        rig.reset->OnResetClicked();
        EXPECT_TRUE(rig.physicsOff());
        // Only a speed of exactly 1 places the car on the target within the press itself; the
        // other cases are still on their way here.
        if (c.lerpSpeed == 1.0f) {
            EXPECT_EQ(rig.car->transform().position(), glm::vec3(0, 0.5f, 30));
        }
        EXPECT_EQ(rig.framesUntilRestored(), c.expectedFrames);
        // The routine must have ended along with the reset; one left running would keep pulling
        // the car back after the player regains control.
        EXPECT_EQ(rig.engine.routineCount(), 0u);
    }
}

TEST(CarReset, TwoPressesReachTheTargetSoonerAndRestorePhysics) {
    ResetRig once({6, 3, 80}, onRoof());
    once.reset->OnResetClicked();
    const int single = once.framesUntilRestored();

    ResetRig twice({6, 3, 80}, onRoof());
    twice.reset->OnResetClicked();
    twice.reset->OnResetClicked();
    // A second press neither cancels the first routine nor is ignored. Both run side by side and
    // each closes half of the remaining gap, so about a quarter of it is left after a frame, which
    // is why the doubled reset finishes sooner.
    EXPECT_EQ(twice.engine.routineCount(), 2u);
    const int doubled = twice.framesUntilRestored();
    EXPECT_LT(doubled, single);
    // Both routines have to end, not just the first to arrive, or the remaining one would switch
    // or move the car after physics is back.
    EXPECT_EQ(twice.engine.routineCount(), 0u);
    EXPECT_TRUE(twice.physicsOn());
}

TEST(CarReset, RoutineCanBeStartedByOthersWithTheirOwnTarget) {
    ResetRig rig({2, 1, 10}, glm::quat(1, 0, 0, 0));
    // The caller passes position and rotation itself, so this path skips the target that a button
    // press works out from the car's place. The routine has to switch physics off and on again
    // without the click handler's help.
    rig.reset->startRoutine(PlayerCarResetButton::Instance->ResetCarCoroutine({0, 0.5f, 10}, glm::quat(1, 0, 0, 0)));
    // A result above 0 rules out the -1 that stands for a reset that did not finish within the
    // limit.
    EXPECT_GT(rig.framesUntilRestored(), 0);
    EXPECT_LT(glm::distance(rig.car->transform().position(), glm::vec3(0, 0.5f, 10)), 1e-5f);
}

}  // namespace game_vehicle_test
