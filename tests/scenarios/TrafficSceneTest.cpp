// The traffic of the driving scenes: one pool per map, made of well-formed cars of every kind;
// cars that stand and drive steadily on their springs and stop for a car ahead; waves in both
// directions on a two-way road and one on a one-way road while the gas is held, with no object
// made or freed during the run; and a car the player hits spins off smoking and leaves.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "content/data/Tuning.h"
#include "content/models/TrafficCarTemplate.h"
#include "content/models/TrafficCarModel.h"
#include "content/scenes/TrafficContactCounter.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/traffic/TrafficCarHit.h"
#include "game/traffic/TrafficCarPhysics.h"
#include "game/traffic/TrafficCarPoolSpawner.h"
#include "game/traffic/TrafficCarsDestroy.h"
#include "game/vehicle/PlayerCarPhysics.h"
#include "game/world/RoadDestroy.h"
#include "support/DriveRig.h"

namespace scenarios_traffic_scene_test {

using content::TrafficCarModel;
using engine::GameObject;
using testsupport::DriveRig;

// Only the map check walks this list, so a scene name added here gets that whole inspection; the
// other tests choose their own scene or take the rig's default.
const char* const kDrivingScenes[] = {"CityDayScene", "CityNightScene", "SubDayScene",
                                      "SubNightScene", "ForestScene",  "BeachScene"};

// Looks the pool up by object name on every call and gives null if the object or its component is
// absent. Most callers use the result unchecked, so a DriveRig must be alive. The pointer belongs
// to that rig's scene; fetch it again after building another rig.
game::TrafficCarPoolSpawner* spawner() {
    GameObject* g = GameObject::find("TrafficCarPoolSpawner");
    return g ? g->getComponent<game::TrafficCarPoolSpawner>() : nullptr;
}

// Tells a car's kind by an exact match of its object name with the template names, so a copy whose
// name gained a suffix would match none. A stranger is reported as a failure that does not stop
// the test, and then counts as a Saloon so that the caller can carry on.
TrafficCarModel::Kind kindOf(const GameObject& car) {
    for (int k = 0; k < TrafficCarModel::kKinds; ++k) {
        const auto kind = static_cast<TrafficCarModel::Kind>(k);
        if (car.name() == content::TrafficCarTemplate::templateName(kind)) return kind;
    }
    ADD_FAILURE() << "not a traffic kind: " << car.name();
    return TrafficCarModel::Kind::Saloon;
}

// The first car of the pool of each kind.
std::map<TrafficCarModel::Kind, GameObject*> oneOfEachKind() {
    std::map<TrafficCarModel::Kind, GameObject*> cars;
    // emplace leaves an existing entry alone, which is what keeps the first car of a kind and
    // passes over later ones. A kind the pool lacks has no entry at all, and reading it with []
    // would insert a null pointer.
    for (GameObject* car : spawner()->gameObjectPool) cars.emplace(kindOf(*car), car);
    return cars;
}

// What the pool does with a car: switched off, moved, switched on.
void place(GameObject& car, const glm::vec3& position, float yaw = 0.0f) {
    // The car is moved while it is off, so whatever runs on activation already sees the new
    // position and heading. Going off first also makes this work on a car that is on, which would
    // otherwise get no fresh activation.
    car.setActive(false);
    car.transform().setPosition(position);
    car.transform().setRotation(engine::euler(0.0f, yaw, 0.0f));
    car.setActive(true);
}

// Frames with the car's push held at `idle` (activation picks its own from the player's top value).
void drive(DriveRig& rig, GameObject& car, float idle, double seconds) {
    auto* physics = car.getComponent<game::TrafficCarPhysics>();
    // The push is written before each frame, so the value picked at activation never reaches the
    // physics as long as this follows place() with no frame in between. The frame count is cut
    // down to a whole number: a duration of exactly kFrame gives 1 and runs one frame, anything
    // shorter runs none.
    for (long i = 0; i < static_cast<long>(seconds / DriveRig::kFrame); ++i) {
        physics->idleSpeed = idle;
        rig.frames(1);
    }
}

TEST(TrafficSceneTest, EveryMapHasOnePoolOfWellMadeCarsOfEveryKind) {
    const content::Tuning& tuning = content::Tuning::standard();
    for (const char* scene : kDrivingScenes) {
        SCOPED_TRACE(scene);
        DriveRig::Options o;
        o.scene = scene;
        DriveRig rig(o);
        // The pool is made once the scene is running, so it has to have a frame before it can be
        // inspected. Nobody presses the gas here, which is why every car can still be expected to
        // be off.
        rig.frames(1);
        int spawners = 0;
        // Counts over the whole scene, since a lookup by name returns one object and would hide a
        // second spawner.
        engine::SceneManager::activeScene().forEachObject(
            [&](GameObject& g) { spawners += g.getComponent<game::TrafficCarPoolSpawner>() != nullptr; });
        ASSERT_EQ(spawners, 1);
        game::TrafficCarPoolSpawner* pool = spawner();
        ASSERT_NE(pool, nullptr);
        // Instance is static and outlives each scene of the loop, so this also shows that the new
        // scene's pool has taken over from the previous one's.
        EXPECT_EQ(game::ObjectPoolingMaster::Instance, pool);
        // Lanes on the asphalt either side of the centre line.
        EXPECT_GE(pool->spawnPosXAxisMin, -6);
        EXPECT_LT(pool->spawnPosXAxisMin, 0);
        EXPECT_GT(pool->spawnPosXAxisMax, 1);
        EXPECT_LE(pool->spawnPosXAxisMax, 7);
        // Cars appear deep in the fog, on road that is already laid.
        const float seenFrom = static_cast<float>(pool->spawnPosZAxis) - tuning.camera.offset2.z;
        // How far into the fog a new car is, 0 at its start and 1 at its end, measured from the
        // camera and not from the player. With made-up numbers: a car placed at 170 and a camera
        // offset of -10 give 180 from the camera; fog from 100 to 200 makes that (180 - 100) / 100
        // = 0.8, just enough.
        EXPECT_GE((seenFrom - tuning.fog.start) / (tuning.fog.end - tuning.fog.start), 0.8f);
        EXPECT_LT(static_cast<float>(pool->spawnPosZAxis), tuning.road.distancePlayerSpawnPoint - 20.0f);
        EXPECT_GT(pool->timerMax, 0.0f);
        ASSERT_EQ(pool->gameObjectPool.size(), static_cast<size_t>(pool->gameObjectPoolSize));
        ASSERT_EQ(pool->gameObjectPrefab.size(), pool->gameObjectPool.size());

        std::set<TrafficCarModel::Kind> kinds;
        for (GameObject* car : pool->gameObjectPool) {
            ASSERT_NE(car, nullptr);
            SCOPED_TRACE(car->name());
            kinds.insert(kindOf(*car));
            EXPECT_FALSE(car->activeSelf()) << "made switched off";
            EXPECT_TRUE(car->compareTag("TrafficCar"));
            EXPECT_EQ(car->layer(), engine::LayerMask::RaycastTarget);
            auto* rb = car->getComponent<engine::Rigidbody>();
            ASSERT_NE(rb, nullptr);
            EXPECT_GT(rb->mass(), 500.0f);
            // One solid box round the body, on the tagged root.
            const auto boxes = car->getComponentsInChildren<engine::BoxCollider>(true);
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(&boxes[0]->gameObject(), car);
            EXPECT_FALSE(boxes[0]->isTrigger());
            // The expected box comes from the model's own dimensions, length along z and width
            // along x, so a model that is resized without its collider fails here.
            const TrafficCarModel::Dimensions& d = TrafficCarModel::dimensions(kindOf(*car));
            EXPECT_NEAR(boxes[0]->size().z, d.length, 1e-4f);
            EXPECT_NEAR(boxes[0]->size().x, d.width, 1e-4f);

            GameObject* rays = car->findChild("ForwardRays");
            ASSERT_NE(rays, nullptr);
            EXPECT_TRUE(rays->children().empty()) << "one push a step";
            for (const char* wheel : {"LR", "LF", "RF", "RR"}) {
                GameObject* w = car->findChild(wheel);
                ASSERT_NE(w, nullptr) << wheel;
                EXPECT_EQ(w->parent(), car) << wheel;
                // The wheel's name gives its place: a first letter L demands a local x below 0 and
                // R forbids it, a second letter F demands a local z above 0 and R forbids it. LR
                // must therefore be at negative x and not ahead of the car's origin.
                EXPECT_EQ(w->transform().localPosition().x < 0.0f, wheel[0] == 'L') << wheel;
                EXPECT_EQ(w->transform().localPosition().z > 0.0f, wheel[1] == 'F') << wheel;
                EXPECT_FALSE(w->getComponentsInChildren<engine::MeshRenderer>(true).empty()) << wheel << " is drawn";
            }

            auto* physics = car->getComponent<game::TrafficCarPhysics>();
            ASSERT_NE(physics, nullptr);
            EXPECT_EQ(physics->charSelect, game::CarPhysicsMaster::CharSelect::Traffic);
            EXPECT_EQ(physics->carBaseRb, rb);
            EXPECT_EQ(physics->groundLayer, engine::LayerMask::getMask("Ground"));
            // Far enough to stop behind a standing bus, short enough to keep to its own business.
            EXPECT_GE(static_cast<float>(physics->trafficForwardRayLength), d.length * 0.5f + 10.0f);
            // Together with the lower bound this limits the body as well: a 12 unit car needs 12 /
            // 2 + 10 = 16, exactly the cap, so a longer kind could not meet both.
            EXPECT_LE(physics->trafficForwardRayLength, 16);
            const float reach = physics->springRestLength + physics->wheelsRadius;
            // Weight on one wheel divided by the spring's stiffness is how far the spring sinks at
            // rest, and it may use up less than a quarter of the reach. For example 1200 kg on a
            // stiffness of 30000 sinks 1200 * 9.81 / 4 / 30000 = 0.098, which passes with a reach
            // of 1 (limit 0.25).
            EXPECT_LT(rb->mass() * 9.81f / 4.0f / physics->springForce, reach * 0.25f) << "springs carry the car";

            auto* destroy = car->getComponent<game::TrafficCarsDestroy>();
            auto* hit = car->getComponent<game::TrafficCarHit>();
            ASSERT_NE(destroy, nullptr);
            ASSERT_NE(hit, nullptr);
            GameObject* smoke = hit->smokeObject();
            ASSERT_NE(smoke, nullptr);
            // Both components must refer to the same smoke and scratch objects, and those must be
            // children of this very car; a reference left pointing at another car's child fails on
            // the parent check.
            EXPECT_EQ(destroy->smokeObject(), smoke);
            EXPECT_EQ(smoke->parent(), car);
            EXPECT_FALSE(smoke->activeSelf()) << "no smoke before a hit";
            EXPECT_NE(smoke->getComponent<engine::ParticleSystem>(), nullptr);
            ASSERT_NE(hit->scratchObject(), nullptr);
            EXPECT_EQ(destroy->scratchObject(), hit->scratchObject());
            EXPECT_EQ(hit->scratchObject()->parent(), car);
            EXPECT_FALSE(hit->scratchObject()->activeSelf());
        }
        EXPECT_EQ(kinds.size(), static_cast<size_t>(TrafficCarModel::kKinds)) << "every kind is on the road";
    }
}

// At rest the car stands level on all four wheels, each drawn touching the road, its body clear.
TEST(TrafficSceneTest, ACarAtRestStandsLevelOnItsWheels) {
    DriveRig rig;
    rig.frames(1);
    // The kinds take turns on one spot, each switched off before the next is placed, so no two of
    // them ever meet. The gas stays untouched, so the pool sends no traffic into the measurement.
    for (auto [kind, car] : oneOfEachKind()) {
        SCOPED_TRACE(car->name());
        place(*car, glm::vec3(6.0f, 0.5f, 40.0f));
        drive(rig, *car, 0.0f, 4.0);
        ASSERT_TRUE(car->activeSelf());
        const glm::vec3 p = car->transform().position();
        EXPECT_GT(car->transform().up().y, 0.999f);
        EXPECT_NEAR(p.x, 6.0f, 0.02f);
        EXPECT_NEAR(p.z, 40.0f, 0.3f) << "only the settling on its springs moved it";
        EXPECT_LT(glm::length(car->getComponent<engine::Rigidbody>()->velocity()), 0.02f) << "settled";
        auto* physics = car->getComponent<game::TrafficCarPhysics>();
        for (GameObject* wheel : physics->allWheelsTransform) {
            SCOPED_TRACE(wheel->name());
            engine::RaycastHit hit;
            // The ray sees only the Ground layer, so the car's own box cannot answer for the road.
            // Its length is the full reach of the spring, rest length plus wheel radius; a miss
            // means the wheel hangs in the air.
            ASSERT_TRUE(engine::Physics::Raycast(wheel->transform().position(), glm::vec3(0, -1, 0),
                                                 physics->springRestLength + physics->wheelsRadius,
                                                 engine::LayerMask::getMask("Ground"), hit))
                << "the wheel's spring reaches the road";
            auto* drawn = wheel->getComponentInChildren<engine::MeshRenderer>();
            ASSERT_NE(drawn, nullptr);
            // Adds the mesh's lowest point to the wheel's height, which holds while the drawn mesh
            // is neither shifted, scaled nor tilted against the wheel. A wheel at 0.35 with a mesh
            // down to -0.35 gives 0, the height of the road.
            const float bottom = wheel->transform().position().y + drawn->mesh->boundsMin().y;
            EXPECT_NEAR(bottom, 0.0f, 0.03f) << "drawn on the road: not floating, not sunk";
        }
        const auto* box = car->getComponent<engine::BoxCollider>();
        // Local heights can be added to the world height here because the car was just found to be
        // level.
        EXPECT_GT(p.y + box->center().y - box->size().y * 0.5f, 0.2f) << "the body clears the road";
        car->setActive(false);
    }
}

// Pushed along (at the strongest same-direction push, and oncoming at the oncoming one) each kind
// runs straight and level at the speed where push and drag balance.
TEST(TrafficSceneTest, PushedCarsRunStraightAndLevel) {
    const content::Tuning& tuning = content::Tuning::standard();
    const float top = tuning.car.accelSpeed;
    struct Case {
        const char* name;
        float x, yaw, push;
    };
    // These are the upper ends of the shares that lanes hand out, a third of the player's top
    // value with us and an eighteenth oncoming: a top of 180 would give 60 and 10. A yaw of 180
    // turns the car to face -z.
    const Case cases[] = {{"same direction", 6.0f, 0.0f, top / 3.0f}, {"oncoming", -6.0f, 180.0f, top / 18.0f}};
    DriveRig::Options o;
    o.run.road = "two-way";
    DriveRig rig(o);
    rig.frames(1);
    for (auto [kind, car] : oneOfEachKind())
        for (const Case& c : cases) {
            SCOPED_TRACE(car->name() + " " + c.name);
            const float z0 = 40.0f;
            place(*car, glm::vec3(c.x, 0.5f, z0), c.yaw);
            float lowestUp = 1.0f, widest = 0.0f;
            auto* physics = car->getComponent<game::TrafficCarPhysics>();
            for (int i = 0; i < 10 * 60; ++i) {
                // One frame at a time, so that the worst tilt and drift of all ten seconds are
                // caught; a single long drive would show only where the car ended up.
                drive(rig, *car, c.push, DriveRig::kFrame);
                lowestUp = std::min(lowestUp, car->transform().up().y);
                widest = std::max(widest, std::abs(car->transform().position().x - c.x));
            }
            ASSERT_TRUE(car->activeSelf());
            EXPECT_GT(lowestUp, 0.999f);
            EXPECT_LT(widest, 0.05f) << "keeps its lane";
            const glm::vec3 heading = c.yaw == 0.0f ? glm::vec3(0, 0, 1) : glm::vec3(0, 0, -1);
            // A cosine of 0.9999 allows less than one degree off the road's direction; the 0.999
            // for tilt allows about two and a half.
            EXPECT_GT(glm::dot(car->transform().forward(), heading), 0.9999f);
            const float speed = glm::dot(car->getComponent<engine::Rigidbody>()->velocity(), heading);
            // Drag grows with speed, so the car settles where push equals drag times speed, at
            // push / drag. A push of 60 with a drag of 2 would settle at 30, and the 5% tolerance
            // would then be 1.5 either way.
            EXPECT_NEAR(speed, c.push / physics->trafficGroundDrag, 0.05f * c.push / physics->trafficGroundDrag);
            car->setActive(false);
        }
}

// A car pushed at full same-direction strength toward a standing car in its lane stops pushing
// in time and never touches it (touching traffic would take both off the road at once).
TEST(TrafficSceneTest, TrafficStopsBehindAStandingCarOfAnyKind) {
    const float push = content::Tuning::standard().car.accelSpeed / 3.0f;
    DriveRig rig;
    rig.frames(1);
    auto cars = oneOfEachKind();
    std::vector<GameObject*> others;
    for (GameObject* g : spawner()->gameObjectPool)
        if (kindOf(*g) == TrafficCarModel::Kind::Saloon && g != cars[TrafficCarModel::Kind::Saloon])
            others.push_back(g);
    // The partner must be a second saloon, not the one in the map, or the saloon's own turn would
    // set a car behind itself. The pool therefore has to hold at least two.
    ASSERT_FALSE(others.empty());
    GameObject* saloon = others.front();
    for (auto [kind, car] : cars)
        for (bool kindBehind : {true, false}) {
            // Each kind plays both parts against the saloon, since its length and ray matter when
            // it follows and its box matters when it is followed.
            GameObject* behind = kindBehind ? car : saloon;
            GameObject* ahead = kindBehind ? saloon : car;
            SCOPED_TRACE(behind->name() + " behind " + ahead->name());
            place(*ahead, glm::vec3(2.0f, 0.5f, 90.0f));
            place(*behind, glm::vec3(2.0f, 0.5f, 40.0f));
            auto* aheadPhysics = ahead->getComponent<game::TrafficCarPhysics>();
            for (int i = 0; i < 12 * 60; ++i) {
                // Activation gave the front car a push too, so it is zeroed ahead of every frame,
                // the first included; otherwise it would drive away and there would be nothing to
                // stop for.
                aheadPhysics->idleSpeed = 0.0f;
                drive(rig, *behind, push, DriveRig::kFrame);
            }
            EXPECT_TRUE(ahead->activeSelf() && behind->activeSelf()) << "they never touched";
            auto halfLength = [](const GameObject* g) {
                return g->getComponent<engine::BoxCollider>()->size().z * 0.5f;
            };
            // Distance from bumper to bumper: centre to centre less half of each box, as long as
            // the boxes are centred lengthwise. Two cars 4 long start at 50 - 4 = 46, so one that
            // never moved breaks the upper bound of 15.
            const float gap = (ahead->transform().position().z - halfLength(ahead)) -
                              (behind->transform().position().z + halfLength(behind));
            EXPECT_GT(gap, 0.5f);
            EXPECT_LT(gap, 15.0f) << "it did drive up to it";
            ahead->setActive(false);
            behind->setActive(false);
        }
}

// Where a car was and which way it faced at the end of the frame that switched it on; forwardZ is
// near 1 when it drives with the player and near -1 when it is oncoming.
struct Appearance {
    float x;
    float forwardZ;
};

// Holds the gas control for `seconds` and notes every car the pool switches on.
std::vector<Appearance> holdGas(DriveRig& rig, double seconds) {
    auto* physics = rig.car().getComponent<game::PlayerCarPhysics>();
    game::TrafficCarPoolSpawner* pool = spawner();
    std::map<GameObject*, bool> on;
    std::vector<Appearance> seen;
    for (long i = 0; i < static_cast<long>(seconds / DriveRig::kFrame); ++i) {
        physics->moveInput = 1.0f;
        rig.frames(1);
        for (GameObject* car : pool->gameObjectPool) {
            const bool now = car->activeInHierarchy();
            // Records only the change from off to on, so a reused car counts again each time it is
            // placed. The map starts empty on every call, which means cars already on the road are
            // recorded in the first frame.
            if (now && !on[car]) seen.push_back({car->transform().position().x, car->transform().forward().z});
            on[car] = now;
        }
    }
    return seen;
}

// Every object in the scene apart from road pieces, which are laid and released as the car goes.
std::set<uint64_t> objectsBesideTheRoad() {
    // Ids are compared and not addresses, because a new object may be given the address of a freed
    // one and the exchange would go unnoticed.
    std::set<uint64_t> ids;
    for (const auto& root : engine::SceneManager::activeScene().roots()) {
        if (root->getComponent<game::RoadDestroy>()) continue;
        std::vector<GameObject*> stack{root.get()};
        while (!stack.empty()) {
            GameObject* g = stack.back();
            stack.pop_back();
            ids.insert(g->id());
            for (const auto& c : g->children()) stack.push_back(c.get());
        }
    }
    return ids;
}

TEST(TrafficSceneTest, WithTheGasHeldTrafficComesBothWaysOnTwoWayRoadsAndOneWayOnOneWayRoads) {
    struct Case {
        const char* road;
        bool twoWay;
    };
    for (const Case& c : {Case{"two-way", true}, Case{"one-way", false}}) {
        SCOPED_TRACE(c.road);
        DriveRig::Options o;
        o.scene = "CityNightScene";
        o.run.road = c.road;
        DriveRig rig(o);
        rig.frames(2);
        // Taken only once the pool exists; any earlier, and the pooled cars themselves would later
        // show up as new objects.
        const std::set<uint64_t> before = objectsBesideTheRoad();
        EXPECT_TRUE(holdGas(rig, 1.0).size() >= 2) << "the first wave comes at once";
        const std::vector<Appearance> seen = holdGas(rig, 30.0);
        int left = 0, right = 0;
        for (const Appearance& a : seen) {
            EXPECT_NE(a.x, 0.0f) << "the centre line carries no traffic";
            const bool oncoming = a.forwardZ < -0.999f;
            EXPECT_TRUE(oncoming || a.forwardZ > 0.999f) << "along the road";
            // Oncoming exactly when the road is two-way and the car is left of the centre. A car
            // at x = -3 must face us on the two-way road and drive with us on the one-way road;
            // one at x = 3 drives with us on both.
            EXPECT_EQ(oncoming, c.twoWay && a.x < 0.0f) << "x " << a.x;
            (a.x < 0.0f ? left : right) += 1;
        }
        std::printf("[ figures  ] %s, 31 s of gas: %llu cars placed (%d left, %d right), %d on the road now\n", c.road,
                    static_cast<unsigned long long>(spawner()->spawned()), left, right, spawner()->activeCount());
        // Both sides must fill on the one-way road too, where the left lanes carry cars going our
        // way.
        EXPECT_GT(left, 10);
        EXPECT_GT(right, 10);
        EXPECT_LE(spawner()->activeCount(), spawner()->gameObjectPoolSize);
        EXPECT_EQ(objectsBesideTheRoad(), before) << "no object made or freed but road pieces";
    }
}

TEST(TrafficSceneTest, TrafficComesWhileTheGasIsHeldOnTheKeysAndNotOtherwise) {
    struct Case {
        const char* name;
        float vertical;
        bool traffic;
    };
    const Case cases[] = {{"nothing pressed", 0.0f, false}, {"brake key", -1.0f, false}, {"gas key", 1.0f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DriveRig rig;
        rig.gas(c.vertical);
        rig.seconds(5.0);
        // Checked for equality, so the first two cases demand that nothing was placed at all. Each
        // case has its own rig, which starts the count afresh, and the brake case shows that
        // pressing the axis the wrong way is not enough.
        EXPECT_EQ(spawner()->spawned() > 0, c.traffic);
        EXPECT_EQ(spawner()->activeCount() > 0, c.traffic);
    }
}

// The player drives into a standing car off its centre: the car loses drive and grip, spins
// away with its smoke showing and leaves the road two seconds later; the player stays upright.
TEST(TrafficSceneTest, AHitCarSpinsOffSmokingAndLeavesTwoSecondsLater) {
    DriveRig rig;
    rig.frames(1);
    // The map is a temporary, but the car belongs to the scene, so the pointer stays good for as
    // long as the rig lives.
    GameObject* car = oneOfEachKind()[TrafficCarModel::Kind::Saloon];
    place(*car, glm::vec3(1.0f, 0.5f, 120.0f));
    auto* physics = car->getComponent<game::TrafficCarPhysics>();
    GameObject* smoke = car->getComponent<game::TrafficCarHit>()->smokeObject();
    rig.gas(1.0f);
    // Below 0 means not yet. The smoke coming on marks the hit and the car going off marks its
    // leaving, which also ends the loop; eight seconds without that end it as well, and the
    // asserts after it tell the two apart.
    double hitAt = -1.0, goneAt = -1.0;
    float spin = 0.0f, lowestUp = 1.0f;
    for (int i = 0; i < 8 * 60 && goneAt < 0.0; ++i) {
        // Cancels the push given at activation so that the car stands still until it is struck;
        // from the hit on, the test leaves its values alone.
        if (hitAt < 0.0) physics->idleSpeed = 0.0f;
        rig.frames(1);
        lowestUp = std::min(lowestUp, rig.up().y);
        if (hitAt < 0.0 && smoke->activeSelf()) {
            hitAt = rig.time();
            EXPECT_EQ(physics->idleSpeed, 0.0f);
            EXPECT_EQ(physics->frontTraction, 0.0f);
            EXPECT_EQ(physics->rearTraction, 0.0f);
        }
        if (hitAt >= 0.0 && car->activeSelf()) {
            spin = std::max(spin, std::abs(car->getComponent<engine::Rigidbody>()->angularVelocity().y));
            // The comparison adds 1 during the first 0.1 s after the hit, which gives the smoke
            // time to emit: no particles at 0.05 s makes 0 + 1 and passes, none at 0.5 s makes 0
            // and fails.
            EXPECT_GT(smoke->getComponent<engine::ParticleSystem>()->particleCount() + (rig.time() - hitAt < 0.1), 0u);
        }
        if (hitAt >= 0.0 && !car->activeSelf()) goneAt = rig.time();
    }
    ASSERT_GE(hitAt, 0.0) << "the player hit the car";
    ASSERT_GE(goneAt, 0.0);
    std::printf("[ figures  ] hit at %.0f units/s: the car spun at up to %.1f rad/s, left after %.2f s; "
                "player up.y >= %.3f\n",
                rig.speed(), spin, goneAt - hitAt, lowestUp);
    EXPECT_GT(spin, 1.0f) << "spinning";
    EXPECT_NEAR(goneAt - hitAt, 2.0, 0.1);
    EXPECT_GT(lowestUp, 0.9f);
    // Exactly one contact: the collision is not counted again while the cars stay together, and no
    // car that the held gas brought onto the road was touched.
    EXPECT_EQ(rig.car().getComponent<content::TrafficContactCounter>()->contacts(), 1u);
}

}  // namespace scenarios_traffic_scene_test
