/*
 * Keeps the registry of canvases and resets UI state at frame and scene boundaries. Canvases are
 * filtered and sorted anew on each query, so a changed sortingOrder or enabled flag takes effect
 * at the next call.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"

namespace engine {

UiSystem& UiSystem::current() { return Engine::current().ensureSystem<UiSystem>(); }

void UiSystem::setScreenSize(int width, int height) {
    // Zero or negative sizes become 1, so dividing by the width or height is never a division by
    // zero.
    width_ = std::max(1, width);
    height_ = std::max(1, height);
}

std::vector<Canvas*> UiSystem::canvases() const {
    std::vector<Canvas*> out;
    canvases(out);
    return out;
}

void UiSystem::canvases(std::vector<Canvas*>& out) const {
    out.clear();
    for (Canvas* c : canvases_)
        if (c->isActiveAndEnabled() && c->isRootCanvas()) out.push_back(c);
    // Ids are unique, so a plain sort (no buffer from the heap) gives the one order there is.
    std::sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        if (a->sortingOrder() != b->sortingOrder()) return a->sortingOrder() < b->sortingOrder();
        return a->id() < b->id();
    });
}

// Adding a canvas twice has no effect. The list holds plain pointers that canvases() reads
// through, so a canvas must be removed before it is destroyed.
void UiSystem::addCanvas(Canvas& c) {
    if (std::find(canvases_.begin(), canvases_.end(), &c) == canvases_.end()) canvases_.push_back(&c);
}

void UiSystem::removeCanvas(Canvas& c) { canvases_.erase(std::remove(canvases_.begin(), canvases_.end(), &c), canvases_.end()); }

void UiSystem::beginFrame() { gui_.clear(); }

void UiSystem::sceneUnloaded() {
    events_.reset();
    navigation_.reset();
}

}  // namespace engine
