/*
 * Adds a small yaw each frame, scaled by frame time: at 18 degrees per second a full turn takes 20
 * seconds at any frame rate.
 */
#include "content/scenes/Turntable.h"

#include "engine/core/MathUtil.h"
#include "engine/core/Time.h"

namespace content {

void Turntable::onFrame() {
    const float step = degreesPerSecond * engine::Time::deltaTime();
    // Multiplied from the left, the step turns about the parent's vertical axis even when the
    // object itself is tilted.
    transform().setLocalRotation(engine::euler(0.0f, step, 0.0f) * transform().localRotation());
}

}  // namespace content
