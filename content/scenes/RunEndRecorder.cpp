/*
 * Subscribes once, at start, to each of the run manager's end events and stores the matching
 * reason when one fires, a later event replacing an earlier one.
 */
#include "content/scenes/RunEndRecorder.h"

#include "engine/core/Debug.h"
#include "game/flow/GameManager.h"

namespace content {

namespace {
// Pairs a pointer to one of GameManager's event members with its reason, so a new kind of end
// needs only a new row.
struct End {
    engine::Event game::GameManager::*event;
    const char* reason;
};
constexpr End kEnds[] = {
    {&game::GameManager::OnEndNoHealth, "health"},
    {&game::GameManager::OnEndNoTime, "time"},
    {&game::GameManager::OnEndNoFuel, "fuel"},
};
}  // namespace

void RunEndRecorder::onStart() {
    game::GameManager* run = game::GameManager::Instance;
    if (!run) {
        engine::Debug::logError("RunEndRecorder: no GameManager; no end is recorded");
        return;
    }
    for (const End& end : kEnds) {
        // Copies just the pointer; the text is a literal and outlives every listener.
        const char* reason = end.reason;
        (run->*end.event).subscribe(this, [this, reason] { endReason_ = reason; });
    }
}

}  // namespace content
