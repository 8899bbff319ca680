#pragma once

#include <cstdint>

#include "engine/core/Script.h"

namespace content {

// Counts the player car's first contacts with traffic cars (objects tagged "TrafficCar"), for
// the run report.
class TrafficContactCounter : public engine::Script {
public:
    void onCollisionEnter(const engine::Collision& collision) override;
    uint64_t contacts() const { return contacts_; }

private:
    uint64_t contacts_ = 0;
};

}  // namespace content
