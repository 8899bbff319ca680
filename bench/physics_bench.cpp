// One physics step of a driving scene: 1 player-sized and 30 traffic-sized ray-cast cars on 40
// road boxes, each car casting 8 downward rays (4 springs, 4 grip) and taking spring, drive and
// grip forces at its wheel points; a trigger zone around the player. Once as described, once with
// the front wheel points re-aimed every step as the game's steering does (their grip rays then
// differ from their spring rays and cannot reuse them). The same 31 cars are then run as Bullet's
// own btRaycastVehicle for comparison. Reported: median step, cost per car, the
// ratio of the two, and heap allocations per step after warm-up: operator new, and Bullet's own
// allocator (which does not go through operator new) separately.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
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

#include "bench/AllocationCounter.h"

// ---------------------------------------------------------------------------------------------
// Allocation counting: operator new (AllocationCounter, on for the whole run) and Bullet's own
// allocator.

namespace {
using bench::AllocationCounter;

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
constexpr int kWarmUpSteps = 100;

double g_oursMedianUs = 0.0;
double g_oursSteeringMedianUs = 0.0;

double median(std::vector<double>& v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

// Runs `step` once per benchmark iteration, timing each, and reports the median step, the cost per
// car and the allocations per step (operator new and Bullet's allocator); returns the median.
template <class Step>
double timeSteps(benchmark::State& state, Step&& step) {
    std::vector<double> times;
    times.reserve(1 << 16);
    const size_t newBefore = AllocationCounter::allocations, bulletBefore = g_bulletCalls;
    size_t steps = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        step();
        const auto t1 = std::chrono::steady_clock::now();
        if (times.size() < times.capacity()) times.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
        ++steps;
    }
    // Counted before the counters below, whose map allocates.
    const size_t newCalls = AllocationCounter::allocations - newBefore, bulletCalls = g_bulletCalls - bulletBefore;
    const double perStep = steps ? 1.0 / static_cast<double>(steps) : 0.0;
    const double med = median(times);
    state.counters["median_step_us"] = med;
    state.counters["us_per_car"] = med / kCars;
    state.counters["new_per_step"] = static_cast<double>(newCalls) * perStep;
    state.counters["bullet_allocs_per_step"] = static_cast<double>(bulletCalls) * perStep;
    return med;
}

glm::vec3 carStart(int i) {
    if (i == 0) return {0.0f, 0.85f, 10.0f};
    const float lanes[] = {-7.0f, -3.5f, 3.5f, 7.0f};
    return {lanes[i % 4], 0.85f, 20.0f + 18.0f * static_cast<float>(i)};
}

// ---------------------------------------------------------------------------------------------
// Our ray-cast car: the shape of the game's car physics steps.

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
};

void runOurs(benchmark::State& state, bool steer) {
    OurScene scene(steer);
    for (int i = 0; i < kWarmUpSteps; ++i) scene.engine.frame(kStep);
    (steer ? g_oursSteeringMedianUs : g_oursMedianUs) = timeSteps(state, [&] { scene.engine.frame(kStep); });
    state.counters["player_z"] = scene.engine.scenes().active().roots()[kRoadBoxes]->transform().position().z;
}

// Springs, drive and grip at the wheel points.
void BM_RayCastCars(benchmark::State& state) { runOurs(state, false); }
BENCHMARK(BM_RayCastCars)->Iterations(2000)->Unit(benchmark::kMicrosecond);

// The same, with the front wheel points re-aimed every step (the game's steering step).
void BM_RayCastCarsSteering(benchmark::State& state) { runOurs(state, true); }
BENCHMARK(BM_RayCastCarsSteering)->Iterations(2000)->Unit(benchmark::kMicrosecond);

// ---------------------------------------------------------------------------------------------
// The same cars as Bullet's btRaycastVehicle.

struct BulletScene {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    btBoxShape roadShape{btVector3(10.0f, 0.5f, kRoadLength * 0.5f)};
    btBoxShape playerShape{btVector3(1.0f, 0.5f, 2.0f)};
    btBoxShape trafficShape{btVector3(1.1f, 0.7f, 2.3f)};
    std::vector<std::unique_ptr<btRigidBody>> roads;
    std::vector<std::unique_ptr<btCompoundShape>> chassisShapes;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    btDefaultVehicleRaycaster raycaster{&world};
    std::vector<std::unique_ptr<btRaycastVehicle>> vehicles;

