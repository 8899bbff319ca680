#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Script.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RayGrid.h"
#include "engine/physics/Rigidbody.h"

namespace engine_physics_test {

using namespace engine;

constexpr float kDt = 0.02f;

// Records the contact and trigger news its object receives.
class ContactLog : public Script {
public:
    struct Entry {
        std::string kind;  // "collision", "enter", "exit"
        GameObject* other;
        Collider* collider;
        glm::vec3 normal{0.0f};
        size_t contacts = 0;
        Rigidbody* rigidbody = nullptr;
    };
    std::vector<Entry> entries;

    void onCollisionEnter(const Collision& c) override {
        entries.push_back({"collision", &c.gameObject(), c.collider(),
                           c.contactCount() ? c.getContact(0).normal : glm::vec3(0.0f), c.contactCount(), c.rigidbody()});
    }
    void onTriggerEnter(Collider& other) override { entries.push_back({"enter", &other.gameObject(), &other}); }
    void onTriggerExit(Collider& other) override { entries.push_back({"exit", &other.gameObject(), &other}); }

    size_t count(const std::string& kind) const {
        size_t n = 0;
        for (const auto& e : entries) n += e.kind == kind;
        return n;
    }
    size_t count(const std::string& kind, const GameObject& other) const {
        size_t n = 0;
        for (const auto& e : entries) n += e.kind == kind && e.other == &other;
        return n;
    }
};

// Logs its news, then switches its own object off on the kind named, the way a traffic car
// that is hit leaves the road.
class VanishingLog : public ContactLog {
public:
    std::string vanishOn;

    void onCollisionEnter(const Collision& c) override {
        ContactLog::onCollisionEnter(c);
        vanishIfDue();
    }
    void onTriggerEnter(Collider& other) override {
        ContactLog::onTriggerEnter(other);
        vanishIfDue();
    }
    void onTriggerExit(Collider& other) override {
        ContactLog::onTriggerExit(other);
        vanishIfDue();
    }

private:
    void vanishIfDue() {
        if (entries.back().kind == vanishOn) gameObject().setActive(false);
    }
};

// A box on four downward ray springs at its wheel points, the way the cars hold themselves up.
class RaySprings : public Script {
public:
    Rigidbody* rb = nullptr;
    std::vector<Transform*> wheels;
    float stiffness = 0.0f, damping = 0.0f, restLength = 0.0f, wheelRadius = 0.0f;
    std::vector<float> lastDistance;

    void onPhysicsStep() override {
        lastDistance.assign(wheels.size(), -1.0f);
        for (size_t i = 0; i < wheels.size(); ++i) {
            const glm::vec3 p = wheels[i]->position();
            const glm::vec3 up = wheels[i]->up();
            RaycastHit hit;
            if (!Physics::Raycast(p, -up, restLength + wheelRadius, hit)) continue;
            const float f = stiffness * (restLength + wheelRadius - hit.distance) -
                            damping * glm::dot(rb->getPointVelocity(p), up);
            rb->addForceAtPosition(up * f, p);
            lastDistance[i] = hit.distance;
        }
    }
};

class PhysicsTest : public ::testing::Test {
protected:
    Engine engine;

