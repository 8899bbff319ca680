// Our ray-cast cars against Bullet's own btRaycastVehicle, each pair measured in the same run with
// the same workload on both sides:
// - the real driving scene: the two-way forest run with the player's car and every car of the
//   traffic pool on the road, its physics step (hooks, world step, contact hooks) against the
//   same cars as btRaycastVehicles in a Bullet world holding the same static boxes;
// - the shape of it alone: 1 player-sized and 30 traffic-sized cars on 40 road boxes, each car
//   casting 8 downward rays (4 springs, 4 grip) and taking spring, drive and grip forces at its
//   wheel points, with a trigger zone around the player; once as described, once with the front
//   wheel points re-aimed every step as the game's steering does (their grip rays then differ
//   from their spring rays and cannot reuse them).
// The two sides take turns: each round puts both sides' cars back where they started, lets them
// settle onto their springs (so every timed step has the same contacts), then times them in
// alternating blocks of steps; the median of the rounds' ratios per car is what to read. The CPU is kept busy for a moment
// before the first round so its clock has ramped up. Also reported: heap allocations per step
// after warm-up, operator new and Bullet's own allocator (which does not go through operator new).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include <btBulletDynamicsCommon.h>
#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Script.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/vehicle/CarPhysicsMaster.h"

#include "bench/FullTrafficRun.h"

// ---------------------------------------------------------------------------------------------
// Allocation counting: operator new (AllocationCounter, on for the whole run) and Bullet's own
// allocator.

namespace {
using bench::AllocationCounter;
using Clock = std::chrono::steady_clock;

size_t g_bulletCalls = 0;

void* bulletAlloc(size_t n) {
    ++g_bulletCalls;
    return std::malloc(n);
}
void bulletFree(void* p) { std::free(p); }

// Bullet allocates through its own hook, not operator new: count both.
const bool g_countingOn = [] {
    btAlignedAllocSetCustom(bulletAlloc, bulletFree);
    AllocationCounter::counting = true;
    return true;
}();
}  // namespace

namespace {

constexpr int kTrafficCars = 30;
constexpr int kCars = kTrafficCars + 1;
constexpr int kRoadBoxes = 40;
constexpr float kRoadLength = 60.0f;
constexpr float kStep = 0.02f;
// A round: back to the start, settle, then the timed steps. Settling takes the cars from where
// they are put down onto their springs; 40 steps (0.8 s) leave them bouncing less than a
// millimetre.
constexpr int kSettleSteps = 40;
constexpr int kTimedSteps = 60;
constexpr int kWarmUpRounds = 2;  // timed but not counted
constexpr int kRounds = 40;

// The CPU's clock ramps up under load: keep it busy before the first round.
void spin(double seconds) {
    const auto until = Clock::now() + std::chrono::duration<double>(seconds);
    volatile double x = 1.0;
    while (Clock::now() < until)
        for (int i = 0; i < 1000; ++i) x = x * 1.0000001 + 1e-9;
}

// One side of a comparison: how to put its cars back, one step, and how many cars it steps.
struct Side {
    std::function<void()> reset;
    std::function<void()> step;  // one untimed step
    // One timed step: its microseconds. The default times `step` whole.
    std::function<double()> timedStep;
    int cars = 0;
    std::vector<double> times;  // microseconds a step, counted rounds only
    std::vector<double> round;  // this round's
    size_t newCalls = 0, bulletCalls = 0, steps = 0;

    Side(std::function<void()> r, std::function<void()> s, std::function<double()> t, int n)
        : reset(std::move(r)), step(std::move(s)), timedStep(std::move(t)), cars(n) {}

