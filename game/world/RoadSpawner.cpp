/*
 * Extends the road from a stored end point and frees pieces the car has left behind. onStart takes
 * the end of the first piece and lays one more; onFrame then lays at most one piece and releases
 * at most one. Both ends share the pieces_ queue: new pieces join at the back, old ones leave at
 * the front.
 */
#include "game/world/RoadSpawner.h"

#include <string>

#include "engine/core/Debug.h"
#include "engine/core/Random.h"

namespace game {

void RoadSpawner::stopWithError(const std::string& text) {
    engine::Debug::logError(text);
    setEnabled(false);  // the road ends here
}

void RoadSpawner::onStart() {
    engine::GameObject* car = engine::GameObject::findWithTag("Player");
    player = car ? &car->transform() : nullptr;
    if (!roadCollection) return stopWithError("RoadSpawner: no first road piece");
    engine::GameObject* end = roadCollection->gameObject().findChild("SpawnPoint");
    if (!end) return stopWithError("RoadSpawner: the first road piece has no SpawnPoint");
    lastRoadCollectionPart = end->transform().position();
    // The scene's own piece goes in before any laid one, which keeps the queue oldest first.
    pieces_.push_back(&roadCollection->gameObject());
    SpawnPointTransform();
}

void RoadSpawner::onFrame() {
    if (!player) return;
    if (glm::distance(player->position(), lastRoadCollectionPart) < distancePlayerSpawnPoint) SpawnPointTransform();
    releaseOnePassedPiece();
}

void RoadSpawner::SpawnPointTransform() {
    if (roadCollections.empty()) return stopWithError("RoadSpawner: no road templates");
    const int index = engine::Random::range(0, static_cast<int>(roadCollections.size()));
    engine::GameObject& piece = SpawnPointTransformReturner(roadCollections[static_cast<size_t>(index)], lastRoadCollectionPart);
    pieces_.push_back(&piece);
    engine::GameObject* end = piece.findChild("SpawnPoint");
    if (!end) return stopWithError("RoadSpawner: road template '" + piece.name() + "' has no SpawnPoint");
    lastRoadCollectionPart = end->transform().position();
}

engine::GameObject& RoadSpawner::SpawnPointTransformReturner(const engine::Template& roadCollections,
                                                            glm::vec3 lastSpawnPoint) {
    return roadCollections.instantiate(lastSpawnPoint, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

void RoadSpawner::releaseOnePassedPiece() {
    // Pieces are laid in road order, so the oldest one is the first to fall behind. One per
    // frame is plenty: a piece takes many frames to pass.
    if (pieces_.empty()) return;
    engine::GameObject* oldest = pieces_.front();
    // A piece may have been destroyed elsewhere; its pointer is dropped before anything else is
    // asked of it.
    if (oldest->destroyed()) {
        pieces_.pop_front();
        return;
    }
    // A front piece that is still switched on holds back those behind it in the queue.
    if (oldest->activeSelf()) return;
    // Needs a player, which onFrame has checked. With the default 300 and the car at z 500, a
    // piece at z 150 goes (350) and one at z 200 stays (exactly 300).
    if (player->position().z - oldest->transform().position().z <= destroyBehindDistance) return;
    pieces_.pop_front();
    engine::destroy(*oldest);
}

}  // namespace game
