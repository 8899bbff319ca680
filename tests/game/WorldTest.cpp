// Object pool and road streaming.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Template.h"
#include "engine/render/Lightmaps.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "game/scoring/GameLevelSettings.h"
#include "game/world/EnvironmentPoolSpawner.h"
#include "game/world/ObjectPoolingMaster.h"
#include "game/world/PrefabLightmapData.h"
#include "game/world/RoadDestroy.h"
#include "game/world/RoadSpawner.h"

namespace game_world_test {

using engine::GameObject;
using engine::Template;
using game::EnvironmentPoolSpawner;
using game::GameLevelSettings;
using game::ObjectPoolingMaster;
using game::PrefabLightmapData;
using game::RoadDestroy;
using game::RoadSpawner;

// Drives the object pool, the road spawner, the roadside scenery pool and the baked light map
// component inside a live engine and checks where pieces end up and which are switched on. Each
// test creates its own engine, lets a rig or helper build the scene, then moves the car by hand
// and steps frames, because the results appear only after the hooks have run. Helpers read the
// scene back through the active scene's root objects, so the engine has to outlive every pointer
// they return. Distances are chosen so that the expected slots and positions can be worked out by
// hand.
constexpr double kFrame = 1.0 / 60.0;

// Builds objects the way a scene builder does: configured first, woken at the end.
template <class F>
void build(engine::Engine& e, F&& fn) {
    // Objects made between these two calls wake only at endConstruction, so fn can fill in fields,
    // tags and references before any hook reads them.
    e.beginConstruction();
    fn(engine::SceneManager::activeScene());
    e.endConstruction();
}

// Counts the hooks a pooled object's component sees, and where it stood when enabled.
struct HookProbe : engine::Script {
    // The template's function adds a fresh probe to each copy, so these counts belong to one
    // pooled object and are not shared between slots.
    int creates = 0, enables = 0, disables = 0, starts = 0;
    glm::vec3 enabledAt{0.0f};
    void onCreate() override { ++creates; }
    void onEnable() override {
        ++enables;
        // Recording the position inside the hook is what shows the order: a pool that enabled
        // first and moved afterwards would leave the old position here.
        enabledAt = transform().position();
    }
    void onDisable() override { ++disables; }
    void onStart() override { ++starts; }
};

// The stored position and active flag belong to the template, not to the function that builds the
// root, so a test can vary them while every copy still carries one probe.
Template probeTemplate(const std::string& name, glm::vec3 stored, bool active) {
    Template t(name, [](GameObject& root) { root.addComponent<HookProbe>(); }, active);
    t.setPosition(stored);
    return t;
}

// Passing fewer templates than size is allowed and gives a pool with unfilled slots. Template i is
// stored at (i, 0, 7), so an untouched slot can be recognised by its position. The pool is filled
// by the explicit PoolCreate call, after construction has ended.
ObjectPoolingMaster& makePool(engine::Engine& e, int size, int templates, bool activeTemplates = false) {
    ObjectPoolingMaster* pool = nullptr;
    build(e, [&](engine::Scene& s) {
        pool = &s.createObject("Pool").addComponent<ObjectPoolingMaster>();
        pool->gameObjectPoolSize = size;
        for (int i = 0; i < templates; ++i)
            pool->gameObjectPrefab.push_back(probeTemplate("Pooled" + std::to_string(i), {float(i), 0, 7}, activeTemplates));
    });
    pool->PoolCreate();
    return *pool;
}

// Finds the slot a take filled by comparing with a snapshot from activity(): the first slot that
// is on now and was off before, or -1 if the take was dropped. The snapshot must come from the
// same pool, and neither helper accepts empty slots, since both dereference each entry.
int activeSlot(const ObjectPoolingMaster& pool, const std::vector<bool>& before) {
    for (size_t i = 0; i < pool.gameObjectPool.size(); ++i)
        if (pool.gameObjectPool[i]->activeSelf() && !before[i]) return static_cast<int>(i);
    return -1;
}

std::vector<bool> activity(const ObjectPoolingMaster& pool) {
    std::vector<bool> v;
    for (auto* g : pool.gameObjectPool) v.push_back(g->activeSelf());
    return v;
}

// ---------------------------------------------------------------------------------------------
// Object pool

TEST(ObjectPool, CreateMakesInactiveTopLevelCopiesAtTheTemplatesPositions) {
    engine::Engine e;
    // Active templates are the harder case: their copies run the create and enable hooks while
    // being made, so the pool has to switch them off again.
    ObjectPoolingMaster& pool = makePool(e, 3, 3, /*activeTemplates=*/true);
    ASSERT_EQ(pool.gameObjectPool.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        GameObject* g = pool.gameObjectPool[i];
        EXPECT_EQ(g->name(), "Pooled" + std::to_string(i));
        EXPECT_EQ(g->parent(), nullptr);
        EXPECT_FALSE(g->activeSelf());
        EXPECT_EQ(g->transform().position(), glm::vec3(float(i), 0, 7));
        EXPECT_EQ(g->transform().rotation(), glm::quat(1, 0, 0, 0));
        // An active template's copy wakes at once and sleeps again; it starts only when taken.
        auto* probe = g->getComponent<HookProbe>();
        EXPECT_EQ(probe->creates, 1);
        EXPECT_EQ(probe->enables, 1);
        EXPECT_EQ(probe->disables, 1);
    }
    // A whole frame passes so that a start hook wrongly queued by the brief wake-up would have had
    // its chance to run.
    e.frame(kFrame);
    EXPECT_EQ(pool.gameObjectPool[1]->getComponent<HookProbe>()->starts, 0);
}

TEST(ObjectPool, TakenObjectIsPlacedBeforeItsEnableHooksRun) {
    engine::Engine e;
    // The templates are inactive here, so the probe's enable hook first runs during the take and
    // enabledAt cannot hold a value from creation.
    ObjectPoolingMaster& pool = makePool(e, 2, 2);
    const glm::quat turned = glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 1, 0));
    pool.PoolTake({3, 0.5f, 120}, turned);
    // The index starts at 0 and moves on before it is used, so the first take fills slot 1, not
    // slot 0.
    GameObject* g = pool.gameObjectPool[1];
    EXPECT_TRUE(g->activeSelf());
    EXPECT_EQ(g->transform().position(), glm::vec3(3, 0.5f, 120));
    EXPECT_EQ(g->getComponent<HookProbe>()->enabledAt, glm::vec3(3, 0.5f, 120));
    // The dot product of two unit quaternions is 1 when they are the same rotation; comparing it
    // within a tolerance allows for rounding.
    EXPECT_NEAR(glm::dot(g->transform().rotation(), turned), 1.0f, 1e-6f);
    e.frame(kFrame);
    EXPECT_EQ(g->getComponent<HookProbe>()->starts, 1);
}

