/*
 * Cuts a leading "[json.exception...] " tag off an exception's message; text without that prefix,
 * or without a closing "] ", comes back whole.
 */
#include "engine/core/JsonErrorText.h"

namespace engine {

std::string JsonErrorText::of(const std::exception& e) {
    std::string what = e.what();
    if (what.rfind("[json.exception.", 0) == 0)
        if (const auto tag = what.find("] "); tag != std::string::npos) what.erase(0, tag + 2);
    return what;
}

}  // namespace engine