    BulletScene() {
        world.setGravity(btVector3(0, -9.81f, 0));
        for (int i = 0; i < kRoadBoxes; ++i) {
            // Static rigid bodies: the vehicle's ray caster only stands on rigid bodies.
            auto road = std::make_unique<btRigidBody>(0.0f, nullptr, &roadShape);
            road->setWorldTransform(
                btTransform(btQuaternion::getIdentity(), btVector3(0.0f, -0.5f, static_cast<float>(i) * kRoadLength)));
            world.addRigidBody(road.get());
            roads.push_back(std::move(road));
        }
        btRaycastVehicle::btVehicleTuning tuning;
        tuning.m_suspensionStiffness = 10.0f;
        tuning.m_suspensionDamping = 2.3f;
        tuning.m_suspensionCompression = 4.4f;
        tuning.m_frictionSlip = 10.0f;
        for (int i = 0; i < kCars; ++i) {
            const bool player = i == 0;
            const float mass = player ? 1000.0f : 1200.0f;
            // Chassis shifted so the centre of mass sits 0.2 below the box centre, as above.
            auto shape = std::make_unique<btCompoundShape>(false, 1);
            shape->addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 0.2f, 0)),
                                 player ? &playerShape : &trafficShape);
            btVector3 inertia;
            shape->calculateLocalInertia(mass, inertia);
            const glm::vec3 p = carStart(i);
            auto body = std::make_unique<btRigidBody>(mass, nullptr, shape.get(), inertia);
            body->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y - 0.2f, p.z)));
            body->setActivationState(DISABLE_DEACTIVATION);
            body->setDamping(player ? 0.02f : 0.04f, 0.05f);
            world.addRigidBody(body.get());
            auto vehicle = std::make_unique<btRaycastVehicle>(tuning, body.get(), &raycaster);
            vehicle->setCoordinateSystem(0, 1, 2);
            for (int w = 0; w < 4; ++w) {
                const float x = (w == 0 || w == 1) ? -0.9f : 0.9f;
                const float z = (w == 1 || w == 2) ? 1.5f : -1.5f;
                vehicle->addWheel(btVector3(x, -0.1f, z), btVector3(0, -1, 0), btVector3(-1, 0, 0), 0.4f, 0.35f,
                                  tuning, w == 1 || w == 2);
            }
            world.addAction(vehicle.get());
            chassisShapes.push_back(std::move(shape));
            bodies.push_back(std::move(body));
            vehicles.push_back(std::move(vehicle));
        }
    }

    ~BulletScene() {
        for (auto& v : vehicles) world.removeAction(v.get());
        for (auto& b : bodies) world.removeRigidBody(b.get());
        for (auto& r : roads) world.removeRigidBody(r.get());
    }

    void step() {
        for (size_t i = 0; i < vehicles.size(); ++i) {
            btRaycastVehicle& v = *vehicles[i];
            const float top = i == 0 ? 20.0f : 3.0f;
            const float force = v.getCurrentSpeedKmHour() / 3.6f < top ? (i == 0 ? 20000.0f : 7200.0f) : 0.0f;
            v.applyEngineForce(force * 0.5f, 1);
            v.applyEngineForce(force * 0.5f, 2);
            v.setSteeringValue(0.0f, 1);
            v.setSteeringValue(0.0f, 2);
        }
        world.stepSimulation(kStep, 0, kStep);
    }
};

void BM_BulletRaycastVehicles(benchmark::State& state) {
    BulletScene scene;
    for (int i = 0; i < kWarmUpSteps; ++i) scene.step();
    const double med = timeSteps(state, [&] { scene.step(); });
    if (g_oursMedianUs > 0.0) state.counters["ours_to_bullet"] = g_oursMedianUs / med;
    if (g_oursSteeringMedianUs > 0.0) state.counters["steering_to_bullet"] = g_oursSteeringMedianUs / med;
    state.counters["player_z"] = scene.bodies[0]->getWorldTransform().getOrigin().z();
}
BENCHMARK(BM_BulletRaycastVehicles)->Iterations(2000)->Unit(benchmark::kMicrosecond);

}  // namespace
