#pragma once

#include <exception>
#include <string>

namespace engine {

// A JSON parser's refusal in plain words: "parse error at line 3, column 7: ..." without the
// library's "[json.exception.parse_error.101] " tag, for a message that names a file.
class JsonErrorText {
public:
    static std::string of(const std::exception& e);
};

}  // namespace engine
