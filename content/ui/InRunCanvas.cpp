#include "content/ui/InRunCanvas.h"

#include <string>

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "content/ui/CanvasWidgets.h"
#include "game/flow/PauseButton.h"
#include "game/hud/TouchControlsVisibility.h"
#include "game/vehicle/PlayerCarResetButton.h"

namespace content {

namespace {

using widgets::kAccent;
using widgets::kBottomLeft;
using widgets::kBottomRight;
using widgets::kCenter;
using widgets::kTop;
using widgets::kTopLeft;
using widgets::kTopRight;
using widgets::kWhite;
using widgets::node;
using widgets::panel;
using widgets::rect;
using widgets::text;

// A caption and a value label named `valueName` under a panel named `name`.
engine::GameObject& readout(engine::GameObject& parent, const std::string& name, const std::string& caption,
                            const std::string& valueName, const std::string& value, glm::vec2 anchor, glm::vec2 position,
                            glm::vec2 size, int valueSize) {
    auto& g = node(parent, name);
    rect(g, anchor, position, size);
    panel(g);
    auto& cap = node(g, name + "Caption");
    cap.addComponent<engine::RectTransform>().stretch(12, size.y * 0.55f, 12, 4);
    text(cap, caption, 15, engine::TextAnchor::UpperLeft, glm::vec4(0.75f, 0.80f, 0.85f, 1.0f), true);
    auto& val = node(g, valueName);
    val.addComponent<engine::RectTransform>().stretch(12, 4, 12, size.y * 0.38f);
    text(val, value, valueSize, engine::TextAnchor::LowerLeft, kWhite, true);
    return g;
}

engine::GameObject& bar(engine::GameObject& parent, const std::string& name, const std::string& caption,
                        const glm::vec4& fill, glm::vec2 position) {
    const glm::vec2 size(260, 46);
    auto& g = node(parent, name);
    rect(g, kTopRight, position, size);
    panel(g);
    auto& cap = node(g, name + "Caption");
    cap.addComponent<engine::RectTransform>().stretch(10, 24, 10, 3);
    text(cap, caption, 14, engine::TextAnchor::UpperLeft, glm::vec4(0.75f, 0.80f, 0.85f, 1.0f), true);
    auto& back = node(g, "Back");
    back.addComponent<engine::RectTransform>().stretch(10, 7, 10, 24);
    panel(back, glm::vec4(0, 0, 0, 0.6f));
    auto& f = node(g, "FillBar");
    f.addComponent<engine::RectTransform>().stretch(10, 7, 10, 24);
    auto& img = f.addComponent<engine::Image>();
    img.setColor(fill);
    img.setFilled(true);
    img.setFillAmount(1.0f);
    img.setRaycastTarget(false);
    return g;
}

// A touch pad: an Image that takes the pointers, with a glyph on it.
engine::GameObject& pad(engine::GameObject& parent, const std::string& name, const std::string& glyph, glm::vec2 anchor,
                        glm::vec2 position, glm::vec2 size, const glm::vec4& color) {
    auto& g = node(parent, name);
    rect(g, anchor, position, size);
    auto& img = g.addComponent<engine::Image>();
    img.setColor(color);
    img.setRaycastTarget(true);
    auto& label = node(g, name + "Glyph");
    label.addComponent<engine::RectTransform>().stretch();
    text(label, glyph, 30, engine::TextAnchor::MiddleCenter, glm::vec4(1, 1, 1, 0.9f), true);
    return g;
}

using widgets::banner;

}  // namespace

InRunCanvas::Built InRunCanvas::build(engine::Scene& scene) {
    auto& canvasObj = widgets::canvas(scene, "InGameCanvas");

    // The running display.
    auto& hud = node(canvasObj, "InGameResultUI");
    hud.addComponent<engine::RectTransform>().stretch();
    readout(hud, "ScoreUI", "SCORE", "Score", "0.0", kTopLeft, glm::vec2(20, -20), glm::vec2(220, 66), 28);
    readout(hud, "DistanceUI", "DISTANCE", "Distance", "0.0", kTopLeft, glm::vec2(20, -96), glm::vec2(220, 56), 22);
    readout(hud, "HighSpeedUI", "HIGH SPEED", "HighSpeed", "0.0", kTopLeft, glm::vec2(20, -162), glm::vec2(220, 56),
            22);
    readout(hud, "OncomingUI", "ONCOMING", "Oncoming", "0.0", kTopLeft, glm::vec2(20, -228), glm::vec2(220, 56), 22);
    auto& speed = readout(hud, "SpeedUI", "SPEED", "Speed", "0", kTop, glm::vec2(0, -20), glm::vec2(200, 84), 40);
    auto& unit = node(speed, "SpeedUnit");
    unit.addComponent<engine::RectTransform>().stretch(12, 8, 12, 40);
    text(unit, "KM/H", 14, engine::TextAnchor::LowerRight, glm::vec4(0.75f, 0.80f, 0.85f, 1.0f), true);
    bar(hud, "CarHealthBar", "HEALTH", glm::vec4(0.25f, 0.85f, 0.35f, 1.0f), glm::vec2(-20, -20));
    bar(hud, "FuelBarUI", "FUEL", glm::vec4(1.0f, 0.62f, 0.15f, 1.0f), glm::vec2(-20, -76));
    readout(hud, "TimeAttackTimeUI", "TIME", "Time", "20.0", kTop, glm::vec2(0, -114), glm::vec2(160, 60), 26);

    // The pop-ups keep above the road ahead, where the fuel pointer and the cans are: the
    // near miss over the horizon, the checkpoint's new time under the time panel.
    auto& nearMiss = node(hud, "NearMissUI");
    rect(nearMiss, kCenter, glm::vec2(0, 100), glm::vec2(360, 60));
    banner(nearMiss, "NEAR MISS!", 38, kAccent);
    auto& checkpoint = node(hud, "CheckpointPassUI");
    rect(checkpoint, kTop, glm::vec2(0, -182), glm::vec2(260, 46));
    panel(checkpoint, glm::vec4(0.03f, 0.04f, 0.06f, 0.62f));
    auto& cpText = node(checkpoint, "CheckpointTime");
    cpText.addComponent<engine::RectTransform>().stretch();
    text(cpText, "TIME: 20S", 30, engine::TextAnchor::MiddleCenter, glm::vec4(0.4f, 0.9f, 1.0f, 1.0f), true);

    // The touch controls: steering pads on the left, pedals on the right.
    auto& touch = node(canvasObj, "TouchControlsUI");
    touch.addComponent<engine::RectTransform>().stretch();
    const glm::vec4 steer(1, 1, 1, 0.16f), gas(0.3f, 1.0f, 0.4f, 0.22f), brake(1.0f, 0.3f, 0.3f, 0.22f);
    pad(touch, "TurnLeft", "<", kBottomLeft, glm::vec2(30, 30), glm::vec2(170, 170), steer);
    pad(touch, "TurnRight", ">", kBottomLeft, glm::vec2(220, 30), glm::vec2(170, 170), steer);
    pad(touch, "Brake", "BRAKE", kBottomRight, glm::vec2(-230, 30), glm::vec2(170, 130), brake);
    pad(touch, "Gas", "GAS", kBottomRight, glm::vec2(-30, 30), glm::vec2(170, 210), gas);
    touch.addComponent<game::TouchControlsVisibility>();

    // The reset button.
    auto& reset = node(canvasObj, "ResetButton");
    rect(reset, kTopRight, glm::vec2(-20, -134), glm::vec2(120, 44));
    auto& img = reset.addComponent<engine::Image>();
    img.setColor(glm::vec4(0.15f, 0.18f, 0.24f, 0.8f));
    // Buttons of play, not of a menu: the keys and the pad drive the car, not a focus.
    reset.addComponent<engine::Button>().setNavigable(false);
    auto& label = node(reset, "ResetLabel");
    label.addComponent<engine::RectTransform>().stretch();
    text(label, "RESET", 18, engine::TextAnchor::MiddleCenter, kWhite, true);
    reset.addComponent<game::PlayerCarResetButton>();

    // The pause button, beside the reset button, inside the running display: it goes away with
    // the display at the end of a run, so nothing pauses between the end and the crash menu.
    auto& pause = node(hud, "PauseButton");
    rect(pause, kTopRight, glm::vec2(-150, -134), glm::vec2(70, 44));
    pause.addComponent<engine::Image>().setColor(glm::vec4(0.15f, 0.18f, 0.24f, 0.8f));
    pause.addComponent<engine::Button>().setNavigable(false);
    auto& pauseGlyph = node(pause, "PauseLabel");
    pauseGlyph.addComponent<engine::RectTransform>().stretch();
    text(pauseGlyph, "II", 20, engine::TextAnchor::MiddleCenter, kWhite, true);
    pause.addComponent<game::PauseButton>();

    Built built;
    built.canvas = &canvasObj;
    built.hud = &hud;
    built.touchControls = &touch;

    // The start countdown, big in the middle; the run manager hides it after "GO!". Its panel
    // stops short of the checkpoint pop-up, which time attack shows from the start.
    auto& countdown = node(canvasObj, "CountdownUI");
    rect(countdown, kCenter, glm::vec2(0, 45), glm::vec2(440, 160));
    built.countdown = &banner(countdown, "3", 150, kAccent);

    return built;
}

}  // namespace content
