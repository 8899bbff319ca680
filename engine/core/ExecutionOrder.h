#pragma once

#include <typeindex>
#include <unordered_map>

namespace engine {

// Hook order by class: lower runs first, default 0; ties run in creation order. The game keeps
// its whole table in one place and installs it at start-up.
class ExecutionOrder {
public:
    static void set(std::type_index type, int order) { table()[type] = order; }
    template <class T>
    static void set(int order) {
        set(typeid(T), order);
    }
    static int of(std::type_index type) {
        auto it = table().find(type);
        return it == table().end() ? 0 : it->second;
    }

private:
    static std::unordered_map<std::type_index, int>& table() {
        static std::unordered_map<std::type_index, int> t;
        return t;
    }
};

}  // namespace engine
