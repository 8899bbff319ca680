#pragma once

#include <string>

namespace testsupport {

struct CommandResult {
    int status = -1;      // exit status; 128 + signal if it was killed
    std::string out;      // standard output
    std::string err;      // standard error
};

// Runs the built `overtake` with the given arguments: words separated by blanks, single quotes
// group a word (no shell is involved).
CommandResult runOvertake(const std::string& args);

}  // namespace testsupport
