/*
 * Draws a texture over the whole screen, its opacity driven by fadingDir. Enabling starts it
 * clearing; ScreenFade darkens it, waits, then loads the scene.
 */
#include "game/flow/UIScreenFading.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/ui/Gui.h"
#include "engine/ui/Screen.h"

namespace game {

void UIScreenFading::onCreate() { bindInstance(Instance); }

void UIScreenFading::onEnable() { fadingDir = -1; }

void UIScreenFading::onGui() {
    // Direction 1 darkens and -1 clears: at speed 0.8 a 0.1 s frame moves alpha by 0.08.
    alpha = std::clamp(alpha + fadingSpeed * static_cast<float>(fadingDir) * engine::Time::deltaTime(), 0.0f, 1.0f);
    const glm::vec4 tint = engine::Gui::color();
    engine::Gui::setColor(glm::vec4(tint.r, tint.g, tint.b, alpha));
    engine::Gui::setDepth(drawDepth);
    engine::Gui::drawTexture(
        engine::Rect{0.0f, 0.0f, static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height())},
        fadingTexture);
}

float UIScreenFading::BeginFade(int32_t dir) {
    fadingDir = dir;
    return fadingSpeed;
}

engine::Routine UIScreenFading::ScreenFade(int32_t sceneIndex) {
    // Checked before the fade begins, so an unknown index does not leave the screen dark.
    if (!engine::Engine::current().scenes().hasScene(sceneIndex)) {
        engine::Debug::logError("UIScreenFading: no scene with build index " + std::to_string(sceneIndex) +
                                "; staying in this one");
        co_return;
    }
    fadingDir = 1;
    // Counts game time, so a time scale of 0 would hold the routine here.
    co_await engine::waitSeconds(fadingSpeed);
    engine::SceneManager::loadScene(sceneIndex);
}

}  // namespace game
