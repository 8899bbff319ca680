#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/ui/Rect.h"

namespace engine {

class Canvas;
class Graphic;
class Image;
class Text;
class Button;

// Everything the renderer needs to draw the widgets, resolved and in drawing order (back to
// front): canvases by sortingOrder, then each canvas's tree depth first. Only active, enabled
// graphics under active, enabled root canvases appear.
class UiDrawList {
public:
    struct Item {
        const Image* image = nullptr;  // exactly one of image and text is set
        const Text* text = nullptr;
        const Canvas* canvas = nullptr;
        Rect rect;          // screen pixels, top-left origin
        glm::vec4 color{1.0f};  // the graphic's colour times the tint of a Button targeting it
        float scale = 1.0f;     // canvas scale factor (pixels per layout unit)
        float fontPixels = 0.0f;  // text only: font size in pixels
        const Button* button = nullptr;  // the Button whose target graphic this is, if any
    };

    static std::vector<Item> collect();
    static void collect(std::vector<Item>& out);  // reuses out's storage
};

}  // namespace engine
