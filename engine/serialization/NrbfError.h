#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>

namespace engine::nrbf {

// A stream that is not a well-formed MS-NRBF message, or one beyond the reader's limits. The
// offset is where the reader stood when it gave up.
class NrbfError : public std::runtime_error {
public:
    NrbfError(const std::string& message, size_t offset)
        : std::runtime_error(message + " (at byte " + std::to_string(offset) + ")"), offset_(offset) {}
    size_t offset() const { return offset_; }

private:
    size_t offset_;
};

}  // namespace engine::nrbf