    GameObject& make(const std::string& name, const glm::vec3& pos = glm::vec3(0.0f), GameObject* parent = nullptr) {
        GameObject& o = engine.scenes().active().createObject(name, parent);
        o.transform().setPosition(pos);
        return o;
    }
    static BoxCollider& box(GameObject& o, const glm::vec3& size, const glm::vec3& center = glm::vec3(0.0f),
                            bool trigger = false) {
        auto& c = o.addComponent<BoxCollider>();
        c.setSize(size);
        c.setCenter(center);
        c.setIsTrigger(trigger);
        return c;
    }
    static Rigidbody& body(GameObject& o, float mass = 1.0f, bool gravity = true) {
        auto& rb = o.addComponent<Rigidbody>();
        rb.setMass(mass);
        rb.setUseGravity(gravity);
        return rb;
    }
    GameObject& ground(float top = 0.0f) {
        GameObject& g = make("Ground", glm::vec3(0.0f, top - 0.5f, 0.0f));
        box(g, glm::vec3(100.0f, 1.0f, 100.0f));
        return g;
    }
    void steps(int n) {
        for (int i = 0; i < n; ++i) engine.frame(kDt);
    }
};

bool near(const glm::vec3& a, const glm::vec3& b, float eps) { return glm::length(a - b) <= eps; }

// ---------------------------------------------------------------------------------------------
// Forces

TEST_F(PhysicsTest, ForceModesScaleByMassOrNot) {
    struct Case {
        ForceMode mode;
        bool instant;         // impulse-like: the whole amount at once, not times dt
        bool massIndependent;
    };
    const Case cases[] = {
        {ForceMode::Force, false, false},
        {ForceMode::Acceleration, false, true},
        {ForceMode::Impulse, true, false},
        {ForceMode::VelocityChange, true, true},
    };
    const glm::vec3 amount(0.0f, 0.0f, 10.0f);
    for (const Case& c : cases) {
        for (float mass : {1.0f, 4.0f}) {
            Engine e;
            GameObject& o = e.scenes().active().createObject("Body");
            box(o, glm::vec3(1.0f));
            Rigidbody& rb = body(o, mass, false);
            e.frame(kDt);  // joined and resting
            rb.addForce(amount, c.mode);
            e.frame(kDt);
            const float scale = (c.instant ? 1.0f : kDt) / (c.massIndependent ? 1.0f : mass);
            EXPECT_NEAR(rb.velocity().z, amount.z * scale, 1e-4f) << "mode " << int(c.mode) << " mass " << mass;
            EXPECT_NEAR(glm::length(rb.angularVelocity()), 0.0f, 1e-6f);
        }
    }
}

TEST_F(PhysicsTest, ForceAtAPointTurnsTheBody) {
    GameObject& o = make("Body");
    box(o, glm::vec3(2.0f, 1.0f, 2.0f));
    Rigidbody& rb = body(o, 2.0f, false);
    rb.setAngularDrag(0.0f);
    steps(1);
    // An impulse at the centre of mass only moves; off the centre it also spins.
    rb.addForceAtPosition(glm::vec3(0, 0, 2), rb.worldCenterOfMass(), ForceMode::Impulse);
    steps(1);
    EXPECT_NEAR(rb.velocity().z, 1.0f, 1e-5f);
    EXPECT_NEAR(glm::length(rb.angularVelocity()), 0.0f, 1e-6f);
    rb.setVelocity(glm::vec3(0.0f));
    rb.addForceAtPosition(glm::vec3(0, 0, 2), rb.worldCenterOfMass() + glm::vec3(1, 0, 0), ForceMode::Impulse);
    steps(1);
    EXPECT_NEAR(rb.velocity().z, 1.0f, 1e-5f);
    // Torque r x J = (1,0,0) x (0,0,2) = (0,-2,0); inertia about y of a 2x1x2 box of mass 2 is 4/3.
    EXPECT_NEAR(rb.angularVelocity().y, -2.0f / (4.0f / 3.0f), 1e-4f);
    // Point velocity includes the spin.
    const glm::vec3 p = rb.worldCenterOfMass() + glm::vec3(1, 0, 0);
    EXPECT_TRUE(near(rb.getPointVelocity(p), rb.velocity() + glm::cross(rb.angularVelocity(), glm::vec3(1, 0, 0)), 1e-5f));
}

TEST_F(PhysicsTest, TorqueAccelerationIgnoresInertia) {
    GameObject& o = make("Body");
    box(o, glm::vec3(3.0f, 1.0f, 5.0f));
    Rigidbody& rb = body(o, 7.0f, false);
    rb.setAngularDrag(0.0f);
    steps(1);
    rb.addTorque(glm::vec3(0, 2, 0), ForceMode::Acceleration);
    steps(1);
    EXPECT_NEAR(rb.angularVelocity().y, 2.0f * kDt, 1e-5f);
    rb.setAngularVelocity(glm::vec3(0.0f));
    rb.addTorque(glm::vec3(0, 2, 0), ForceMode::Force);
    steps(1);
    EXPECT_NEAR(rb.angularVelocity().y, 2.0f * kDt / rb.inertiaTensor().y, 1e-5f);
}

TEST_F(PhysicsTest, DragDividesVelocityEachStep) {
    GameObject& o = make("Body");
    box(o, glm::vec3(1.0f));
    Rigidbody& rb = body(o, 3.0f, false);
    rb.setDrag(2.0f);
    rb.setAngularDrag(0.5f);
    steps(1);
    rb.setVelocity(glm::vec3(0, 0, 10));
    rb.setAngularVelocity(glm::vec3(0, 1, 0));
    const int n = 25;
    steps(n);
    EXPECT_NEAR(rb.velocity().z, 10.0f / std::pow(1.0f + 2.0f * kDt, float(n)), 1e-4f);
    EXPECT_NEAR(rb.angularVelocity().y, 1.0f / std::pow(1.0f + 0.5f * kDt, float(n)), 1e-5f);
}

TEST_F(PhysicsTest, ExplosionImpulse) {
    struct Case {
        const char* name;
        glm::vec3 centre;
        float radius, upwards;
        bool expectPush;
        glm::vec3 point;  // where the push acts (closest point, or the centre of mass)
    };
    // A unit box at the origin, mass 2.
    const Case cases[] = {
        {"inside", glm::vec3(0.1f, 0.0f, 0.0f), 50.0f, 50.0f, true, glm::vec3(0.0f)},
        {"outside within radius", glm::vec3(3.0f, 0.0f, 0.0f), 10.0f, 0.0f, true, glm::vec3(0.5f, 0.0f, 0.0f)},
        {"outside beyond radius", glm::vec3(13.0f, 0.0f, 0.0f), 10.0f, 0.0f, false, glm::vec3(0.0f)},
        {"zero radius at any distance", glm::vec3(30.0f, 0.0f, 0.0f), 0.0f, 0.0f, true, glm::vec3(0.5f, 0.0f, 0.0f)},
    };
    const float force = 100.0f, mass = 2.0f;
    for (const Case& c : cases) {
        Engine e;
        GameObject& o = e.scenes().active().createObject("Car");
        box(o, glm::vec3(1.0f));
        Rigidbody& rb = body(o, mass, false);
        e.frame(kDt);
        rb.addExplosionForce(force, c.centre, c.radius, c.upwards, ForceMode::Impulse);
        e.frame(kDt);
        if (!c.expectPush) {
            EXPECT_NEAR(glm::length(rb.velocity()), 0.0f, 1e-6f) << c.name;
            continue;
        }
        const float d = glm::length(c.point - c.centre);
        const float magnitude = c.radius > 0.0f ? force * (1.0f - d / c.radius) : force;
        const glm::vec3 dir = glm::normalize(c.point - (c.centre - glm::vec3(0, 1, 0) * c.upwards));
        EXPECT_TRUE(near(rb.velocity(), dir * magnitude / mass, 1e-3f))
            << c.name << ": " << rb.velocity().x << " " << rb.velocity().y << " " << rb.velocity().z;
    }
}

TEST_F(PhysicsTest, WreckImpulseThrowsTheCarAlmostStraightUp) {
    GameObject& car = make("Player", glm::vec3(0.0f, 0.5f, 0.0f));
    box(car, glm::vec3(2.0f, 1.0f, 4.0f), glm::vec3(0.0f, 0.2f, 0.0f));
    Rigidbody& rb = body(car, 1.0f, false);
    steps(1);
    rb.addExplosionForce(100.0f, car.transform().position(), 50.0f, 50.0f, ForceMode::Impulse);
    steps(1);
    // The centre lies inside the body: the push acts at the centre of mass, from 50 below.
    EXPECT_GT(rb.velocity().y, 99.0f * (1.0f - 0.2f / 50.0f));
    EXPECT_NEAR(rb.velocity().x, 0.0f, 1e-4f);
    EXPECT_NEAR(glm::length(rb.angularVelocity()), 0.0f, 1e-5f);
}

// ---------------------------------------------------------------------------------------------
// Suspension

TEST_F(PhysicsTest, BoxOnFourRaySpringsSettlesAtThePredictedHeight) {
    ground(0.0f);
    const float mass = 4.0f, k = 100.0f, c = 10.0f, rest = 0.5f, radius = 0.1f;
    GameObject& car = make("Car", glm::vec3(0.0f, 1.0f, 0.0f));
    box(car, glm::vec3(2.0f, 0.5f, 4.0f));
    Rigidbody& rb = body(car, mass);
    auto& springs = car.addComponent<RaySprings>();
    springs.rb = &rb;
    springs.stiffness = k;
    springs.damping = c;
    springs.restLength = rest;
    springs.wheelRadius = radius;
    for (const char* n : {"LR", "LF", "RF", "RR"}) {
        const float x = n[0] == 'L' ? -0.9f : 0.9f;
        const float z = n[1] == 'F' ? 1.8f : -1.8f;
        springs.wheels.push_back(&make(n, glm::vec3(x, 0.8f, z), &car).transform());  // inside the box
    }
    steps(200);
    // Four equal springs carry the weight: k (rest + radius - d) = m g / 4.
    const float expected = rest + radius - mass * 9.81f / (4.0f * k);
    ASSERT_EQ(springs.lastDistance.size(), 4u);
    for (float d : springs.lastDistance) EXPECT_NEAR(d, expected, 2e-3f);
    EXPECT_NEAR(rb.velocity().y, 0.0f, 1e-3f);
    EXPECT_NEAR(car.transform().up().y, 1.0f, 1e-4f);
    // The rays never stood on the car's own box, which contains their origins.
    EXPECT_NEAR(car.transform().position().y, expected + 0.2f, 2e-3f);
}

// ---------------------------------------------------------------------------------------------
// Contacts and triggers

TEST_F(PhysicsTest, CollisionEnterOncePerContactStart) {
    GameObject& g = ground(0.0f);
    auto& groundLog = g.addComponent<ContactLog>();
    GameObject& o = make("Box", glm::vec3(0.0f, 1.0f, 0.0f));
    BoxCollider& col = box(o, glm::vec3(1.0f));
    Rigidbody& rb = body(o);
    auto& log = o.addComponent<ContactLog>();
    steps(60);  // falls, lands, rests
    ASSERT_EQ(log.count("collision"), 1u);
    EXPECT_EQ(log.entries[0].other, &g);
    EXPECT_EQ(log.entries[0].collider, g.getComponent<BoxCollider>());
    EXPECT_EQ(log.entries[0].rigidbody, nullptr);
    EXPECT_GT(log.entries[0].contacts, 0u);
    EXPECT_NEAR(log.entries[0].normal.y, 1.0f, 1e-3f);  // from the ground toward the box
    ASSERT_EQ(groundLog.count("collision"), 1u);
    EXPECT_EQ(groundLog.entries[0].other, &o);
    EXPECT_EQ(groundLog.entries[0].collider, &col);
    EXPECT_EQ(groundLog.entries[0].rigidbody, &rb);
    EXPECT_NEAR(groundLog.entries[0].normal.y, -1.0f, 1e-3f);

    // Lift it clear: the contact ends, and landing again is a new contact.
    o.transform().setPosition(glm::vec3(0.0f, 2.0f, 0.0f));
    rb.setVelocity(glm::vec3(0.0f));
    steps(60);
    EXPECT_EQ(log.count("collision"), 2u);
    EXPECT_EQ(groundLog.count("collision"), 2u);
}

TEST_F(PhysicsTest, CollisionNamesTheBodyAndTheChildColliderThatTouched) {
    GameObject& g = ground(0.0f);
    auto& groundLog = g.addComponent<ContactLog>();
    GameObject& car = make("Car", glm::vec3(0.0f, 1.5f, 0.0f));
    Rigidbody& rb = body(car);
    auto& carLog = car.addComponent<ContactLog>();
    GameObject& chassis = make("Chassis", glm::vec3(0.0f, 1.0f, 0.0f), &car);
    BoxCollider& chassisCol = box(chassis, glm::vec3(2.0f, 0.5f, 4.0f));
    GameObject& roof = make("Roof", glm::vec3(0.0f, 1.6f, 0.0f), &car);
    box(roof, glm::vec3(1.5f, 0.5f, 2.0f));
    auto& chassisLog = chassis.addComponent<ContactLog>();
    steps(60);
    // The ground hears of the car's object and body, touched by the chassis.
    ASSERT_EQ(groundLog.count("collision"), 1u);
    EXPECT_EQ(groundLog.entries[0].other, &car);
    EXPECT_EQ(groundLog.entries[0].rigidbody, &rb);
    EXPECT_EQ(groundLog.entries[0].collider, &chassisCol);
    // The car's own object hears of it; the child's object does not (it is part of the body).
    EXPECT_EQ(carLog.count("collision", g), 1u);
    EXPECT_EQ(chassisLog.count("collision"), 0u);
}

TEST_F(PhysicsTest, TriggerEnterAndExitOnceEachWithTheOtherCollider) {
    GameObject& zone = make("Can", glm::vec3(0.0f, 0.5f, 10.0f));
    zone.setTag("Fuel");
    BoxCollider& zoneCol = box(zone, glm::vec3(2.0f), glm::vec3(0.0f), true);
    auto& zoneLog = zone.addComponent<ContactLog>();

    GameObject& car = make("Car", glm::vec3(0.0f, 0.5f, 0.0f));
    car.setTag("Player");
    BoxCollider& carCol = box(car, glm::vec3(1.0f));
    Rigidbody& rb = body(car, 1.0f, false);
    auto& carLog = car.addComponent<ContactLog>();
    steps(1);
    rb.setVelocity(glm::vec3(0.0f, 0.0f, 10.0f));
    steps(200);  // drives through the can and far beyond

    ASSERT_EQ(zoneLog.count("enter"), 1u);
    ASSERT_EQ(zoneLog.count("exit"), 1u);
    EXPECT_EQ(zoneLog.entries[0].collider, &carCol);
    EXPECT_EQ(zoneLog.entries[0].other->tag(), "Player");
    EXPECT_EQ(zoneLog.entries[1].kind, "exit");
    EXPECT_EQ(zoneLog.entries[1].collider, &carCol);
    ASSERT_EQ(carLog.count("enter"), 1u);
    ASSERT_EQ(carLog.count("exit"), 1u);
    EXPECT_EQ(carLog.entries[0].collider, &zoneCol);
    EXPECT_EQ(zoneLog.count("collision") + carLog.count("collision"), 0u);
    EXPECT_GT(car.transform().position().z, 20.0f);  // a trigger does not stop anything
}

TEST_F(PhysicsTest, NearMissZoneReportsToTheCarAndHandsOverTheOtherCollider) {
    // The player: a body with a solid box and a larger trigger zone on an untagged child.
    GameObject& player = make("Player", glm::vec3(0.0f, 0.5f, 0.0f));
    player.setTag("Player");
    box(player, glm::vec3(2.0f, 1.0f, 4.0f));
    Rigidbody& prb = body(player, 1.0f, false);
    auto& playerLog = player.addComponent<ContactLog>();
    GameObject& zone = make("NearMiss", glm::vec3(0.0f), &player);
    zone.transform().setLocalPosition(glm::vec3(0.0f));
    BoxCollider& zoneCol = box(zone, glm::vec3(6.0f, 2.0f, 6.0f), glm::vec3(0.0f), true);
    zone.setLayer(LayerMask::IgnoreRaycast);
    auto& zoneObjLog = zone.addComponent<ContactLog>();

    // A traffic car passing on the next lane, and a fuel can ahead.
    GameObject& traffic = make("Traffic", glm::vec3(3.5f, 0.5f, 10.0f));
    traffic.setTag("TrafficCar");
    BoxCollider& trafficCol = box(traffic, glm::vec3(2.0f, 1.0f, 4.0f));
    Rigidbody& trb = body(traffic, 1.0f, false);
    auto& trafficLog = traffic.addComponent<ContactLog>();
    GameObject& can = make("Can", glm::vec3(0.0f, 1.0f, 30.0f));
    box(can, glm::vec3(1.0f), glm::vec3(0.0f), true);
    auto& canLog = can.addComponent<ContactLog>();

    steps(1);
    trb.setVelocity(glm::vec3(0.0f, 0.0f, -10.0f));
    prb.setVelocity(glm::vec3(0.0f, 0.0f, 10.0f));
    steps(150);

    // The zone never reports its own body; the traffic car enters and leaves it once.
    EXPECT_EQ(playerLog.count("enter", player), 0u);
    EXPECT_EQ(playerLog.count("enter", traffic), 1u);
    EXPECT_EQ(playerLog.count("exit", traffic), 1u);
    EXPECT_EQ(zoneObjLog.count("exit", traffic), 1u);
    for (const auto& e : playerLog.entries) {
        if (e.other == &traffic) {
            EXPECT_EQ(e.collider, &trafficCol);
        }
    }
    // The traffic car is handed the zone collider itself, whose object is not tagged "Player".
    ASSERT_EQ(trafficLog.count("exit"), 1u);
    EXPECT_EQ(trafficLog.entries.back().collider, &zoneCol);
    EXPECT_NE(trafficLog.entries.back().other->tag(), "Player");
    EXPECT_EQ(trafficLog.count("collision"), 0u);
    // The can sees the zone and the car body separately; only the body is tagged "Player".
    EXPECT_EQ(canLog.count("enter", zone), 1u);
    EXPECT_EQ(canLog.count("enter", player), 1u);
}

TEST_F(PhysicsTest, DeactivatedColliderLeavesWithoutExitNews) {
    GameObject& zone = make("Zone", glm::vec3(0.0f));
    box(zone, glm::vec3(4.0f), glm::vec3(0.0f), true);
    auto& zoneLog = zone.addComponent<ContactLog>();
    GameObject& car = make("Car", glm::vec3(0.0f));
    box(car, glm::vec3(1.0f));
    body(car, 1.0f, false);
    steps(3);
    ASSERT_EQ(zoneLog.count("enter"), 1u);
    car.setActive(false);
    steps(3);
    EXPECT_EQ(zoneLog.count("exit"), 0u);
    car.setActive(true);  // back inside: a fresh enter
    steps(3);
    EXPECT_EQ(zoneLog.count("enter"), 2u);
    EXPECT_EQ(PhysicsWorld::current().bodyCount(), 1u);
}

TEST_F(PhysicsTest, TouchingTrafficCarsBothHearOfIt) {
    GameObject& a = make("A", glm::vec3(0.0f, 0.5f, 0.0f));
    box(a, glm::vec3(2.0f, 1.0f, 4.0f));
    Rigidbody& ra = body(a, 1.0f, false);
    auto& la = a.addComponent<ContactLog>();
    GameObject& b = make("B", glm::vec3(0.0f, 0.5f, 6.0f));
    box(b, glm::vec3(2.0f, 1.0f, 4.0f));
    body(b, 1.0f, false);
    auto& lb = b.addComponent<ContactLog>();
    steps(1);
    ra.setVelocity(glm::vec3(0.0f, 0.0f, 5.0f));
    steps(40);  // they meet, then roll on together just touching
    ASSERT_EQ(la.count("collision", b), 1u);
    ASSERT_EQ(lb.count("collision", a), 1u);
    EXPECT_EQ(la.entries[0].rigidbody, b.getComponent<Rigidbody>());
    EXPECT_NEAR(la.entries[0].normal.z, -1.0f, 1e-3f);  // from B toward A
}

TEST_F(PhysicsTest, BothSidesHearEvenWhenTheFirstSwitchesItselfOff) {
    struct Case {
        const char* name;
        const char* vanishOn;
        bool zone;  // the other side is a static trigger zone, not a second car
        glm::vec3 otherPosition;
        glm::vec3 otherSize;
    };
    const Case cases[] = {
        {"two cars touch", "collision", false, {0.0f, 0.5f, 6.0f}, {2.0f, 1.0f, 4.0f}},
        {"a car enters a zone", "enter", true, {0.0f, 0.5f, 6.0f}, {4.0f, 4.0f, 4.0f}},
        {"a car leaves a zone", "exit", true, {0.0f, 0.5f, 0.0f}, {4.0f, 4.0f, 4.0f}},
    };
    for (const Case& c : cases) {
        Engine e;
        Scene& s = e.scenes().active();
        GameObject& car = s.createObject("Car");
        car.transform().setPosition(glm::vec3(0.0f, 0.5f, 0.0f));
        box(car, glm::vec3(2.0f, 1.0f, 4.0f));
        Rigidbody& rb = body(car, 1.0f, false);
        auto& carLog = car.addComponent<VanishingLog>();
        carLog.vanishOn = c.vanishOn;
        GameObject& other = s.createObject("Other");
        other.transform().setPosition(c.otherPosition);
        box(other, c.otherSize, glm::vec3(0.0f), c.zone);
        if (!c.zone) body(other, 1.0f, false);
        auto& otherLog = other.addComponent<VanishingLog>();
        otherLog.vanishOn = c.vanishOn;
        e.frame(kDt);
        rb.setVelocity(glm::vec3(0.0f, 0.0f, 5.0f));
        for (int i = 0; i < 60; ++i) e.frame(kDt);

        EXPECT_EQ(carLog.count(c.vanishOn, other), 1u) << c.name;
        EXPECT_EQ(otherLog.count(c.vanishOn, car), 1u) << c.name;
        EXPECT_FALSE(car.activeSelf()) << c.name;
        EXPECT_FALSE(other.activeSelf()) << c.name;
    }
}

// ---------------------------------------------------------------------------------------------
// Ray casts

TEST_F(PhysicsTest, RayFromInsideAColliderSkipsIt) {
    ground(0.0f);
    GameObject& car = make("Car", glm::vec3(0.0f, 1.0f, 0.0f));
    box(car, glm::vec3(2.0f, 1.0f, 4.0f));
    body(car, 1.0f, false);
    RaycastHit hit;
    // From the car's own centre down: the car is skipped, the ground is hit.
    ASSERT_TRUE(Physics::Raycast(glm::vec3(0.0f, 1.0f, 0.0f), glm::vec3(0, -1, 0), 5.0f, hit));
    EXPECT_EQ(hit.gameObject()->name(), "Ground");
    EXPECT_NEAR(hit.distance, 1.0f, 1e-5f);
    EXPECT_TRUE(near(hit.point, glm::vec3(0.0f), 1e-5f));
    EXPECT_TRUE(near(hit.normal, glm::vec3(0, 1, 0), 1e-5f));
    EXPECT_EQ(hit.rigidbody, nullptr);
    // From above the car: the car's roof.
    ASSERT_TRUE(Physics::Raycast(glm::vec3(0.5f, 3.0f, 1.0f), glm::vec3(0, -2, 0), 5.0f, hit));
    EXPECT_EQ(hit.gameObject(), &car);
    EXPECT_EQ(hit.rigidbody, car.getComponent<Rigidbody>());
    EXPECT_NEAR(hit.distance, 1.5f, 1e-5f);
    // Too short to reach.
    EXPECT_FALSE(Physics::Raycast(glm::vec3(0.5f, 3.0f, 1.0f), glm::vec3(0, -1, 0), 1.4f, hit));
}

TEST_F(PhysicsTest, RayHitsRotatedBoxExactly) {
    GameObject& o = make("Ramp", glm::vec3(0.0f, 0.0f, 50.0f));
    o.transform().setRotation(glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 1, 0)));
    box(o, glm::vec3(2.0f, 2.0f, 200.0f));
    RaycastHit hit;
    // Straight down onto the top face, far along the long box.
    const glm::vec3 along = o.transform().forward() * 90.0f;
    ASSERT_TRUE(Physics::Raycast(o.transform().position() + along + glm::vec3(0, 5, 0), glm::vec3(0, -1, 0), 10.0f, hit));
    EXPECT_NEAR(hit.distance, 4.0f, 1e-4f);
    EXPECT_TRUE(near(hit.normal, glm::vec3(0, 1, 0), 1e-5f));
}

