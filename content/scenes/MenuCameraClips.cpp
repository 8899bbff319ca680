/*
 * Puts the chosen sway on the object's Animation and rewinds it to the start, doing nothing if
 * either is missing. OnPlay picks the showroom clip; idle is left to callers of useIdle().
 */
#include "content/scenes/MenuCameraClips.h"

#include "engine/render/Animation.h"
#include "game/frontend/MainMenu.h"

namespace content {

void MenuCameraClips::onStart() {
    if (game::MainMenu::Instance) game::MainMenu::Instance->OnPlay.subscribe(this, [this] { useShowroom(); });
}

void MenuCameraClips::useIdle() { use(idle); }
void MenuCameraClips::useShowroom() { use(showroom); }

void MenuCameraClips::use(const std::shared_ptr<engine::AnimationClip>& clip) {
    auto* animation = getComponent<engine::Animation>();
    if (!animation || !clip) return;
    animation->clip = clip;
    animation->setTime(0.0f);
}

}  // namespace content
