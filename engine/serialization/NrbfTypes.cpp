/*
 * Supplies the lookups that tie a Primitive's C++ alternative to its PrimitiveType code, and turns
 * type and record codes into names. typeOf goes from a value to its code by table, and zeroOf goes
 * from a code to a default value. For the codes that isValuePrimitive accepts, typeOf(zeroOf(t))
 * gives t back. The functions keep no mutable state, so they can be called in any order.
 */
#include "engine/serialization/NrbfTypes.h"

#include <array>

namespace engine::nrbf {

namespace {
// In the order of the Primitive alternatives.
constexpr std::array<PrimitiveType, std::variant_size_v<Primitive>> kTypeOfIndex = {
    PrimitiveType::Boolean, PrimitiveType::Byte,     PrimitiveType::Char,     PrimitiveType::Decimal,
    PrimitiveType::Double,  PrimitiveType::Int16,    PrimitiveType::Int32,    PrimitiveType::Int64,
    PrimitiveType::SByte,   PrimitiveType::Single,   PrimitiveType::TimeSpan, PrimitiveType::DateTime,
    PrimitiveType::UInt16,  PrimitiveType::UInt32,   PrimitiveType::UInt64,
};
}  // namespace

// The variant index is not the enum's number: an int32_t is alternative 6, and entry 6 of the
// table is Int32, whose code is 8. Reordering the Primitive alternatives therefore means
// reordering the table too. p must not be valueless, as its index would then lie outside the
// table.
PrimitiveType typeOf(const Primitive& p) { return kTypeOfIndex[p.index()]; }

bool isValuePrimitive(PrimitiveType t) {
    const auto v = static_cast<unsigned>(t);
    // The range ends at UInt64 (16), which leaves out Null (17) and String (18). The enum has no
    // 4, so that gap is excluded by hand. Codes outside the enum, such as 0 or 200, also give
    // false.
    return v >= 1 && v <= 16 && v != 4;
}

// The views point at string literals, so they stay valid for the whole run.
std::string_view nameOf(PrimitiveType t) {
    switch (t) {
        case PrimitiveType::Boolean: return "Boolean";
        case PrimitiveType::Byte: return "Byte";
        case PrimitiveType::Char: return "Char";
        case PrimitiveType::Decimal: return "Decimal";
        case PrimitiveType::Double: return "Double";
        case PrimitiveType::Int16: return "Int16";
        case PrimitiveType::Int32: return "Int32";
        case PrimitiveType::Int64: return "Int64";
        case PrimitiveType::SByte: return "SByte";
        case PrimitiveType::Single: return "Single";
        case PrimitiveType::TimeSpan: return "TimeSpan";
        case PrimitiveType::DateTime: return "DateTime";
        case PrimitiveType::UInt16: return "UInt16";
        case PrimitiveType::UInt32: return "UInt32";
        case PrimitiveType::UInt64: return "UInt64";
        case PrimitiveType::Null: return "Null";
        case PrimitiveType::String: return "String";
    }
    // Reached when t holds a number with no enumerator, such as 4, which a cast from a raw byte
    // can produce.
    return "unknown primitive type";
}

std::string_view nameOf(RecordType t) {
    switch (t) {
        case RecordType::SerializedStreamHeader: return "SerializedStreamHeader";
        case RecordType::ClassWithId: return "ClassWithId";
        case RecordType::SystemClassWithMembers: return "SystemClassWithMembers";
        case RecordType::ClassWithMembers: return "ClassWithMembers";
        case RecordType::SystemClassWithMembersAndTypes: return "SystemClassWithMembersAndTypes";
        case RecordType::ClassWithMembersAndTypes: return "ClassWithMembersAndTypes";
        case RecordType::BinaryObjectString: return "BinaryObjectString";
        case RecordType::BinaryArray: return "BinaryArray";
        case RecordType::MemberPrimitiveTyped: return "MemberPrimitiveTyped";
        case RecordType::MemberReference: return "MemberReference";
        case RecordType::ObjectNull: return "ObjectNull";
        case RecordType::MessageEnd: return "MessageEnd";
        case RecordType::BinaryLibrary: return "BinaryLibrary";
        case RecordType::ObjectNullMultiple256: return "ObjectNullMultiple256";
        case RecordType::ObjectNullMultiple: return "ObjectNullMultiple";
        case RecordType::ArraySinglePrimitive: return "ArraySinglePrimitive";
        case RecordType::ArraySingleObject: return "ArraySingleObject";
        case RecordType::ArraySingleString: return "ArraySingleString";
        case RecordType::MethodCall: return "MethodCall";
        case RecordType::MethodReturn: return "MethodReturn";
    }
    // Codes 18 to 20, between ArraySingleString and MethodCall, end up here, as does anything
    // above 22.
    return "unknown record type";
}

// The type of each returned expression picks the variant alternative, so the explicit types
// matter: a plain 0 under UInt16 would be stored as an int32_t.
Primitive zeroOf(PrimitiveType t) {
    switch (t) {
        case PrimitiveType::Boolean: return false;
        case PrimitiveType::Byte: return uint8_t{0};
        case PrimitiveType::Char: return Char{};
        // Holds the text "0" from the member's default, not an empty string.
        case PrimitiveType::Decimal: return Decimal{};
        case PrimitiveType::Double: return 0.0;
        case PrimitiveType::Int16: return int16_t{0};
        case PrimitiveType::Int32: return int32_t{0};
        case PrimitiveType::Int64: return int64_t{0};
        case PrimitiveType::SByte: return int8_t{0};
        case PrimitiveType::Single: return 0.0f;
        case PrimitiveType::TimeSpan: return TimeSpan{};
        case PrimitiveType::DateTime: return DateTime{};
        case PrimitiveType::UInt16: return uint16_t{0};
        case PrimitiveType::UInt32: return uint32_t{0};
        case PrimitiveType::UInt64: return uint64_t{0};
        case PrimitiveType::Null:
        case PrimitiveType::String: break;
    }
    // Null, String and unlisted codes have no alternative in Primitive and yield an Int32 zero, so
    // the result's type differs from t. isValuePrimitive tells these cases apart beforehand.
    return int32_t{0};
}

}  // namespace engine::nrbf
