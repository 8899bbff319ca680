#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

class Component;

// The listener list of a widget event (a button's click). Two kinds of listeners:
// - persistent ones, wired by the scene builder (the editor's wiring): they run first, in the
//   order added, and removeAllListeners leaves them alone;
// - run-time ones, added by game code with addListener: they run after the persistent ones, in
//   the order added, and can be removed one by one (by the id addListener returned) or all at once.
// A listener with an owner component is skipped and dropped once the owner is destroyed.
// Invoking runs a snapshot, so listeners may add or remove listeners while it runs.
class UiEvent {
public:
    using Callback = std::function<void()>;
    using ListenerId = uint64_t;

    ListenerId addListener(Callback cb, const Component* owner = nullptr);
    bool removeListener(ListenerId id);  // false if no run-time listener has that id
    void removeAllListeners();           // run-time listeners only
    ListenerId addPersistentListener(Callback cb, const Component* owner = nullptr);
    void removeAllPersistentListeners();

    void invoke() const;

    size_t listenerCount() const;            // run-time listeners still alive
    size_t persistentListenerCount() const;  // persistent listeners still alive

private:
    struct Entry {
        ListenerId id;
        bool owned;
        std::weak_ptr<void> token;
        Callback cb;
        bool alive() const { return !owned || !token.expired(); }
    };
    static Entry makeEntry(ListenerId id, Callback cb, const Component* owner);

    std::vector<Entry> persistent_;
    std::vector<Entry> runtime_;
    ListenerId nextId_ = 0;
};

}  // namespace engine
