#include "engine/ui/Gui.h"

#include <algorithm>

#include "engine/ui/UiSystem.h"

namespace engine {

glm::vec4 Gui::color() { return UiSystem::current().guiState().color; }
void Gui::setColor(const glm::vec4& c) { UiSystem::current().guiState().color = c; }
int Gui::depth() { return UiSystem::current().guiState().depth; }
void Gui::setDepth(int d) { UiSystem::current().guiState().depth = d; }

void Gui::drawTexture(const Rect& screenRect, std::string_view texture) {
    UiSystem& ui = UiSystem::current();
    auto& list = ui.guiCommands();
    list.push_back(Command{screenRect, std::string(texture), ui.guiState().color, ui.guiState().depth, list.size()});
}

std::vector<Gui::Command> Gui::commands() {
    std::vector<Command> out;
    commands(out);
    return out;
}

void Gui::commands(std::vector<Command>& out) {
    out = UiSystem::current().guiCommands();
    // The call order makes every key distinct, so a plain sort (no buffer from the heap) keeps ties in order.
    std::sort(out.begin(), out.end(), [](const Command& a, const Command& b) {
        if (a.depth != b.depth) return a.depth > b.depth;
        return a.sequence < b.sequence;
    });
}

}  // namespace engine
