#pragma once

#include <string>

namespace testsupport {

struct CommandResult {
    int status = -1;      // exit status, -1 if it did not exit normally
    std::string out;      // standard output
    std::string err;      // standard error
};

// Runs the built `overtake` with the given arguments (a shell-quoted string).
CommandResult runOvertake(const std::string& args);

}  // namespace testsupport
