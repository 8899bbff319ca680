/*
 * Adds one for each collision that begins with an object tagged as traffic, and ignores the rest.
 */
#include "content/scenes/TrafficContactCounter.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collision.h"

namespace content {

void TrafficContactCounter::onCollisionEnter(const engine::Collision& collision) {
    if (collision.gameObject().compareTag("TrafficCar")) ++contacts_;
}

}  // namespace content
