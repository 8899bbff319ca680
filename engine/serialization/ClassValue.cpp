/*
 * Appends members to a class value, finds them by name and decides whether a value suits a
 * declared member type. Adding does not check the fit or look for duplicate names; fits() is a
 * separate test, and a lookup returns the first match in stream order.
 */
#include "engine/serialization/ClassValue.h"

#include "engine/serialization/ArrayValue.h"

namespace engine::nrbf {

ClassValue& ClassValue::add(std::string memberName, MemberType type, Value value) {
    members.push_back(Member{std::move(memberName), std::move(type), std::move(value)});
    return *this;
}

ClassValue& ClassValue::addPrimitive(std::string memberName, Primitive value) {
    // The type is read before the value is moved from.
    const PrimitiveType t = typeOf(value);
    return add(std::move(memberName), MemberType::primitive(t), Value(std::move(value)));
}

bool ClassValue::fits(const MemberType& type, const Value& value) {
    const bool null = std::holds_alternative<Null>(value);
    const auto* cls = std::get_if<std::shared_ptr<ClassValue>>(&value);
    const auto* arr = std::get_if<std::shared_ptr<ArrayValue>>(&value);
    // An empty pointer is not the Null alternative, and is refused even for Object, which takes
    // anything else.
    if ((cls && !*cls) || (arr && !*arr)) return false;
    auto arrayOf = [&](ArrayValue::Kind kind) {
        return null || (arr && (*arr)->kind == kind &&
                        (kind != ArrayValue::Kind::Primitive || (*arr)->primitiveType == type.primitiveType));
    };
    switch (type.binaryType) {
        case BinaryType::Primitive: {
            const auto* p = std::get_if<Primitive>(&value);
            // Null never fits a primitive member: the value must hold a Primitive of exactly the
            // declared type.
            return p && typeOf(*p) == type.primitiveType;
        }
        case BinaryType::String: return null || std::holds_alternative<std::string>(value);
        case BinaryType::Object: return true;
        case BinaryType::SystemClass:
        case BinaryType::Class: return null || cls || arr;
        case BinaryType::ObjectArray: return arrayOf(ArrayValue::Kind::Object);
        case BinaryType::StringArray: return arrayOf(ArrayValue::Kind::String);
        case BinaryType::PrimitiveArray: return arrayOf(ArrayValue::Kind::Primitive);
    }
    // Reached only by a binary type outside the listed ones.
    return false;
}

const ClassValue::Member* ClassValue::member(std::string_view memberName) const {
    for (const Member& m : members)
        if (m.name == memberName) return &m;
    return nullptr;
}

ClassValue::Member* ClassValue::member(std::string_view memberName) {
    for (Member& m : members)
        if (m.name == memberName) return &m;
    return nullptr;
}

}  // namespace engine::nrbf
