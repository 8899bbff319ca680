/*
 * Keeps callbacks tagged with an event type and, while the trigger is live, runs those that match
 * an event.
 */
#include "engine/input/EventTrigger.h"

namespace engine {

void EventTrigger::addEntry(EventTriggerType type, Callback cb) { triggers.push_back(Entry{type, std::move(cb)}); }

// The wrapper drops the event data, so both kinds of entry sit in one list and run alike.
void EventTrigger::addEntry(EventTriggerType type, std::function<void()> cb) {
    triggers.push_back(Entry{type, [cb = std::move(cb)](const PointerEventData&) { cb(); }});
}

int EventTrigger::execute(EventTriggerType type, const PointerEventData& data) {
    if (destroyed() || !isActiveAndEnabled()) return 0;
    // Snapshot: an entry may append entries (they run from the next event on).
    std::vector<Callback> run;
    for (const Entry& e : triggers)
        if (e.eventID == type && e.callback) run.push_back(e.callback);
    for (const Callback& cb : run) cb(data);
    return static_cast<int>(run.size());
}

// Looks at the type alone: an entry with an empty callback counts here, though execute skips it.
bool EventTrigger::has(EventTriggerType type) const {
    for (const Entry& e : triggers)
        if (e.eventID == type) return true;
    return false;
}

}  // namespace engine
