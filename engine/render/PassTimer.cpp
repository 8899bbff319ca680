/*
 * Times stretches of GL work by draining the pipeline at both ends; start() has to come before the
 * first lap().
 */
#include "engine/render/PassTimer.h"

#include <epoxy/gl.h>

namespace engine {

void PassTimer::start() {
    if (!enabled_) return;
    glFinish();
    last_ = std::chrono::steady_clock::now();
}

void PassTimer::lap(double& into) {
    if (!enabled_) return;
    glFinish();
    const auto now = std::chrono::steady_clock::now();
    into += std::chrono::duration<double, std::milli>(now - last_).count();
    last_ = now;
}

}  // namespace engine
