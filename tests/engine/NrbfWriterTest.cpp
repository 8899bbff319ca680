/*
 * Checks the bytes NrbfWriter produces against recorded BinaryFormatter files and against streams
 * spelled out with NrbfBytes, and checks through NrbfReader that values survive the round trip.
 * Input is a tree of ClassValue and ArrayValue nodes held by shared_ptr, and using one pointer in
 * two members is what makes one object with two references in the output. The spelled-out streams
 * also pin down how ids are given out and in which order records appear. Values that don't fit
 * their declared member type must be refused with std::invalid_argument.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>

#include "engine/serialization/ArrayValue.h"
#include "engine/serialization/ClassValue.h"
#include "engine/serialization/NrbfReader.h"
#include "engine/serialization/NrbfWriter.h"
#include "support/NrbfBytes.h"
#include "support/TempDataDir.h"

namespace engine_nrbf_writer_test {

using namespace engine::nrbf;
using testsupport::NrbfBytes;

std::string corpus(const char* name) {
    return (std::filesystem::path(OVERTAKE_TEST_DIR) / "fuzz" / "corpus" / name).string();
}

// Makes a new node on each call. To test sharing, one result has to be used twice; two calls with
// equal numbers give two separate arrays.
std::shared_ptr<ArrayValue> ints(std::initializer_list<int32_t> vs) {
    auto a = std::make_shared<ArrayValue>(ArrayValue::Kind::Primitive, PrimitiveType::Int32);
    for (int32_t v : vs) a->items.emplace_back(Primitive(v));
    return a;
}

// Throws std::bad_variant_access if the value is not a class, which fails the test at that point.
std::shared_ptr<ClassValue> rootClass(const Value& v) { return std::get<std::shared_ptr<ClassValue>>(v); }

// Files written by the real BinaryFormatter (recorded in the corpus): read and written again,
// every byte comes out the same, ids, record order and all.
TEST(NrbfWriter, RewritesBinaryFormatterFilesByteForByte) {
    for (const char* name : {"player-defaults.dat", "player-rich.dat", "sample.dat", "other.dat"}) {
        SCOPED_TRACE(name);
        const auto bytes = testsupport::TempDataDir::read(corpus(name));
        // The reader refuses an empty stream anyway; checking first makes the cause plain.
        ASSERT_FALSE(bytes.empty());
        const auto value = NrbfReader::read(bytes);
        EXPECT_EQ(NrbfWriter::write(value), bytes);
    }
}

TEST(NrbfWriter, WritesArraysByReferenceAfterTheClassAndNullsAsObjectNull) {
    ClassValue c("C", "Lib");
    c.addPrimitive("n", int32_t{7});
    c.add("a", MemberType::primitiveArray(PrimitiveType::Int32), ints({1, 2}));
    // The value is null but the type is still declared, so the class record must describe "z" as
    // an int32 array like "a".
    c.add("z", MemberType::primitiveArray(PrimitiveType::Int32), Null{});
    NrbfBytes expected;
    // Ids run in one sequence: the root takes 1, the library 2 and the array 3.
    expected.header(1).library(2, "Lib");
    expected.u8(5).i32(1).str("C").i32(3).str("n").str("a").str("z").u8s({0, 7, 7}).u8s({8, 8, 8}).i32(2);
    // The primitive 7 goes in bare, the array as reference 9 to id 3, and the null as record 10.
    // The null uses up no id.
    expected.i32(7).u8(9).i32(3).u8(10);
    expected.u8(15).i32(3).i32(2).u8(8).i32(1).i32(2);
    expected.end();
    EXPECT_EQ(NrbfWriter::write(c), expected.bytes);
}

TEST(NrbfWriter, WritesNullRunsAsBinaryFormatterDoes) {
    struct Case {
        size_t nulls;
        std::vector<uint8_t> record;
    };
    // The cases sit on the borders between the three forms: one null is record 10, 2 to 255 are
    // record 13 with a one-byte count, and from 256 on it is record 14 with an int32 count, low
    // byte first. 70000 is 0x11170, hence 70 11 01 00.
    const Case cases[] = {
        {1, {10}},
        {2, {13, 2}},
        {255, {13, 255}},
        {256, {14, 0, 1, 0, 0}},
        {70000, {14, 0x70, 0x11, 0x01, 0x00}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.nulls);
        auto a = std::make_shared<ArrayValue>(ArrayValue::Kind::Object);
        // Relies on a default-constructed Value being Null.
        a->items.resize(k.nulls);
        // A value after the nulls shows that the run is written out before the next item.
        a->items.emplace_back(std::string("end"));
        NrbfBytes expected;
        expected.header(1).u8(16).i32(1).i32(static_cast<int32_t>(k.nulls + 1));
        expected.bytes.insert(expected.bytes.end(), k.record.begin(), k.record.end());
        // The string has id 2 however long the run is, because nulls are not numbered.
        expected.u8(6).i32(2).str("end").end();
        const auto bytes = NrbfWriter::write(Value(a));
        EXPECT_EQ(bytes, expected.bytes);
        NrbfReader::Limits roomy;
        // The largest case needs 70001 slots; 1 << 20 leaves ample room for it.
        roomy.maxSlots = 1 << 20;
        auto back = std::get<std::shared_ptr<ArrayValue>>(NrbfReader::read(bytes, roomy));
        EXPECT_EQ(back->items.size(), k.nulls + 1);
    }
}

TEST(NrbfWriter, SharesClassMetadataAndWritesSharedNodesOnce) {
    // Two separate nodes with the same name, library and members, so the second can reuse the
    // first one's metadata.
    auto inner1 = std::make_shared<ClassValue>("Inner", "Lib");
    inner1->addPrimitive("a", int32_t{1});
    auto inner2 = std::make_shared<ClassValue>("Inner", "Lib");
    inner2->addPrimitive("a", int32_t{2});
    auto shared = ints({9});
    ClassValue root("Root", "Lib");
    root.add("x", MemberType::ofClass("Inner", "Lib"), inner1);
    root.add("y", MemberType::ofClass("Inner", "Lib"), inner2);
    root.add("p", MemberType::primitiveArray(PrimitiveType::Int32), shared);
    root.add("q", MemberType::primitiveArray(PrimitiveType::Int32), shared);
    const auto bytes = NrbfWriter::write(root);

    // The second Inner is a ClassWithId naming the first one's metadata.
    const uint8_t classWithId[] = {1, 4, 0, 0, 0, 3, 0, 0, 0};
    // The root is 1, the library 2 and the Inners 3 and 4, so the bytes are record 1, object id 4,
    // metadata id 3.
    EXPECT_NE(std::search(bytes.begin(), bytes.end(), std::begin(classWithId), std::end(classWithId)), bytes.end());

    auto back = rootClass(NrbfReader::read(bytes));
    // Comparing shared_ptr values compares addresses, so two equal but separate arrays would fail.
    EXPECT_EQ(std::get<std::shared_ptr<ArrayValue>>(back->member("p")->value),
              std::get<std::shared_ptr<ArrayValue>>(back->member("q")->value));
    auto y = rootClass(back->member("y")->value);
    EXPECT_EQ(y->name, "Inner");
    EXPECT_EQ(std::get<int32_t>(std::get<Primitive>(y->member("a")->value)), 2);
}

TEST(NrbfWriter, RoundTripsEveryPrimitiveTypeAtItsExtremes) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<Primitive> values = {
        true,
        false,
        uint8_t{255},
        int8_t{-128},
        Char{U'A'},
        Char{U'\u00e9'},
        Char{U'\uffff'},
        Decimal{"-79228162514264337593543950335"},
        -0.0,
        nan,
        std::numeric_limits<double>::infinity(),
        std::numeric_limits<float>::denorm_min(),
        int16_t{-32768},
        uint16_t{65535},
        std::numeric_limits<int32_t>::min(),
        std::numeric_limits<uint32_t>::max(),
        std::numeric_limits<int64_t>::min(),
        std::numeric_limits<uint64_t>::max(),
        TimeSpan{std::numeric_limits<int64_t>::min()},
        DateTime{0xC000000000000000ull | 12345},
    };
    ClassValue c("AllTypes", "Lib");
    // The names v0, v1 and so on follow the list order, so members[i] can be matched with
    // values[i] below.
    for (size_t i = 0; i < values.size(); ++i) c.addPrimitive("v" + std::to_string(i), values[i]);
    auto back = rootClass(NrbfReader::read(NrbfWriter::write(c)));
    ASSERT_EQ(back->members.size(), values.size());
    for (size_t i = 0; i < values.size(); ++i) {
        SCOPED_TRACE(i);
        const Primitive& got = std::get<Primitive>(back->members[i].value);
        // The types must agree before the std::get calls on got below, and a value that came back
        // as another numeric type counts as a failure.
        ASSERT_EQ(got.index(), values[i].index());
        // Doubles are compared by their bits because == fails here both ways: NaN is unequal to
        // itself, and -0.0 equals 0.0.
        if (auto* d = std::get_if<double>(&values[i])) {
            uint64_t a, b;
            std::memcpy(&a, d, 8);
            std::memcpy(&b, &std::get<double>(got), 8);
            EXPECT_EQ(a, b) << "bit for bit, NaN and -0 too";
        } else if (auto* f = std::get_if<float>(&values[i])) {
            // Plain equality is enough for the one float in the list, which is neither NaN nor
            // zero.
            EXPECT_EQ(*f, std::get<float>(got));
        } else {
            EXPECT_TRUE(got == values[i]);
        }
    }
}

TEST(NrbfWriter, RefusesValuesThatDoNotMatchTheirMemberType) {
    auto boolArray = std::make_shared<ArrayValue>(ArrayValue::ofBooleans({true}));
    std::vector<ClassValue> bad(5, ClassValue("C", "Lib"));
    // An int16_t is not widened to fit an Int32 member.
    bad[0].add("i", MemberType::primitive(PrimitiveType::Int32), Primitive(int16_t{1}));
    bad[1].add("i", MemberType::primitive(PrimitiveType::Int32), Null{});
    // The element type counts too: a bool array does not fit a member declared as an int32 array.
    bad[2].add("a", MemberType::primitiveArray(PrimitiveType::Int32), boolArray);
    bad[3].add("s", MemberType::string(), boolArray);
    // 0xd800 is half of a surrogate pair and has no valid UTF-8 form; the type matches, but the
    // value can't be encoded.
    bad[4].addPrimitive("c", Char{0xd800});
    for (size_t i = 0; i < bad.size(); ++i) EXPECT_THROW(NrbfWriter::write(bad[i]), std::invalid_argument) << i;
    // The root itself has to be an object, so a null root is refused.
    EXPECT_THROW(NrbfWriter::write(Value(Null{})), std::invalid_argument);
}

}  // namespace engine_nrbf_writer_test
