/*
 * Small factories that build the in-run UI: each adds one object or component, sets it up and
 * returns a reference, so that callers can chain the next step. A widget starts with node(), gets
 * its layout from rect() or a RectTransform of the caller's own, and then its visuals from text(),
 * panel() or banner().
 */
#include "content/ui/CanvasWidgets.h"

#include "content/ui/MenuWidgets.h"

#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace content::widgets {

engine::GameObject& canvas(engine::Scene& scene, const std::string& name) { return MenuWidgets::canvas(scene, name, 0); }

// The new object has no RectTransform yet; the caller adds one, through rect() or directly when it
// wants stretch().
engine::GameObject& node(engine::GameObject& parent, const std::string& name) {
    auto& g = parent.scene()->createObject(name, &parent);
    g.setLayer(engine::LayerMask::UI);
    return g;
}

engine::RectTransform& rect(engine::GameObject& g, glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
    auto& r = g.addComponent<engine::RectTransform>();
    r.place(anchor, position, size);
    return r;
}

engine::Text& text(engine::GameObject& g, const std::string& s, int size, engine::TextAnchor align,
                   const glm::vec4& color, bool bold) {
    auto& t = g.addComponent<engine::Text>();
    t.setText(s);
    t.setFontSize(size);
    t.setAlignment(align);
    t.setColor(color);
    t.setBold(bold);
    // A label often covers the button it names, so it must not catch the pointer itself.
    t.setRaycastTarget(false);
    return t;
}

engine::Image& panel(engine::GameObject& g, const glm::vec4& color) {
    auto& i = g.addComponent<engine::Image>();
    i.setColor(color);
    i.setRaycastTarget(false);
    return i;
}

engine::Text& banner(engine::GameObject& g, const std::string& s, int size, const glm::vec4& color) {
    // Image and Text end up on the same object, where EndMessageBanner looks both up.
    panel(g, glm::vec4(0.03f, 0.04f, 0.06f, 0.62f));
    return text(g, s, size, engine::TextAnchor::MiddleCenter, color, true);
}

}  // namespace content::widgets
