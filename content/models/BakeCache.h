#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>

namespace content {

// What a builder baked (meshes, light maps), kept for the whole process and handed to every
// scene that asks with the same inputs, so loading a scene again rebuilds nothing. The values are
// never changed once made. At most `capacity` entries stay; past that the one used longest ago
// goes (scenes still holding it keep their copy), so a session that visits every map stays
// bounded.
template <class Key, class Value>
class BakeCache {
public:
    explicit BakeCache(size_t capacity) : capacity_(capacity) {}

    // The value for `key`, made by `make()` the first time.
    template <class Make>
    std::shared_ptr<const Value> get(const Key& key, Make&& make) {
        std::lock_guard<std::mutex> lock(mutex_);
        ++clock_;
        if (auto it = entries_.find(key); it != entries_.end()) {
            it->second.used = clock_;
            return it->second.value;
        }
        auto value = std::make_shared<const Value>(make());
        if (capacity_ == 0) return value;
        if (entries_.size() >= capacity_) {
            auto oldest = entries_.begin();
            for (auto it = entries_.begin(); it != entries_.end(); ++it)
                if (it->second.used < oldest->second.used) oldest = it;
            entries_.erase(oldest);
        }
        entries_.emplace(key, Entry{value, clock_});
        return value;
    }

    size_t size() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return entries_.size();
    }

private:
    struct Entry {
        std::shared_ptr<const Value> value;
        uint64_t used = 0;
    };
    size_t capacity_;
    mutable std::mutex mutex_;
    std::map<Key, Entry> entries_;
    uint64_t clock_ = 0;
};

}  // namespace content
