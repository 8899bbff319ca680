/*
 * Builds two status labels and hands them to the DebugServiceTests component on the canvas, which
 * updates their text. Both are anchored to the middle of the left edge, one above the other.
 */
#include "content/ui/ServiceStatusCanvas.h"

#include "content/ui/CanvasWidgets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/online/DebugServiceTests.h"

namespace content {

// The shown flag is read once, here, so it must be set before the scene is built; changing it
// later does not affect existing labels.
void ServiceStatusCanvas::build(engine::Scene& scene) {
    using namespace widgets;
    engine::GameObject& root = canvas(scene, "DebugServiceTests");
    auto& display = root.addComponent<game::DebugServiceTests>();

    engine::GameObject& internet = node(root, "InternetStatus");
    rect(internet, {0.0f, 0.5f}, {32.0f, 40.0f}, {320.0f, 28.0f});
    display.internetStatus = &text(internet, "No internet", 20, engine::TextAnchor::MiddleLeft);

    engine::GameObject& ads = node(root, "AdsStatus");
    rect(ads, {0.0f, 0.5f}, {32.0f, 10.0f}, {320.0f, 28.0f});
    display.AdsStatus = &text(ads, "ADS not initialized", 20, engine::TextAnchor::MiddleLeft);

    // The labels must not catch touches meant for the game beneath them.
    for (engine::GameObject* label : {&internet, &ads})
        if (auto* t = label->getComponent<engine::Text>()) t->setRaycastTarget(false);
    // Its labels still follow the services when hidden; only the drawing is left out.
    for (engine::GameObject* label : {&internet, &ads}) label->setActive(shown);
}

}  // namespace content
