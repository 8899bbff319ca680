#pragma once

#include <deque>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/RecycledBlocks.h"
#include "engine/core/Script.h"
#include "engine/core/Template.h"

namespace game {

// Lays the endless road: whenever the car comes near the end of the road, one more piece, a
// fresh copy of a random road template, is laid at the newest piece's "SpawnPoint".
//
// Pieces switch themselves off once the car is far from them (RoadDestroy). A switched-off
// piece never comes back, so once it also lies well behind the car this spawner destroys it;
// without that a long run would keep every piece it ever passed.
class RoadSpawner : public engine::Script {
public:
    float distancePlayerSpawnPoint = 100.0f;

    // How far behind the car (along the road) a switched-off piece must start before it is
    // destroyed. Only invisible pieces are ever destroyed, so this only bounds memory.
    float destroyBehindDistance = 300.0f;

    void onCreate() override {}
    void onStart() override;
    void onFrame() override;

    void SpawnPointTransform();
    engine::GameObject& SpawnPointTransformReturner(const engine::Template& roadCollections, glm::vec3 lastSpawnPoint);

    // Scene set-up.
    void setRoadCollection(engine::Transform* firstPiece) { roadCollection = firstPiece; }
    void setRoadCollections(std::vector<engine::Template> templates) { roadCollections = std::move(templates); }

    engine::Transform* playerTransform() const { return player; }
    const glm::vec3& endOfRoad() const { return lastRoadCollectionPart; }
    // Pieces laid or placed in the scene that have not been destroyed yet, oldest first.
    size_t piecesKept() const { return pieces_.size(); }

private:
    engine::Transform* player = nullptr;
    engine::Transform* roadCollection = nullptr;
    std::vector<engine::Template> roadCollections;
    glm::vec3 lastRoadCollectionPart{0.0f};

    void releaseOnePassedPiece();
    void stopWithError(const std::string& text);

    // Recycled blocks: used as a queue, a deque takes a new block every few dozen pieces.
    std::deque<engine::GameObject*, engine::RecycledAllocator<engine::GameObject*>> pieces_;
};

}  // namespace game
