/*
 * Walks a time-sorted script and turns each due event into a call on the input system, the event
 * system or the engine. The constructor registers a feeder, which InputSystem::beginFrame runs
 * before it takes its queue, so keys and pointers sent from here count in the same frame. An index
 * marks the next event, and a short list carries events that wait a frame for their widget.
 */
#include "engine/input/InputScriptPlayer.h"

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/InputScriptError.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/EventSystem.h"

namespace engine {

InputScriptPlayer::InputScriptPlayer(Engine& engine, InputScript script) : engine_(&engine), script_(std::move(script)) {
    // The feeder captures this, so the player must stay at one address; that is why copying is
    // deleted and the destructor removes the feeder.
    feeder_ = engine.ensureSystem<InputSystem>().addFeeder([this] { fireDue(engine_->unscaledTime()); });
}

InputScriptPlayer::~InputScriptPlayer() {
    // With no engine left, engine_ points at nothing usable and there is no feeder to remove.
    if (!Engine::exists()) return;
    if (auto* input = engine_->system<InputSystem>()) input->removeFeeder(feeder_);
}

void InputScriptPlayer::fireDue(double seconds) {
    if (!held_.empty()) {
        // Held back a frame ago; their scene has run its start hooks since.
        std::vector<InputScript::Event> due;
        due.swap(held_);
        // Passing false makes a wait last one frame at most: a widget still not started gets the
        // event now.
        for (const InputScript::Event& e : due) fire(e, false);
    }
    // The slack keeps an event at 1.0 s from missing the 60th frame of 1/60 s to rounding.
    const auto& events = script_.events();
    while (next_ < events.size() && events[next_].seconds <= seconds + 1e-9) fire(events[next_++], true);
}

namespace {
// A missing object is not waited for, so fire goes on and reports it. Disabled components are
// ignored, or one that is switched off would count as never started.
bool notStarted(const GameObject* obj) {
    if (!obj) return false;
    for (const auto& c : obj->components())
        if (c->enabled() && !c->started()) return true;
    return false;
}
}  // namespace

void InputScriptPlayer::fire(const InputScript::Event& e, bool mayWait) {
    auto fail = [&](const std::string& what) {
        throw InputScriptError(script_.source() + ":" + std::to_string(e.line) + ": " + what, e.line);
    };
    const bool pointerEvent = e.action == InputScript::Action::PointerEnter || e.action == InputScript::Action::PointerExit;
    if (mayWait && pointerEvent && notStarted(EventSystem::findByName(e.name))) {
        // Events after this one are not held back, so they run ahead of it. It already counts in
        // fired().
        held_.push_back(e);
        return;
    }
    InputSystem& input = engine_->ensureSystem<InputSystem>();
    switch (e.action) {
        // Overrides take effect at once, while the key and pointer calls below only queue input
        // that beginFrame handles after its feeders.
        case InputScript::Action::Axis: input.setAxisOverride(e.name, e.value); break;
        case InputScript::Action::AxisOff: input.clearAxisOverride(e.name); break;
        case InputScript::Action::PointerEnter:
            if (!EventSystem::current().pointerEnter(e.name))
                fail("no active widget named " + InputScript::quote(e.name));
            break;
        case InputScript::Action::PointerExit:
            if (!EventSystem::current().pointerExit(e.name))
                fail("no active widget named " + InputScript::quote(e.name));
            break;
        case InputScript::Action::Click:
            if (!EventSystem::current().click(e.name))
                fail("no active button named " + InputScript::quote(e.name));
            break;
        case InputScript::Action::Key: input.tapKey(e.name); break;
        case InputScript::Action::KeyDown: input.pressKey(e.name); break;
        case InputScript::Action::KeyUp: input.releaseKey(e.name); break;
        case InputScript::Action::PointerDown: input.pointerDown(e.pointer, e.position); break;
        case InputScript::Action::PointerMove: input.pointerMove(e.pointer, e.position); break;
        case InputScript::Action::PointerUp: input.pointerUp(e.pointer, e.position); break;
        case InputScript::Action::Shot:
            if (shot_) shot_(e.name);
            else Debug::logWarning("input script: 'shot " + e.name + "' skipped, nothing takes pictures in this run");
            break;
        case InputScript::Action::FocusLost: input.loseFocus(); break;
        case InputScript::Action::Quit: engine_->requestQuit(); break;
    }
}

}  // namespace engine