TEST_F(PhysicsTest, LayerMasksFilter) {
    GameObject& g = ground(0.0f);
    g.setLayer(LayerMask::Ground);
    GameObject& target = make("Target", glm::vec3(0.0f, 0.5f, 5.0f));
    target.setLayer(LayerMask::RaycastTarget);
    box(target, glm::vec3(1.0f));
    GameObject& ignored = make("Ignored", glm::vec3(0.0f, 0.5f, 3.0f));
    ignored.setLayer(LayerMask::IgnoreRaycast);
    box(ignored, glm::vec3(1.0f));

    struct Case {
        glm::vec3 origin, dir;
        uint32_t mask;
        const char* expected;  // nullptr: no hit
    };
    const Case cases[] = {
        {{0, 0.5f, 0}, {0, 0, 1}, LayerMask::kDefaultRaycastLayers, "Target"},  // "Ignore Raycast" left out
        {{0, 0.5f, 0}, {0, 0, 1}, ~0u, "Ignored"},
        {{0, 0.5f, 0}, {0, 0, 1}, LayerMask::getMask("RaycastTarget"), "Target"},
        {{0, 0.5f, 0}, {0, 0, 1}, LayerMask::getMask("Ground"), nullptr},
        {{0, 2.0f, 0}, {0, -1, 0}, LayerMask::getMask("Ground"), "Ground"},
        {{0, 2.0f, 0}, {0, -1, 0}, LayerMask::getMask("Default"), nullptr},
        {{0, 2.0f, 5}, {0, -1, 0}, LayerMask::getMask("Ground"), "Ground"},  // through the target
    };
    for (const Case& c : cases) {
        RaycastHit hit;
        const bool found = Physics::Raycast(c.origin, c.dir, 100.0f, c.mask, hit);
        if (!c.expected) {
            EXPECT_FALSE(found) << std::hex << c.mask;
        } else {
            ASSERT_TRUE(found) << c.expected;
            EXPECT_EQ(hit.gameObject()->name(), c.expected);
        }
    }
    // The convenience overload uses the default layers.
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(glm::vec3(0, 0.5f, 0), glm::vec3(0, 0, 1), hit));
    EXPECT_EQ(hit.gameObject()->name(), "Target");
}

