#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/serialization/NrbfTypes.h"

namespace engine::nrbf {

// An object of a class: its name, the library (assembly) that defines it, and its members in
// stream order. An empty library name marks a system class (one of the runtime's own).
class ClassValue {
public:
    struct Member {
        std::string name;
        MemberType type;
        Value value;
    };

    ClassValue() = default;
    ClassValue(std::string name, std::string libraryName)
        : name(std::move(name)), libraryName(std::move(libraryName)) {}

    std::string name;
    std::string libraryName;
    std::vector<Member> members;

    bool isSystemClass() const { return libraryName.empty(); }

    ClassValue& add(std::string memberName, MemberType type, Value value);
    ClassValue& addPrimitive(std::string memberName, Primitive value);

    // Whether a value may stand in a member of the declared type: a primitive of that type;
    // a string or null for String; an array of the right kind (and primitive type) or null for
    // the array types; a class, an array (a class type may name an array type, "Inner[]") or
    // null for the class types; anything for Object.
    static bool fits(const MemberType& type, const Value& value);

    // The first member of that name, or nullptr.
    const Member* member(std::string_view memberName) const;
    Member* member(std::string_view memberName);
};

}  // namespace engine::nrbf
