#pragma once

#include <stdexcept>
#include <string>

namespace engine {

// A fault in an input script: a line that does not parse, or an event that cannot be played
// (a widget not found). The message names the file and line ("run.txt:3: ...").
class InputScriptError : public std::runtime_error {
public:
    InputScriptError(const std::string& message, int line) : std::runtime_error(message), line_(line) {}
    int line() const { return line_; }

private:
    int line_;
};

}  // namespace engine