    double timed() {
        if (timedStep) return timedStep();
        const auto t0 = Clock::now();
        step();
        return std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
    }
    void settle() {
        reset();
        round.clear();
        for (int i = 0; i < kSettleSteps; ++i) step();
    }
    void block(int n) {
        const size_t newBefore = AllocationCounter::allocations, bulletBefore = g_bulletCalls;
        for (int i = 0; i < n; ++i) round.push_back(timed());
        newCalls += AllocationCounter::allocations - newBefore;
        bulletCalls += g_bulletCalls - bulletBefore;
        steps += static_cast<size_t>(n);
    }
    double roundPerCar() { return bench::median(round) / cars; }
};

// Both sides in turns. Each round settles both, then times them in alternating blocks of steps,
// so that whatever else the machine does falls on both alike; a round's ratio is that of its two
// medians per car, and the ratio reported is the median of the rounds'. Also reported: each
// side's median step and cost per car, and our allocations per step.
void compare(benchmark::State& state, Side& ours, Side& bullet) {
    constexpr int kBlock = 10;
    spin(0.3);
    std::vector<double> ratios;
    int round = 0;
    for (auto _ : state) {
        ours.settle();
        bullet.settle();
        for (int b = 0; b < kTimedSteps / kBlock; ++b) {
            // Alternate who goes first, so neither side always follows the other's cache footprint.
            (b % 2 ? bullet : ours).block(kBlock);
            (b % 2 ? ours : bullet).block(kBlock);
        }
        if (round++ < kWarmUpRounds) {
            ours.newCalls = ours.bulletCalls = ours.steps = 0;
            continue;
        }
        for (Side* s : {&ours, &bullet}) s->times.insert(s->times.end(), s->round.begin(), s->round.end());
        ratios.push_back(ours.roundPerCar() / bullet.roundPerCar());
    }
    // Counted before the counters below, whose map allocates.
    auto perStep = [](size_t calls, const Side& s) { return s.steps ? double(calls) / double(s.steps) : 0.0; };
    const double oursNew = perStep(ours.newCalls, ours), oursBullet = perStep(ours.bulletCalls, ours);
    state.counters["cars"] = ours.cars;
    state.counters["ours_step_us"] = bench::median(ours.times);
    state.counters["ours_us_per_car"] = bench::median(ours.times) / ours.cars;
    state.counters["bullet_step_us"] = bench::median(bullet.times);
    state.counters["bullet_us_per_car"] = bench::median(bullet.times) / bullet.cars;
    state.counters["ours_to_bullet"] = bench::median(ratios);
    state.counters["ours_new_per_step"] = oursNew;
    state.counters["ours_bullet_allocs_per_step"] = oursBullet;
}

// ---------------------------------------------------------------------------------------------
// Bullet's btRaycastVehicle: a world of static boxes and cars, each a chassis of boxes on four
// ray-cast wheels.

struct BulletWorld {
    struct Box {
        glm::vec3 position;
        glm::quat rotation;
        glm::vec3 halfExtents;
    };
    struct Car {
        glm::vec3 position;  // of the centre of mass
        glm::quat rotation;
        float mass = 1000.0f;
        float drag = 0.0f;
        std::vector<Box> chassis;         // relative to the centre of mass
        std::vector<glm::vec3> wheels;    // likewise
        float restLength = 0.4f, radius = 0.35f, stiffness = 10.0f, damping = 2.3f;
        float accel = 0.0f;               // along its forward axis, mass-independent
    };

    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    btDefaultVehicleRaycaster raycaster{&world};
    std::vector<std::unique_ptr<btBoxShape>> shapes;
    std::vector<std::unique_ptr<btCompoundShape>> compounds;
    std::vector<std::unique_ptr<btRigidBody>> fixed;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<std::unique_ptr<btRaycastVehicle>> vehicles;
    std::vector<Car> cars;

    static btTransform pose(const glm::vec3& p, const glm::quat& q) {
        return btTransform(btQuaternion(q.x, q.y, q.z, q.w), btVector3(p.x, p.y, p.z));
    }
    btBoxShape* boxShape(const glm::vec3& h) {
        shapes.push_back(std::make_unique<btBoxShape>(btVector3(h.x, h.y, h.z)));
        return shapes.back().get();
    }

