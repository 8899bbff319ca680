/*
 * Looks up the player object, its status display and its physics at start and keeps the pointers
 * for other code to read. Before onStart, or in a scene without a car, the accessors fall back to
 * neutral results.
 */
#include "game/camera/UtilsClass.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Engine.h"
#include "game/hud/InGamePlayerStatusUI.h"
#include "game/vehicle/PlayerCarPhysics.h"

namespace game {

namespace {
// The first active PlayerCarPhysics of the loaded scenes.
PlayerCarPhysics* findPlayerCarPhysics() {
    // Goes through scenes and roots in order, so the first match wins if there are several.
    for (engine::Scene* s : engine::Engine::current().scenes().loadedScenes())
        for (const auto& root : s->roots())
            if (auto* p = root->getComponentInChildren<PlayerCarPhysics>()) return p;
    return nullptr;
}
}  // namespace

void UtilsClass::onCreate() { bindInstance(Instance); }

void UtilsClass::onStart() {
    GetPlayer();
    playerStatusUI = InGamePlayerStatusUI::Instance;
    playerCarPhysics = findPlayerCarPhysics();
}

// Searches again on each call and replaces player; playerCarPhysics keeps what onStart found.
engine::GameObject* UtilsClass::GetPlayer() {
    player = engine::GameObject::findWithTag("Player");
    return player;
}

glm::vec3 UtilsClass::FollowPlayer(engine::Transform& transform, glm::vec3 followOffset) {
    // Without a player the transform stays put and its own position is returned.
    if (!player) return transform.position();
    transform.setPosition(player->transform().position() + followOffset);
    return transform.position();
}

float UtilsClass::GetPlayerSpeed() const {
    // An accelSpeed of 20 at the default multiplier shows as 100.
    return playerCarPhysics ? playerCarPhysics->accelSpeed * speedMultiplierUI : 0.0f;
}

}  // namespace game