TEST(ObjectPool, AllZeroRotationPlacesWithNoRotation) {
    engine::Engine e;
    ObjectPoolingMaster& pool = makePool(e, 2, 2);
    // Four zeros have no length and describe no rotation. The pool has to turn them into the
    // identity, which glm writes with w first as (1, 0, 0, 0).
    pool.PoolTake({0, 0, 5}, glm::quat(0, 0, 0, 0));
    EXPECT_EQ(pool.gameObjectPool[1]->transform().rotation(), glm::quat(1, 0, 0, 0));
}

// The cyclic take: each request moves the index on one slot and is dropped if that slot is busy.
TEST(ObjectPool, CyclicTakeDropsRequestsThatLandOnABusySlot) {
    struct Case {
        const char* name;
        int size;
        std::vector<int> busyFromStart;  // slots switched on by someone else before the takes
        bool giveBackAfterEachTake;
        std::vector<int> expectedSlots;  // slot filled by each take, -1 when dropped
        // The index is checked apart from the slot because a dropped take still moves it;
        // otherwise one busy slot would block all later takes.
        std::vector<int> expectedIndex;  // currentPoolIndex after each take
    };
    // In the first case take 10 wraps to slot 0 and take 11 reaches slot 1, which is still on, so
    // it gives -1 while the index becomes 1. In the second, slot 2 is on from the start: take 1
    // fills slot 1, take 2 is dropped, takes 3 to 5 fill 3, 0 and 1, and take 6 meets slot 2
    // again.
    const std::vector<Case> cases = {
        {"ten never given back", 10, {}, false, {1, 2, 3, 4, 5, 6, 7, 8, 9, 0, -1, -1, -1},
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 1, 2, 3}},
        {"one busy slot among free ones", 4, {2}, true, {1, -1, 3, 0, 1, -1}, {1, 2, 3, 0, 1, 2}},
        {"pool of one, never given back", 1, {}, false, {0, -1, -1}, {0, 0, 0}},
        {"pool of one, given back", 1, {}, true, {0, 0, 0}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Engine e;
        ObjectPoolingMaster& pool = makePool(e, c.size, c.size);
        for (int b : c.busyFromStart) pool.gameObjectPool[b]->setActive(true);
        for (size_t take = 0; take < c.expectedSlots.size(); ++take) {
            SCOPED_TRACE("take " + std::to_string(take + 1));
            const auto before = activity(pool);
            // Each take asks for a different place (10, 20, 30 and so on), so a position left over
            // from an earlier take of the same slot cannot pass the check.
            const glm::vec3 where(0, 0, 10.0f * float(take + 1));
            pool.PoolTake(where, glm::quat(1, 0, 0, 0));
            const int filled = activeSlot(pool, before);
            EXPECT_EQ(filled, c.expectedSlots[take]);
            EXPECT_EQ(pool.currentPoolIndex, c.expectedIndex[take]);
            if (filled >= 0) {
                EXPECT_EQ(pool.gameObjectPool[filled]->transform().position(), where);
                // Switching an object off is all it takes to give it back; the pool has no
                // separate return call here.
                if (c.giveBackAfterEachTake) pool.gameObjectPool[filled]->setActive(false);
            }
            for (int b : c.busyFromStart)  // a busy object is never moved
                EXPECT_EQ(pool.gameObjectPool[b]->transform().position(), glm::vec3(float(b), 0, 7));
        }
    }
}

