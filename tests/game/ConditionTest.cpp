// Player car condition: damage, wreck and near misses; the tank, the fuel cans and their pool;
// the fuel pointer.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/LayerMask.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Template.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "game/condition/FuelPickUpManager.h"
#include "game/condition/FuelPickUpPoolSpawner.h"
#include "game/condition/FuelPointerUI.h"
#include "game/condition/HealthSystem.h"
#include "game/condition/PlayerCarFuelSystem.h"
#include "game/condition/PlayerCollision.h"
#include "game/condition/PlayerHealth.h"
#include "game/flow/GameManager.h"
#include "game/hud/InGamePlayerStatusUI.h"
#include "game/scoring/RoadBonusScoreCalc.h"
#include "game/traffic/TrafficCarsDestroy.h"
#include "game/vehicle/PlayerCarPhysics.h"
#include "support/RunScene.h"

namespace game_condition_test {

using engine::GameObject;
using game::FuelPickUpManager;
using game::FuelPickUpPoolSpawner;
using game::FuelPointerUI;
using game::PlayerCollision;
using game::TrafficCarsDestroy;
using testsupport::RunScene;

// 64 of these frames add up to exactly one second, with no rounding left over. The tank and can
// tests count frames to hit a moment precisely, so a step such as 1/60 could shift their edges by
// a frame.
constexpr double kFrame = 1.0 / 64.0;  // exact in binary
// The display-scale barriers of a car with a top drive value of 40: 120 x 0.85 and 120 x 0.4.
constexpr float kHigh = 102.0f;
constexpr float kLow = 48.0f;

// Raises of the condition's four events.
struct ConditionEvents {
    // The handlers below capture this, so the counter has to stay where it was built for as long
    // as the events can be raised. A copy would keep its own numbers while the original went on
    // counting.
    int collision = 0, lowHealth = 0, nearMiss = 0, healthZero = 0;
    explicit ConditionEvents(PlayerCollision& c) {
        c.OnCollision.subscribe(nullptr, [this] { ++collision; });
        c.OnLowHealth.subscribe(nullptr, [this] { ++lowHealth; });
        c.OnNearMiss.subscribe(nullptr, [this](engine::Component*, const engine::EventArgs&) { ++nearMiss; });
        c.OnHealthZero.subscribe(nullptr, [this](engine::Component*, const engine::EventArgs&) { ++healthZero; });
    }
};

// A live run with traffic cars ahead of the player car at the origin.
RunScene::Options withTraffic(int cars = 2) {
    // Cars stand side by side at x = 2, 5, 8 and so on, all at z = 10, so index 1 is at (5, 0.5,
    // 10). With cars = 0 the run has no traffic.
    RunScene::Options o;
    for (int i = 0; i < cars; ++i) o.trafficCars.push_back({2.0f + 3.0f * float(i), 0.5f, 10.0f});
    return o;
}

// The car's contact with a traffic car at a display speed.
void hit(RunScene& run, GameObject& trafficCar, float speed) {
    // The speed has to be in place before the contact, because the damage band is picked from it
    // while the contact is handled.
    run.setSpeed(speed);
    run.contact(trafficCar);
}

// The component is not checked for null, so this may be called only for a car that carries
// TrafficCarsDestroy. The bare tagged object of a later test would crash here.
bool isHit(GameObject& trafficCar) { return trafficCar.getComponent<TrafficCarsDestroy>()->isHit; }

// ---------------------------------------------------------------------------------------------
// Health and damage

TEST(CarCondition, StartsAtFullHealthWithTheDefaults) {
    RunScene run(withTraffic());
    // Instance is already set by the time the scene is built, before a frame has run.
    EXPECT_EQ(PlayerCollision::Instance, run.collision);
    run.collision->healthAmountMax = 250;  // a scene value: replaced at start
    // The first frame starts the component and puts both health values at 100. That is why the
    // tests below run a frame before they write their own healthAmount: a value written earlier
    // would be lost.
    run.frames(1);
    EXPECT_EQ(run.collision->healthAmount, 100);
    EXPECT_EQ(run.collision->healthAmountMax, 100);
    EXPECT_EQ(run.collision->rb, run.body);
    EXPECT_EQ(run.collision->carPlayerPhysics, run.physics);
    EXPECT_EQ(run.collision->nearMissCounter(), 0);
    EXPECT_FLOAT_EQ(run.score->highSpeedBarrier(), kHigh);
    EXPECT_FLOAT_EQ(run.score->lowSpeedBarrier(), kLow);
}

// Contacts cost 20 above the high barrier and 5 between the barriers. Both comparisons are strict
// at the edges, so a display speed of exactly 102 or 48 falls in no band, costs nothing and leaves
// the traffic car unmarked.
TEST(CarCondition, DamageBySpeedBand) {
    struct Case {
        const char* name;
        float speed;
        int health;  // after the contact, from 100
        bool marked;
    };
    const std::vector<Case> cases = {
        {"above the high barrier", 150.0f, 80, true},
        {"just above the high barrier", kHigh + 0.5f, 80, true},
        {"exactly at the high barrier", kHigh, 100, false},
        {"between the barriers", 60.0f, 95, true},
        {"just above the low barrier", kLow + 0.5f, 95, true},
        {"exactly at the low barrier", kLow, 100, false},
        {"below the low barrier", 20.0f, 100, false},
        {"standing", 0.0f, 100, false},
    };
    // Each case builds its own run, since a marked car and lost health would otherwise carry over
    // into the next case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RunScene run(withTraffic());
        ConditionEvents events(*run.collision);
        run.frames(1);
        GameObject& car = *run.traffic[0];
        hit(run, car, c.speed);
        EXPECT_EQ(run.collision->healthAmount, c.health);
        EXPECT_EQ(isHit(car), c.marked);
        EXPECT_EQ(events.collision, c.marked ? 1 : 0);
        EXPECT_EQ(events.lowHealth, 0);
        // The component of the touched car is remembered even when the contact was too slow to
        // cost anything.
        EXPECT_EQ(run.collision->trafficCarDestroy, car.getComponent<TrafficCarsDestroy>());
        // A contact that cost nothing left the car unmarked: a faster one still costs.
        hit(run, car, 150.0f);
        // Only an unmarked car can cost now: 100 - 20 = 80. For a marked one the second hit
        // changes nothing, so the 60 case stays at 95.
        EXPECT_EQ(run.collision->healthAmount, c.marked ? c.health : 80);
    }
}

