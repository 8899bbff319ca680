#pragma once

#include "engine/core/Script.h"

namespace content {

// Notes which of the run manager's end events fired last ("health", "time" or "fuel"), for the
// run report; null (empty) while the run has not ended.
class RunEndRecorder : public engine::Script {
public:
    void onStart() override;
    // nullptr while no end event has fired.
    const char* endReason() const { return endReason_; }

private:
    const char* endReason_ = nullptr;
};

}  // namespace content