TEST(ObjectPool, MissingTemplatesLeaveEmptySlotsThatDropTheirTakes) {
    engine::Engine e;
    // The capture must exist before makePool, because the message about the missing template is
    // logged while the pool is being created.
    engine::Debug::Capture log;
    ObjectPoolingMaster& pool = makePool(e, 3, 2);
    ASSERT_EQ(pool.gameObjectPool.size(), 3u);
    EXPECT_EQ(pool.gameObjectPool[2], nullptr);
    // One slot lacks a template, and that gives one line. The later takes that land on it are
    // outside this count.
    EXPECT_EQ(log.lines().size(), 1u);
    pool.PoolTake({}, glm::quat(1, 0, 0, 0));  // slot 1
    pool.PoolTake({}, glm::quat(1, 0, 0, 0));  // slot 2: empty, dropped
    pool.PoolTake({}, glm::quat(1, 0, 0, 0));  // slot 0
    // Slot 0 being on shows that the index moved past the empty slot 2 and wrapped, rather than
    // stopping there.
    EXPECT_TRUE(pool.gameObjectPool[0]->activeSelf());
    EXPECT_TRUE(pool.gameObjectPool[1]->activeSelf());
}

TEST(ObjectPool, EmptyPoolIgnoresTakes) {
    engine::Engine e;
    ObjectPoolingMaster& pool = makePool(e, 0, 0);
    // With no slots there is nothing to wrap around to, so the take has to return before it
    // touches the index or the list.
    pool.PoolTake({1, 2, 3}, glm::quat(1, 0, 0, 0));
    EXPECT_TRUE(pool.gameObjectPool.empty());
    EXPECT_EQ(pool.currentPoolIndex, 0);
}

// ---------------------------------------------------------------------------------------------
// Road streaming

constexpr float kPieceLength = 50.0f;

// The child named SpawnPoint marks where a piece ends and the next one begins, length units along
// z from the root. Leaving it out gives a piece that nothing can be joined to.
Template roadTemplate(const std::string& name, float length, float switchOffDistance, bool withSpawnPoint = true) {
    return Template(name, [=](GameObject& root) {
        if (withSpawnPoint) root.scene()->createObject("SpawnPoint", &root).transform().setLocalPosition({0, 0, length});
        root.addComponent<RoadDestroy>().distance = switchOffDistance;
    });
}

struct RoadRig {
    GameObject* car = nullptr;
    GameObject* firstPiece = nullptr;
    RoadSpawner* spawner = nullptr;
};

// By default the road is laid 100 ahead, pieces switch off beyond 150 and are released beyond 300.
// An empty template list means two equal pieces, RoadA and RoadB, so the spawner's random choice
// changes names but never positions.
RoadRig makeRoad(engine::Engine& e, float laidAhead = 100.0f, float switchOff = 150.0f,
                 float destroyBehind = 300.0f, std::vector<Template> templates = {}) {
    if (templates.empty())
        templates = {roadTemplate("RoadA", kPieceLength, switchOff), roadTemplate("RoadB", kPieceLength, switchOff)};
    RoadRig rig;
    build(e, [&](engine::Scene& s) {
        rig.car = &s.createObject("Car");
        // The rig never hands the car to the spawner, so the tag is what marks it as the player.
        rig.car->setTag("Player");
        rig.firstPiece = &roadTemplate("FirstRoad", kPieceLength, switchOff).instantiate({0, 0, 0}, glm::quat(1, 0, 0, 0));
        rig.spawner = &s.createObject("RoadSpawner").addComponent<RoadSpawner>();
        rig.spawner->distancePlayerSpawnPoint = laidAhead;
        rig.spawner->destroyBehindDistance = destroyBehind;
        // The first piece is placed by the rig and given to the spawner as the start of the road;
        // the spawner lays only what follows it.
        rig.spawner->setRoadCollection(&rig.firstPiece->transform());
        rig.spawner->setRoadCollections(std::move(templates));
    });
    return rig;
}

