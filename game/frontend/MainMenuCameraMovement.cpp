#include "game/frontend/MainMenuCameraMovement.h"

#include <glm/gtx/norm.hpp>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/MathUtil.h"
#include "game/frontend/MainMenu.h"

namespace game {

void MainMenuCameraMovement::onCreate() {
    mainCamera = &gameObject().transform();
    mainCameraAnimator = getComponent<engine::Animation>();
}

void MainMenuCameraMovement::onStart() {
    setAnimator(true);
    if (!MainMenu::Instance) return engine::Debug::logError("MainMenuCameraMovement: no main menu; the camera stays");
    MainMenu::Instance->OnPlay.subscribe(this, [this] { Instance_OnPlay(); });
}

void MainMenuCameraMovement::Instance_OnPlay() { GlideTo(targetPos, targetRot); }

void MainMenuCameraMovement::GlideTo(glm::vec3 target, glm::quat targetRotation) {
    stopRoutine(glide_);
    glide_ = startRoutine(CameraMovementCoroutine(target, targetRotation));
}

void MainMenuCameraMovement::setAnimator(bool on) {
    if (mainCameraAnimator) mainCameraAnimator->setEnabled(on);
}

engine::Routine MainMenuCameraMovement::CameraMovementCoroutine(glm::vec3 target, glm::quat targetRotation) {
    engine::Transform& cam = *mainCamera;
    for (;;) {
        setAnimator(false);
        const glm::vec3 before = cam.position();
        const glm::quat beforeRot = cam.rotation();
        cam.setRotation(engine::quatLerp(beforeRot, targetRotation, lerpSpeed));
        cam.setPosition(engine::lerp(before, target, lerpSpeed));
        // A step that no longer moves the camera ends the glide too: near the target float
        // rounding can stall the last few millionths short of it (or a factor of 0 never moves
        // it), and the idle animation must come back either way.
        const bool stalled = cam.position() == before && cam.rotation() == beforeRot;
        co_await engine::nextFrame();
        if (stalled || glm::distance2(cam.position(), target) < 9.9999994e-11f) {
            setAnimator(true);
            co_return;
        }
    }
}

}  // namespace game
