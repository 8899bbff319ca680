/*
 * Builds a primitive array of booleans, wrapping each flag in a Primitive and keeping the order.
 */
#include "engine/serialization/ArrayValue.h"

namespace engine::nrbf {

ArrayValue ArrayValue::ofBooleans(const std::vector<bool>& flags) {
    ArrayValue a(Kind::Primitive, PrimitiveType::Boolean);
    a.items.reserve(flags.size());
    for (bool f : flags) a.items.emplace_back(Primitive(f));
    return a;
}

}  // namespace engine::nrbf