// Recognises pieces by their RoadDestroy component, whatever their name, and includes those
// switched off. Destroyed objects are skipped because they can still be in the root list. The
// result keeps the order of the scene's roots, which puts the first piece at index 0.
std::vector<GameObject*> roadPieces() {
    std::vector<GameObject*> out;
    for (const auto& r : engine::SceneManager::activeScene().roots())
        if (r->getComponent<RoadDestroy>() && !r->destroyed()) out.push_back(r.get());
    return out;
}

std::vector<float> activePieceStarts() {
    std::vector<float> out;
    for (GameObject* g : roadPieces())
        if (g->activeSelf()) out.push_back(g->transform().position().z);
    return out;
}

TEST(RoadStreaming, ExactlyTwoPiecesBeforeTheFirstFrame) {
    engine::Engine e;
    // Fixing the seed makes the choice between RoadA and RoadB the same on each run, though the
    // test accepts either.
    engine::Random::initState(3);
    RoadRig rig = makeRoad(e);
    e.runStarts();  // the start pass of the first frame, before any frame hook
    const auto pieces = roadPieces();
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(pieces[0], rig.firstPiece);
    EXPECT_TRUE(pieces[1]->name() == "RoadA" || pieces[1]->name() == "RoadB");
    EXPECT_EQ(pieces[1]->transform().position(), glm::vec3(0, 0, kPieceLength));
    EXPECT_EQ(pieces[1]->transform().rotation(), glm::quat(1, 0, 0, 0));
    // Two pieces of 50 joined end to end finish at 100, the value the spawner then measures the
    // car against.
    EXPECT_EQ(rig.spawner->endOfRoad(), glm::vec3(0, 0, 2 * kPieceLength));
    // The new piece's own switch-off recorded where it starts before the first frame.
    EXPECT_EQ(pieces[1]->getComponent<RoadDestroy>()->recordedPosition(), glm::vec3(0, 0, kPieceLength));
}

TEST(RoadStreaming, StandingCarFarFromTheEndGetsNoFurtherPieces) {
    engine::Engine e;
    makeRoad(e, /*laidAhead=*/100.0f);
    for (int i = 0; i < 120; ++i) e.frame(kFrame);
    EXPECT_EQ(roadPieces().size(), 2u);  // the end lies exactly 100 ahead: not closer than 100
}

TEST(RoadStreaming, AtMostOnePiecePerFrameAndTheRoadCatchesUp) {
    engine::Engine e;
    // The switch-off and release distances are far larger than the drive, so every piece laid
    // stays in the scene and the counts equal the number laid.
    RoadRig rig = makeRoad(e, 100.0f, 1000.0f, 1e9f);
    e.frame(kFrame);
    // The end is at 100, so the car is 80 past it, which is less than 100. The distance counts in
    // both directions; a jump of more than 100 past the end would lay nothing.
    rig.car->transform().setPosition({0, 0, 180});  // a jump past the end, still within reach
    e.frame(kFrame);
    EXPECT_EQ(roadPieces().size(), 3u);
    EXPECT_EQ(rig.spawner->endOfRoad().z, 150.0f);
    // From 150 the gaps to the car are 30, 20 and 70, each laying a piece, and then 120 at 300,
    // which stops it. Three pieces are added to the three already there, and the spare frames show
    // that no more follow.
    for (int i = 0; i < 10; ++i) e.frame(kFrame);
    // Laid one a frame until the end is 100 or more from the car again: 200, 250, 300.
    EXPECT_EQ(rig.spawner->endOfRoad().z, 300.0f);
    EXPECT_EQ(roadPieces().size(), 6u);
}

