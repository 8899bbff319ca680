/*
 * Kept out of the header, where GameObject is only forward-declared.
 */
#include "engine/physics/Collision.h"

#include "engine/core/GameObject.h"

namespace engine {

Transform& Collision::transform() const { return gameObject_->transform(); }

}  // namespace engine