    BulletWorld(const std::vector<Box>& statics, std::vector<Car> carsIn) : cars(std::move(carsIn)) {
        world.setGravity(btVector3(0, -9.81f, 0));
        for (const Box& b : statics) {
            // Static rigid bodies: the vehicle's ray caster only stands on rigid bodies.
            auto body = std::make_unique<btRigidBody>(0.0f, nullptr, boxShape(b.halfExtents));
            body->setWorldTransform(pose(b.position, b.rotation));
            world.addRigidBody(body.get());
            fixed.push_back(std::move(body));
        }
        for (const Car& c : cars) {
            auto shape = std::make_unique<btCompoundShape>(false, static_cast<int>(c.chassis.size()));
            for (const Box& b : c.chassis) shape->addChildShape(pose(b.position, b.rotation), boxShape(b.halfExtents));
            btVector3 inertia;
            shape->calculateLocalInertia(c.mass, inertia);
            auto body = std::make_unique<btRigidBody>(c.mass, nullptr, shape.get(), inertia);
            body->setActivationState(DISABLE_DEACTIVATION);
            body->setDamping(0.0f, 0.0f);
            world.addRigidBody(body.get());
            btRaycastVehicle::btVehicleTuning tuning;
            tuning.m_suspensionStiffness = c.stiffness;
            tuning.m_suspensionDamping = c.damping;
            tuning.m_suspensionCompression = c.damping;
            tuning.m_frictionSlip = 10.0f;
            auto vehicle = std::make_unique<btRaycastVehicle>(tuning, body.get(), &raycaster);
            vehicle->setCoordinateSystem(0, 1, 2);
            for (size_t w = 0; w < c.wheels.size(); ++w) {
                const glm::vec3& at = c.wheels[w];
                vehicle->addWheel(btVector3(at.x, at.y, at.z), btVector3(0, -1, 0), btVector3(-1, 0, 0), c.restLength,
                                  c.radius, tuning, at.z > 0.0f);
            }
            world.addAction(vehicle.get());
            compounds.push_back(std::move(shape));
            bodies.push_back(std::move(body));
            vehicles.push_back(std::move(vehicle));
        }
        reset();
    }

    ~BulletWorld() {
        for (auto& v : vehicles) world.removeAction(v.get());
        for (auto& b : bodies) world.removeRigidBody(b.get());
        for (auto& b : fixed) world.removeRigidBody(b.get());
    }

    void reset() {
        for (size_t i = 0; i < cars.size(); ++i) {
            btRigidBody& b = *bodies[i];
            b.setWorldTransform(pose(cars[i].position, cars[i].rotation));
            b.setInterpolationWorldTransform(b.getWorldTransform());
            b.setLinearVelocity(btVector3(0, 0, 0));
            b.setAngularVelocity(btVector3(0, 0, 0));
            b.clearForces();
            vehicles[i]->resetSuspension();
            world.updateSingleAabb(&b);
        }
    }