// The mark on the traffic car, not a timer or the player's state, limits the cost. The total runs
// 100, 80 after three contacts with the same car, 75 after the second car, then 55.
TEST(CarCondition, ATrafficCarCostsHealthOncePerAppearance) {
    RunScene run(withTraffic());
    ConditionEvents events(*run.collision);
    run.frames(1);
    GameObject& car = *run.traffic[0];
    for (int i = 0; i < 3; ++i) hit(run, car, 150.0f);
    EXPECT_EQ(run.collision->healthAmount, 80);
    EXPECT_EQ(events.collision, 1);
    hit(run, *run.traffic[1], 60.0f);  // another car costs on its own
    EXPECT_EQ(run.collision->healthAmount, 75);
    // Returned to its pool and spawned again: it may cost again.
    car.setActive(false);
    // Switching the object off and on stands in for a trip through the traffic pool. It clears the
    // isHit mark, so the next contact takes 75 down to 55 and raises the third OnCollision.
    car.setActive(true);
    hit(run, car, 150.0f);
    EXPECT_EQ(run.collision->healthAmount, 55);
    EXPECT_EQ(events.collision, 3);
}

// The limit is compared with the health left after the hit and includes 30 itself: 50 - 20 = 30
// raises OnLowHealth, while 51 - 20 = 31 does not. 10 - 20 is clamped to 0 and still counts as
// low.
TEST(CarCondition, LowHealthFromThirtyDown) {
    struct Case {
        int start;
        float speed;
        int health;
        bool low;
    };
    const std::vector<Case> cases = {
        {50, 150.0f, 30, true}, {51, 150.0f, 31, false}, {35, 60.0f, 30, true},
        {30, 60.0f, 25, true},  {10, 150.0f, 0, true},   {100, 150.0f, 80, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        RunScene run(withTraffic());
        run.frames(1);
        ConditionEvents events(*run.collision);
        // OnLowHealth reads the health the OnCollision subscribers left.
        int healthSeenOnCollision = -1;
        // This subscriber reads the health from inside the event. It would see the old value if
        // the new one were stored after OnCollision was raised.
        run.collision->OnCollision.subscribe(nullptr, [&] { healthSeenOnCollision = run.collision->healthAmount; });
        run.collision->healthAmount = c.start;
        hit(run, *run.traffic[0], c.speed);
        EXPECT_EQ(run.collision->healthAmount, c.health);
        EXPECT_EQ(healthSeenOnCollision, c.health) << "stored before OnCollision";
        EXPECT_EQ(events.lowHealth, c.low ? 1 : 0);
        EXPECT_EQ(events.healthZero, 0) << "reaching 0 by damage does not wreck the car";
    }
}

// Reaching zero and being wrecked are two separate steps: a hit can bring health to 0 without
// ending the run, and the contact after that ends it. Neither the speed bands nor the isHit mark
// matter for that second contact.
TEST(CarCondition, AtZeroHealthTheNextTrafficContactWrecksTheCarAtAnySpeed) {
    for (float speed : {0.0f, 30.0f, 60.0f, 150.0f}) {
        SCOPED_TRACE(speed);
        RunScene run(withTraffic());
        run.frames(1);
        ConditionEvents events(*run.collision);
        int ends = 0;
        // The wreck has to reach the run manager too, which raises its own event. Counting both
        // shows that one contact gives one OnHealthZero and one end of the run.
        run.manager->OnEndNoHealth.subscribe(nullptr, [&] { ++ends; });
        run.collision->healthAmount = 10;
        hit(run, *run.traffic[0], 150.0f);  // to 0: the car drives on
        ASSERT_EQ(run.collision->healthAmount, 0);
        ASSERT_EQ(events.healthZero, 0);
        hit(run, *run.traffic[0], speed);  // a car already marked wrecks it too
        EXPECT_EQ(events.healthZero, 1);
        // The single OnCollision comes from the first hit, which took 10 down to 0.
        EXPECT_EQ(events.collision, 1) << "no OnCollision on a wreck";
        EXPECT_EQ(ends, 1);
        EXPECT_TRUE(run.manager->gameHasEnded);
        EXPECT_EQ(run.collision->healthAmount, 0);
        EXPECT_EQ(run.physics->accelSpeed, 0.0f);
        EXPECT_EQ(run.physics->brakeSpeed, 0.0f);
        EXPECT_EQ(run.physics->idleSpeed, 0.0f);
        // The impulse of 100 from straight below the car's centre, on 100 kg.
        const glm::vec3 v = run.body->velocity();
        EXPECT_NEAR(v.y, 1.0f, 1e-4f);
        EXPECT_NEAR(v.x, 0.0f, 1e-4f);
        // A display speed is three times the body's speed, so 150 means 50 along Z. The wreck
        // leaves that forward motion alone and only adds the upward push.
        EXPECT_NEAR(v.z, speed / 3.0f, 1e-4f);
    }
}

// Once the run has ended, zero health no longer leads to a wreck, so contacts fall back to the
// ordinary damage rules with the health held at 0.
TEST(CarCondition, AfterTheEndContactsGoThroughTheBandsAndWreckNoMore) {
    RunScene run(withTraffic(3));
    run.frames(1);
    ConditionEvents events(*run.collision);
    run.collision->healthAmount = 0;
    hit(run, *run.traffic[0], 0.0f);
    ASSERT_EQ(events.healthZero, 1);
    hit(run, *run.traffic[1], 150.0f);
    hit(run, *run.traffic[2], 10.0f);
    EXPECT_EQ(events.healthZero, 1);
    EXPECT_EQ(events.collision, 1);
    // The one OnLowHealth comes from the second car, whose hit leaves 0, which is below 30. The
    // wrecking contact raised none, and the third car at 10 is below the low barrier.
    EXPECT_EQ(events.lowHealth, 1);
    EXPECT_EQ(run.collision->healthAmount, 0);
    EXPECT_TRUE(isHit(*run.traffic[1]));
    EXPECT_FALSE(isHit(*run.traffic[2]));
}

TEST(CarCondition, OnlyTrafficContactsCountAndATrafficCarWithoutItsRemovalIsIgnored) {
    // The capture opens before the scene is built, so messages logged during construction and
    // start are counted as well.
    engine::Debug::Capture log;
    GameObject* barrier = nullptr;
    GameObject* bare = nullptr;
    RunScene::Options o = withTraffic(1);
    // The extra callback adds objects while the scene is being built. One object has the component
    // without the tag and the other has the tag without the component, so each half of the
    // condition is tried alone.
    o.extra = [&](engine::Scene& s) {
        barrier = &s.createObject("Barrier");
        barrier->addComponent<TrafficCarsDestroy>();  // the tag decides, not the component
        bare = &s.createObject("TaggedScenery");
        bare->setTag("TrafficCar");
    };
    RunScene run(o);
    run.frames(1);
    ConditionEvents events(*run.collision);
    for (int i = 0; i < 3; ++i) {
        hit(run, *barrier, 150.0f);
        hit(run, *bare, 150.0f);
    }
    EXPECT_EQ(run.collision->healthAmount, 100);
    EXPECT_EQ(events.collision, 0);
    EXPECT_EQ(run.collision->collisionLoc(), glm::vec3(0.0f)) << "not even the contact point moved";
    // Three contacts with the bare object give one message, so the report is made once and not per
    // contact. The untagged barrier causes none.
    EXPECT_EQ(log.count("PlayerCollision: a \"TrafficCar\" without TrafficCarsDestroy; its contacts are ignored"), 1u);
    // At zero health too: the bare object never wrecks the car.
    run.collision->healthAmount = 0;
    hit(run, *bare, 150.0f);
    EXPECT_EQ(events.healthZero, 0);
}

TEST(CarCondition, ContactPointIsTheMidpointWithTheLastTrafficCarTouched) {
    RunScene run(withTraffic(2));
    run.frames(1);
    // Moving the player car off the origin makes both X and Z differ between the two cars, so a
    // wrong midpoint cannot pass by chance.
    run.car->transform().setPosition({0.0f, 0.5f, 4.0f});
    hit(run, *run.traffic[1], 0.0f);  // at (5, 0.5, 10), costing nothing: still updated
    // Halfway between (0, 0.5, 4) and (5, 0.5, 10): x = 5 / 2 = 2.5 and z = 14 / 2 = 7.
    EXPECT_EQ(run.collision->collisionLoc(), glm::vec3(2.5f, 0.5f, 7.0f));
}

// The cost depends on the speed from the display and the barriers from the score, so losing either
// one turns damage off as a whole.
TEST(CarCondition, WithoutTheDisplayOrTheScoreContactsCostNothingAndSaySoOnce) {
    struct Case {
        const char* name;
        bool display, score;
    };
    for (const Case& c : {Case{"no display", false, true}, Case{"no score", true, false}}) {
        SCOPED_TRACE(c.name);
        // Each case has its own capture, so the expected count of 1 is per run. Two different cars
        // are touched to show that the message does not repeat for each car.
        engine::Debug::Capture log;
        RunScene::Options o = withTraffic(2);
        o.display = c.display;
        o.score = c.score;
        RunScene run(o);
        run.frames(1);
        run.contact(*run.traffic[0]);
        run.contact(*run.traffic[1]);
        EXPECT_EQ(run.collision->healthAmount, 100);
        EXPECT_EQ(log.count("PlayerCollision: no InGamePlayerStatusUI or RoadBonusScoreCalc; contacts cost nothing"), 1u);
    }
}

// The wreck goes through the run manager. Without it the contact at zero health is dropped, health
// stays as it is, and the message appears once for the two contacts.
TEST(CarCondition, WithoutTheRunManagerAZeroHealthCarIsNotWrecked) {
    engine::Debug::Capture log;
    RunScene::Options o = withTraffic(1);
    o.manager = false;
    RunScene run(o);
    run.frames(1);
    ConditionEvents events(*run.collision);
    run.collision->healthAmount = 0;
    hit(run, *run.traffic[0], 150.0f);
    hit(run, *run.traffic[0], 150.0f);
    EXPECT_EQ(events.healthZero, 0);
    EXPECT_EQ(log.count("PlayerCollision: no GameManager; a car at zero health is not wrecked"), 1u);
}

TEST(CarCondition, DamageClampsAndNotifies) {
    struct Case {
        int start, damage, health;
    };
    // 10 - 30 is held at 0. A negative damage heals, but 90 + 30 = 120 is held at 100. The last
    // case changes nothing and still notifies.
    const std::vector<Case> cases = {{100, 30, 70}, {10, 30, 0}, {90, -30, 100}, {0, 0, 0}};
    RunScene run(withTraffic(0));
    run.frames(1);
    ConditionEvents events(*run.collision);
    for (const Case& c : cases) {
        run.collision->healthAmount = c.start;
        run.collision->Damage(c.damage);
        EXPECT_EQ(run.collision->healthAmount, c.health) << c.start << " - " << c.damage;
    }
    // Four calls give four events, one per call, whether or not the health moved.
    EXPECT_EQ(events.collision, 4);
    // Two of the cases end at 0, well under the low limit, yet OnLowHealth stays silent: it
    // belongs to the traffic contact, not to Damage itself.
    EXPECT_EQ(events.lowHealth, 0) << "Damage raises only OnCollision";
}

// 1 of 7 tells the two kinds of division apart, since integers would give 0. A maximum of 0 would
// divide to infinity and -10 would give -3, so both are answered with 0.
TEST(CarCondition, HealthAsAShareIsAFloatDivisionAndZeroForNoMaximum) {
    struct Case {
        const char* name;
        int health, max;
        float share;
    };
    const std::vector<Case> cases = {
        {"half", 50, 100, 0.5f}, {"sevenths", 1, 7, 1.0f / 7.0f}, {"full", 100, 100, 1.0f},
        {"no maximum", 30, 0, 0.0f}, {"negative maximum", 30, -10, 0.0f}, {"empty", 0, 100, 0.0f},
    };
    RunScene run(withTraffic(0));
    run.frames(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        run.collision->healthAmount = c.health;
        // Both fields are written after the first frame and no frame runs before they are read, so
        // the start cannot put the maximum back to 100.
        run.collision->healthAmountMax = c.max;
        EXPECT_FLOAT_EQ(run.collision->GetHealthAmountNormalized(), c.share);
        EXPECT_TRUE(std::isfinite(run.collision->GetHealthAmountNormalized()));
    }
}

TEST(CarCondition, HealthSystemStartsFullAndGivesZeroForNoMaximum) {
    struct Case {
        int max;
        float share;
    };
    for (const Case& c : {Case{100, 1.0f}, Case{3, 1.0f}, Case{0, 0.0f}, Case{-5, 0.0f}}) {
        engine::Engine e;
        e.beginConstruction();
        GameObject& obj = engine::SceneManager::activeScene().createObject("Health");
        auto& h = obj.addComponent<game::HealthSystem>();
        obj.addComponent<game::PlayerHealth>();
        // The maximum is set before the component starts, and here it is kept: the amount is
        // filled from it, so 3 gives 3 / 3 = 1. PlayerCollision, in contrast, replaces its maximum
        // at start.
        h.healthAmountMax = c.max;
        e.endConstruction();
        // Construction has ended but no frame has run, so the amount has not been filled yet and
        // the share is 0 for every maximum.
        EXPECT_FLOAT_EQ(h.GetHealthAmountNormalized(), 0.0f) << "empty before it starts";
        e.frame(kFrame);
        EXPECT_FLOAT_EQ(h.GetHealthAmountNormalized(), c.share) << c.max;
    }
}

// ---------------------------------------------------------------------------------------------
// Near misses, through the physics step's trigger reports

// A near-miss zone around the player car: a trigger child, untagged, out of the rays' way.
void addNearMissZone(engine::Scene& s) {
    // The car must already exist when this runs, because the zone is attached to it as a child and
    // has to move with it. The zone has no script of its own; PlayerCollision on the car counts
    // what leaves it.
    GameObject* car = engine::GameObject::findWithTag("Player");
    GameObject& zone = s.createObject("NearMissZone", car);
    zone.setLayer(engine::LayerMask::IgnoreRaycast);
    auto& box = zone.addComponent<engine::BoxCollider>();
    box.setIsTrigger(true);
    // Centred on the car, this reaches 4 to each side and 6 ahead and behind. Traffic at x = 3 or
    // -3 passes inside it, and z = 20 or beyond is clear of it.
    box.setSize({8.0f, 2.0f, 12.0f});
}

TEST(CarCondition, EveryTrafficCarLeavingTheNearMissZoneIsANearMiss) {
    RunScene::Options o;
    o.carAt = {0.0f, 0.5f, 0.0f};
    o.trafficCars = {{3.0f, 0.5f, 40.0f}, {-3.0f, 0.5f, -40.0f}};
    GameObject* can = nullptr;
    o.extra = [&](engine::Scene& s) {
        addNearMissZone(s);
        can = &s.createObject("NotTraffic");
        can->setTag("FuelCan");
        can->transform().setPosition({-3.0f, 0.5f, 40.0f});
        auto& rb = can->addComponent<engine::Rigidbody>();
        rb.setIsKinematic(true);
        // The can has a body and a solid box just like something the zone would report, and its
        // lane lies inside the zone. Only its tag keeps it out of the count.
        can->addComponent<engine::BoxCollider>().setSize({1, 1, 1});
    };
    RunScene run(o);
    ConditionEvents events(*run.collision);
    run.frames(1);
    // Overtaking traffic going our way, and meeting oncoming traffic: in, then out the far side.
    struct Pass {
        GameObject* car;
        float inZ, outZ;
    };
    // The first traffic car appears twice and counts twice, since a near miss is counted per exit
    // and not per car. With the second car that makes 3, and the can adds none.
    const std::vector<Pass> passes = {
        {run.traffic[0], 2.0f, -20.0f}, {run.traffic[1], -2.0f, 20.0f}, {run.traffic[0], -2.0f, 30.0f}, {can, 0.0f, 30.0f}};
    for (const Pass& p : passes) {
        // A copy, taken before the move, so that X and Y stay the same through both steps and only
        // Z changes.
        const glm::vec3 at = p.car->transform().position();
        p.car->transform().setPosition({at.x, at.y, p.inZ});
        // The overlap has to be seen by a physics step before the car is moved out. Jumping
        // straight from one side to the other would never enter the zone, and there would be no
        // exit to report.
        run.frames(2);
        p.car->transform().setPosition({at.x, at.y, p.outZ});
        run.frames(2);
    }
    EXPECT_EQ(events.nearMiss, 3);
    EXPECT_EQ(run.collision->nearMissCounter(), 3);
    EXPECT_EQ(run.collision->nearMiss, 3);
    EXPECT_EQ(run.score->nearMiss(), 3) << "the score copies the counter";
    EXPECT_EQ(run.collision->healthAmount, 100) << "passing close costs nothing";
}

TEST(CarCondition, ATrafficCarThatHitUsAndLeavesStillCountsAsANearMiss) {
    RunScene run(withTraffic(1));
    run.frames(1);
    ConditionEvents events(*run.collision);
    hit(run, *run.traffic[0], 150.0f);
    // The exit is reported by a direct call, so this test needs no zone and no physics step.
    run.collision->onTriggerExit(*run.traffic[0]->getComponent<engine::BoxCollider>());
    EXPECT_EQ(events.nearMiss, 1);
    // NearMissCalc is not a plain read: it adds one and returns the new total. The exit made it 1
    // and this call makes it 2, whereas nearMissCounter() only reports.
    EXPECT_EQ(run.collision->NearMissCalc(), 2);
    EXPECT_EQ(run.collision->nearMiss, 2);
}

TEST(CarCondition, InTheMainMenuTheConditionAndTheTankSwitchThemselvesOff) {
    engine::Engine e;
    PlayerCollision* collision = nullptr;
    game::PlayerCarFuelSystem* fuel = nullptr;
    e.scenes().registerScene(0, "MainMenuScene", [&](engine::Scene& s) {
        GameObject& car = s.createObject("PlayerCar");
        collision = &car.addComponent<PlayerCollision>();
        fuel = &car.addComponent<game::PlayerCarFuelSystem>();
    });
    // The scene's builder runs inside this call, so both pointers are null until it returns. No
    // frame follows: the components are expected to be off as soon as the load is done, yet to
    // have set their Instance.
    e.scenes().loadNow(0);
    EXPECT_EQ(PlayerCollision::Instance, collision);
    EXPECT_EQ(game::PlayerCarFuelSystem::Instance, fuel);
    EXPECT_FALSE(collision->enabled());
    EXPECT_FALSE(fuel->enabled());
}

// ---------------------------------------------------------------------------------------------
// The tank

TEST(CarFuel, DrainsByPedalOnlyWhileTheRunIsLive) {
    struct Case {
        const char* name;
        float moveInput;
        float perSecond;
    };
    // Only the sign of the input picks the rate, not how far the pedal is pressed: 0.3 drains the
    // same 2 per second as 1.0, and -0.2 the same 0.5 as -1.0.
    const std::vector<Case> cases = {
        {"gas", 1.0f, 2.0f}, {"gas, half pressed", 0.3f, 2.0f}, {"no pedal", 0.0f, 1.0f},
        {"brake", -1.0f, 0.5f}, {"brake, lightly", -0.2f, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RunScene::Options o;
        o.countdown = 2;
        RunScene run(o);
        run.physics->MovePress(c.moveInput);  // held like a touch control, so the axes leave it be
        run.frames(64 * 3 + 1, kFrame);  // the countdown: nothing drains
        EXPECT_FLOAT_EQ(run.fuel->fuel, 100.0f);
        ASSERT_TRUE(run.manager->gameIsResumed) << "released on this frame, after the tank's step";
        // The release came after the tank's step, so exactly these 256 frames drain, which is 4
        // seconds: gas leaves 92, no pedal 96 and the brake 98.
        run.frames(64 * 4, kFrame);
        EXPECT_NEAR(run.fuel->fuel, 100.0f - 4.0f * c.perSecond, 1e-3f);
    }
    EXPECT_FLOAT_EQ(game::PlayerCarFuelSystem::drainPerSecond(0.0f), 1.0f);
}

TEST(CarFuel, RunningDryEndsTheRunOnce) {
    RunScene run;
    run.frames(1, kFrame);
    int empty = 0, ends = 0;
    run.fuel->OnNoFuelLeft.subscribe(nullptr, [&](engine::Component* sender, const engine::EventArgs&) {
        EXPECT_EQ(sender, run.fuel);
        // Order matters to subscribers: a handler of OnNoFuelLeft may rely on the run already
        // being over.
        EXPECT_TRUE(run.manager->gameHasEnded) << "marked over before the event";
        ++empty;
    });
    run.manager->OnEndNoFuel.subscribe(nullptr, [&] { ++ends; });
    run.fuel->fuel = 1.0f;
    run.physics->MovePress(1.0f);
    // 31 frames on gas use 2 x 31/64 = 0.96875, so 0.03125 is left and the run goes on. Each step
    // is exactly 1/32, so the next one lands on 0 with no remainder.
    run.frames(31, kFrame);
    EXPECT_EQ(empty, 0);
    run.frames(1, kFrame);  // 2 x 32/64 = 1: dry on this frame
    EXPECT_EQ(empty, 1);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(run.fuel->fuel, 0.0f);
    // Two more seconds with the pedal still held. A tank that kept checking for empty would raise
    // the event again on each of these frames.
    run.frames(128, kFrame);
    EXPECT_EQ(run.fuel->fuel, 0.0f) << "no drain once the run is over";
    EXPECT_EQ(empty, 1);
}

TEST(CarFuel, AfterAnotherEndTheTankNeitherDrainsNorEndsTheRun) {
    RunScene run;
    run.frames(1, kFrame);
    int empty = 0;
    run.fuel->OnNoFuelLeft.subscribe(nullptr, [&](engine::Component*, const engine::EventArgs&) { ++empty; });
    // Coasting at 1 per second would empty this in 32 frames. The 128 frames below would therefore
    // end the run a second time if the tank were still working.
    run.fuel->fuel = 0.5f;
    run.collision->Damage(100);
    run.manager->gameHasEnded = true;  // as a wreck leaves it
    run.manager->gameIsResumed = false;
    run.frames(128, kFrame);
    EXPECT_FLOAT_EQ(run.fuel->fuel, 0.5f);
    // An amount below zero is neither clamped nor reported after the end, which shows that the
    // whole step is skipped and not just the drain.
    run.fuel->fuel = -3.0f;
    run.frames(2, kFrame);
    EXPECT_EQ(empty, 0);
    EXPECT_FLOAT_EQ(run.fuel->fuel, -3.0f);
}

// The cap is a fixed 100 and does not follow fuelMax. 70 + 60 stops at 100; 120 in a tank of 150
// comes down to 100; 30 in a tank of 50 goes up to 90.
TEST(CarFuel, ACanAddsItsShareUpToOneHundred) {
    struct Case {
        const char* name;
        float fuel, fuelMax, pickUp, after;
    };
    const std::vector<Case> cases = {
        {"70 gives 100, not 130", 70.0f, 100.0f, 60.0f, 100.0f},
        {"20 gives 80", 20.0f, 100.0f, 60.0f, 80.0f},
        {"a larger tank still stops at 100", 120.0f, 150.0f, 60.0f, 100.0f},
        {"a smaller can", 95.0f, 100.0f, 10.0f, 100.0f},
        {"a small tank overfills to 100", 30.0f, 50.0f, 60.0f, 90.0f},
    };
    RunScene run;
    run.frames(1, kFrame);
    for (const Case& c : cases) {
        run.fuel->fuel = c.fuel;
        run.fuel->fuelMax = c.fuelMax;
        run.fuel->fuelPickUp = c.pickUp;
        // No frame runs between setting the fuel and reading it, so nothing drains and one run can
        // serve all the cases.
        run.fuel->AddFuel();
        EXPECT_FLOAT_EQ(run.fuel->fuel, c.after) << c.name;
    }
}

TEST(CarFuel, ShareOfATankWithNoCapacityIsZero) {
    struct Case {
        float fuel, fuelMax, share;
    };
    RunScene run;
    run.frames(1, kFrame);
    // A capacity of zero or less gives 0 before any division. Otherwise 50 / 0 would be infinite
    // and 0 / 0 not a number, and a gauge would be handed that value.
    for (const Case& c : {Case{50, 100, 0.5f}, Case{50, 0, 0.0f}, Case{50, -1, 0.0f}, Case{0, 0, 0.0f}}) {
        run.fuel->fuel = c.fuel;
        run.fuel->fuelMax = c.fuelMax;
        EXPECT_FLOAT_EQ(run.fuel->GetFuelAmountNormalized(), c.share) << c.fuel << " / " << c.fuelMax;
    }
}

TEST(CarFuel, WithoutTheRunManagerTheTankSaysSoOnceAndKeepsItsFuel) {
    engine::Debug::Capture log;
    RunScene::Options o;
    o.manager = false;
    RunScene run(o);
    // One second of frames, each with a step of the tank, and still a single message.
    run.frames(64, kFrame);
    EXPECT_FLOAT_EQ(run.fuel->fuel, 100.0f);
    EXPECT_EQ(log.count("PlayerCarFuelSystem: no GameManager; the tank neither drains nor ends the run"), 1u);
}

// ---------------------------------------------------------------------------------------------
// Fuel cans and their pool

// A can as its template builds it: a trigger box and the can's component.
engine::Template canTemplate(int i) {
    // The lambda runs on each instantiation, not here. The index only makes the name distinct, and
    // the offset of 2 is the height at which the later tests expect to find the cans.
    return engine::Template("FuelCan" + std::to_string(i), [](GameObject& can) {
        auto& box = can.addComponent<engine::BoxCollider>();
        box.setIsTrigger(true);
        box.setSize({2.0f, 2.0f, 2.0f});
        auto& m = can.addComponent<FuelPickUpManager>();
        m.setYposOffset(2.0f);
    });
}

struct CanRun {
    struct Options {
        int poolSize = 3;
        // As with the distances below, the lower end is included and the upper end is not. 0 to 1
        // can only give lane 0 and 100 to 101 only 100, which puts the default can exactly at (0,
        // 2, 100).
        int laneMin = 0, laneMax = 1;
        int distMin = 100, distMax = 101;
        glm::vec3 carAt{0.0f, 2.0f, 0.0f};  // at the cans' height, so distances are along Z
        bool pointer = false;
        glm::vec3 pointerOffset{0.0f, 1.0f, 0.0f};
    };
    // These three must be declared before run. Members are initialised in order of declaration,
    // and building run calls the callback that fills them; declared after it, their nullptr
    // initialisers would wipe the pointers again.
    GameObject* pointerObj = nullptr;
    FuelPointerUI* pointer = nullptr;
    FuelPickUpPoolSpawner* spawner = nullptr;
    RunScene run;

    static RunScene::Options sceneOptions(const Options& o, CanRun& self) {
        RunScene::Options r;
        r.carAt = o.carAt;
        // The options are copied into the callback because it outlives this function's argument.
        // self is still under construction when the callback runs, so only the members declared
        // before run may be touched through it.
        r.extra = [o, &self](engine::Scene& s) {
            auto& spawnerObj = s.createObject("FuelPickUpPoolSpawner");
            self.spawner = &spawnerObj.addComponent<FuelPickUpPoolSpawner>();
            self.spawner->gameObjectPoolSize = o.poolSize;
            self.spawner->spawnPosXAxisMin = o.laneMin;
            self.spawner->spawnPosXAxisMax = o.laneMax;
            self.spawner->spawnPosZAxisMin = o.distMin;
            self.spawner->spawnPosZAxisMax = o.distMax;
            // One template per pool slot, so the list matches gameObjectPoolSize.
            for (int i = 0; i < o.poolSize; ++i) self.spawner->gameObjectPrefab.push_back(canTemplate(i));
            if (o.pointer) {
                self.pointerObj = &s.createObject("FuelPointer");
                self.pointer = &self.pointerObj->addComponent<FuelPointerUI>();
                self.pointer->setPositionOffset(o.pointerOffset);
                // The visible part is a child with its own renderer. The tests read whether that
                // renderer is enabled to tell if the pointer is shown.
                s.createObject("Arrow", self.pointerObj).addComponent<engine::MeshRenderer>();
            }
        };
        return r;
    }
    explicit CanRun(const Options& o) : run(sceneOptions(o, *this)) {}
    CanRun() : CanRun(Options{}) {}

    std::vector<GameObject*> activeCans() const {
        std::vector<GameObject*> out;
        // Empty slots are skipped and the pool's order is kept. The result is a separate list, so
        // callers can switch cans off while walking through it.
        for (GameObject* c : spawner->gameObjectPool)
            if (c && c->activeInHierarchy()) out.push_back(c);
        return out;
    }
    void moveCar(const glm::vec3& p) { run.car->transform().setPosition(p); }
};

TEST(FuelCans, TheFirstCanStandsAheadOfTheCarAtCanHeight) {
    // The car starts at z = 30, so distances of 150 to 159 put the can between 180 and 189. Lanes
    // run from -3 to 3, as the upper 4 is excluded. The car's height of 0.5 has no influence on
    // the can's 2.
    CanRun r({.laneMin = -3, .laneMax = 4, .distMin = 150, .distMax = 160, .carAt = {0.0f, 0.5f, 30.0f}});
    EXPECT_EQ(FuelPickUpPoolSpawner::Instance, r.spawner);
    r.run.frames(1, kFrame);
    ASSERT_EQ(r.spawner->gameObjectPool.size(), 3u);
    const auto cans = r.activeCans();
    ASSERT_EQ(cans.size(), 1u);
    const glm::vec3 p = cans[0]->transform().position();
    EXPECT_GE(p.x, -3.0f);
    EXPECT_LE(p.x, 3.0f);
    EXPECT_EQ(p.x, std::round(p.x));
    EXPECT_GE(p.z, 180.0f);
    EXPECT_LT(p.z, 190.0f);
    EXPECT_EQ(p.y, 2.0f);
    EXPECT_EQ(r.spawner->objectSpawnPosition, p);
    // After a placement currentPoolIndex still names the slot just used, not the next one.
    EXPECT_EQ(cans[0], r.spawner->gameObjectPool[static_cast<size_t>(r.spawner->currentPoolIndex)]);
}

TEST(FuelCans, DrivingThroughACanRefillsAndPlacesTheNextAtOnce) {
    CanRun r;
    r.run.frames(1, kFrame);
    // at() throws when no can is active, so a failed placement shows up here and not as a bad
    // pointer further on.
    GameObject* first = r.activeCans().at(0);
    r.run.fuel->fuel = 30.0f;
    r.moveCar(first->transform().position());
    r.run.frames(2, RunScene::kStep);  // one physics step reports the overlap
    EXPECT_FALSE(first->activeSelf());
    const auto cans = r.activeCans();
    ASSERT_EQ(cans.size(), 1u);
    EXPECT_NE(cans[0], first);
    // The next can is measured from the car, which now stands where the first can was: 100 + 100 =
    // 200.
    EXPECT_FLOAT_EQ(cans[0]->transform().position().z, first->transform().position().z + 100.0f);
    // 30 + 60 = 90. The tolerance covers the little that drains during the two frames.
    EXPECT_NEAR(r.run.fuel->fuel, 90.0f, 0.1f);
}

TEST(FuelCans, APassedCanGoesTwoSecondsLaterAndOnlyThenIsTheNextPlaced) {
    CanRun r;
    r.run.frames(1, kFrame);
    GameObject* first = r.activeCans().at(0);
    r.moveCar({10.0f, 2.0f, 101.0f});  // level with the can, beside it: no pickup
    r.run.frames(1, kFrame);            // the frame that finds it passed
    // With the frame before it this makes 128, and the delay counts from the frame that found the
    // can passed. The can is therefore due on the next frame, and until then no second one may
    // appear.
    r.run.frames(2 * 64 - 1, kFrame);
    EXPECT_TRUE(first->activeSelf());
    EXPECT_EQ(r.activeCans().size(), 1u);
    r.run.frames(1, kFrame);  // two seconds on
    EXPECT_FALSE(first->activeSelf());
    const auto cans = r.activeCans();
    ASSERT_EQ(cans.size(), 1u);
    // Placed from the car's position at that moment: 101 + 100.
    EXPECT_FLOAT_EQ(cans[0]->transform().position().z, 201.0f);
    // 1 + 1 + 127 + 1 = 130 frames have run, which is 130/64 seconds at 1 per second, so about
    // 97.97 is left.
    EXPECT_NEAR(r.run.fuel->fuel, 100.0f - (2.0f * 64 + 2) / 64.0f, 1e-4f) << "no refill: coasting since the start";
}

TEST(FuelCans, ACanLostMoreThanSixHundredAwayIsReplaced) {
    struct Case {
        float distance;
        bool replaced;
    };
    // The limit is strict: at exactly 600 the can still counts as within reach, and only 601
    // triggers a replacement.
    for (const Case& c : {Case{599.0f, false}, Case{600.0f, false}, Case{601.0f, true}}) {
        SCOPED_TRACE(c.distance);
        CanRun r;
        r.run.frames(1, kFrame);
        GameObject* first = r.activeCans().at(0);  // at z = 100
        r.moveCar({0.0f, 2.0f, 100.0f - c.distance});  // behind it: not passed
        r.run.frames(64, kFrame);                      // two checks of the timer
        EXPECT_TRUE(first->activeSelf());
        // The lost can is not taken away, so a replacement makes two. It stays at two over both
        // checks, as the new can stands near the car.
        EXPECT_EQ(r.activeCans().size(), c.replaced ? 2u : 1u);
    }
}

TEST(FuelCans, APlacementOnABusySlotPlacesNothing) {
    CanRun r({.poolSize = 1});
    r.run.frames(1, kFrame);
    GameObject* only = r.activeCans().at(0);
    const glm::vec3 at = only->transform().position();
    r.moveCar({0.0f, 2.0f, 50.0f});
    // A placement from z = 50 would have put the can at 150. The only slot is still in use, so the
    // call has to leave that can where it is and not pull it away from the road.
    r.spawner->FuelPickUpSpawner();
    EXPECT_EQ(only->transform().position(), at);
    EXPECT_EQ(r.activeCans().size(), 1u);
}

TEST(FuelCans, CansBobAndSwingAboutTheirHeight) {
    CanRun r;
    r.run.frames(1, kFrame);
    FuelPickUpManager* can = r.activeCans().at(0)->getComponent<FuelPickUpManager>();
    can->setSinMagnitude(0.5f);
    can->setSinSpeed(2.0f);
    for (int i = 0; i < 40; ++i) {
        r.run.frames(1, kFrame);
        // The time is read after the frame, which is the same time the can used for its pose. The
        // one value s drives both the height and the swing.
        const float s = 0.5f * std::sin(engine::Engine::current().gameTime() * 2.0f);
        EXPECT_NEAR(can->transform().localPosition().y, 2.0f + s, 1e-4f);
        const glm::quat q = can->transform().localRotation();
        // atan2(q.y, q.w) gives half the turn about up, so the ratio q.y / q.w equals s. At the
        // largest s of 0.5 the swing is 2 x atan(0.5), about 53 degrees.
        EXPECT_NEAR(2.0f * std::atan2(q.y, q.w), 2.0f * std::atan(s), 1e-4f) << "a swing about up";
    }
    EXPECT_EQ(can->getPlayer(), r.run.car);
    EXPECT_EQ(can->getPlayerCarFuelSystem(), r.run.fuel);
}

// ---------------------------------------------------------------------------------------------
// Fuel pointer

TEST(FuelPointer, WaitsTwoSecondsThenFollowsTheCanAhead) {
    CanRun r({.laneMin = 5, .laneMax = 6, .carAt = {0.0f, 0.5f, 0.0f}, .pointer = true});
    // An arbitrary place that no follow rule would produce, so any early move of the pointer
    // shows.
    r.pointerObj->transform().setPosition({7, 7, 7});
    auto* arrow = r.pointerObj->findChild("Arrow")->getComponent<engine::MeshRenderer>();
    r.run.frames(2 * 64, kFrame);  // started on the first frame: 2 s is one frame more
    EXPECT_TRUE(r.pointer->getFuelObjects().empty());
    EXPECT_EQ(r.pointerObj->transform().position(), glm::vec3(7, 7, 7)) << "nothing before the list is filled";
    r.run.frames(1, kFrame);
    EXPECT_EQ(r.pointer->getFuelObjects().size(), 3u) << "the whole pool, parked cans too";
    r.run.frames(30, kFrame);
    // It settles: 10 from the car (plus the offset) toward the can at (5, 2, 100).
    const glm::vec3 car = r.run.car->transform().position();
    const glm::vec3 can(5.0f, 2.0f, 100.0f);
    const glm::vec3 p = r.pointerObj->transform().position();
    EXPECT_NEAR(glm::length(p - (car + glm::vec3(0, 1, 0))), 10.0f, 1e-3f);
    // The offset lifts the pointer by 1 over a distance of 10, which tilts the line from the car
    // by nearly 6 degrees. The limit of 0.99 allows about 8, so this checks the heading while the
    // line above checks the distance.
    EXPECT_GT(glm::dot(glm::normalize(p - car), glm::normalize(can - car)), 0.99f);
    EXPECT_EQ(r.pointer->getTargetFuelObject(), r.activeCans().at(0));
    EXPECT_TRUE(arrow->enabled());
    EXPECT_GT(glm::dot(r.pointerObj->transform().forward(), r.pointer->getDirToFuel()), 0.99f) << "turned to it";
}

TEST(FuelPointer, HidesForACanCloseByOrBehindAndShowsForTheNextOne) {
    CanRun r({.carAt = {0.0f, 0.5f, 0.0f}, .pointer = true});
    auto* arrow = r.pointerObj->findChild("Arrow")->getComponent<engine::MeshRenderer>();
    r.run.frames(2 * 64 + 10, kFrame);
    ASSERT_TRUE(arrow->enabled());
    // The can is at (0, 2, 100), so the offsets are 4, 1.5 and 6 and the distance is about 7.4.
    // Four to the side also keeps the car out of the can's box, otherwise it would be picked up.
    r.moveCar({4.0f, 0.5f, 94.0f});  // within 10 of the can, not in it
    r.run.frames(3, kFrame);
    EXPECT_FALSE(arrow->enabled());
    r.moveCar({4.0f, 0.5f, 120.0f});  // past it: the pointer is past it too
    r.run.frames(3, kFrame);
    EXPECT_FALSE(arrow->enabled());
    r.run.frames(2 * 64, kFrame);  // the passed can goes, the next stands 100 ahead
    EXPECT_TRUE(arrow->enabled());
}

TEST(FuelPointer, CansMadeAfterTheSearchAreNeverPointedAt) {
    CanRun r({.pointer = true});
    r.run.frames(2 * 64 + 1, kFrame);
    const size_t watched = r.pointer->getFuelObjects().size();
    // This can is built straight from a template, not by the spawner, and after the pointer made
    // its list. It stands closer than any pooled can, so a fresh search would pick it.
    GameObject& late = canTemplate(9).instantiate({0, 2, 50}, glm::quat(1, 0, 0, 0));
    for (GameObject* c : r.activeCans()) c->setActive(false);
    const glm::vec3 before = r.pointerObj->transform().position();
    r.run.frames(5, kFrame);
    EXPECT_TRUE(late.activeSelf());
    EXPECT_EQ(r.pointer->getFuelObjects().size(), watched);
    EXPECT_EQ(r.pointerObj->transform().position(), before) << "no active can it knows: left as it was";
}

TEST(FuelPointer, WithSeveralCansOnTheRoadTheLastInItsListDecides) {
    // Ahead: a can far up the road. Passed: a can the pointer, 10 up the road, has gone by.
    struct Case {
        const char* name;
        bool firstAhead;  // the first of the two in the pointer's list
        bool shown;
    };
    const std::vector<Case> cases = {
        {"ahead, then passed: hidden, still pointing at the one ahead", true, false},
        {"passed, then ahead: shown, pointing at the one ahead", false, true},
    };
    // 5 is behind the pointer at 10 but still ahead of the car at 0. The pointer treats this can
    // as passed while the can itself has no reason to leave the road.
    const glm::vec3 ahead(0.0f, 2.0f, 100.0f), passed(0.0f, 2.0f, 5.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CanRun r({.pointer = true});
        auto* arrow = r.pointerObj->findChild("Arrow")->getComponent<engine::MeshRenderer>();
        r.run.frames(2 * 64 + 1, kFrame);
        const auto& watched = r.pointer->getFuelObjects();
        ASSERT_GE(watched.size(), 2u);
        // The spawner's own can is switched off first, so the two placed below are the only active
        // ones and their order in the list is known.
        for (GameObject* can : r.activeCans()) can->setActive(false);
        GameObject& first = watched[0]->gameObject();
        GameObject& second = watched[1]->gameObject();
        first.transform().setPosition(c.firstAhead ? ahead : passed);
        second.transform().setPosition(c.firstAhead ? passed : ahead);
        first.setActive(true);
        second.setActive(true);
        r.run.frames(30, kFrame);
        EXPECT_EQ(arrow->enabled(), c.shown);
        // The target and the visibility come from the last active can in the list, while the
        // position comes from the can ahead. In the first case these are two different cans.
        EXPECT_EQ(r.pointer->getTargetFuelObject(), &second) << "the last active can processed";
        const glm::vec3 car = r.run.car->transform().position();
        const glm::vec3 toPointer = r.pointerObj->transform().position() - (car + glm::vec3(0.0f, 1.0f, 0.0f));
        EXPECT_NEAR(glm::length(toPointer), 10.0f, 1e-3f);
        EXPECT_GT(glm::dot(glm::normalize(toPointer), glm::normalize(ahead - car)), 0.99f)
            << "placed by the can that passed the ahead test";
    }
}

TEST(FuelPointer, NeverTurnsToANaNRotation) {
    struct Case {
        const char* name;
        glm::vec3 carAt;
        glm::vec3 offset;
        glm::quat start;
        float lerpSpeed;
    };
    const std::vector<Case> cases = {
        // The pointer hangs right under the can: a vertical direction keeps the pose.
        {"straight below the can", {0.0f, 50.0f, 0.0f}, {0.0f, -60.0f, 100.0f}, engine::euler(0, 30, 0), 10.0f},
        // Starting from the sign-flipped pose of the target, halfway: the short arc is no turn.
        {"the far side of the sphere", {0.0f, 2.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, glm::quat(-1, 0, 0, 0), 32.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CanRun r({.carAt = c.carAt, .pointer = true, .pointerOffset = c.offset});
        r.pointer->setLerpSpeed(c.lerpSpeed);
        r.pointerObj->transform().setPosition(c.carAt + c.offset);
        r.pointerObj->transform().setRotation(c.start);
        r.run.frames(2 * 64 + 20, kFrame);
        const glm::quat q = r.pointerObj->transform().rotation();
        EXPECT_TRUE(std::isfinite(q.w) && std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z));
        // q and -q are the same pose, so the absolute value of the dot product is compared.
        EXPECT_NEAR(std::abs(glm::dot(q, c.start)), 1.0f, 1e-4f) << "the same pose as it started with";
    }
}

TEST(FuelPointer, WithoutAPlayerCarItStaysPutAndSaysSo) {
    engine::Debug::Capture log;
    engine::Engine e;
    e.beginConstruction();
    auto& p = engine::SceneManager::activeScene().createObject("FuelPointer").addComponent<FuelPointerUI>();
    e.endConstruction();
    // 200 frames are a little over 3 seconds, longer than the two-second wait, so the pointer has
    // had its chance to search and to repeat the message.
    for (int i = 0; i < 200; ++i) e.frame(kFrame);
    EXPECT_FALSE(p.enabled());
    // These are the defaults for distance and speeds; they can be read although the component has
    // switched itself off.
    EXPECT_FLOAT_EQ(p.getDistance(), 10.0f);
    EXPECT_FLOAT_EQ(p.getLerpSpeed(), 10.0f);
    EXPECT_FLOAT_EQ(p.getSpeed(), 10.0f);
    EXPECT_EQ(log.count("FuelPointerUI: no player car; the pointer stays where it is"), 1u);
}

}  // namespace game_condition_test
