#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Routine.h"
#include "engine/core/Script.h"

namespace game {

// The scene's screen fader: a full-screen picture drawn over everything in the GUI pass, whose
// opacity falls from opaque when the scene opens and rises again before a menu changes scene.
class UIScreenFading : public engine::Script {
public:
    static inline UIScreenFading* Instance = nullptr;

    std::string fadingTexture;   // scene-set: a picture name, normally plain black
    int32_t fadingDir = 1;       // -1 towards clear, +1 towards opaque
    float fadingSpeed = 0.8f;    // opacity per second; also the wait before a scene load
    int32_t drawDepth = -1000;   // in front of every other GUI drawing
    float alpha = 1.0f;

    void onCreate() override;
    void onEnable() override;
    void onGui() override;

    // The fade-and-load routine: the caller starts it on one of its own components. A scene
    // index nobody registered is refused before the screen darkens, so it never stays black.
    engine::Routine ScreenFade(int32_t sceneIndex);
    // Turns the fade and returns the wait, in seconds, to use before loading.
    float BeginFade(int32_t dir);
};

}  // namespace game
