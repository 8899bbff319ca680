#include "content/scenes/FuelPickupCounter.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"

namespace content {

void FuelPickupCounter::onTriggerEnter(engine::Collider& other) {
    // The same test as the can's own: the car's body, not its untagged near-miss zone.
    if (other.gameObject().compareTag("Player")) ++pickups_;
}

uint64_t FuelPickupCounter::total() {
    uint64_t n = 0;
    for (const FuelPickupCounter* c : engine::GameObject::findObjectsOfType<FuelPickupCounter>(true)) n += c->pickups();
    return n;
}

}  // namespace content
