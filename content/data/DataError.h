#pragma once

#include <stdexcept>

namespace content {

// A data file the game cannot use: missing, not JSON, or a key of the wrong type or range. The
// message is one line that starts with the file's name, e.g.
// "tuning.json: road.groundWidth must be a finite number from 1 to 1000 (got 1e+39)".
class DataError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace content