TEST_F(PhysicsTest, RaysSeeTriggersUnlessToldNot) {
    GameObject& zone = make("Zone", glm::vec3(0.0f, 0.0f, 5.0f));
    box(zone, glm::vec3(2.0f), glm::vec3(0.0f), true);
    RaycastHit hit;
    EXPECT_TRUE(Physics::Raycast(glm::vec3(0.0f), glm::vec3(0, 0, 1), 10.0f, ~0u, hit));
    EXPECT_FALSE(Physics::Raycast(glm::vec3(0.0f), glm::vec3(0, 0, 1), 10.0f, ~0u, hit, QueryTriggerInteraction::Ignore));
    Physics::setQueriesHitTriggers(false);
    EXPECT_FALSE(Physics::Raycast(glm::vec3(0.0f), glm::vec3(0, 0, 1), 10.0f, ~0u, hit));
    EXPECT_TRUE(Physics::Raycast(glm::vec3(0.0f), glm::vec3(0, 0, 1), 10.0f, ~0u, hit, QueryTriggerInteraction::Collide));
}

// The hit-or-not cast stops at the first hit it meets, which need not be the nearest (static
// geometry is walked first); it must answer as the full cast does, and must not leave that
// farther hit behind for a full cast of the same ray.
TEST_F(PhysicsTest, HitOrNotRaysAnswerAsFullRays) {
    GameObject& wall = make("Wall", glm::vec3(0.0f, 0.5f, 20.0f));
    box(wall, glm::vec3(4.0f, 1.0f, 1.0f));
    GameObject& car = make("Car", glm::vec3(0.0f, 0.5f, 8.0f));
    box(car, glm::vec3(2.0f, 1.0f, 4.0f));
    body(car, 1.0f, false);
    GameObject& zone = make("Zone", glm::vec3(6.0f, 0.5f, 8.0f));
    box(zone, glm::vec3(2.0f), glm::vec3(0.0f), true);
    zone.setLayer(LayerMask::RaycastTarget);

    struct Case {
        const char* name;
        glm::vec3 origin, dir;
        float reach;
        uint32_t mask;
        QueryTriggerInteraction triggers;
        const char* nearest;  // nullptr: no hit
    };
    const auto global = QueryTriggerInteraction::UseGlobal;
    const Case cases[] = {
        {"car before the wall", {0, 0.5f, 0}, {0, 0, 1}, 100.0f, ~0u, global, "Car"},
        {"car alone, too short for the wall", {0, 0.5f, 0}, {0, 0, 1}, 10.0f, ~0u, global, "Car"},
        {"too short for both", {0, 0.5f, 0}, {0, 0, 1}, 5.0f, ~0u, global, nullptr},
        {"from inside the car", {0, 0.5f, 8}, {0, 0, 1}, 100.0f, ~0u, global, "Wall"},
        {"from inside, unlimited", {0, 0.5f, 8}, {0, 0, 2}, Physics::kInfinity, ~0u, global, "Wall"},
        {"the trigger", {6, 0.5f, 0}, {0, 0, 1}, 100.0f, ~0u, global, "Zone"},
        {"the trigger ignored", {6, 0.5f, 0}, {0, 0, 1}, 100.0f, ~0u, QueryTriggerInteraction::Ignore, nullptr},
        {"masked to the trigger's layer", {0, 0.5f, 8}, {1, 0, 0}, 100.0f, LayerMask::getMask("RaycastTarget"),
         global, "Zone"},
        {"masked out", {0, 0.5f, 0}, {0, 0, 1}, 100.0f, LayerMask::getMask("Ground"), global, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Hit-or-not first, so that a full cast of the same ray comes after it.
        EXPECT_EQ(Physics::Raycast(c.origin, c.dir, c.reach, c.mask, c.triggers), c.nearest != nullptr);
        RaycastHit hit;
        const bool found = Physics::Raycast(c.origin, c.dir, c.reach, c.mask, hit, c.triggers);
        ASSERT_EQ(found, c.nearest != nullptr);
        if (found) {
            EXPECT_EQ(hit.gameObject()->name(), c.nearest);
        }
        EXPECT_EQ(Physics::Raycast(c.origin, c.dir, c.reach, c.mask, c.triggers), found);
    }
}

// A hit-or-not ray first tries what the ray before it hit: it must not answer from that one
// after it changed, nor stop short of what else the ray would hit.
TEST_F(PhysicsTest, HitOrNotRaysAfterAHitSeeWhatChanged) {
    struct Case {
        const char* name;
        bool onBody;                         // the piece hit first is on a body, else static
        std::function<void(GameObject&)> change;  // to the piece, after the full ray hit it
        glm::vec3 from, dir;                 // the hit-or-not ray, from above the piece's centre
        float reach;
        uint32_t mask;
        QueryTriggerInteraction triggers;
        bool expected;
    };
    const auto global = QueryTriggerInteraction::UseGlobal;
    const glm::vec3 down(0, -1, 0);
    const uint32_t all = ~0u;
    auto none = [](GameObject&) {};
    const Case cases[] = {
        {"the same piece again", false, none, {0, 3, 0}, down, 5.0f, all, global, true},
        {"too short for it", false, none, {0, 3, 0}, down, 2.4f, all, global, false},
        {"aimed past it", false, none, {3, 3, 0}, down, 5.0f, all, global, false},
        {"aimed past it, the floor below", false, none, {3, 3, 0}, down, 50.0f, all, global, true},
        {"from inside it, the floor below", false, none, {0, 0, 0}, down, 50.0f, all, global, true},
        {"from inside it, nothing else", false, none, {0, 0, 0}, glm::vec3(0, 1, 0), 50.0f, all, global, false},
        {"its layer masked out", false, none, {0, 3, 0}, down, 5.0f, LayerMask::getMask("RaycastTarget"), global,
         false},
        {"moved away", false, [](GameObject& o) { o.transform().translate(glm::vec3(10, 0, 0)); }, {0, 3, 0}, down,
         5.0f, all, global, false},
        {"switched off", false, [](GameObject& o) { o.setActive(false); }, {0, 3, 0}, down, 5.0f, all, global, false},
        {"collider off", false, [](GameObject& o) { o.getComponent<BoxCollider>()->setEnabled(false); }, {0, 3, 0},
         down, 5.0f, all, global, false},
        {"shrunk", false, [](GameObject& o) { o.getComponent<BoxCollider>()->setSize(glm::vec3(0.5f)); }, {0.6f, 3, 0},
         down, 5.0f, all, global, false},
        {"on Ignore Raycast", false, [](GameObject& o) { o.setLayer(LayerMask::IgnoreRaycast); }, {0, 3, 0}, down,
         5.0f, LayerMask::kDefaultRaycastLayers, global, false},
        {"a trigger, ignored", false, [](GameObject& o) { o.getComponent<BoxCollider>()->setIsTrigger(true); },
         {0, 3, 0}, down, 5.0f, all, QueryTriggerInteraction::Ignore, false},
        {"a trigger, seen", false, [](GameObject& o) { o.getComponent<BoxCollider>()->setIsTrigger(true); },
         {0, 3, 0}, down, 5.0f, all, global, true},
        {"a body, the same again", true, none, {0, 3, 0}, down, 5.0f, all, global, true},
        {"a body, moved away", true, [](GameObject& o) { o.transform().translate(glm::vec3(10, 0, 0)); }, {0, 3, 0},
         down, 5.0f, all, global, false},
        {"a body, switched off", true, [](GameObject& o) { o.setActive(false); }, {0, 3, 0}, down, 5.0f, all, global,
         false},
    };
    GameObject& floor = make("Floor", glm::vec3(0.0f, -30.5f, 0.0f));
    box(floor, glm::vec3(1000.0f, 1.0f, 1000.0f));
    float x = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        x += 40.0f;  // each case its own piece, far from the others
        const glm::vec3 at(x, 0.0f, 0.0f);
        GameObject& piece = make("Piece", at);
        box(piece, glm::vec3(2.0f, 1.0f, 2.0f));
        if (c.onBody) body(piece, 1.0f, false);
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(at + glm::vec3(0, 3, 0), down, 5.0f, hit));
        ASSERT_EQ(hit.gameObject(), &piece);
        c.change(piece);
        EXPECT_EQ(Physics::Raycast(at + c.from, c.dir, c.reach, c.mask, c.triggers), c.expected);
        piece.setActive(false);
    }
}

