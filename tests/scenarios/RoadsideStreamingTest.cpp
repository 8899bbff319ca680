// Road and scenery pieces appear and go away only where the camera cannot see them: new pieces
// beyond the end of the fog, pieces switched off or moved away behind the camera.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <limits>
#include <map>

#include "content/data/Tuning.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"
#include "game/world/EnvironmentPoolSpawner.h"
#include "game/world/RoadDestroy.h"
#include "support/DriveRig.h"

namespace scenarios_roadside_streaming_test {

using engine::GameObject;
using testsupport::DriveRig;

// Drives the autopilot down the road once by day and once by night, and after every frame compares
// the road and scenery pieces with what the scan before it recorded. The scan keeps piece ids in
// two maps and folds each appearance, switch-off or move into a Sightings as a distance along z
// from the camera. The first scan is given no Sightings, so it only records what already stands
// there. The checks after the drive hold the worst distances against the fog's end and the camera.
// A piece's far end is its own z plus the local z of its "SpawnPoint" child, or just its start
// where there is none.
float spawnPointZ(const GameObject& piece) {
    const GameObject* sp = piece.findChild("SpawnPoint");
    return sp ? sp->transform().localPosition().z : 0.0f;
}

// Keeps the worst case of each kind, a minimum for "nearest" and a maximum for "last", so a single
// piece out of place decides the result. Each starts at the opposite end of the float range, so
// the first sighting replaces it.
struct Sightings {
    float nearestNewRoad = std::numeric_limits<float>::max();       // ahead of the camera
    float lastRoadOffEnd = std::numeric_limits<float>::lowest();    // piece end vs camera
    float nearestMovedScenery = std::numeric_limits<float>::max();  // new start ahead of camera
    float lastSceneryLeftEnd = std::numeric_limits<float>::lowest();
    int roadsLaid = 0, roadsOff = 0, sceneryMoves = 0;
};

TEST(RoadsideStreamingTest, PiecesComeAndGoOutOfSight) {
    for (const char* daytime : {"day", "night"}) {
        SCOPED_TRACE(daytime);
        DriveRig::Options o = DriveRig::emptyRoad();  // driving at speed the whole way
        o.run.autopilot = true;
        o.run.daytime = daytime;
        DriveRig rig(o);
        // The scenery chain is laid one piece a frame over the first frames, behind the opening
        // fade; from then on nothing may appear or vanish in sight.
        rig.frames(30);
        const GameObject* camObj = GameObject::find("Main Camera");
        ASSERT_NE(camObj, nullptr);
        const auto* cam = camObj->getComponentInChildren<engine::Camera>();
        const auto& fog = engine::RenderSettings::current();
        ASSERT_TRUE(fog.fog);
        EXPECT_GE(cam->farClipPlane, fog.fogEndDistance) << "the far plane must not cut the scenery before the fog hides it";
        auto* env = GameObject::find("EnvironmentPoolSpawner")->getComponent<game::EnvironmentPoolSpawner>();

        std::map<uint64_t, bool> roads;  // piece id -> active
        std::map<uint64_t, glm::vec3> scenery;  // pool piece id -> where it stood
        auto scan = [&](Sightings* s) {
            const float camZ = camObj->transform().position().z;
            for (const auto& root : engine::SceneManager::activeScene().roots()) {
                if (!root->getComponent<game::RoadDestroy>()) continue;
                auto it = roads.find(root->id());
                const float start = root->transform().position().z;
                if (it == roads.end()) {
                    roads[root->id()] = root->activeSelf();
                    if (s) {
                        ++s->roadsLaid;
                        s->nearestNewRoad = std::min(s->nearestNewRoad, start - camZ);
                    }
                } else if (it->second && !root->activeSelf()) {
                    // Never set back to true, so each piece id counts as switched off at most
                    // once.
                    it->second = false;
                    if (s) {
                        ++s->roadsOff;
                        // With a start at 100, a spawn point at 50 and the camera at 160 this
                        // gives -10: the end is ten behind the camera.
                        s->lastRoadOffEnd = std::max(s->lastRoadOffEnd, start + spawnPointZ(*root) - camZ);
                    }
                }
            }
            for (GameObject* piece : env->gameObjectPool) {
                // A piece that is off is given a place far behind everything, so switching it on
                // or off shows up as a move like any other.
                const glm::vec3 p = piece->activeInHierarchy() ? piece->transform().position() : glm::vec3(-1e9f);
                auto it = scenery.find(piece->id());
                if (it != scenery.end() && it->second != p && s) {
                    ++s->sceneryMoves;
                    s->nearestMovedScenery = std::min(s->nearestMovedScenery, p.z - camZ);
                    // A piece that was off before has no end that could have been in sight, so
                    // only its new place is judged.
                    if (it->second.z > -1e8f)
                        s->lastSceneryLeftEnd = std::max(s->lastSceneryLeftEnd, it->second.z + spawnPointZ(*piece) - camZ);
                }
                // Stored last, because the lines above still need the old place through the
                // iterator.
                scenery[piece->id()] = p;
            }
        };
        scan(nullptr);
        Sightings s;
        for (int i = 0; i < 60 * 120; ++i) {
            rig.frames(1);
            scan(&s);
        }
        std::printf("[ figures  ] %s: %d road pieces laid, nearest %.0f ahead of the camera; %d switched off, "
                    "their ends at most %.0f from it; %d scenery moves, nearest %.0f ahead, left from %.0f; fog ends %.0f\n",
                    daytime, s.roadsLaid, s.nearestNewRoad, s.roadsOff, s.lastRoadOffEnd, s.sceneryMoves,
                    s.nearestMovedScenery, s.lastSceneryLeftEnd, fog.fogEndDistance);
        // With no sightings the distances would keep their starting values and pass the checks
        // below, so the counts must show there was something to judge.
        EXPECT_GT(s.roadsLaid, 100);
        EXPECT_GT(s.roadsOff, 100);
        EXPECT_GT(s.sceneryMoves, 100);
        EXPECT_GT(s.nearestNewRoad, fog.fogEndDistance);
        EXPECT_LT(s.lastRoadOffEnd, 0.0f) << "switched off behind the camera";
        EXPECT_GT(s.nearestMovedScenery, fog.fogEndDistance);
        EXPECT_LT(s.lastSceneryLeftEnd, 0.0f) << "scenery taken away behind the camera";
    }
}

}  // namespace scenarios_roadside_streaming_test
