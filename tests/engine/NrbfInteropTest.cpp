// Our MS-NRBF reader and writer against the runtime's own BinaryFormatter (Mono's), through
// tests/mono/SaveInterop.cs: files it writes read here with every value right, and files we
// write read there to the same values.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "engine/serialization/ArrayValue.h"
#include "engine/serialization/ClassValue.h"
#include "engine/serialization/NrbfReader.h"
#include "engine/serialization/NrbfWriter.h"
#include "support/Process.h"
#include "support/TempDataDir.h"

namespace engine_nrbf_interop_test {

using namespace engine::nrbf;

// GTEST_SKIP returns from the function it is expanded in, which is why this is a macro: it has to
// stand directly in a test body, since in a helper it would leave the helper and let the test run
// on.
#define REQUIRE_MONO()                                                                            \
    if (!testsupport::haveSaveInterop()) GTEST_SKIP() << "Mono (mcs, mono) not found: no BinaryFormatter to compare with"

std::string corpus(const char* name) {
    return (std::filesystem::path(OVERTAKE_TEST_DIR) / "fuzz" / "corpus" / name).string();
}

// Gives null when the value holds another alternative, so callers can ASSERT on the result. The
// pointer still names the node inside the tree, which lets expectGraph compare addresses to prove
// that two members share one object.
std::shared_ptr<ClassValue> asClass(const Value& v) {
    auto* c = std::get_if<std::shared_ptr<ClassValue>>(&v);
    return c ? *c : nullptr;
}
std::shared_ptr<ArrayValue> asArray(const Value& v) {
    auto* a = std::get_if<std::shared_ptr<ArrayValue>>(&v);
    return a ? *a : nullptr;
}
// A missing member or one of another type records a failure and yields T{}, so the remaining
// checks still run. ASSERT macros can't be used here because they need a function returning void.
// The held type must be exactly T: an int16_t is not accepted where int32_t is asked for.
template <class T>
T prim(const ClassValue& c, const char* name) {
    const auto* m = c.member(name);
    EXPECT_TRUE(m) << name;
    if (!m) return T{};
    const auto* p = std::get_if<Primitive>(&m->value);
    EXPECT_TRUE(p && std::holds_alternative<T>(*p)) << name;
    return p && std::holds_alternative<T>(*p) ? std::get<T>(*p) : T{};
}
// A member that is no array records a failure and gives an empty vector. An element of another
// type is harsher: std::get throws, and that ends the running test.
template <class T>
std::vector<T> items(const ClassValue& c, const char* name) {
    std::vector<T> out;
    auto a = asArray(c.member(name)->value);
    EXPECT_TRUE(a) << name;
    if (!a) return out;
    for (const auto& v : a->items) out.push_back(std::get<T>(std::get<Primitive>(v)));
    return out;
}

// What SaveInterop's MakeSample puts in a Sample.
void expectSample(const Value& v) {
    // A failed ASSERT here leaves this helper, not the test that called it.
    auto s = asClass(v);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->name, "Sample");
    EXPECT_EQ(s->libraryName, "SaveInterop, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null");
    EXPECT_EQ(prim<bool>(*s, "b"), true);
    EXPECT_EQ(prim<uint8_t>(*s, "u8"), 200);
    EXPECT_EQ(prim<int8_t>(*s, "i8"), -100);
    EXPECT_EQ(prim<Char>(*s, "c").code, U'Q');
    // U+20AC takes three bytes in UTF-8 (e2 82 ac), so this fails if a char is read as a single
    // byte and the members after it would shift too.
    EXPECT_EQ(prim<Char>(*s, "cWide").code, U'\u20ac');
    EXPECT_EQ(prim<int16_t>(*s, "i16"), -12345);
    EXPECT_EQ(prim<uint16_t>(*s, "u16"), 54321);
    EXPECT_EQ(prim<int32_t>(*s, "i32"), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(prim<uint32_t>(*s, "u32"), std::numeric_limits<uint32_t>::max());
    EXPECT_EQ(prim<int64_t>(*s, "i64"), std::numeric_limits<int64_t>::min());
    EXPECT_EQ(prim<uint64_t>(*s, "u64"), std::numeric_limits<uint64_t>::max());
    EXPECT_EQ(prim<float>(*s, "f32"), 1.5e-3f);
    EXPECT_EQ(prim<double>(*s, "f64"), -2.718281828459045);
    // Decimals are held as text, so the comparison is digit for digit with no rounding through a
    // double.
    EXPECT_EQ(prim<Decimal>(*s, "dec").text, "1234.5678");
    // 2024-05-17 12:30:45 UTC: ticks, with kind Utc (1) in the top two bits.
    EXPECT_EQ(prim<DateTime>(*s, "when").raw, 638515458450000000ull | (1ull << 62));
    // A TimeSpan tick is 100 nanoseconds, so this is minus 1.5 seconds.
    EXPECT_EQ(prim<TimeSpan>(*s, "span").ticks, -15000000);
    EXPECT_EQ(std::get<std::string>(s->member("text")->value), "gr\u00fc\u00dfe \u2764");
    EXPECT_TRUE(std::holds_alternative<Null>(s->member("nullText")->value));
    EXPECT_EQ(items<bool>(*s, "bools"), (std::vector<bool>{true, false, true}));
    EXPECT_EQ(items<uint8_t>(*s, "bytes"), (std::vector<uint8_t>{0, 127, 255}));
    EXPECT_EQ(items<int8_t>(*s, "sbytes"), (std::vector<int8_t>{-128, 0, 127}));
    const auto chars = items<Char>(*s, "chars");
    // The size is asserted before indexing, so a short array stops the helper instead of reading
    // past its end.
    ASSERT_EQ(chars.size(), 3u);
    EXPECT_EQ(chars[2].code, U'\u4e2d');
    EXPECT_EQ(items<int16_t>(*s, "shorts"), (std::vector<int16_t>{-32768, -1, 32767}));
    EXPECT_EQ(items<uint16_t>(*s, "ushorts"), (std::vector<uint16_t>{0, 65535}));
    EXPECT_EQ(items<int32_t>(*s, "ints"), (std::vector<int32_t>{std::numeric_limits<int32_t>::min(), -1, 0, 1, 2147483647}));
    EXPECT_EQ(items<uint32_t>(*s, "uints"), (std::vector<uint32_t>{0, 4294967295u}));
    EXPECT_EQ(items<int64_t>(*s, "longs"),
              (std::vector<int64_t>{std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max()}));
    EXPECT_EQ(items<uint64_t>(*s, "ulongs"), (std::vector<uint64_t>{0, std::numeric_limits<uint64_t>::max()}));
    const auto floats = items<float>(*s, "floats");
    ASSERT_EQ(floats.size(), 3u);
    EXPECT_EQ(floats[0], 0.0f);  // the C# compiler folds -0.0f to 0
    EXPECT_TRUE(std::isinf(floats[1]));
    EXPECT_EQ(floats[2], 3.25f);
    EXPECT_EQ(items<double>(*s, "doubles"), (std::vector<double>{-INFINITY, 1e300, -0.5}));
    const auto decimals = items<Decimal>(*s, "decimals");
    ASSERT_EQ(decimals.size(), 3u);
    EXPECT_EQ(decimals[1].text, "-79228162514264337593543950335");
    EXPECT_EQ(decimals[2].text, "0.0001");
    const auto dates = items<DateTime>(*s, "dates");
    ASSERT_EQ(dates.size(), 2u);
    // Zero means tick 0 and kind Unspecified together, as both live in the one raw number.
    EXPECT_EQ(dates[0].raw, 0u);
    // Shifting by 62 drops the ticks and leaves the kind; the ticks of this date are not compared.
    EXPECT_EQ(dates[1].raw >> 62, 2u) << "kind Local";
    EXPECT_EQ(items<TimeSpan>(*s, "spans")[1].ticks, std::numeric_limits<int64_t>::max());
    EXPECT_TRUE(items<int32_t>(*s, "emptyInts").empty());
    // A null array and an empty one must stay distinct: null is a Null value, while emptyInts is
    // an ArrayValue with no items.
    EXPECT_TRUE(std::holds_alternative<Null>(s->member("nullInts")->value));
    auto strings = asArray(s->member("strings")->value);
    ASSERT_TRUE(strings);
    EXPECT_EQ(strings->kind, ArrayValue::Kind::String);
    // Null runs have to be expanded to one item per slot for these indexes to hold. The gaps
    // between the strings are 2 slots (1 to 2) and 300 slots (4 to 303), one on each side of the
    // 255 that a one-byte run count can hold.
    ASSERT_EQ(strings->items.size(), 305u);
    EXPECT_EQ(std::get<std::string>(strings->items[0]), "a");
    EXPECT_EQ(std::get<std::string>(strings->items[3]), "b");
    EXPECT_EQ(std::get<std::string>(strings->items[304]), "c");
    // Samples both ends of each gap and one slot inside the long one, which catches a run that is
    // one slot too short or too long.
    for (size_t i : {1u, 2u, 4u, 100u, 303u}) EXPECT_TRUE(std::holds_alternative<Null>(strings->items[i])) << i;
}

// What SaveInterop's MakeGraph builds: nested objects of one class (ClassWithId), a struct and
// a system struct inline, a boxed double, an object array with a null run, shared arrays and
// an array of a class type (BinaryArray).
void expectGraph(const Value& v) {
    auto g = asClass(v);
    ASSERT_TRUE(g);
    auto first = asClass(g->member("first")->value);
    auto second = asClass(g->member("second")->value);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first.get(), asClass(g->member("same")->value).get()) << "one object, two references";
    EXPECT_EQ(prim<int32_t>(*first, "a"), 1);
    EXPECT_EQ(std::get<std::string>(first->member("s")->value), "one");
    // A ClassWithId record carries no name of its own, so this name has to come from the metadata
    // of the first Inner.
    EXPECT_EQ(second->name, "Inner");
    EXPECT_EQ(prim<int32_t>(*second, "a"), 2);
    EXPECT_TRUE(std::holds_alternative<Null>(second->member("s")->value));
    auto point = asClass(g->member("point")->value);
    ASSERT_TRUE(point);
    EXPECT_EQ(prim<int32_t>(*point, "x"), -3);
    EXPECT_EQ(prim<int32_t>(*point, "y"), 4);
    auto guid = asClass(g->member("guid")->value);
    ASSERT_TRUE(guid);
    EXPECT_EQ(guid->name, "System.Guid");
    EXPECT_TRUE(guid->isSystemClass());
    // _a and _k are the first and last fields of a Guid, so the pair shows that the whole inline
    // struct was consumed in step.
    EXPECT_EQ(prim<int32_t>(*guid, "_a"), 0x00112233);
    EXPECT_EQ(prim<uint8_t>(*guid, "_k"), 0xff);
    // The boxed value arrives as a plain Primitive, with no wrapper object around it.
    EXPECT_EQ(std::get<double>(std::get<Primitive>(g->member("boxed")->value)), 2.5);
    auto objects = asArray(g->member("objects")->value);
    ASSERT_TRUE(objects);
    ASSERT_EQ(objects->items.size(), 8u);
    EXPECT_EQ(std::get<int32_t>(std::get<Primitive>(objects->items[0])), 5);
    EXPECT_EQ(std::get<std::string>(objects->items[1]), "five");
    // Compared by address: the array slot must lead to the node that the member "second" holds,
    // not to an equal copy.
    EXPECT_EQ(asClass(objects->items[3]).get(), second.get());
    // Slot 2 is a lone null and slots 4 to 6 are a run of three, so both forms are met in one
    // array.
    for (size_t i : {2u, 4u, 5u, 6u}) EXPECT_TRUE(std::holds_alternative<Null>(objects->items[i])) << i;
    EXPECT_EQ(asArray(objects->items[7])->items.size(), 1u);
    EXPECT_EQ(asArray(g->member("ints")->value).get(), asArray(g->member("sharedInts")->value).get());
    auto inners = asArray(g->member("inners")->value);
    ASSERT_TRUE(inners);
    ASSERT_EQ(inners->items.size(), 3u);
    // Elements of a class-typed array resolve to shared nodes as members do; the last element is
    // an Inner with its own value, 3.
    EXPECT_EQ(asClass(inners->items[0]).get(), first.get());
    EXPECT_TRUE(std::holds_alternative<Null>(inners->items[1]));
    EXPECT_EQ(prim<int32_t>(*asClass(inners->items[2]), "a"), 3);
}

