#include "content/ui/MapScreenPanel.h"

#include "content/ui/MenuWidgets.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace content {

engine::GameObject& MapScreenPanel::build(engine::Scene& /*scene*/, engine::GameObject& canvas) {
    using W = MenuWidgets;
    auto& root = W::node(canvas, "MapDisplayMenu");
    root.addComponent<engine::RectTransform>().stretch();
    auto& note = W::node(root, "MapDisplayMenuComing");
    W::place(note, glm::vec2(0.5f), glm::vec2(0, 0), glm::vec2(600, 80));
    W::label(note, "coming", 40);
    return root;
}

}  // namespace content
