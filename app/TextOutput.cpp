/*
 * Sends a whole text to standard output or through the engine's file system, and turns a failed
 * write into an exception.
 */
#include "app/TextOutput.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <span>
#include <stdexcept>

#include "engine/services/FileSystem.h"

namespace app {

void writeText(const std::string& what, const std::string& file, const std::string& text) {
    if (file == "-") {
        // The flush is part of the test: fwrite may only fill the buffer, and a full disk would
        // then show itself later, after success had been reported.
        const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size() && std::fflush(stdout) == 0;
        if (!written) throw std::runtime_error("cannot write " + what + " to standard output: " + std::strerror(errno));
        return;
    }
    std::string error;
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    if (!engine::FileSystem::current().writeFile(file, std::span<const uint8_t>(bytes, text.size()), error))
        throw std::runtime_error("cannot write " + what + " " + file + " (" + error + ")");
}

}  // namespace app
