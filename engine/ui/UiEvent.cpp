/*
 * Stores callbacks in two lists and runs them from a copy. An owner is watched through an expiring
 * token, so the calls and the counts can tell that it is gone without touching it. Both lists draw
 * ids from one counter, so an id stands for one listener across the two.
 */
#include "engine/ui/UiEvent.h"

#include <algorithm>

#include "engine/core/Component.h"

namespace engine {

// An empty token reads as expired too, so the owned flag is what keeps a listener without an owner
// alive.
UiEvent::Entry UiEvent::makeEntry(ListenerId id, Callback cb, const Component* owner) {
    return Entry{id, owner != nullptr, owner ? owner->lifeToken() : std::weak_ptr<void>(), std::move(cb)};
}

UiEvent::ListenerId UiEvent::addListener(Callback cb, const Component* owner) {
    runtime_.push_back(makeEntry(++nextId_, std::move(cb), owner));
    return nextId_;
}

// Searches the run-time list alone: the id of a persistent listener gives false and leaves it in
// place.
bool UiEvent::removeListener(ListenerId id) {
    auto it = std::find_if(runtime_.begin(), runtime_.end(), [id](const Entry& e) { return e.id == id; });
    if (it == runtime_.end()) return false;
    runtime_.erase(it);
    return true;
}

void UiEvent::removeAllListeners() { runtime_.clear(); }

UiEvent::ListenerId UiEvent::addPersistentListener(Callback cb, const Component* owner) {
    persistent_.push_back(makeEntry(++nextId_, std::move(cb), owner));
    return nextId_;
}

void UiEvent::removeAllPersistentListeners() { persistent_.clear(); }

void UiEvent::invoke() const {
    // Snapshot: a listener may change the lists (a Play button rebinding itself).
    std::vector<Entry> run;
    run.reserve(persistent_.size() + runtime_.size());
    run.insert(run.end(), persistent_.begin(), persistent_.end());
    run.insert(run.end(), runtime_.begin(), runtime_.end());
    for (const Entry& e : run)
        if (e.alive() && e.cb) e.cb();
}

size_t UiEvent::listenerCount() const {
    return static_cast<size_t>(std::count_if(runtime_.begin(), runtime_.end(), [](const Entry& e) { return e.alive(); }));
}

size_t UiEvent::persistentListenerCount() const {
    return static_cast<size_t>(
        std::count_if(persistent_.begin(), persistent_.end(), [](const Entry& e) { return e.alive(); }));
}

}  // namespace engine
