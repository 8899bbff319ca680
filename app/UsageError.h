#pragma once

#include <stdexcept>

namespace app {

// A wrong argument: reported as one line, exit status 2.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace app
