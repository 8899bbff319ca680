#pragma once

#include <vector>

#include "engine/serialization/NrbfTypes.h"

namespace engine::nrbf {

// A single-dimension, zero-based array: of one primitive type (every item a Primitive of that
// type), of strings (items are strings or Null), or of objects (items of any kind).
class ArrayValue {
public:
    enum class Kind { Primitive, String, Object };

    ArrayValue() = default;
    ArrayValue(Kind kind, PrimitiveType primitiveType = PrimitiveType::Int32)
        : kind(kind), primitiveType(primitiveType) {}

    static ArrayValue ofBooleans(const std::vector<bool>& flags);

    Kind kind = Kind::Object;
    PrimitiveType primitiveType = PrimitiveType::Int32;  // for Kind::Primitive
    std::vector<Value> items;
};

}  // namespace engine::nrbf