// A short ray stays inside a small patch of ground, and the fixed colliders near that patch are
// kept for it between rays: what is kept must follow every change, or a short ray answers from
// colliders that have moved, grown, shrunk or gone.
TEST_F(PhysicsTest, ShortRaysSeeWhatChangedNearThem) {
    struct Case {
        const char* name;
        std::function<void(GameObject& piece, GameObject& other)> change;
        const char* expected;  // the nearest hit of the same short ray after the change; nullptr: none
    };
    const Case cases[] = {
        {"nothing", [](GameObject&, GameObject&) {}, "Piece"},
        {"moved a little, out of the way", [](GameObject& p, GameObject&) { p.transform().translate(glm::vec3(1.5f, 0, 0)); },
         "Floor"},
        {"moved down", [](GameObject& p, GameObject&) { p.transform().translate(glm::vec3(0, -0.5f, 0)); }, "Piece"},
        {"switched off", [](GameObject& p, GameObject&) { p.setActive(false); }, "Floor"},
        {"collider off", [](GameObject& p, GameObject&) { p.getComponent<BoxCollider>()->setEnabled(false); }, "Floor"},
        {"shrunk to one side",
         [](GameObject& p, GameObject&) {
             auto* b = p.getComponent<BoxCollider>();
             b->setSize(glm::vec3(0.2f));
             b->setCenter(glm::vec3(0.8f, 0, 0));
         },
         "Floor"},
        {"on Ignore Raycast", [](GameObject& p, GameObject&) { p.setLayer(LayerMask::IgnoreRaycast); }, "Floor"},
        {"another moved in above it", [](GameObject&, GameObject& o) { o.transform().translate(glm::vec3(-30, 0, 0)); },
         "Other"},
        {"another grown over it", [](GameObject&, GameObject& o) { o.getComponent<BoxCollider>()->setSize(glm::vec3(61, 0.2f, 1)); },
         "Other"},
        {"many others moved, and another in above it",
         [](GameObject&, GameObject& o) {
             for (int i = 0; i < 40; ++i) GameObject::find("Crowd" + std::to_string(i))->transform().translate(glm::vec3(1, 0, 0));
             o.transform().translate(glm::vec3(-30, 0, 0));
         },
         "Other"},
        {"another added above it",
         [this](GameObject& p, GameObject&) { box(make("Added", p.transform().position() + glm::vec3(0, 1, 0)), glm::vec3(1.0f)); },
         "Added"},
        {"the floor gone too",
         [](GameObject& p, GameObject&) {
             p.setActive(false);
             GameObject::find("Floor")->setActive(false);
         },
         nullptr},
    };
    // Far off, moved all at once by one case: more changes than are listed one by one.
    for (int i = 0; i < 40; ++i) box(make("Crowd" + std::to_string(i), glm::vec3(2.0f * i, 0.0f, -500.0f)), glm::vec3(1.0f));
    const glm::vec3 down(0, -1, 0);
    float z = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        z += 50.0f;  // each case its own piece, far from the others
        const glm::vec3 at(0.0f, 0.0f, z);
        GameObject& floor = make("Floor", at + glm::vec3(0, -2.0f, 0));
        box(floor, glm::vec3(10.0f, 1.0f, 10.0f));
        GameObject& piece = make("Piece", at);
        box(piece, glm::vec3(2.0f, 1.0f, 2.0f));
        GameObject& other = make("Other", at + glm::vec3(30.0f, 1.0f, 0.0f));
        box(other, glm::vec3(1.0f, 0.2f, 1.0f));
        RaycastHit hit;
        // Both places asked about first, so that each has its colliders kept.
        ASSERT_TRUE(Physics::Raycast(at + glm::vec3(0, 3, 0), down, 5.0f, hit));
        ASSERT_EQ(hit.gameObject(), &piece);
        ASSERT_TRUE(Physics::Raycast(at + glm::vec3(30, 3, 0), down, 5.0f, hit));
        ASSERT_EQ(hit.gameObject(), &other);
        c.change(piece, other);
        const bool found = Physics::Raycast(at + glm::vec3(0, 3, 0), down, 5.0f, hit);
        ASSERT_EQ(found, c.expected != nullptr);
        if (found) {
            EXPECT_EQ(hit.gameObject()->name(), c.expected);
        }
        EXPECT_EQ(Physics::Raycast(at + glm::vec3(0, 3, 0), down, 5.0f), found);
        for (GameObject* o : {&floor, &piece, &other}) o->setActive(false);
        if (GameObject* added = GameObject::find("Added")) added->setActive(false);
    }
}

