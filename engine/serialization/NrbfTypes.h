#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

// The value model of a .NET Remoting Binary Format ([MS-NRBF]) stream: enough to carry any
// object graph that a BinaryFormatter writes for plain classes of primitives, strings and
// single-dimension arrays. Records on the wire map to these types; object ids, libraries and
// member references are the reader's and writer's business, not the model's.
namespace engine::nrbf {

enum class RecordType : uint8_t {
    SerializedStreamHeader = 0,
    ClassWithId = 1,
    SystemClassWithMembers = 2,
    ClassWithMembers = 3,
    SystemClassWithMembersAndTypes = 4,
    ClassWithMembersAndTypes = 5,
    BinaryObjectString = 6,
    BinaryArray = 7,
    MemberPrimitiveTyped = 8,
    MemberReference = 9,
    ObjectNull = 10,
    MessageEnd = 11,
    BinaryLibrary = 12,
    ObjectNullMultiple256 = 13,
    ObjectNullMultiple = 14,
    ArraySinglePrimitive = 15,
    ArraySingleObject = 16,
    ArraySingleString = 17,
    MethodCall = 21,
    MethodReturn = 22,
};

enum class BinaryType : uint8_t {
    Primitive = 0,
    String = 1,
    Object = 2,
    SystemClass = 3,
    Class = 4,
    ObjectArray = 5,
    StringArray = 6,
    PrimitiveArray = 7,
};

enum class PrimitiveType : uint8_t {
    Boolean = 1,
    Byte = 2,
    Char = 3,
    Decimal = 5,
    Double = 6,
    Int16 = 7,
    Int32 = 8,
    Int64 = 9,
    SByte = 10,
    Single = 11,
    TimeSpan = 12,
    DateTime = 13,
    UInt16 = 14,
    UInt32 = 15,
    UInt64 = 16,
    Null = 17,
    String = 18,
};

// A UTF-16 code unit on the .NET side; the stream carries it as UTF-8.
struct Char {
    char32_t code = 0;
    bool operator==(const Char&) const = default;
};
// .NET writes decimals as their invariant-culture text ("12.50").
struct Decimal {
    std::string text = "0";
    bool operator==(const Decimal&) const = default;
};
struct TimeSpan {
    int64_t ticks = 0;
    bool operator==(const TimeSpan&) const = default;
};
// The raw 64 bits: ticks in the low 62 bits, the DateTimeKind in the top two.
struct DateTime {
    uint64_t raw = 0;
    bool operator==(const DateTime&) const = default;
};

// One primitive value; the alternative says its PrimitiveType (see typeOf).
using Primitive = std::variant<bool, uint8_t, Char, Decimal, double, int16_t, int32_t, int64_t, int8_t, float,
                               TimeSpan, DateTime, uint16_t, uint32_t, uint64_t>;

PrimitiveType typeOf(const Primitive& p);
// True for the types a primitive member or primitive array may have (not Null, not String).
bool isValuePrimitive(PrimitiveType t);
std::string_view nameOf(PrimitiveType t);
std::string_view nameOf(RecordType t);
// The zero value of a primitive type (false, 0, '\0', "0", ...).
Primitive zeroOf(PrimitiveType t);

struct Null {
    bool operator==(const Null&) const = default;
};

class ClassValue;
class ArrayValue;

// A member value or array item. Classes and arrays are shared: the same node may be reached
// from several places, as the stream's member references allow.
using Value = std::variant<Null, Primitive, std::string, std::shared_ptr<ClassValue>, std::shared_ptr<ArrayValue>>;

// The declared type of a class member, as the stream's member type information states it.
struct MemberType {
    BinaryType binaryType = BinaryType::Object;
    PrimitiveType primitiveType = PrimitiveType::Int32;  // for Primitive and PrimitiveArray
    std::string className;                               // for SystemClass and Class
    std::string libraryName;                             // for Class

    static MemberType primitive(PrimitiveType t) { return {BinaryType::Primitive, t, {}, {}}; }
    static MemberType primitiveArray(PrimitiveType t) { return {BinaryType::PrimitiveArray, t, {}, {}}; }
    static MemberType string() { return {BinaryType::String, PrimitiveType::Int32, {}, {}}; }
    static MemberType object() { return {BinaryType::Object, PrimitiveType::Int32, {}, {}}; }
    static MemberType stringArray() { return {BinaryType::StringArray, PrimitiveType::Int32, {}, {}}; }
    static MemberType objectArray() { return {BinaryType::ObjectArray, PrimitiveType::Int32, {}, {}}; }
    static MemberType ofClass(std::string name, std::string library) {
        return {BinaryType::Class, PrimitiveType::Int32, std::move(name), std::move(library)};
    }
    static MemberType ofSystemClass(std::string name) {
        return {BinaryType::SystemClass, PrimitiveType::Int32, std::move(name), {}};
    }
    bool operator==(const MemberType&) const = default;
};

}  // namespace engine::nrbf
