/*
 * Polls the countdown label each frame and plays one cue per change of its text.
 */
#include "game/audio/CountdownSounds.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/flow/GameManager.h"

namespace game {

void CountdownSounds::onFrame() {
    const GameManager* run = GameManager::Instance;
    const engine::Text* label = run ? run->countdownTextUI : nullptr;
    // shown_ keeps its value while the label is hidden, so the same text coming back is silent.
    if (!label || !label->gameObject().activeInHierarchy() || label->text() == shown_) return;
    shown_ = label->text();
    if (shown_ == "GO!") engine::AudioSystem::current().play("go");
    else if (!shown_.empty()) engine::AudioSystem::current().play("beep");
}

}  // namespace game