// Short rays (answered from the colliders kept for the patch of ground they stay in) and long
// ones (which walk the whole trees) over the same scattered boxes, fixed and on moving bodies,
// turned and of all sizes, some spanning many patches, some crowded into one: a short ray must
// find what the long ray along the same line finds, when that is within its reach, and nothing
// otherwise, step after step as the bodies move.
TEST_F(PhysicsTest, ShortRaysFindWhatLongRaysFind) {
    Random::initState(5);
    auto scatter = [this](const std::string& name, float spread, float widest) -> GameObject& {
        GameObject& o = make(name, glm::vec3(Random::range(-spread, spread), Random::range(-3.0f, 3.0f),
                                             Random::range(-spread, spread)));
        o.transform().setEulerAngles(glm::vec3(Random::range(0.0f, 30.0f), Random::range(0.0f, 90.0f), 0.0f));
        box(o, glm::vec3(Random::range(0.2f, widest), Random::range(0.2f, 2.0f), Random::range(0.2f, 6.0f)));
        return o;
    };
    for (int i = 0; i < 60; ++i) scatter("Box" + std::to_string(i), 40.0f, i % 10 == 0 ? 30.0f : 6.0f);
    std::vector<Rigidbody*> bodies;
    for (int i = 0; i < 36; ++i) {
        // A dozen crowded into a few metres, the rest spread; one of them wider than the patches.
        GameObject& o = scatter("Body" + std::to_string(i), i < 12 ? 2.0f : 40.0f, i == 20 ? 40.0f : 5.0f);
        bodies.push_back(&body(o, 1.0f, false));
    }
    GameObject& zone = make("Zone", glm::vec3(3.0f, 0.0f, 3.0f));
    box(zone, glm::vec3(5.0f, 5.0f, 5.0f), glm::vec3(0.0f), true);
    int hits = 0;
    // The wide one only in the last round: until then the bodies can all be kept by patch.
    bodies[20]->gameObject().setActive(false);
    for (int round = 0; round < 4; ++round) {
        if (round == 3) bodies[20]->gameObject().setActive(true);
        for (Rigidbody* b : bodies)
            b->setVelocity(glm::vec3(Random::range(-20.0f, 20.0f), 0.0f, Random::range(-20.0f, 20.0f)));
        steps(5);  // farther than the margin a patch keeps past its sides
        for (int i = 0; i < 1500; ++i) {
            // From anywhere, some from inside the bodies as a car's wheel rays are, some just
            // inside a patch's side, where a box reaching in from the next one must be kept.
            glm::vec3 from(Random::range(-45.0f, 45.0f), Random::range(-5.0f, 5.0f), Random::range(-45.0f, 45.0f));
            if (i % 3 == 0) from = bodies[static_cast<size_t>(i) % bodies.size()]->position();
            if (i % 3 == 1) {
                const float side = RayGrid::kSide;
                from.x = std::round(from.x / side) * side + Random::range(-0.05f, 0.05f);
                from.z = std::round(from.z / side) * side + Random::range(-0.05f, 0.05f);
            }
            const float lean = i % 3 == 1 ? 0.003f : 0.3f;  // near a side: all but straight down
            const glm::vec3 dir(Random::range(-lean, lean), -1.0f, Random::range(-lean, lean));
            const float reach = Random::range(0.1f, 4.0f);
            const auto triggers = i % 2 ? QueryTriggerInteraction::Ignore : QueryTriggerInteraction::Collide;
            SCOPED_TRACE(testing::Message() << "round " << round << ", ray " << i);
            RaycastHit shortHit, longHit;
            const bool found = Physics::Raycast(from, dir, reach, ~0u, shortHit, triggers);
            // Twice the direction: the same line, but not the same ray to the ray cache.
            const bool longFound = Physics::Raycast(from, dir * 2.0f, 1000.0f, ~0u, longHit, triggers) &&
                                   longHit.distance <= reach;
            ASSERT_EQ(found, longFound);
            EXPECT_EQ(Physics::Raycast(from, dir, reach, ~0u, triggers), found);
            if (!found) continue;
            ++hits;
            EXPECT_EQ(shortHit.collider, longHit.collider);
            EXPECT_NEAR(shortHit.distance, longHit.distance, 1e-4f);
        }
    }
    EXPECT_GT(hits, 200);  // the rays do meet the boxes
}

// A box that reaches a little way over the side of a patch of ground, into the next one: a short
// ray there, inside the next patch, must meet it, on a body or fixed, from either side.
TEST_F(PhysicsTest, ShortRaysMeetBoxesReachingInFromTheNextPatch) {
    struct Case {
        const char* name;
        bool onBody;
        float over;  // how far the box's edge reaches past the side
        float sign;  // +1: the box in the lower patch reaching up; -1: the other way
    };
    const Case cases[] = {
        {"fixed, a hair over", false, 0.02f, 1.0f},  {"fixed, a little over", false, 0.3f, 1.0f},
        {"fixed, from above", false, 0.3f, -1.0f},   {"on a body, a hair over", true, 0.02f, 1.0f},
        {"on a body, a little over", true, 0.3f, 1.0f}, {"on a body, from above", true, 0.3f, -1.0f},
    };
    const float side = RayGrid::kSide;
    float z = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        z += 5.0f * side;  // each case its own place, the sides of the patches at multiples of side
        // A 2 m box whose edge lies `over` past the side at x = side.
        const float edge = side + c.sign * c.over;
        GameObject& o = make("Box", glm::vec3(edge - c.sign * 1.0f, 0.0f, z + 0.5f * side));
        box(o, glm::vec3(2.0f, 1.0f, 2.0f));
        if (c.onBody) body(o, 1.0f, false);
        steps(1);
        // Straight down, between the side and the box's edge: inside the box's reach, and inside
        // the other patch.
        const glm::vec3 from(side + c.sign * c.over * 0.5f, 3.0f, z + 0.5f * side);
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(from, glm::vec3(0, -1, 0), 4.0f, hit));
        EXPECT_EQ(hit.gameObject(), &o);
        o.setActive(false);
    }
}

TEST_F(PhysicsTest, TeleportIsSeenByTheNextRay) {
    GameObject& car = make("Car", glm::vec3(0.0f, 0.5f, 0.0f));
    box(car, glm::vec3(2.0f, 1.0f, 4.0f));
    body(car, 1.0f, false);
    GameObject& road = make("Road", glm::vec3(0.0f, -0.5f, 0.0f));
    box(road, glm::vec3(10.0f, 1.0f, 10.0f));
    steps(2);
    RaycastHit hit;
    const glm::vec3 above(0.0f, 5.0f, 300.0f);
    EXPECT_FALSE(Physics::Raycast(above, glm::vec3(0, -1, 0), 10.0f, hit));
    // A pool places the car far ahead: no physics step in between.
    car.transform().setPosition(glm::vec3(0.0f, 0.5f, 300.0f));
    ASSERT_TRUE(Physics::Raycast(above, glm::vec3(0, -1, 0), 10.0f, hit));
    EXPECT_EQ(hit.gameObject(), &car);
    EXPECT_NEAR(hit.distance, 4.0f, 1e-5f);
    // A static road piece moved the same way.
    road.transform().setPosition(glm::vec3(0.0f, -0.5f, 600.0f));
    ASSERT_TRUE(Physics::Raycast(glm::vec3(0.0f, 5.0f, 600.0f), glm::vec3(0, -1, 0), 10.0f, hit));
    EXPECT_EQ(hit.gameObject(), &road);
    EXPECT_FALSE(Physics::Raycast(glm::vec3(0.0f, 5.0f, 4.0f), glm::vec3(0, -1, 0), 10.0f, hit));
    // And the body goes on from where it was put.
    steps(1);
    EXPECT_NEAR(car.transform().position().z, 300.0f, 1e-4f);
}

