/*
 * Loads a one-canvas scene and records what the user interface does as lines of text. Widgets made
 * by button() or passed to logTrigger() append entries such as "Play.click" to a shared log. A
 * test feeds input, runs frame() and compares the result of take() with the lines it expects.
 */
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/input/EventTrigger.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace testsupport {

// An engine with one loaded scene holding a 1280×720 canvas, and helpers to put widgets on it
// at canvas positions (layout units, origin bottom-left, y up) and to find their screen points.
class UiFixture : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60.0;
    engine::Engine engine;
    engine::Scene* scene = nullptr;
    engine::GameObject* canvas = nullptr;
    std::vector<std::string> log;

    void SetUp() override {
        // The builder fills in scene and canvas when the scene loads. The widget helpers
        // dereference both, so they work only after loadNow().
        engine.scenes().registerScene(0, "UiScene", [this](engine::Scene& s) {
            scene = &s;
            canvas = &s.createObject("Canvas");
            canvas->addComponent<engine::Canvas>();
        });
        engine.scenes().loadNow(0);
    }

    engine::InputSystem& input() { return engine.ensureSystem<engine::InputSystem>(); }
    engine::EventSystem& events() { return engine::EventSystem::current(); }

    // A widget with an Image, its bottom-left corner at (x, y) on the canvas.
    engine::GameObject& image(const std::string& name, float x, float y, float w, float h,
                              engine::GameObject* parent = nullptr) {
        engine::GameObject& obj = scene->createObject(name, parent ? parent : canvas);
        auto& rt = obj.addComponent<engine::RectTransform>();
        rt.place({0.0f, 0.0f}, {0.0f, 0.0f}, {x, y}, {w, h});
        obj.addComponent<engine::Image>();
        return obj;
    }
    engine::GameObject& button(const std::string& name, float x, float y, float w, float h,
                               engine::GameObject* parent = nullptr) {
        engine::GameObject& obj = image(name, x, y, w, h, parent);
        // The name is captured by value because the listener outlives this call. It also holds
        // this, so it must not fire after the fixture is gone.
        obj.addComponent<engine::Button>().onClick.addListener([this, name] { log.push_back(name + ".click"); });
        return obj;
    }
    // An EventTrigger that logs "<name>.enter" and "<name>.exit".
    engine::EventTrigger& logTrigger(engine::GameObject& obj) {
        // Reuses a trigger the object already has, keeping its earlier entries. Calling this twice
        // on one object adds a second pair of logging entries.
        auto* t = obj.getComponent<engine::EventTrigger>();
        if (!t) t = &obj.addComponent<engine::EventTrigger>();
        const std::string name = obj.name();
        t->addEntry(engine::EventTriggerType::PointerEnter, [this, name] { log.push_back(name + ".enter"); });
        t->addEntry(engine::EventTriggerType::PointerExit, [this, name] { log.push_back(name + ".exit"); });
        return *t;
    }
    // The result is in screen points, not canvas units: an image at (100, 50) sized 40×20 is
    // centred on canvas point (120, 60), which the canvas then maps to the screen.
    static glm::vec2 centre(const engine::GameObject& obj) { return engine::RectTransform::screenRectOf(obj).center(); }

    void frame() { engine.frame(kFrame); }
    std::vector<std::string> take() {
        auto out = std::move(log);
        // A moved-from vector has no guaranteed contents; clearing it ensures the next take()
        // returns only newer lines.
        log.clear();
        return out;
    }
};

using Lines = std::vector<std::string>;

}  // namespace testsupport
