#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "engine/serialization/NrbfTypes.h"

namespace engine::nrbf {

// Reads one MS-NRBF message (header ... MessageEnd) into the value model. Every length and
// count is checked against the bytes left and against the limits before anything is
// allocated, so damaged, truncated or hostile input fails with NrbfError, never with a crash,
// a hang or a huge allocation. Bytes after MessageEnd are ignored, as BinaryFormatter does.
class NrbfReader {
public:
    struct Limits {
        size_t maxObjects = size_t{1} << 16;     // records that define an object
        size_t maxMembers = size_t{1} << 12;     // members of one class
        // Members and items of object and string arrays over the whole stream: slots that a
        // null run fills in bulk, so they are not bounded by the input's size.
        size_t maxSlots = size_t{1} << 16;
        size_t maxPrimitiveItems = size_t{1} << 24;  // each takes at least one byte of input
        size_t maxStringBytes = size_t{16} << 20;  // string bytes, counting every reference to one
        size_t maxDepth = 64;                    // nesting of objects, inline or by reference
        size_t maxLibraries = 1024;
    };

    // The root object: a class or an array. Throws NrbfError.
    static Value read(std::span<const uint8_t> bytes, const Limits& limits);
    static Value read(std::span<const uint8_t> bytes) { return read(bytes, Limits{}); }

    // As read, but returns nothing on failure and puts the reason in *error.
    static std::optional<Value> tryRead(std::span<const uint8_t> bytes, std::string* error, const Limits& limits);
    static std::optional<Value> tryRead(std::span<const uint8_t> bytes, std::string* error = nullptr) {
        return tryRead(bytes, error, Limits{});
    }
};

}  // namespace engine::nrbf