// Rays keep the boxes they walk from step to step and look again only for what changed: a move
// along any one axis, of a static box or of a body, must be seen by the next ray, and the place it
// left must be empty.
TEST_F(PhysicsTest, ABoxNudgedAlongOneAxisIsSeenWhereItWent) {
    struct Case {
        int axis;
        bool onBody;
    };
    const Case cases[] = {{0, false}, {1, false}, {2, false}, {0, true}, {1, true}, {2, true}};
    // Others about, so that the walk goes through nodes and not one box.
    for (int i = 0; i < 9; ++i) box(make("Other", glm::vec3(40.0f, 0.0f, 60.0f * static_cast<float>(i))), glm::vec3(1.0f));
    float z = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "axis " << c.axis << (c.onBody ? " body" : " static"));
        const glm::vec3 at(0.0f, 10.0f, z += 100.0f);
        GameObject& o = make("Box", at);
        box(o, glm::vec3(1.0f));
        if (c.onBody) body(o, 1.0f, false).setIsKinematic(true);
        steps(1);
        // Across the moving axis, from far off, through the box's centre line at an offset along it.
        const int across = (c.axis + 1) % 3;
        auto probe = [&](float along) {
            glm::vec3 from = at, dir(0.0f);
            from[c.axis] += along;
            from[across] -= 5.0f;
            dir[across] = 1.0f;
            RaycastHit hit;
            return Physics::Raycast(from, dir, 10.0f, hit) && hit.gameObject() == &o;
        };
        ASSERT_TRUE(probe(-0.25f));
        ASSERT_FALSE(probe(1.0f));
        glm::vec3 moved = at;
        moved[c.axis] += 0.75f;
        o.transform().setPosition(moved);
        EXPECT_TRUE(probe(1.0f));
        EXPECT_FALSE(probe(-0.25f));
    }
}

TEST_F(PhysicsTest, AStaticBoxMovedAgainAndAgainIsSeenOnlyWhereItIs) {
    // Road pieces in a row, and a can above them that a script moves on every step, near and far,
    // more often than the fixed colliders' tree is built afresh: each ray down must find the can
    // where it now is, and the piece under the place it left.
    for (int i = 0; i < 24; ++i) box(make("Piece", glm::vec3(0.0f, -0.5f, 10.0f * static_cast<float>(i))), glm::vec3(8.0f, 1.0f, 10.0f));
    GameObject& can = make("Can", glm::vec3(0.0f, 1.0f, 0.0f));
    box(can, glm::vec3(1.0f), glm::vec3(0.0f), true);
    const float places[] = {5.0f, 15.0f, 12.0f, 230.0f, 0.0f, 100.0f, 101.0f, 102.0f, 40.0f, 41.0f, 190.0f, 60.0f,
                            61.0f, 62.0f, 63.0f, 7.0f, 220.0f, 80.0f, 81.0f, 120.0f, 2.0f, 150.0f, 151.0f, 33.0f};
    float was = 0.0f;
    for (float z : places) {
        SCOPED_TRACE(testing::Message() << "can at " << z << ", was at " << was);
        can.transform().setPosition(glm::vec3(0.0f, 1.0f, z));
        steps(1);
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(glm::vec3(0.0f, 5.0f, z), glm::vec3(0, -1, 0), 10.0f, hit));
        EXPECT_EQ(hit.gameObject(), &can);
        EXPECT_NEAR(hit.distance, 3.5f, 1e-5f);
        EXPECT_TRUE(Physics::Raycast(glm::vec3(0.0f, 5.0f, z), glm::vec3(0, -1, 0), 3.6f));
        ASSERT_TRUE(Physics::Raycast(glm::vec3(0.0f, 5.0f, was), glm::vec3(0, -1, 0), 10.0f, hit));
        EXPECT_EQ(hit.gameObject()->name(), "Piece");
        EXPECT_NEAR(hit.distance, 5.0f, 1e-5f);
        EXPECT_FALSE(Physics::Raycast(glm::vec3(0.0f, 5.0f, was), glm::vec3(0, -1, 0), 4.9f));
        was = z;
    }
}

TEST_F(PhysicsTest, ChildCollidersFormTheBodyShape) {
    GameObject& car = make("Car", glm::vec3(0.0f, 2.0f, 0.0f));
    Rigidbody& rb = body(car, 1.0f, false);
    GameObject& lower = make("Lower", glm::vec3(0.0f), &car);
    lower.transform().setLocalPosition(glm::vec3(0.0f, -0.5f, 0.0f));
    box(lower, glm::vec3(2.0f, 1.0f, 4.0f));
    GameObject& cabin = make("Cabin", glm::vec3(0.0f), &car);
    cabin.transform().setLocalPosition(glm::vec3(0.0f, 0.5f, 0.0f));
    box(cabin, glm::vec3(2.0f, 1.0f, 4.0f));
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(glm::vec3(0.0f, 10.0f, 0.0f), glm::vec3(0, -1, 0), 20.0f, hit));
    EXPECT_EQ(hit.collider, cabin.getComponent<BoxCollider>());
    EXPECT_EQ(hit.rigidbody, &rb);
    EXPECT_EQ(hit.gameObject(), &car);
    EXPECT_NEAR(hit.distance, 7.0f, 1e-5f);
    EXPECT_EQ(cabin.getComponent<BoxCollider>()->attachedRigidbody(), &rb);
    EXPECT_TRUE(near(rb.centerOfMass(), glm::vec3(0.0f), 1e-6f));
    // A child switched off leaves the shape at once.
    cabin.setActive(false);
    ASSERT_TRUE(Physics::Raycast(glm::vec3(0.0f, 10.0f, 0.0f), glm::vec3(0, -1, 0), 20.0f, hit));
    EXPECT_EQ(hit.collider, lower.getComponent<BoxCollider>());
    EXPECT_NEAR(hit.distance, 8.0f, 1e-5f);
    EXPECT_TRUE(near(rb.centerOfMass(), glm::vec3(0.0f, -0.5f, 0.0f), 1e-6f));
    // Without its body the remaining collider is static where it stands.
    rb.setEnabled(false);
    ASSERT_TRUE(Physics::Raycast(glm::vec3(0.0f, 10.0f, 0.0f), glm::vec3(0, -1, 0), 20.0f, hit));
    EXPECT_EQ(hit.rigidbody, nullptr);
    EXPECT_NEAR(hit.distance, 8.0f, 1e-5f);
}

TEST_F(PhysicsTest, RaysSeeBodiesWhereTheStepLeftThem) {
    // A heavy fast box hits a light one at rest: the solver throws the light one forward within
    // the step, far from where it stood (and from where it was heading) when the step began.
    GameObject& hammer = make("Hammer", glm::vec3(0.0f, 0.0f, 0.0f));
    box(hammer, glm::vec3(1.0f));
    Rigidbody& hrb = body(hammer, 100.0f, false);
    GameObject& o = make("Box", glm::vec3(0.0f, 0.0f, 1.6f));
    box(o, glm::vec3(1.0f));
    body(o, 1.0f, false);
    steps(1);
    hrb.setVelocity(glm::vec3(0.0f, 0.0f, 30.0f));
    float before = o.transform().position().z;
    bool thrown = false;
    for (int i = 0; i < 6; ++i) {
        steps(1);
        const glm::vec3 p = o.transform().position();
        thrown = thrown || p.z - before > 0.3f;
        before = p.z;
        // Straight down onto the box as it now stands, near its front corners.
        for (const glm::vec3 edge : {glm::vec3(0.45f, 0, 0.45f), glm::vec3(-0.45f, 0, 0.45f)}) {
            RaycastHit hit;
            ASSERT_TRUE(Physics::Raycast(p + edge + glm::vec3(0, 3, 0), glm::vec3(0, -1, 0), 5.0f, hit)) << i;
            EXPECT_EQ(hit.gameObject(), &o);
            EXPECT_NEAR(hit.distance, 2.5f, 0.05f);
        }
    }
    EXPECT_TRUE(thrown);
}

