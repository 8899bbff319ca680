/*
 * Flattens the live canvases into one list of draw items. For each root canvas, in draw order, a
 * depth-first walk from the canvas's own object turns layout rects into screen pixels, appends
 * images and texts to the output and sets buttons aside. A second pass then tints the items those
 * buttons target. It has to wait for the walk to end, because a button may be visited before its
 * target graphic.
 */
#include "engine/ui/UiDrawList.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace engine {

namespace {

struct Walk {
    std::vector<UiDrawList::Item>& out;
    std::vector<const Button*>& buttons;
    const Canvas* canvas;
    float scale;
    float screenHeight;

    // What an image and a text item share: where and how they are drawn.
    UiDrawList::Item itemFor(const Graphic& g, const Rect& screen) const {
        UiDrawList::Item it;
        it.canvas = canvas;
        it.rect = screen;
        it.color = g.color();
        it.scale = scale;
        return it;
    }

    void visit(const GameObject& obj, const Rect& parent, bool isRoot) {
        // An inactive object cuts off its whole subtree here, while a disabled component below
        // skips just itself.
        if (!obj.activeInHierarchy()) return;
        const Rect r = isRoot ? parent : RectTransform::rectOfIn(obj, parent);
        // Layout y runs up from the bottom, screen y down from the top, so the rect's upper edge y
        // + height becomes the screen y. With scale 2 and a 720 pixel screen, a rect at y 10 with
        // height 30 lands at 720 - (10 + 30) * 2 = 640.
        const Rect screen{r.x * scale, screenHeight - (r.y + r.height) * scale, r.width * scale, r.height * scale};
        for (const auto& c : obj.components()) {
            if (c->destroyed() || !c->enabled()) continue;
            if (auto* img = dynamic_cast<const Image*>(c.get())) {
                UiDrawList::Item it = itemFor(*img, screen);
                it.image = img;
                out.push_back(it);
            } else if (auto* txt = dynamic_cast<const Text*>(c.get())) {
                UiDrawList::Item it = itemFor(*txt, screen);
                it.text = txt;
                it.fontPixels = static_cast<float>(txt->fontSize()) * scale;
                out.push_back(it);
            } else if (auto* b = dynamic_cast<const Button*>(c.get())) {
                buttons.push_back(b);
            }
        }
        for (const auto& ch : obj.children()) visit(*ch, r, false);
    }
};

}  // namespace

std::vector<UiDrawList::Item> UiDrawList::collect() {
    std::vector<Item> out;
    collect(out);
    return out;
}

void UiDrawList::collect(std::vector<Item>& out) {
    out.clear();
    UiSystem& ui = UiSystem::current();
    // Kept from frame to frame: the overlay collects every frame.
    static thread_local std::vector<Canvas*> canvases;
    static thread_local std::vector<const Button*> buttons;
    ui.canvases(canvases);
    const float h = static_cast<float>(ui.screenHeight());
    for (Canvas* canvas : canvases) {
        // Items from this index on belong to the current canvas, so the tint pass below leaves
        // earlier canvases alone.
        const size_t first = out.size();
        buttons.clear();
        const glm::vec2 size = canvas->size();
        Walk walk{out, buttons, canvas, canvas->scaleFactor(), h};
        walk.visit(canvas->gameObject(), Rect{0.0f, 0.0f, size.x, size.y}, true);
        // A button tints the graphic it targets (normally the Image on its own object).
        for (const Button* b : buttons) {
            const Graphic* target = b->targetGraphic();
            if (!target) continue;
            for (size_t i = first; i < out.size(); ++i) {
                const Graphic* g = out[i].image ? static_cast<const Graphic*>(out[i].image) : out[i].text;
                if (g == target) {
                    // Two buttons with the same target multiply their tints together, while the
                    // item's button field keeps the last one visited.
                    out[i].color *= b->tint();
                    out[i].button = b;
                }
            }
        }
    }
}

}  // namespace engine
