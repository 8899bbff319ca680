/*
 * Hooks a click sound onto every button the scene search returns at start; a button created later
 * gets none from here.
 */
#include "game/audio/ButtonClickSounds.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"

namespace game {

void ButtonClickSounds::onStart() {
    for (engine::Button* b : engine::GameObject::findObjectsOfType<engine::Button>(true))
        b->onClick.addPersistentListener([] { engine::AudioSystem::current().play("click"); }, this);
}

}  // namespace game