    // The drive as our cars take it, our drag law, then one fixed step.
    void step() {
        for (size_t i = 0; i < vehicles.size(); ++i) {
            btRaycastVehicle& v = *vehicles[i];
            btRigidBody& b = *bodies[i];
            const float force = cars[i].accel * cars[i].mass / static_cast<float>(v.getNumWheels());
            for (int w = 0; w < v.getNumWheels(); ++w) {
                v.applyEngineForce(force, w);
                v.setSteeringValue(0.0f, w);
            }
            b.setLinearVelocity(b.getLinearVelocity() / (1.0f + cars[i].drag * kStep));
        }
        world.stepSimulation(kStep, 0, kStep);
    }
};

// ---------------------------------------------------------------------------------------------
// The real driving scene and the same cars in Bullet.

glm::vec3 worldCenter(const engine::BoxCollider& c) { return c.worldPosition() + c.worldRotation() * c.center(); }

// The static solid boxes of the scene the cars could stand on or touch.
std::vector<BulletWorld::Box> staticBoxes() {
    std::vector<BulletWorld::Box> out;
    for (engine::BoxCollider* c : engine::GameObject::findObjectsOfType<engine::BoxCollider>()) {
        if (!c->isActiveAndEnabled() || c->isTrigger() || c->attachedRigidbody()) continue;
        out.push_back({worldCenter(*c), c->worldRotation(), c->size() * 0.5f});
    }
    return out;
}

// A car of the scene as it stands now: its solid boxes, mass, wheel points and springs.
BulletWorld::Car mirror(engine::GameObject& car) {
    BulletWorld::Car out;
    auto* rb = car.getComponent<engine::Rigidbody>();
    auto* physics = car.getComponent<game::CarPhysicsMaster>();
    out.position = rb->worldCenterOfMass();
    out.rotation = rb->rotation();
    out.mass = rb->mass();
    out.drag = rb->drag();
    const glm::quat toLocal = glm::conjugate(out.rotation);
    for (engine::Collider* c : rb->colliders())
        if (auto* box = dynamic_cast<engine::BoxCollider*>(c))
            out.chassis.push_back(
                {toLocal * (worldCenter(*box) - out.position), toLocal * box->worldRotation(), box->size() * 0.5f});
    for (engine::GameObject* w : physics->allWheelsTransform)
        out.wheels.push_back(toLocal * (w->transform().position() - out.position));
    out.restLength = physics->springRestLength;
    out.radius = physics->wheelsRadius;
    // Bullet scales its spring and damper by the chassis mass.
    out.stiffness = physics->springForce / out.mass;
    out.damping = physics->dampingFroce / out.mass;
    out.accel = physics->idleSpeed;
    return out;
}

// The scene's physics step against Bullet's vehicles. The player's car stands; the traffic drives
// at its own speeds. Each round puts every car of the pool back on the road where it started.
void BM_DrivingSceneAgainstBullet(benchmark::State& state) {
    bench::FullTrafficRun run("overtake-physics-bench", false);
    if (!run.traffic) return state.SkipWithError("the scene has no traffic pool");
    run.seconds(1.0);
    const glm::vec3 playerAt = run.player->transform().position();
    const glm::quat playerRot = run.player->transform().rotation();
    auto& clock = run.addStepClock();
    auto putBack = [&] {
        run.player->transform().setPositionAndRotation(playerAt, playerRot);
        if (auto* rb = run.player->getComponent<engine::Rigidbody>()) {
            rb->setVelocity(glm::vec3(0.0f));
            rb->setAngularVelocity(glm::vec3(0.0f));
        }
        run.fillPool();
    };
    putBack();
    for (int i = 0; i < kSettleSteps; ++i) run.engine.frame(kStep);

    std::vector<BulletWorld::Car> cars{mirror(*run.player)};
    for (engine::GameObject* car : run.traffic->gameObjectPool) cars.push_back(mirror(*car));
    BulletWorld bullet(staticBoxes(), cars);

    std::vector<double> clocked;
    clocked.reserve(4);
    clock.out = &clocked;
    Side ours{putBack, [&] { run.engine.frame(kStep); },
              [&] {
                  clocked.clear();
                  clock.recording = true;
                  run.engine.frame(kStep);
                  clock.recording = false;
                  return clocked.empty() ? 0.0 : clocked.front();
              },
              1 + run.traffic->activeCount()};
    Side theirs{[&] { bullet.reset(); }, [&] { bullet.step(); }, {}, static_cast<int>(cars.size())};
    compare(state, ours, theirs);
    state.counters["static_boxes"] = static_cast<double>(bullet.fixed.size());
    state.counters["traffic_active"] = run.traffic->activeCount();
}
BENCHMARK(BM_DrivingSceneAgainstBullet)->Iterations(kWarmUpRounds + kRounds)->Unit(benchmark::kMillisecond);

// ---------------------------------------------------------------------------------------------
// Our ray-cast car on its own: the shape of the game's car physics steps.

glm::vec3 carStart(int i) {
    if (i == 0) return {0.0f, 0.85f, 10.0f};
    const float lanes[] = {-7.0f, -3.5f, 3.5f, 7.0f};
    return {lanes[i % 4], 0.85f, 20.0f + 18.0f * static_cast<float>(i)};
}

class BenchCar : public engine::Script {
public:
    engine::Rigidbody* rb = nullptr;
    engine::Transform* wheels[4] = {};  // LR, LF, RF, RR
    float springForce = 10000.0f, damping = 1500.0f, restLength = 0.4f, wheelRadius = 0.35f;
    float accel = 0.0f, traction = 150.0f;
    bool steer = false;  // re-aim the front wheel points every step, as the game's steering does

