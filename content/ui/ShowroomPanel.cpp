#include "content/ui/ShowroomPanel.h"

#include "content/ui/MenuWidgets.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace content {

engine::GameObject& ShowroomPanel::build(engine::Scene& /*scene*/, engine::GameObject& canvas, engine::GameObject& /*mapDisplayMenu*/, engine::GameObject& /*carContainer*/) {
    using W = MenuWidgets;
    auto& root = W::node(canvas, "CarSelectionMenu");
    root.addComponent<engine::RectTransform>().stretch();
    auto& note = W::node(root, "CarSelectionMenuComing");
    W::place(note, glm::vec2(0.5f), glm::vec2(0, 0), glm::vec2(600, 80));
    W::label(note, "coming", 40);
    return root;
}

}  // namespace content
