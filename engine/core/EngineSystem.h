#pragma once

namespace engine {

// A platform system plugged into the frame loop (input, physics, rendering). Each is called at
// its fixed point of the frame; see Engine::frame.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual void beginFrame() {}             // pointer and input events
    virtual void physicsStep(float /*dt*/) {}  // after the physics-step hooks: step, then contacts
    virtual void render() {}                 // after the frame hooks, routines and delayed calls
    virtual void endFrame() {}               // after destruction and scene loads
    virtual void sceneUnloaded() {}          // every object of the old scene is gone
};

}  // namespace engine