    void onPhysicsStep() override {
        // Suspension: 4 rays.
        for (engine::Transform* w : wheels) {
            const glm::vec3 p = w->position();
            const glm::vec3 up = w->up();
            engine::RaycastHit hit;
            if (!engine::Physics::Raycast(p, -up, restLength + wheelRadius, hit)) continue;
            const float f = springForce * (restLength + wheelRadius - hit.distance) -
                            damping * glm::dot(rb->getPointVelocity(p), up);
            rb->addForceAtPosition(up * f, p);
        }
        // Drive at the front wheels, mass-independent.
        for (engine::Transform* w : {wheels[1], wheels[2]})
            rb->addForceAtPosition(w->forward() * (accel / 2.0f), w->position(), engine::ForceMode::Acceleration);
        // Steering toward straight ahead.
        if (steer)
            for (engine::Transform* w : {wheels[1], wheels[2]})
                w->setRotation(engine::quatLerp(w->rotation(), glm::quat(1, 0, 0, 0), 0.5f));
        // Grip: 4 rays of unlimited length.
        for (engine::Transform* w : wheels) {
            const glm::vec3 p = w->position();
            engine::RaycastHit hit;
            if (!engine::Physics::Raycast(p, -w->up(), hit)) continue;
            const glm::vec3 r = w->right();
            const float g = -glm::dot(rb->getPointVelocity(p), r) * traction / kStep;
            rb->addForceAtPosition(r * g, p);
        }
    }
};

struct OurScene {
    engine::Engine engine;
    std::vector<engine::GameObject*> cars;

    explicit OurScene(bool steer) {
        engine::Scene& s = engine.scenes().active();
        for (int i = 0; i < kRoadBoxes; ++i) {
            engine::GameObject& road = s.createObject("Road");
            road.setLayer(engine::LayerMask::Ground);
            road.transform().setPosition(glm::vec3(0.0f, -0.5f, static_cast<float>(i) * kRoadLength));
            road.addComponent<engine::BoxCollider>().setSize(glm::vec3(20.0f, 1.0f, kRoadLength));
        }
        for (int i = 0; i < kCars; ++i) {
            const bool player = i == 0;
            engine::GameObject& car = s.createObject(player ? "Player" : "Traffic");
            cars.push_back(&car);
            car.setTag(player ? "Player" : "TrafficCar");
            car.setLayer(engine::LayerMask::RaycastTarget);
            car.transform().setPosition(carStart(i));
            auto& col = car.addComponent<engine::BoxCollider>();
            col.setSize(player ? glm::vec3(2.0f, 1.0f, 4.0f) : glm::vec3(2.2f, 1.4f, 4.6f));
            auto& rb = car.addComponent<engine::Rigidbody>();
            rb.setMass(player ? 1000.0f : 1200.0f);
            rb.setDrag(player ? 1.0f : 2.0f);
            rb.setCenterOfMass(glm::vec3(0.0f, -0.2f, 0.0f));
            auto& drive = car.addComponent<BenchCar>();
            drive.rb = &rb;
            drive.accel = player ? 20.0f : 6.0f;
            drive.steer = steer;
            if (!player) drive.springForce = 12000.0f;
            const char* names[] = {"LR", "LF", "RF", "RR"};
            for (int w = 0; w < 4; ++w) {
                engine::GameObject& wheel = s.createObject(names[w], &car);
                const float x = names[w][0] == 'L' ? -0.9f : 0.9f;
                const float z = names[w][1] == 'F' ? 1.5f : -1.5f;
                wheel.transform().setLocalPosition(glm::vec3(x, -0.3f, z));
                drive.wheels[w] = &wheel.transform();
            }
            if (player) {
                engine::GameObject& zone = s.createObject("NearMiss", &car);
                zone.setLayer(engine::LayerMask::IgnoreRaycast);
                auto& z = zone.addComponent<engine::BoxCollider>();
                z.setSize(glm::vec3(7.0f, 2.0f, 8.0f));
                z.setIsTrigger(true);
            }
        }
    }

