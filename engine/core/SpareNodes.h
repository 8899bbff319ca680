#pragma once

#include <iterator>
#include <utility>
#include <vector>

namespace engine {

// The nodes of an unordered map kept when their entries go, for the next new key. A map whose keys
// come and go during play (draw groups, GPU copies of what comes back into view) then stops going
// to the heap once it has held as many entries as it ever will, and a recycled entry keeps the
// room of the lists it holds.
template <class Map>
class SpareNodes {
public:
    using Key = typename Map::key_type;
    using Value = typename Map::mapped_type;

    // The entry of `key`; `made` says it is new. A new entry made from a spare node holds the
    // value the node's last entry left, for the caller to reset.
    Value& find(Map& map, const Key& key, bool& made) {
        auto it = map.find(key);
        made = it == map.end();
        if (!made) return it->second;
        if (spares_.empty()) return map.try_emplace(key).first->second;
        typename Map::node_type node = std::move(spares_.back());
        spares_.pop_back();
        node.key() = key;
        return map.insert(std::move(node)).position->second;
    }

    // Takes the entry out of the map and keeps its node; returns the entry after it.
    typename Map::iterator erase(Map& map, typename Map::iterator it) {
        const auto next = std::next(it);
        spares_.push_back(map.extract(it));
        return next;
    }

    size_t kept() const { return spares_.size(); }

private:
    std::vector<typename Map::node_type> spares_;
};

}  // namespace engine
