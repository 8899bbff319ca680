#pragma once

#include "engine/core/Script.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace content {

// A dark panel behind a label that shows only while the label has something to say, so a message
// written at some moment (the end of a run) reads over any scene without a box standing empty
// before. Both sit on its object: the panel's Image first, so the text draws over it.
class LabelBackdrop : public engine::Script {
public:
    void onStart() override;
    void onFrame() override;

private:
    engine::Image* panel_ = nullptr;
    engine::Text* label_ = nullptr;
};

}  // namespace content
