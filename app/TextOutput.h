#pragma once

#include <string>

namespace app {

// Writes text whole to a file, or to standard output for "-". A full disk or a closed output
// throws std::runtime_error naming what was not written, so that a command whose output was
// cut short does not end as if it had done its work.
void writeText(const std::string& what, const std::string& file, const std::string& text);

}  // namespace app
