#pragma once

#include <vector>

namespace engine {

// The live (active and enabled) members of one kind of render component, with O(1) join and
// leave; each member keeps its own slot number.
template <class T>
class RenderRegistry {
public:
    void add(T* item, int& slot) {
        if (slot >= 0) return;
        slot = static_cast<int>(items_.size());
        items_.push_back(item);
        slots_.push_back(&slot);
    }
    void remove(int& slot) {
        if (slot < 0 || slot >= static_cast<int>(items_.size())) return;
        const auto i = static_cast<size_t>(slot);
        items_[i] = items_.back();
        slots_[i] = slots_.back();
        *slots_[i] = slot;
        items_.pop_back();
        slots_.pop_back();
        slot = -1;
    }
    void reserve(size_t n) {
        items_.reserve(n);
        slots_.reserve(n);
    }
    const std::vector<T*>& items() const { return items_; }
    size_t size() const { return items_.size(); }

private:
    std::vector<T*> items_;
    std::vector<int*> slots_;
};

}  // namespace engine
