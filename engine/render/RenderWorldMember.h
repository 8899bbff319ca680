#pragma once

#include "engine/core/Component.h"

namespace engine {

class RenderWorld;

// A component that stands in one of the RenderWorld's registries while it is enabled and its
// object is active (cameras, lights, renderers, volumes). It leaves the world it joined, even
// when another engine has become current since.
class RenderWorldMember : public Component {
public:
    void onEnable() override;
    void onDisable() override;

protected:
    bool inRenderWorld() const { return slot_ >= 0; }
    // Add this to, or take it out of, its own registry in `world`.
    virtual void join(RenderWorld& world, int& slot) = 0;
    virtual void leave(RenderWorld& world, int& slot) = 0;

private:
    RenderWorld* world_ = nullptr;
    int slot_ = -1;
};

}  // namespace engine
