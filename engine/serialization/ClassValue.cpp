#include "engine/serialization/ClassValue.h"

namespace engine::nrbf {

ClassValue& ClassValue::add(std::string memberName, MemberType type, Value value) {
    members.push_back(Member{std::move(memberName), std::move(type), std::move(value)});
    return *this;
}

ClassValue& ClassValue::addPrimitive(std::string memberName, Primitive value) {
    const PrimitiveType t = typeOf(value);
    return add(std::move(memberName), MemberType::primitive(t), Value(std::move(value)));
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