TEST(RoadStreaming, PiecesSwitchOffByStraightLineDistance) {
    struct Case {
        const char* name;
        glm::vec3 carAt;
        // Distances from the car to the two starts, against 150: level gives 25 and 25, both on;
        // sideways gives about 182 for both, both off; upwards gives 149 and about 157, so only
        // the first stays on; backwards gives 120 and 170, again only the first.
        std::vector<float> expectedActiveStarts;
    };
    // Pieces start at 0 and 50; switch-off distance 150; nothing new is laid (laidAhead 1).
    const std::vector<Case> cases = {
        {"level with the pieces", {0, 0, 25}, {0, 50}},
        {"thrown far sideways", {180, 0, 25}, {}},
        {"thrown far upwards beside the first piece only", {0, 149, 0}, {0}},
        {"driven backwards past the start", {0, 0, -120}, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Engine e;
        RoadRig rig = makeRoad(e, /*laidAhead=*/1.0f, /*switchOff=*/150.0f);
        // This frame runs the start hooks, where the pieces record their positions. The car is
        // moved only afterwards, and the second frame applies the new distances.
        e.frame(kFrame);
        rig.car->transform().setPosition(c.carAt);
        e.frame(kFrame);
        EXPECT_EQ(activePieceStarts(), c.expectedActiveStarts);
    }
}

TEST(RoadStreaming, DrivingBackwardsNeverLaysRoadBehindTheStart) {
    engine::Engine e;
    RoadRig rig = makeRoad(e, 100.0f, 150.0f);
    // The car ends at -399. Its distance to the end of the road only grows from 100, so nothing
    // new is laid, and both pieces fall out of the 150 range.
    for (int i = 0; i < 400; ++i) {
        rig.car->transform().setPosition({0, 0, -1.0f * float(i)});
        e.frame(kFrame);
    }
    for (GameObject* g : roadPieces()) EXPECT_GE(g->transform().position().z, 0.0f);
    EXPECT_TRUE(activePieceStarts().empty());
}

TEST(RoadStreaming, MissingSpawnPointStopsTheSpawnerWithAnError) {
    engine::Engine e;
    engine::Debug::Capture log;
    RoadRig rig = makeRoad(e, 100.0f, 150.0f, 300.0f, {roadTemplate("Broken", kPieceLength, 150.0f, false)});
    e.frame(kFrame);
    // The start pass lays the broken piece, finds no end to continue from and switches the spawner
    // off, which leaves two pieces.
    EXPECT_FALSE(rig.spawner->enabled());
    EXPECT_EQ(roadPieces().size(), 2u);
    // At 60 the car would be 40 from an end at 100, close enough for a working spawner to lay
    // another piece.
    rig.car->transform().setPosition({0, 0, 60});
    for (int i = 0; i < 5; ++i) e.frame(kFrame);
    EXPECT_EQ(roadPieces().size(), 2u);  // the road ends
    bool errored = false;
    for (const auto& l : log.lines()) errored |= l.level == engine::Debug::Level::Error;
    EXPECT_TRUE(errored);
}

// Passed pieces are destroyed once switched off and far behind; what is switched on, and so
// everything the player can see or touch, is the same as when every piece is kept.
TEST(RoadStreaming, PassedPiecesAreReleasedWithoutChangingWhatIsShown) {
    // Drives the same route with a given release distance and appends one list of active piece
    // starts per frame to shown, so two runs can be compared frame by frame. mostKept is the
    // largest number of pieces present after any frame, on or off.
    auto drive = [](float destroyBehind, std::vector<std::vector<float>>& shown, size_t& mostKept) {
        engine::Engine e;
        // Both runs need the same seed so that they make the same random choices and differ only
        // in the release distance.
        engine::Random::initState(11);
        RoadRig rig = makeRoad(e, 100.0f, 150.0f, destroyBehind);
        mostKept = 0;
        for (int i = 0; i < 3000; ++i) {  // 3 km at 1 m per frame
            rig.car->transform().setPosition({0, 0, float(i)});
            e.frame(kFrame);
            shown.push_back(activePieceStarts());
            mostKept = std::max(mostKept, roadPieces().size());
        }
    };
    std::vector<std::vector<float>> keptAll, released;
    size_t mostKeptAll = 0, mostKeptReleased = 0;
    // No distance is greater than infinity, so this run never releases a piece and serves as the
    // reference.
    drive(std::numeric_limits<float>::infinity(), keptAll, mostKeptAll);
    drive(300.0f, released, mostKeptReleased);
    EXPECT_EQ(released, keptAll);
    // Driving 3000 at 50 a piece takes about 60 pieces, so a count above 55 shows that the
    // reference run really kept them.
    EXPECT_GT(mostKeptAll, 55u);        // every piece of 3 km stays without the release
    // 300 behind the car is about six pieces, plus the few laid ahead of it, which leaves room
    // below 15.
    EXPECT_LE(mostKeptReleased, 15u);   // a handful around the car with it
}

// ---------------------------------------------------------------------------------------------
// Roadside environment

constexpr float kEnvLength = 40.0f;

// A scenery piece whose "SpawnPoint" lies `spawnPoint` from its root; stored inactive at a
// position of its own.
Template envTemplate(const std::string& name, glm::vec3 spawnPoint = {0, 0, kEnvLength}) {
    Template t(name, [=](GameObject& root) { root.scene()->createObject("SpawnPoint", &root).transform().setLocalPosition(spawnPoint); },
               /*active=*/false);
    // A stored position well away from the route lets tests tell a copy that was never taken from
    // one that was placed.
    t.setPosition({50, 0, 500});
    return t;
}

struct EnvRig {
    // The engine is a member declared before the pointers, so the scene exists when the
    // constructor builds into it and lives as long as the rig.
    engine::Engine engine;
    GameObject* car = nullptr;
    EnvironmentPoolSpawner* spawner = nullptr;

    // The settings carry the scene's own day and night flags (no save data in these scenes).
    EnvRig(bool day, bool night, int poolSize, const std::vector<glm::vec3>& spawnPoints = {},
           std::function<Template(const std::string&, int)> make = nullptr) {
        build(engine, [&](engine::Scene& s) {
            auto& settings = s.createObject("GameLevelSettings").addComponent<GameLevelSettings>();
            settings.isDay = day;
            settings.isNight = night;
            car = &s.createObject("Car");
            car->setTag("Player");
            car->transform().setPosition({0, 0.5f, 0});
            spawner = &s.createObject("EnvironmentPool").addComponent<EnvironmentPoolSpawner>();
            spawner->gameObjectPoolSize = poolSize;
            for (int i = 0; i < poolSize; ++i) {
                // Fewer spawn points than slots are repeated in turn: with three points, slots 0,
                // 3, 6 and 9 share the first. When make is given it builds the templates instead,
                // and the spawn points are not used.
                const glm::vec3 sp = spawnPoints.empty() ? glm::vec3(0, 0, kEnvLength) : spawnPoints[size_t(i) % spawnPoints.size()];
                spawner->environmentDayPrefab.push_back(make ? make("Day" + std::to_string(i), i) : envTemplate("Day" + std::to_string(i), sp));
                spawner->environmentNightPrefab.push_back(make ? make("Night" + std::to_string(i), i) : envTemplate("Night" + std::to_string(i), sp));
            }
        });
    }
    // Calling rfind with position 0 matches only at the start of the name, so this counts the root
    // objects whose name begins with prefix, including those switched off.
    int copiesNamed(const std::string& prefix) const {
        int n = 0;
        for (const auto& r : engine::SceneManager::activeScene().roots())
            if (r->name().rfind(prefix, 0) == 0) ++n;
        return n;
    }
};

TEST(RoadsideEnvironment, OnlyTheConfiguredTimeOfDayIsCopied) {
    struct Case {
        const char* name;
        bool day, night;
        int dayCopies, nightCopies;
    };
    const std::vector<Case> cases = {
        {"day", true, false, 4, 0}, {"night", false, true, 0, 4}, {"day wins", true, true, 4, 0}, {"neither", false, false, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EnvRig rig(c.day, c.night, 4);
        EXPECT_EQ(rig.copiesNamed("Day"), c.dayCopies);
        EXPECT_EQ(rig.copiesNamed("Night"), c.nightCopies);
        // With neither flag set there is no pool at all, and moving the car through 30 frames
        // shows that the start and frame hooks cope with that.
        for (int i = 0; i < 30; ++i) {  // start and frames run with or without a pool
            rig.car->transform().translate({0, 0, 1});
            rig.engine.frame(kFrame);
        }
        EXPECT_EQ(rig.spawner->gameObjectPool.size(), c.dayCopies + c.nightCopies > 0 ? 4u : 0u);
    }
}

TEST(RoadsideEnvironment, CreationAndStartPlaceTheFirstTwoPiecesBehindTheStart) {
    EnvRig rig(true, false, 10);
    auto& pool = rig.spawner->gameObjectPool;
    ASSERT_EQ(pool.size(), 10u);
    // Slot 0 is placed while the scene is waking, before any start pass, whereas slot 1 has to
    // wait for runStarts.
    EXPECT_EQ(pool[0]->transform().position(), glm::vec3(0, 0, -100));
    EXPECT_TRUE(pool[0]->activeSelf());
    for (size_t i = 1; i < 10; ++i) {
        EXPECT_FALSE(pool[i]->activeSelf());  // as stored, until first taken
        EXPECT_EQ(pool[i]->transform().position(), glm::vec3(50, 0, 500));
    }
    EXPECT_EQ(rig.spawner->spawnPointGameObject, pool[0]->findChild("SpawnPoint"));
    rig.engine.runStarts();
    EXPECT_EQ(pool[1]->transform().position(), glm::vec3(0, 0, -100));
    EXPECT_TRUE(pool[1]->activeSelf());
    EXPECT_EQ(rig.spawner->currentPoolIndex, 1);
    // After the start pass the spawner holds two ends: the one the car is measured against belongs
    // to slot 0, the one the next piece joins to belongs to slot 1. That lag of one piece keeps
    // scenery ahead of the car.
    EXPECT_EQ(rig.spawner->lastEnvironmentCollectionPosition, pool[0]->findChild("SpawnPoint"));
    EXPECT_EQ(rig.spawner->spawnPointGameObject, pool[1]->findChild("SpawnPoint"));
    EXPECT_EQ(rig.spawner->player, rig.car);
}

// Slots advance in strict order; each new piece starts where the newest one ends, on the ground
// plane, whatever the marker's height; nothing is ever switched off.
TEST(RoadsideEnvironment, SlotsCycleAndEachPieceStartsAtTheNewestOnesEnd) {
    // The markers differ in height and sideways offset. Slot 1's marker ends up at (0.5, -2, -60),
    // so slot 2 must start at (0.5, 0, -60): the sideways step is kept and the height dropped.
    const std::vector<glm::vec3> spawnPoints = {{0, 3, kEnvLength}, {0.5f, -2, kEnvLength}, {0, 0, kEnvLength}};
    EnvRig rig(true, false, 10, spawnPoints);
    rig.engine.runStarts();
    auto& pool = rig.spawner->gameObjectPool;
    int lastIndex = rig.spawner->currentPoolIndex;
    int takes = 0;
    std::vector<int> slotOrder;
    for (int f = 0; f < 1400 && takes < 25; ++f) {
        const int newestBefore = lastIndex;
        // Read before the frame, while this piece is still the newest, because its end is where a
        // take during the frame has to place the next one.
        const glm::vec3 marker = pool[size_t(newestBefore)]->findChild("SpawnPoint")->transform().position();
        rig.car->transform().setPosition({0, 0.5f, -100.0f + float(f)});
        rig.engine.frame(kFrame);
        const int now = rig.spawner->currentPoolIndex;
        if (now == lastIndex) continue;
        ++takes;
        // Unlike ObjectPoolingMaster, this pool reuses a slot that is still switched on: the 25
        // takes go round ten slots without any being given back.
        EXPECT_EQ(now, (lastIndex + 1) % 10);
        slotOrder.push_back(now);
        EXPECT_EQ(pool[size_t(now)]->transform().position(), glm::vec3(marker.x, 0, marker.z));
        EXPECT_EQ(rig.spawner->objectSpawnPosition, glm::vec3(marker.x, 0, marker.z));
        EXPECT_EQ(pool[size_t(now)]->transform().rotation(), glm::quat(1, 0, 0, 0));
        lastIndex = now;
    }
    ASSERT_EQ(takes, 25);
    // The order begins at 2 because creation used slot 0 and the start pass used slot 1.
    EXPECT_EQ(std::vector<int>(slotOrder.begin(), slotOrder.begin() + 10), (std::vector<int>{2, 3, 4, 5, 6, 7, 8, 9, 0, 1}));
    for (GameObject* g : pool) EXPECT_TRUE(g->activeSelf());
    // About one piece always lies ahead of the one the car is approaching.
    const float carZ = rig.car->transform().position().z;
    EXPECT_GT(pool[size_t(lastIndex)]->transform().position().z, carZ);
}

TEST(RoadsideEnvironment, StandingCarGetsNoNewPieces) {
    EnvRig rig(false, true, 10);
    // Slot 0 starts at -100 and is 40 long, so its end is at -60, which is 90 from a car at 30.
    rig.car->transform().setPosition({0, 0.5f, 30});  // 90 from slot 0's end: farther than 50
    for (int f = 0; f < 100; ++f) rig.engine.frame(kFrame);
    EXPECT_EQ(rig.spawner->currentPoolIndex, 1);
}

// ---------------------------------------------------------------------------------------------
// Baked light maps on templates

std::vector<std::shared_ptr<engine::Texture>> twoMaps() {
    // The textures are shared pointers, so tests can check that a list entry is this very map and
    // not merely one of the same colour.
    return {engine::Texture::solid({1, 0, 0, 1}), engine::Texture::solid({0, 1, 0, 1})};
}

// Each record ties a renderer to a map by its index within the template's own list, 0 for the wall
// and 1 for the roof. The function runs once per copy, so the records point at that copy's
// renderers. Passing nullopt for maps stands for light maps that were never assigned.
Template bakedTemplate(const std::string& name, std::optional<std::vector<std::shared_ptr<engine::Texture>>> maps,
                       bool withRecords = true, glm::vec3 spawnPoint = {0, 0, kEnvLength}) {
    return Template(name, [=](GameObject& root) {
        root.scene()->createObject("SpawnPoint", &root).transform().setLocalPosition(spawnPoint);
        auto& a = root.scene()->createObject("Wall", &root).addComponent<engine::MeshRenderer>();
        auto& b = root.scene()->createObject("Roof", &root).addComponent<engine::MeshRenderer>();
        auto& data = root.addComponent<PrefabLightmapData>();
        if (withRecords) data.setRendererInfo({{&a, 0, {0.5f, 0.5f, 0.0f, 0.0f}}, {&b, 1, {0.5f, 0.5f, 0.5f, 0.25f}}});
        data.setLightmaps(maps);
    });
}

// Makes n maps of differing blue to fill the list before a copy is made; with n up to 4 the colour
// stays below 1.
std::vector<engine::LightmapData> someMaps(int n) {
    std::vector<engine::LightmapData> v;
    for (int i = 0; i < n; ++i) v.push_back({engine::Texture::solid({0, 0, float(i) / 4.0f, 1})});
    return v;
}

TEST(BakedLightmaps, EachCopyAppendsItsMapsAndShiftsItsRenderers) {
    engine::Engine e;
    // Four maps have to be in the list before the first copy, otherwise the shift would begin at 0
    // and a missing offset would go unnoticed.
    engine::Lightmaps::setLightmaps(someMaps(4));
    const auto maps = twoMaps();
    const Template t = bakedTemplate("House", maps);
    std::vector<GameObject*> copies;
    for (int i = 0; i < 3; ++i) copies.push_back(&t.instantiate({0, 0, 0}, glm::quat(1, 0, 0, 0)));
    const auto& list = engine::Lightmaps::lightmaps();
    // Four existing maps and three copies with two each make ten. Copies do not share entries even
    // though they hold the same textures.
    ASSERT_EQ(list.size(), 10u);
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(list[size_t(4 + 2 * k)].lightmapColor, maps[0]);
        EXPECT_EQ(list[size_t(5 + 2 * k)].lightmapColor, maps[1]);
        auto* wall = copies[size_t(k)]->findChild("Wall")->getComponent<engine::MeshRenderer>();
        auto* roof = copies[size_t(k)]->findChild("Roof")->getComponent<engine::MeshRenderer>();
        // The wall's own index 0 is shifted by the list's length when its copy woke: 4, 6 and 8
        // for the three copies.
        EXPECT_EQ(wall->lightmapIndex, 4 + 2 * k);
        EXPECT_EQ(roof->lightmapIndex, 5 + 2 * k);  // the third copy: 1 + 8
        EXPECT_EQ(roof->lightmapScaleOffset, glm::vec4(0.5f, 0.5f, 0.5f, 0.25f));
    }
}

TEST(BakedLightmaps, NothingToBakeOrMissingMaps) {
    struct Case {
        const char* name;
        bool records;
        bool maps;
        bool errors;
    };
    const std::vector<Case> cases = {{"no records", false, true, false}, {"records without maps", true, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Engine e;
        engine::Debug::Capture log;
        engine::Lightmaps::setLightmaps(someMaps(4));
        GameObject& copy = bakedTemplate("House", c.maps ? std::optional(twoMaps()) : std::nullopt, c.records)
                               .instantiate({0, 0, 0}, glm::quat(1, 0, 0, 0));
        // In both cases the list keeps its four maps and the wall stays at -1, meaning no light
        // map. Only records without maps count as an error, since a prefab with no records has
        // nothing to assign.
        EXPECT_EQ(engine::Lightmaps::count(), 4u);
        EXPECT_EQ(copy.findChild("Wall")->getComponent<engine::MeshRenderer>()->lightmapIndex, -1);
        EXPECT_EQ(log.lines().size(), c.errors ? 1u : 0u);
    }
}

TEST(BakedLightmaps, AnEnvironmentPoolAddsTheMapsOncePerCopy) {
    EnvRig rig(true, false, 10, {}, [](const std::string& name, int) { return bakedTemplate(name, twoMaps()); });
    // Ten day copies with two maps each give 20. Copying the night templates as well would give
    // 40.
    EXPECT_EQ(engine::Lightmaps::count(), 20u);
}

}  // namespace game_world_test
