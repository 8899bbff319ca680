/*
 * Records the piece's position once at start, then switches the piece off when the car's
 * straight-line distance from it exceeds the limit.
 */
#include "game/world/RoadDestroy.h"

#include "engine/core/GameObject.h"

namespace game {

void RoadDestroy::onStart() {
    engine::GameObject* car = engine::GameObject::findWithTag("Player");
    player = car ? &car->transform() : nullptr;
    roadPosition = transform().position();
}

void RoadDestroy::onFrame() {
    if (!player) return;
    if (glm::distance(player->position(), roadPosition) > distance) gameObject().setActive(false);
}

}  // namespace game
