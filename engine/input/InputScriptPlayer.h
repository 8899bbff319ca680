#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/input/InputScript.h"

namespace engine {

class Engine;

// Plays an InputScript into an engine: each event fires at the start of the first frame whose
// time reaches its seconds (before that frame's widget events, physics and hooks). The clock is
// the engine's unscaled time, which is the game time until something pauses; a paused game
// (time scale 0) still follows the script, so a script can press a pause menu's buttons.
// A pointer enter or exit on a widget whose scene has not started yet (its first frame: input
// comes before the start hooks, where handlers such as the touch pedals' are wired) waits for the
// next frame, so that `0 pointer-enter Gas` holds the gas as it would a moment later.
// An event that cannot be played (no active widget of that name) throws InputScriptError out
// of Engine::frame. Detaches itself when destroyed.
class InputScriptPlayer {
public:
    InputScriptPlayer(Engine& engine, InputScript script);
    ~InputScriptPlayer();
    InputScriptPlayer(const InputScriptPlayer&) = delete;
    InputScriptPlayer& operator=(const InputScriptPlayer&) = delete;

    // What `shot FILE` does (the renderer takes the picture); without one it logs a warning.
    using ShotHandler = std::function<void(const std::string& file)>;
    void setShotHandler(ShotHandler h) { shot_ = std::move(h); }

    size_t fired() const { return next_; }
    bool finished() const { return next_ >= script_.events().size(); }
    const InputScript& script() const { return script_; }

    // Fires every event due at the given time (the feeder calls it with the engine's time).
    void fireDue(double seconds);

private:
    // mayWait: a pointer enter or exit whose widget has not started yet is held for a frame.
    void fire(const InputScript::Event& e, bool mayWait);
    Engine* engine_;
    InputScript script_;
    size_t next_ = 0;
    std::vector<InputScript::Event> held_;
    int feeder_ = -1;
    ShotHandler shot_;
};

}  // namespace engine
