#pragma once

#include <string>

#include <glm/glm.hpp>

#include "engine/ui/Text.h"

namespace engine {
class GameObject;
class Image;
class RectTransform;
class Scene;
}  // namespace engine

// The building blocks the in-run canvases share: named UI-layer objects, their layout, labels
// and panels, in the 1280x720 reference frame.
namespace content::widgets {

inline const glm::vec4 kPanel(0.05f, 0.07f, 0.10f, 0.55f);
inline const glm::vec4 kWhite(1, 1, 1, 1);
inline const glm::vec4 kAccent(1.0f, 0.80f, 0.20f, 1.0f);  // the game's yellow, as on the menus

// Anchors in the reference frame (x right, y up).
inline const glm::vec2 kTopLeft(0, 1), kTopRight(1, 1), kTop(0.5f, 1), kCenter(0.5f, 0.5f), kBottom(0.5f, 0),
    kBottomLeft(0, 0), kBottomRight(1, 0);

// A scene root on the UI layer with a Canvas laid out in the 1280x720 reference frame.
engine::GameObject& canvas(engine::Scene& scene, const std::string& name);
// A child object on the UI layer.
engine::GameObject& node(engine::GameObject& parent, const std::string& name);
engine::RectTransform& rect(engine::GameObject& g, glm::vec2 anchor, glm::vec2 position, glm::vec2 size);
engine::Text& text(engine::GameObject& g, const std::string& s, int size, engine::TextAnchor align,
                   const glm::vec4& color = kWhite, bool bold = false);
// A plain coloured rectangle that lets pointers through.
engine::Image& panel(engine::GameObject& g, const glm::vec4& color = kPanel);
// A short message in the middle of its rectangle on its own dark panel, so it reads over a bright
// sky as well as a night road.
engine::Text& banner(engine::GameObject& g, const std::string& s, int size, const glm::vec4& color);

}  // namespace content::widgets
