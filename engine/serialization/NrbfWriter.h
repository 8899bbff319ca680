#pragma once

#include <cstdint>
#include <vector>

#include "engine/serialization/NrbfTypes.h"

namespace engine::nrbf {

class ClassValue;

// Writes a value graph as one MS-NRBF message, record for record as BinaryFormatter does:
// the root first, then every class or array that a member refers to, in the order the
// references were written (arrays and classes by member reference, strings inline, nulls as
// ObjectNull, runs of null array items as ObjectNullMultiple256/ObjectNullMultiple), a class
// seen before as ClassWithId. Object ids follow BinaryFormatter's numbering (root 1, each
// library and each further object the next free id when first written or referred to).
// Throws std::invalid_argument when a value does not match its declared member type.
class NrbfWriter {
public:
    static std::vector<uint8_t> write(const ClassValue& root);
    static std::vector<uint8_t> write(const Value& root);  // a class or an array
};

}  // namespace engine::nrbf
