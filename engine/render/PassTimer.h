#pragma once

#include <chrono>

namespace engine {

// Wall time of the render passes, for profiling: each lap waits for the GL to finish what was
// issued since the last one (glFinish), so the time is the pass's own. Switched off, a lap
// costs nothing and the driver is never stalled.
class PassTimer {
public:
    void setEnabled(bool on) { enabled_ = on; }
    bool enabled() const { return enabled_; }
    // Waits for the work issued so far and starts the first lap.
    void start();
    // Adds the milliseconds since the last lap to `into`.
    void lap(double& into);

private:
    bool enabled_ = false;
    std::chrono::steady_clock::time_point last_{};
};

}  // namespace engine
