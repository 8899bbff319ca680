#pragma once

#include <string>
#include <vector>

#include "engine/core/Script.h"

namespace testsupport {

// A shared list of "<name>.<hook>" lines, so tests can assert the exact order hooks ran in.
struct HookLog {
    std::vector<std::string> lines;
    void add(const std::string& who, const char* hook) { lines.push_back(who + "." + hook); }
    std::vector<std::string> take() {
        auto out = std::move(lines);
        lines.clear();
        return out;
    }
};

// Records every hook it receives.
class Recorder : public engine::Script {
public:
    Recorder(HookLog& log, std::string name) : log_(&log), name_(std::move(name)) {}
    void onCreate() override { log_->add(name_, "create"); }
    void onEnable() override { log_->add(name_, "enable"); }
    void onDisable() override { log_->add(name_, "disable"); }
    void onStart() override { log_->add(name_, "start"); }
    void onFrame() override {
        if (logFrames) log_->add(name_, "frame");
    }
    void onPhysicsStep() override {
        if (logSteps) log_->add(name_, "step");
    }
    void onDestroy() override { log_->add(name_, "destroy"); }
    bool logFrames = true;
    bool logSteps = false;

private:
    HookLog* log_;
    std::string name_;
};

}  // namespace testsupport
