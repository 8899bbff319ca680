#pragma once

#include <functional>
#include <memory>
#include <vector>

namespace engine {

class Component;

namespace detail {
// Owner-tracked multicast list. The list is replaced on every subscribe, so raising iterates a
// snapshot (a shared reference, no copy) and callbacks may subscribe or unsubscribe freely.
template <class... Args>
class Multicast {
public:
    using Callback = std::function<void(Args...)>;

    // owner: the subscriber; once it is destroyed its callbacks are skipped and dropped.
    // nullptr subscribes without an owner (never dropped).
    void subscribe(const Component* owner, Callback cb);
    void unsubscribeAll(const Component* owner);
    void clear() { list_.reset(); }
    bool empty() const;
    size_t count() const;

    void raise(Args... args) const {
        auto snapshot = list_;  // shared reference, no allocation
        if (!snapshot) return;
        for (const Entry& e : *snapshot) {
            if (e.owned && e.token.expired()) continue;
            e.cb(args...);
        }
    }

private:
    struct Entry {
        const Component* owner;
        bool owned;
        std::weak_ptr<void> token;
        Callback cb;
    };
    std::shared_ptr<const std::vector<Entry>> list_;
};
}  // namespace detail

// A plain event: passes nothing.
class Event : public detail::Multicast<> {};

}  // namespace engine

#include "engine/core/Component.h"

namespace engine::detail {
template <class... Args>
void Multicast<Args...>::subscribe(const Component* owner, Callback cb) {
    auto next = std::make_shared<std::vector<Entry>>();
    if (list_) {
        next->reserve(list_->size() + 1);
        for (const Entry& e : *list_)
            if (!e.owned || !e.token.expired()) next->push_back(e);
    }
    next->push_back(Entry{owner, owner != nullptr, owner ? owner->lifeToken() : std::weak_ptr<void>(), std::move(cb)});
    list_ = std::move(next);
}
template <class... Args>
void Multicast<Args...>::unsubscribeAll(const Component* owner) {
    if (!list_) return;
    auto next = std::make_shared<std::vector<Entry>>();
    for (const Entry& e : *list_)
        if (e.owner != owner && (!e.owned || !e.token.expired())) next->push_back(e);
    list_ = std::move(next);
}
template <class... Args>
bool Multicast<Args...>::empty() const {
    return count() == 0;
}
template <class... Args>
size_t Multicast<Args...>::count() const {
    if (!list_) return 0;
    size_t n = 0;
    for (const Entry& e : *list_)
        if (!e.owned || !e.token.expired()) ++n;
    return n;
}
}  // namespace engine::detail