    void reset() {
        for (size_t i = 0; i < cars.size(); ++i) {
            cars[i]->transform().setPositionAndRotation(carStart(static_cast<int>(i)), glm::quat(1, 0, 0, 0));
            auto* rb = cars[i]->getComponent<engine::Rigidbody>();
            rb->setVelocity(glm::vec3(0.0f));
            rb->setAngularVelocity(glm::vec3(0.0f));
        }
    }
};

// The same cars as Bullet's vehicles: chassis shifted so the centre of mass sits 0.2 below the
// box centre, wheels at the same points, the same drive and drag.
std::vector<BulletWorld::Car> benchCars() {
    std::vector<BulletWorld::Car> out;
    for (int i = 0; i < kCars; ++i) {
        const bool player = i == 0;
        BulletWorld::Car c;
        c.position = carStart(i) + glm::vec3(0.0f, -0.2f, 0.0f);
        c.rotation = glm::quat(1, 0, 0, 0);
        c.mass = player ? 1000.0f : 1200.0f;
        c.drag = player ? 1.0f : 2.0f;
        c.chassis.push_back({glm::vec3(0.0f, 0.2f, 0.0f), glm::quat(1, 0, 0, 0),
                             player ? glm::vec3(1.0f, 0.5f, 2.0f) : glm::vec3(1.1f, 0.7f, 2.3f)});
        for (int w = 0; w < 4; ++w)
            c.wheels.push_back({(w == 0 || w == 1) ? -0.9f : 0.9f, -0.1f, (w == 1 || w == 2) ? 1.5f : -1.5f});
        c.stiffness = (player ? 10000.0f : 12000.0f) / c.mass;
        c.damping = 1500.0f / c.mass;
        c.accel = player ? 20.0f : 6.0f;
        out.push_back(c);
    }
    return out;
}

std::vector<BulletWorld::Box> benchRoad() {
    std::vector<BulletWorld::Box> out;
    for (int i = 0; i < kRoadBoxes; ++i)
        out.push_back({glm::vec3(0.0f, -0.5f, static_cast<float>(i) * kRoadLength), glm::quat(1, 0, 0, 0),
                       glm::vec3(10.0f, 0.5f, kRoadLength * 0.5f)});
    return out;
}

void runBenchCars(benchmark::State& state, bool steer) {
    OurScene scene(steer);
    BulletWorld bullet(benchRoad(), benchCars());
    Side ours{[&] { scene.reset(); }, [&] { scene.engine.frame(kStep); }, {}, kCars};
    Side theirs{[&] { bullet.reset(); }, [&] { bullet.step(); }, {}, kCars};
    compare(state, ours, theirs);
}

// Springs, drive and grip at the wheel points.
void BM_RayCastCarsAgainstBullet(benchmark::State& state) { runBenchCars(state, false); }
BENCHMARK(BM_RayCastCarsAgainstBullet)->Iterations(kWarmUpRounds + kRounds)->Unit(benchmark::kMillisecond);

// The same, with the front wheel points re-aimed every step (the game's steering step).
void BM_RayCastCarsSteeringAgainstBullet(benchmark::State& state) { runBenchCars(state, true); }
BENCHMARK(BM_RayCastCarsSteeringAgainstBullet)->Iterations(kWarmUpRounds + kRounds)->Unit(benchmark::kMillisecond);

}  // namespace