TEST(NrbfInterop, RecordedBinaryFormatterFilesReadWithEveryValue) {
    // Needs no Mono, so these checks also run where the fresh-file tests are skipped. If
    // expectSample stops early, expectGraph still runs.
    expectSample(NrbfReader::read(testsupport::TempDataDir::read(corpus("sample.dat"))));
    expectGraph(NrbfReader::read(testsupport::TempDataDir::read(corpus("graph.dat"))));
}

TEST(NrbfInterop, FreshBinaryFormatterFilesReadWithEveryValue) {
    REQUIRE_MONO();
    testsupport::TempDataDir dir;
    for (const char* kind : {"sample", "graph"}) {
        SCOPED_TRACE(kind);
        const std::string file = dir.file(std::string(kind) + ".dat");
        const auto r = testsupport::runSaveInterop({std::string("write-") + kind, file});
        ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
        const auto bytes = testsupport::TempDataDir::read(file);
        const Value v = NrbfReader::read(bytes);
        if (std::string(kind) == "sample") {
            expectSample(v);
            // Stricter than equal values: object ids and record order must match as well. The
            // graph is compared by value alone.
            EXPECT_EQ(NrbfWriter::write(v), bytes) << "we write what BinaryFormatter writes";
        } else {
            expectGraph(v);
        }
    }
}

