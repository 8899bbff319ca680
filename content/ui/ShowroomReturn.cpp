/*
 * Leads from the showroom back to the main menu; each pointer is checked separately, so an unset
 * one skips only its own step.
 */
#include "content/ui/ShowroomReturn.h"

#include "content/scenes/MenuCameraClips.h"
#include "game/frontend/MainMenuCameraMovement.h"

namespace content {

void ShowroomReturn::Back() {
    if (showroom) showroom->setActive(false);
    if (mainMenu) mainMenu->setActive(true);
    if (clips) clips->useIdle();
    if (camera) camera->GlideTo(idlePosition, idleRotation);
}

}  // namespace content
