/*
 * Each frame, enables the panel and label of its object together, or disables both.
 */
#include "content/ui/EndMessageBanner.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/flow/GameManager.h"

namespace content {

void EndMessageBanner::onStart() {
    panel_ = getComponent<engine::Image>();
    label_ = getComponent<engine::Text>();
    // Settles the visibility at once, without waiting for the first frame.
    onFrame();
}

void EndMessageBanner::onFrame() {
    if (!panel_ || !label_) return;
    const game::GameManager* run = game::GameManager::Instance;
    // With no GameManager instance the message stays hidden.
    const bool shown = run && run->gameHasEnded && !label_->text().empty();
    panel_->setEnabled(shown);
    label_->setEnabled(shown);
}

}  // namespace content
