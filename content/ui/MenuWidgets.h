#pragma once

#include <string>

#include <glm/glm.hpp>

#include "engine/ui/Text.h"

namespace engine {
class Button;
class GameObject;
class Image;
class RectTransform;
class Scene;
}  // namespace engine

namespace content {

// The pieces the menus are made of, in the 1280x720 reference frame: UI-layer nodes, dark
// panels, labels and captioned buttons, all in one look.
class MenuWidgets {
public:
    static const glm::vec4 kWhite;
    static const glm::vec4 kAccent;
    static const glm::vec4 kDim;  // behind a menu: dims the game and takes every pointer

    // A root canvas object in the reference frame; a higher sorting order draws over lower ones.
    static engine::GameObject& canvas(engine::Scene& scene, const std::string& name, int sortingOrder = 0);
    static engine::GameObject& node(engine::GameObject& parent, const std::string& name);
    static engine::RectTransform& place(engine::GameObject& g, glm::vec2 anchor, glm::vec2 position, glm::vec2 size);
    static engine::Image& panel(engine::GameObject& g, const glm::vec4& color, bool takesPointers = false);
    static engine::Text& label(engine::GameObject& g, const std::string& text, int size,
                               engine::TextAnchor align = engine::TextAnchor::MiddleCenter,
                               const glm::vec4& color = kWhite);
    // A full-screen dimming layer named `name` that swallows the pointers meant for the game.
    static engine::GameObject& screen(engine::GameObject& parent, const std::string& name);
    // A button named `name` centred at `position` (from the parent's centre), its caption on a
    // child "<name>Label".
    static engine::Button& button(engine::GameObject& parent, const std::string& name, const std::string& caption,
                                  glm::vec2 position, glm::vec2 size = {320.0f, 64.0f});
    // The same, at an anchor of the parent's rectangle with its own pivot, for a button that
    // keeps to an edge on any window shape.
    static engine::Button& button(engine::GameObject& parent, const std::string& name, const std::string& caption,
                                  glm::vec2 anchor, glm::vec2 pivot, glm::vec2 position, glm::vec2 size);
    static engine::Text& captionOf(engine::Button& button);
};

}  // namespace content
