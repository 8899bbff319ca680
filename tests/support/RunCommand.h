#pragma once

#include <string>

namespace testsupport {

struct CommandResult {
    int status = -1;      // exit status; 128 + signal if it was killed
    std::string out;      // standard output
    std::string err;      // standard error
};

// Runs the built `overtake` with the given arguments, separated by blanks (no shell).
CommandResult runOvertake(const std::string& args);

}  // namespace testsupport