// The formatter reads a Sample we wrote to exactly the values it reads from its own.
TEST(NrbfInterop, OurFilesReadInBinaryFormatterToTheSameValues) {
    REQUIRE_MONO();
    testsupport::TempDataDir dir;
    const std::string theirs = dir.file("theirs.dat");
    ASSERT_EQ(testsupport::runSaveInterop({"write-sample", theirs}).exitCode, 0);
    // The expected text is what SaveInterop prints for its own file. The final comparison
    // therefore relies on that output not depending on the file's path or library name, as the two
    // files differ in both.
    const auto expected = testsupport::runSaveInterop({"read-sample", theirs});
    ASSERT_EQ(expected.exitCode, 0) << expected.out;

    // Our own copy of the values, rebuilt member by member (not a byte copy), under our
    // library name.
    auto read = asClass(NrbfReader::read(testsupport::TempDataDir::read(theirs)));
    ClassValue ours("Sample", "Overtake, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null");
    // Members are added in the order read and with their declared types, because the writer takes
    // the layout and the encoding of each value from them.
    for (const auto& m : read->members) {
        Value copy = m.value;
        // Copying the variant alone would still point at the array node that was read, so a new
        // ArrayValue is made. The copy is one level deep: an object held inside an array would
        // remain shared.
        if (auto a = asArray(m.value)) copy = std::make_shared<ArrayValue>(*a);
        ours.add(m.name, m.type, copy);
    }
    const std::string mine = dir.file("ours.dat");
    testsupport::TempDataDir::write(mine, NrbfWriter::write(ours));
    const auto got = testsupport::runSaveInterop({"read-sample", mine});
    EXPECT_EQ(got.exitCode, 0) << got.out;
    EXPECT_EQ(got.out, expected.out);
}

}  // namespace engine_nrbf_interop_test