TEST_F(PhysicsTest, ChangesSeenByTheNextRay) {
    GameObject& o = make("Box", glm::vec3(0.0f, 0.0f, 5.0f));
    BoxCollider& col = box(o, glm::vec3(1.0f));
    RaycastHit hit;
    const glm::vec3 from(0.0f, 0.0f, 0.0f), dir(0.0f, 0.0f, 1.0f);
    ASSERT_TRUE(Physics::Raycast(from, dir, 10.0f, hit));
    EXPECT_NEAR(hit.distance, 4.5f, 1e-5f);
    col.setSize(glm::vec3(3.0f));  // the same ray again: the new size
    ASSERT_TRUE(Physics::Raycast(from, dir, 10.0f, hit));
    EXPECT_NEAR(hit.distance, 3.5f, 1e-5f);
    col.setCenter(glm::vec3(0.0f, 0.0f, 1.0f));
    ASSERT_TRUE(Physics::Raycast(from, dir, 10.0f, hit));
    EXPECT_NEAR(hit.distance, 4.5f, 1e-5f);
    o.setLayer(LayerMask::IgnoreRaycast);
    EXPECT_FALSE(Physics::Raycast(from, dir, 10.0f, hit));
    o.setLayer(LayerMask::Default);
    EXPECT_TRUE(Physics::Raycast(from, dir, 10.0f, hit));
    col.setIsTrigger(true);
    EXPECT_TRUE(Physics::Raycast(from, dir, 10.0f, ~0u, hit));
    EXPECT_FALSE(Physics::Raycast(from, dir, 10.0f, ~0u, hit, QueryTriggerInteraction::Ignore));
    col.setIsTrigger(false);
    EXPECT_TRUE(Physics::Raycast(from, dir, 10.0f, ~0u, hit, QueryTriggerInteraction::Ignore));
    col.setEnabled(false);
    EXPECT_FALSE(Physics::Raycast(from, dir, 10.0f, hit));
    col.setEnabled(true);
    EXPECT_TRUE(Physics::Raycast(from, dir, 10.0f, hit));
    o.setActive(false);
    EXPECT_FALSE(Physics::Raycast(from, dir, 10.0f, hit));
}

TEST_F(PhysicsTest, CentreOfMassAndFrozenRotation) {
    GameObject& o = make("Car", glm::vec3(0.0f, 2.0f, 0.0f));
    box(o, glm::vec3(2.0f, 1.0f, 4.0f));
    Rigidbody& rb = body(o, 1.0f, false);
    rb.setAngularDrag(0.0f);
    rb.setCenterOfMass(glm::vec3(0.0f, -0.4f, 0.0f));
    steps(1);
    EXPECT_TRUE(near(rb.worldCenterOfMass(), glm::vec3(0.0f, 1.6f, 0.0f), 1e-5f));
    // A push at the centre of mass does not turn it; the same push at the box centre does.
    rb.addForceAtPosition(glm::vec3(0, 0, 1), rb.worldCenterOfMass(), ForceMode::Impulse);
    steps(1);
    EXPECT_NEAR(glm::length(rb.angularVelocity()), 0.0f, 1e-6f);
    rb.addForceAtPosition(glm::vec3(0, 0, 1), o.transform().position(), ForceMode::Impulse);
    steps(1);
    EXPECT_GT(std::abs(rb.angularVelocity().x), 0.01f);
    // The object keeps its own origin: only the body's pivot moved.
    EXPECT_NEAR(glm::length(o.transform().position() - rb.position()), 0.0f, 1e-5f);
    rb.setAngularVelocity(glm::vec3(0.0f));
    rb.setFreezeRotation(true);
    rb.addTorque(glm::vec3(5, 5, 5), ForceMode::Impulse);
    rb.addForceAtPosition(glm::vec3(0, 0, 1), o.transform().position(), ForceMode::Impulse);
    steps(3);
    EXPECT_NEAR(glm::length(rb.angularVelocity()), 0.0f, 1e-6f);
}

// ---------------------------------------------------------------------------------------------
// Kinematic bodies

TEST_F(PhysicsTest, KinematicBodiesHoldStillAndMoveAgainWhenReleased) {
    GameObject& o = make("Car", glm::vec3(0.0f, 5.0f, 0.0f));
    box(o, glm::vec3(1.0f));
    Rigidbody& rb = body(o);
    rb.setIsKinematic(true);
    steps(1);
    for (int i = 0; i < 20; ++i) {
        rb.addForce(glm::vec3(0, 0, 100), ForceMode::Impulse);
        rb.addForce(glm::vec3(100, 0, 0), ForceMode::Force);
        rb.addTorque(glm::vec3(0, 10, 0), ForceMode::Impulse);
        steps(1);
    }
    EXPECT_TRUE(near(o.transform().position(), glm::vec3(0.0f, 5.0f, 0.0f), 1e-6f));
    EXPECT_NEAR(glm::length(rb.velocity()), 0.0f, 1e-6f);
    // Moved by a script while kinematic (the car reset), it stays where it is put.
    o.transform().setPosition(glm::vec3(1.0f, 4.0f, 0.0f));
    steps(5);
    EXPECT_TRUE(near(o.transform().position(), glm::vec3(1.0f, 4.0f, 0.0f), 1e-6f));
    rb.setIsKinematic(false);
    steps(10);
    EXPECT_LT(o.transform().position().y, 4.0f - 0.5f * 9.81f * 0.19f * 0.19f);
    EXPECT_LT(rb.velocity().y, -1.5f);
}

TEST_F(PhysicsTest, KinematicBodyIgnoresStaticColliders) {
    GameObject& g = ground(0.0f);
    auto& groundLog = g.addComponent<ContactLog>();
    GameObject& k = make("Kinematic", glm::vec3(0.0f, 0.4f, 0.0f));  // sunk into the ground
    box(k, glm::vec3(1.0f));
    Rigidbody& krb = body(k);
    krb.setIsKinematic(true);
    auto& kLog = k.addComponent<ContactLog>();
    steps(5);
    EXPECT_EQ(kLog.count("collision"), 0u);
    EXPECT_EQ(groundLog.count("collision"), 0u);
    EXPECT_NEAR(k.transform().position().y, 0.4f, 1e-6f);
}

// ---------------------------------------------------------------------------------------------
// Determinism

std::vector<float> runPile(uint32_t seed) {
    Engine e;
    Random::initState(seed);
    Scene& s = e.scenes().active();
    GameObject& g = s.createObject("Ground");
    g.transform().setPosition(glm::vec3(0.0f, -0.5f, 0.0f));
    g.addComponent<BoxCollider>().setSize(glm::vec3(40.0f, 1.0f, 40.0f));
    std::vector<Rigidbody*> bodies;
    for (int i = 0; i < 12; ++i) {
        GameObject& o = s.createObject("Box" + std::to_string(i));
        o.transform().setPosition(glm::vec3(Random::range(-2.0f, 2.0f), 1.0f + i * 1.2f, Random::range(-2.0f, 2.0f)));
        o.transform().setEulerAngles(glm::vec3(0.0f, Random::range(0.0f, 90.0f), 0.0f));
        o.addComponent<BoxCollider>().setSize(glm::vec3(1.0f, 1.0f, 2.0f));
        auto& rb = o.addComponent<Rigidbody>();
        rb.setMass(Random::range(1.0f, 3.0f));
        rb.setDrag(0.1f);
        bodies.push_back(&rb);
    }
    for (int i = 0; i < 150; ++i) e.frame(kDt);
    std::vector<float> out;
    for (Rigidbody* rb : bodies) {
        const glm::vec3 p = rb->transform().position();
        const glm::quat q = rb->transform().rotation();
        out.insert(out.end(), {p.x, p.y, p.z, q.w, q.x, q.y, q.z});
    }
    return out;
}

TEST(PhysicsDeterminism, SameSeedSameBits) {
    const std::vector<float> a = runPile(7);
    const std::vector<float> b = runPile(7);
    ASSERT_EQ(a.size(), b.size());
    EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(float)), 0);
    const std::vector<float> c = runPile(8);
    EXPECT_NE(std::memcmp(a.data(), c.data(), a.size() * sizeof(float)), 0);
}

}  // namespace engine_physics_test
