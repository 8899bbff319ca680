/*
 * Feeds NrbfReader hand-built record streams and recorded files, and checks both what it accepts
 * and what it must refuse. NrbfBytes appends records through chained calls, with ids and counts
 * chosen by hand, and the accepting tests walk the resulting Value through rootClass and arrayOf.
 * Refused streams are parameters of one test body: a Hostile pairs a name with a function that
 * builds the bytes, and the body runs it under small limits through both tryRead and read. The
 * last test cuts the corpus files short at each length and then alters their bytes one at a time.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/serialization/ArrayValue.h"
#include "engine/serialization/ClassValue.h"
#include "engine/serialization/NrbfError.h"
#include "engine/serialization/NrbfReader.h"
#include "support/NrbfBytes.h"
#include "support/TempDataDir.h"

namespace engine_nrbf_reader_test {

using namespace engine::nrbf;
using testsupport::NrbfBytes;

// Primitive type codes as they appear in the stream. Record kinds are numbered separately and
// overlap with them: in u8(8).u8(kInt32) the first 8 is the record kind and the second 8 the type.
constexpr uint8_t kBool = 1, kInt32 = 8, kChar = 3;

// Null when the root is something other than a class, so the tests can ASSERT on it before looking
// inside.
std::shared_ptr<ClassValue> rootClass(const Value& v) {
    auto* c = std::get_if<std::shared_ptr<ClassValue>>(&v);
    return c ? *c : nullptr;
}

std::shared_ptr<ArrayValue> arrayOf(const Value& v) {
    auto* a = std::get_if<std::shared_ptr<ArrayValue>>(&v);
    return a ? *a : nullptr;
}

std::vector<std::filesystem::path> corpusFiles() {
    std::vector<std::filesystem::path> files;
    for (const auto& e : std::filesystem::directory_iterator(std::filesystem::path(OVERTAKE_TEST_DIR) / "fuzz" / "corpus"))
        if (e.path().extension() == ".dat") files.push_back(e.path());
    // Directory iteration has no fixed order; sorting makes runs and their failure traces
    // repeatable.
    std::sort(files.begin(), files.end());
    return files;
}

// A class "C" (library 2) whose single member "m" is a record of the given kind, then the rest.
NrbfBytes oneMember(uint8_t binaryType, std::initializer_list<uint8_t> extraInfo = {}) {
    NrbfBytes b;
    // Record 5 is a class with its member types: object id 1, name, member count, member names,
    // one binary type per member, the extra bytes that type needs, and last the library id. The
    // member's value is left out, so the caller must append it and then end(). For example
    // oneMember(0, {kInt32}) must be followed by a bare i32, while oneMember(2) must be followed
    // by a whole record.
    b.header().library(2, "Lib").u8(5).i32(1).str("C").i32(1).str("m").u8(binaryType).u8s(extraInfo).i32(2);
    return b;
}

TEST(NrbfReader, ReadsAClassOfPrimitivesWithAnyLibraryName) {
    NrbfBytes b;
    // The types are declared in the class record, so the two values follow as bare int32s with no
    // record byte before them.
    b.header().library(2, "Anything at all, Version=9").primitiveClass(1, "P", {"a", "b"}, kInt32, 2).i32(-7).i32(2147483647).end();
    const Value v = NrbfReader::read(b.bytes);
    auto c = rootClass(v);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->name, "P");
    EXPECT_EQ(c->libraryName, "Anything at all, Version=9");
    ASSERT_EQ(c->members.size(), 2u);
    EXPECT_EQ(c->members[0].name, "a");
    EXPECT_EQ(std::get<int32_t>(std::get<Primitive>(c->members[0].value)), -7);
    EXPECT_EQ(std::get<int32_t>(std::get<Primitive>(c->member("b")->value)), 2147483647);
}

TEST(NrbfReader, ResolvesReferencesForwardAndBackAndKeepsSharing) {
    // Root 1 refers to array 3 twice; the array comes after, a second class (id 4, defined
    // first) is referred to from the root by a backward reference.
    NrbfBytes b;
    // The header names object 1 as the root, yet class 4 comes first in the stream, so the root
    // has to be found by id and not by position.
    b.header(1).library(2, "L");
    b.primitiveClass(4, "Early", {"x"}, kInt32, 2).i32(5);
    // Binary types 7, 7, 4 mean two primitive arrays and a class. Their extra information follows
    // in member order: kBool, kBool, then the name "Early" with its library id 2. The final 2 is
    // Root's own library.
    b.u8(5).i32(1).str("Root").i32(3).str("a").str("b").str("e").u8s({7, 7, 4}).u8s({kBool, kBool}).str("Early").i32(2).i32(2);
    // Record 9 is a reference. Id 3 is not defined yet at this point, so the reader has to keep
    // these two open until the array arrives, while id 4 is already known.
    b.u8(9).i32(3).u8(9).i32(3).u8(9).i32(4);
    // Record 15 is an array of primitives: id 3, length 2, element type, then the elements without
    // record bytes.
    b.u8(15).i32(3).i32(2).u8(kBool).u8s({1, 0});
    b.end();
    auto c = rootClass(NrbfReader::read(b.bytes));
    ASSERT_TRUE(c);
    auto a = arrayOf(c->member("a")->value);
    ASSERT_TRUE(a);
    EXPECT_EQ(a.get(), arrayOf(c->member("b")->value).get()) << "one array, two references";
    ASSERT_EQ(a->items.size(), 2u);
    EXPECT_TRUE(std::get<bool>(std::get<Primitive>(a->items[0])));
    auto early = rootClass(c->member("e")->value);
    ASSERT_TRUE(early);
    EXPECT_EQ(early->name, "Early");
    // The declared type carries the library's name, looked up from the id in the stream.
    EXPECT_EQ(c->member("e")->type, MemberType::ofClass("Early", "L"));
}

TEST(NrbfReader, ExpandsNullRunsInObjectAndStringArrays) {
    NrbfBytes b;
    // The records below must fill the 300 slots exactly: 1 + 3 + 1 + 294 + 1. A run record takes
    // as many slots as its count says, and the single forms take one.
    b.header(1).u8(16).i32(1).i32(300);
    b.u8(8).u8(kInt32).i32(42);         // MemberPrimitiveTyped
    b.u8(13).u8(3);                     // ObjectNullMultiple256: 3
    b.u8(6).i32(2).str("s");            // BinaryObjectString
    b.u8(14).i32(294);                  // ObjectNullMultiple: 294
    b.u8(10);                           // ObjectNull
    b.end();
    auto a = arrayOf(NrbfReader::read(b.bytes));
    ASSERT_TRUE(a);
    ASSERT_EQ(a->items.size(), 300u);
    EXPECT_EQ(std::get<int32_t>(std::get<Primitive>(a->items[0])), 42);
    for (int i = 1; i <= 3; ++i) EXPECT_TRUE(std::holds_alternative<Null>(a->items[i]));
    EXPECT_EQ(std::get<std::string>(a->items[4]), "s");
    // ASSERT stops at the first wrong slot instead of reporting up to 295 of them.
    for (int i = 5; i < 300; ++i) ASSERT_TRUE(std::holds_alternative<Null>(a->items[i])) << i;

    NrbfBytes s;
    // Record 17 is a string array of length 3, filled by one string and a null run of 2.
    s.header(1).u8(17).i32(1).i32(3).u8(6).i32(2).str("x").u8(13).u8(2).end();
    auto strings = arrayOf(NrbfReader::read(s.bytes));
    ASSERT_TRUE(strings);
    EXPECT_EQ(strings->kind, ArrayValue::Kind::String);
    EXPECT_EQ(std::get<std::string>(strings->items[0]), "x");
    EXPECT_TRUE(std::holds_alternative<Null>(strings->items[2]));
}

TEST(NrbfReader, ReadsUntypedAndSystemClassRecords) {
    // ClassWithMembers: no member types, so every value is a record of its own.
    NrbfBytes b;
    b.header(1).library(2, "L").u8(3).i32(1).str("U").i32(3).str("i").str("s").str("n").i32(2);
    // The char is the three UTF-8 bytes of U+20AC; the reader must take all three, or the string
    // record after it would start in the wrong place.
    b.u8(8).u8(kChar).u8s({0xe2, 0x82, 0xac}).u8(6).i32(5).str("txt").u8(10);
    b.end();
    auto c = rootClass(NrbfReader::read(b.bytes));
    ASSERT_TRUE(c);
    EXPECT_EQ(std::get<Char>(std::get<Primitive>(c->member("i")->value)).code, U'\u20ac');
    EXPECT_EQ(std::get<std::string>(c->member("s")->value), "txt");
    EXPECT_TRUE(std::holds_alternative<Null>(c->member("n")->value));
    // With no types in the stream, the member is reported as a plain object.
    EXPECT_EQ(c->member("n")->type, MemberType::object());

    NrbfBytes sys;
    // Record 2 is a system class. It has no library id after its member names, so the stream needs
    // no library record.
    sys.header(1).u8(2).i32(1).str("System.Thing").i32(1).str("v").u8(8).u8(kInt32).i32(3).end();
    auto s = rootClass(NrbfReader::read(sys.bytes));
    ASSERT_TRUE(s);
    EXPECT_TRUE(s->isSystemClass());
    EXPECT_EQ(std::get<int32_t>(std::get<Primitive>(s->member("v")->value)), 3);
}

TEST(NrbfReader, IgnoresBytesAfterTheMessageEnd) {
    NrbfBytes b;
    // The extra bytes de ad stand after the MessageEnd and would not parse as records.
    b.header().library(2, "L").primitiveClass(1, "P", {"a"}, kInt32, 2).i32(1).end().u8s({0xde, 0xad});
    EXPECT_TRUE(NrbfReader::tryRead(b.bytes));
}

// Holds a function rather than the bytes, so a stream is built inside its own test and not while
// the suite is being registered.
struct Hostile {
    const char* name;
    std::function<NrbfBytes()> make;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Hostile.
// Without it, a failing parameter would print as raw bytes.
void PrintTo(const Hostile& h, std::ostream* os) { *os << h.name; }

class NrbfHostileInput : public ::testing::TestWithParam<Hostile> {};

// Both entry points get the same stream. tryRead must return false and fill in a message, while
// read must throw NrbfError itself; another exception type fails the test.
TEST_P(NrbfHostileInput, FailsCleanly) {
    const NrbfBytes b = GetParam().make();
    NrbfReader::Limits limits;
    // The limits are set low so that short streams can exceed them: the nesting cases go 40 levels
    // deep and the library case declares 5.
    limits.maxDepth = 16;
    limits.maxLibraries = 4;
    std::string error;
    EXPECT_FALSE(NrbfReader::tryRead(b.bytes, &error, limits));
    EXPECT_FALSE(error.empty());
    EXPECT_THROW(NrbfReader::read(b.bytes, limits), NrbfError);
}

// Case names become part of the test names, so they must be unique and hold only letters, digits
// or underscores. String lengths are stored seven bits per byte, low bits first, with the top bit
// meaning that more follows: ff ff ff ff 07 is 2147483647, far beyond the stream's end, and a
// sixth length byte is refused. Counts such as 0x7fffffff must fail although the bytes behind them
// are few.
INSTANTIATE_TEST_SUITE_P(
    Streams, NrbfHostileInput,
    ::testing::Values(
        Hostile{"Empty", [] { return NrbfBytes(); }},
        Hostile{"NoHeader", [] { return NrbfBytes().library(2, "L").end(); }},
        Hostile{"VersionTwo", [] { return NrbfBytes().u8(0).i32(1).i32(-1).i32(2).i32(0).end(); }},
        Hostile{"NoMessageEnd", [] { return NrbfBytes().header().library(2, "L").primitiveClass(1, "P", {"a"}, kInt32, 2).i32(1); }},
        Hostile{"UnknownRecord", [] { return NrbfBytes().header().u8(0x63).end(); }},
        Hostile{"MethodCall", [] { return NrbfBytes().header().u8(21).i32(0).end(); }},
        Hostile{"NegativeMemberCount", [] { return NrbfBytes().header().library(2, "L").u8(5).i32(1).str("C").i32(-1).end(); }},
        Hostile{"HugeMemberCount", [] { return NrbfBytes().header().library(2, "L").u8(5).i32(1).str("C").i32(0x7fffffff).end(); }},
        Hostile{"StringLongerThanStream", [] { return NrbfBytes().header().u8(12).i32(2).u8s({0xff, 0xff, 0xff, 0xff, 0x07}).end(); }},
        Hostile{"StringLengthSixBytes", [] { return NrbfBytes().header().u8(12).i32(2).u8s({0x80, 0x80, 0x80, 0x80, 0x80, 0x01}).end(); }},
        Hostile{"HugePrimitiveArray", [] { return NrbfBytes().header().u8(15).i32(1).i32(0x7fffffff).u8(kInt32).i32(0).end(); }},
        Hostile{"NegativeArrayLength", [] { return NrbfBytes().header().u8(15).i32(1).i32(-5).u8(kInt32).end(); }},
        Hostile{"HugeObjectArrayOfNulls", [] { return NrbfBytes().header().u8(16).i32(1).i32(0x7fffffff).u8(14).i32(0x7fffffff).end(); }},
        Hostile{"NullRunPastArrayEnd", [] { return NrbfBytes().header().u8(16).i32(1).i32(3).u8(13).u8(4).end(); }},
        Hostile{"NullRunOfZero", [] { return NrbfBytes().header().u8(16).i32(1).i32(3).u8(14).i32(0).u8(13).u8(3).end(); }},
        Hostile{"NullRunInClassMember", [] { return oneMember(2).u8(13).u8(1).end(); }},
        Hostile{"UndefinedReference", [] { return oneMember(2).u8(9).i32(77).end(); }},
        Hostile{"DuplicateObjectId",
                [] { return NrbfBytes().header().u8(15).i32(1).i32(0).u8(kInt32).u8(15).i32(1).i32(0).u8(kInt32).end(); }},
        Hostile{"DuplicateLibraryId", [] { return NrbfBytes().header().library(2, "L").library(2, "M").end(); }},
        Hostile{"TooManyLibraries",
                [] {
                    NrbfBytes b;
                    b.header();
                    // Ids 10 to 14 all differ, so the duplicate id rule is not what these
                    // libraries run into.
                    for (int i = 0; i < 5; ++i) b.library(10 + i, "L");
                    return b.end();
                }},
        Hostile{"UnknownLibrary", [] { return NrbfBytes().header().primitiveClass(1, "P", {"a"}, kInt32, 9).i32(0).end(); }},
        Hostile{"ClassWithIdUnknownMetadata", [] { return NrbfBytes().header().u8(1).i32(1).i32(5).end(); }},
        Hostile{"BadBinaryType", [] { return oneMember(9).u8(10).end(); }},
        Hostile{"PrimitiveTypeFour", [] { return oneMember(0, {4}).i32(0).end(); }},
        Hostile{"PrimitiveTypeNull", [] { return oneMember(0, {17}).end(); }},
        Hostile{"PrimitiveTypeString", [] { return oneMember(0, {18}).str("x").end(); }},
        Hostile{"PrimitiveTypeZero", [] { return NrbfBytes().header().u8(15).i32(1).i32(1).u8(0).u8(0).end(); }},
        Hostile{"SelfReference", [] { return oneMember(2).u8(9).i32(1).end(); }},
        Hostile{"CycleThroughArray",
                [] { return oneMember(2).u8(9).i32(3).u8(16).i32(3).i32(1).u8(9).i32(1).end(); }},
        Hostile{"InlineNestingTooDeep",
                [] {
                    NrbfBytes b;
                    b.header().library(2, "L");
                    // The value of each class's one member is the next class record itself, so the
                    // reader is still inside all the outer ones when it meets the next. The null
                    // after the loop is the value of the innermost member.
                    for (int i = 0; i < 40; ++i) b.u8(5).i32(i + 1).str("N").i32(1).str("n").u8(2).i32(2);
                    b.u8(10);
                    return b.end();
                }},
        Hostile{"ReferenceChainTooDeep",
                [] {
                    // Classes 1 -> 2 -> ... -> 40, each a top-level record referring to the next.
                    NrbfBytes b;
                    // Library id 1000 lies outside the object ids 1 to 40 used below.
                    b.header().library(1000, "L");
                    for (int i = 1; i <= 40; ++i) {
                        // These records lie side by side, so reading them one by one never nests.
                        // The depth appears when the references are followed, and maxDepth has to
                        // hold there as well.
                        b.u8(5).i32(i).str("N").i32(1).str("n").u8(2).i32(1000);
                        if (i < 40) b.u8(9).i32(i + 1);
                        else b.u8(10);
                    }
                    return b.end();
                }},
        Hostile{"RootNotDefined", [] { return NrbfBytes().header(5).u8(15).i32(1).i32(0).u8(kInt32).end(); }},
        Hostile{"RootIsAString", [] { return NrbfBytes().header(1).u8(6).i32(1).str("just text").end(); }},
        Hostile{"CharNotUtf8", [] { return oneMember(0, {kChar}).u8(0xff).end(); }},
        Hostile{"CharOverlong", [] { return oneMember(0, {kChar}).u8s({0xc0, 0x80}).end(); }},
        Hostile{"CharSurrogate", [] { return oneMember(0, {kChar}).u8s({0xed, 0xa0, 0x80}).end(); }},
        Hostile{"CharBeyondOneUnit", [] { return oneMember(0, {kChar}).u8s({0xf0, 0x9f, 0x98, 0x80}).end(); }},
        Hostile{"PrimitiveInStringArray", [] { return NrbfBytes().header().u8(17).i32(1).i32(1).u8(8).u8(kInt32).i32(1).end(); }},
        Hostile{"StringArrayRefersToArray",
                [] { return NrbfBytes().header().u8(17).i32(1).i32(1).u8(9).i32(2).u8(15).i32(2).i32(0).u8(kInt32).end(); }},
        Hostile{"ArrayOfAnotherPrimitiveType",
                [] { return oneMember(7, {kInt32}).u8(9).i32(3).u8(15).i32(3).i32(1).u8(kBool).u8(1).end(); }},
        Hostile{"StringMemberHoldsAnArray",
                [] { return oneMember(1).u8(9).i32(3).u8(15).i32(3).i32(0).u8(kInt32).end(); }},
        Hostile{"RectangularBinaryArray",
                [] { return NrbfBytes().header().u8(7).i32(1).u8(2).i32(2).i32(1).i32(1).u8(0).u8(kInt32).i32(0).end(); }}),
    [](const ::testing::TestParamInfo<Hostile>& info) { return std::string(info.param.name); });

TEST(NrbfReader, HonoursItsObjectLimit) {
    NrbfBytes b;
    // The stream defines 11 objects: the array with id 1 and ten strings with ids 2 to 11. It
    // reads under the default limits and is refused when maxObjects is 5.
    b.header(1).u8(16).i32(1).i32(10);
    for (int i = 0; i < 10; ++i) b.u8(6).i32(i + 2).str("s");
    b.end();
    EXPECT_TRUE(NrbfReader::tryRead(b.bytes));
    NrbfReader::Limits tight;
    tight.maxObjects = 5;
    EXPECT_FALSE(NrbfReader::tryRead(b.bytes, nullptr, tight));
}

// Real files, cut short anywhere: every prefix lacks the MessageEnd, so each must fail, and
// cleanly. Damaged bytes anywhere must never crash the reader, whatever it then decides.
TEST(NrbfReader, EveryTruncationAndByteDamageOfRealFilesFailsCleanly) {
    const auto files = corpusFiles();
    // Guards against an empty or incomplete corpus, with which the loop below would pass having
    // tested little or nothing.
    ASSERT_GE(files.size(), 4u);
    for (const auto& file : files) {
        SCOPED_TRACE(file.filename().string());
        const auto bytes = testsupport::TempDataDir::read(file.string());
        ASSERT_TRUE(NrbfReader::tryRead(bytes)) << "the seed itself reads";
        // Stops one byte short of the full file, which does read. A seed must end exactly at its
        // MessageEnd: the reader ignores bytes after it, so with trailing bytes the longest
        // prefixes would be accepted and fail here.
        for (size_t n = 0; n < bytes.size(); ++n) {
            std::string error;
            ASSERT_FALSE(NrbfReader::tryRead(std::span(bytes.data(), n), &error)) << "prefix of " << n;
            ASSERT_FALSE(error.empty());
        }
        std::vector<uint8_t> damaged = bytes;
        for (size_t i = 0; i < damaged.size(); ++i) {
            const uint8_t keep = damaged[i];
            // These values hit zero, the largest byte and both sides of the top bit, which strings
            // use to continue a length. Any of the four may equal the byte already there, but keep
            // ^ 1 always differs, as 05 becomes 04. The result is ignored because a changed number
            // can still be a valid file.
            for (uint8_t v : {uint8_t(0x00), uint8_t(0xff), uint8_t(0x7f), uint8_t(0x80), uint8_t(keep ^ 1)}) {
                damaged[i] = v;
                (void)NrbfReader::tryRead(damaged);
            }
            // Put back so that each trial has one damaged byte and the damage does not add up.
            damaged[i] = keep;
        }
    }
}

}  // namespace engine_nrbf_reader_test
