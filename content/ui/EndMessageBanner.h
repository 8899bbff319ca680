#pragma once

#include "engine/core/Script.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace content {

// The end message over its dark panel, shown from the end of a run while the run stays over: no
// box stands empty before, and a continued run does not carry the old reason on screen. Both sit
// on its object: the panel's Image first, so the text draws over it.
class EndMessageBanner : public engine::Script {
public:
    void onStart() override;
    void onFrame() override;

private:
    engine::Image* panel_ = nullptr;
    engine::Text* label_ = nullptr;
};

}  // namespace content
