#pragma once

#include <string>
#include <vector>

namespace testsupport {

struct ProcessResult {
    int exitCode = -1;
    std::string out;  // stdout
    std::string err;  // stderr
};

// Runs a program with arguments (no shell) and collects its exit code and output; unlike
// runOvertake it takes any program and an argument list.
ProcessResult runProcess(const std::vector<std::string>& argv);

// The Mono helper around the real BinaryFormatter, when the build found Mono.
bool haveSaveInterop();
ProcessResult runSaveInterop(const std::vector<std::string>& args);

}  // namespace testsupport
