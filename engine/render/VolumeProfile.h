#pragma once

#include <memory>
#include <vector>

#include "engine/render/VolumeComponent.h"

namespace engine {

// The overrides of a post-processing volume. A profile may be shared by the volumes of several
// scenes, so a switch made in one scene is seen in the next.
class VolumeProfile {
public:
    template <class T>
    T& add() {
        if (T* existing = get<T>()) return *existing;
        auto owned = std::make_unique<T>();
        T& ref = *owned;
        components_.push_back(std::move(owned));
        return ref;
    }
    template <class T>
    T* get() const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    bool tryGet(T*& out) const {
        out = get<T>();
        return out != nullptr;
    }
    template <class T>
    bool has() const {
        return get<T>() != nullptr;
    }
    const std::vector<std::unique_ptr<VolumeComponent>>& components() const { return components_; }

private:
    std::vector<std::unique_ptr<VolumeComponent>> components_;
};

}  // namespace engine
