/*
 * Builds menu widgets in layers: a canvas is the root, a node is an object beneath it, and a
 * rectangle, image or text is then added to that node. The screen and button helpers combine these
 * steps. The placing, panel and label helpers each add a new component rather than look for an
 * existing one, so call each once per object. What they return refers to the live object or
 * component, for the caller to adjust further.
 */
#include "content/ui/MenuWidgets.h"

#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace content {

const glm::vec4 MenuWidgets::kWhite(1.0f, 1.0f, 1.0f, 1.0f);
const glm::vec4 MenuWidgets::kAccent(1.0f, 0.80f, 0.20f, 1.0f);
const glm::vec4 MenuWidgets::kDim(0.02f, 0.03f, 0.05f, 0.6f);

engine::GameObject& MenuWidgets::canvas(engine::Scene& scene, const std::string& name, int sortingOrder) {
    auto& g = scene.createObject(name);
    g.setLayer(engine::LayerMask::UI);
    auto& c = g.addComponent<engine::Canvas>();
    c.setReferenceResolution(glm::vec2(1280, 720));
    // The whole reference frame stays on screen on any window shape, portrait and 4:3 included.
    c.setScreenMatch(engine::Canvas::ScreenMatch::Expand);
    c.setSortingOrder(sortingOrder);
    return g;
}

// The parent must already belong to a scene, since the child is created through it.
engine::GameObject& MenuWidgets::node(engine::GameObject& parent, const std::string& name) {
    auto& g = parent.scene()->createObject(name, &parent);
    g.setLayer(engine::LayerMask::UI);
    return g;
}

engine::RectTransform& MenuWidgets::place(engine::GameObject& g, glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
    auto& r = g.addComponent<engine::RectTransform>();
    r.place(anchor, position, size);
    return r;
}

engine::Image& MenuWidgets::panel(engine::GameObject& g, const glm::vec4& color, bool takesPointers) {
    auto& i = g.addComponent<engine::Image>();
    i.setColor(color);
    // Off by default, so a decorative background does not take a tap meant for something behind
    // it.
    i.setRaycastTarget(takesPointers);
    return i;
}

engine::Text& MenuWidgets::label(engine::GameObject& g, const std::string& text, int size, engine::TextAnchor align,
                                 const glm::vec4& color) {
    auto& t = g.addComponent<engine::Text>();
    t.setText(text);
    t.setFontSize(size);
    t.setAlignment(align);
    t.setColor(color);
    t.setBold(true);
    // Text never takes pointers, so a tap on a button's caption reaches the button's own panel.
    t.setRaycastTarget(false);
    return t;
}

engine::GameObject& MenuWidgets::screen(engine::GameObject& parent, const std::string& name) {
    auto& g = node(parent, name);
    g.addComponent<engine::RectTransform>().stretch();
    // Stretched over the whole parent and taking pointers, this image is what blocks the layers
    // behind; making it a plain panel would let taps through.
    panel(g, kDim, true);
    return g;
}

engine::Button& MenuWidgets::button(engine::GameObject& parent, const std::string& name, const std::string& caption,
                                    glm::vec2 position, glm::vec2 size) {
    return button(parent, name, caption, glm::vec2(0.5f), glm::vec2(0.5f), position, size);
}

// The pointer-taking panel is the button's hit area, and the caption stretches over it. The
// caption object's name is built from the button's name, which captionOf depends on.
engine::Button& MenuWidgets::button(engine::GameObject& parent, const std::string& name, const std::string& caption,
                                    glm::vec2 anchor, glm::vec2 pivot, glm::vec2 position, glm::vec2 size) {
    auto& g = node(parent, name);
    g.addComponent<engine::RectTransform>().place(anchor, pivot, position, size);
    panel(g, glm::vec4(0.16f, 0.20f, 0.27f, 0.95f), true);
    auto& b = g.addComponent<engine::Button>();
    auto& text = node(g, name + "Label");
    text.addComponent<engine::RectTransform>().stretch();
    label(text, caption, 26);
    return b;
}

// Works only for buttons made by the helpers above: it looks for a child called after the button's
// current name plus "Label" and dereferences the result unchecked. Renaming the button or that
// child breaks the lookup.
engine::Text& MenuWidgets::captionOf(engine::Button& button) {
    return *button.gameObject().findChild(button.gameObject().name() + "Label")->getComponent<engine::Text>();
}

}  // namespace content
