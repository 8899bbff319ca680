/*
 * Parses an MS-NRBF byte stream into a graph of class, array and string values. Records are read
 * in one forward pass that registers each object under its id and notes references as fixups,
 * since a reference may come before its target. After the end record the fixups are filled in,
 * member values are checked against their declared types, and the graph under the root is walked
 * for cycles and depth. Limits on counts and sizes are charged during reading, and a breach throws
 * NrbfError. Whatever the root does not reach is taken apart when the parser is destroyed.
 */
#include "engine/serialization/NrbfReader.h"

#include <cstring>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/serialization/ArrayValue.h"
#include "engine/serialization/ClassValue.h"
#include "engine/serialization/NrbfError.h"

namespace engine::nrbf {

namespace {

// Bounds-checked little-endian cursor over the input.
class Cursor {
public:
    explicit Cursor(std::span<const uint8_t> bytes) : bytes_(bytes) {}

    size_t offset() const { return pos_; }
    size_t left() const { return bytes_.size() - pos_; }

    [[noreturn]] void fail(const std::string& message) const { throw NrbfError(message, pos_); }

    // Compares with what is left instead of adding to the position, so a huge n cannot overflow.
    // Nothing is consumed on failure, so the error's offset is where the missing data should
    // begin.
    void need(size_t n) const {
        if (n > left()) fail("stream ends early: " + std::to_string(n) + " bytes needed, " + std::to_string(left()) + " left");
    }
    uint8_t u8() {
        need(1);
        return bytes_[pos_++];
    }
    template <class T>
    T little() {
        need(sizeof(T));
        std::make_unsigned_t<T> v = 0;
        // Assembled in an unsigned type, lowest byte first: 01 02 read as a 16-bit value gives
        // 0x0201, or 513. Shifting bytes makes the result independent of the host's byte order.
        for (size_t i = 0; i < sizeof(T); ++i) v |= static_cast<std::make_unsigned_t<T>>(bytes_[pos_ + i]) << (8 * i);
        pos_ += sizeof(T);
        return static_cast<T>(v);
    }
    int32_t i32() { return little<int32_t>(); }

    // LengthPrefixedString: a 7-bit encoded length of at most five bytes, then UTF-8 bytes.
    std::string lengthPrefixed() {
        uint32_t length = 0;
        for (int i = 0;; ++i) {
            const uint8_t b = u8();
            // The fifth byte lands at bit 28, so only its low three bits fit a non-negative 32-bit
            // length.
            if (i == 4 && b > 0x07) fail("string length out of range");
            // Each byte adds seven bits, lowest group first: 80 01 gives 0 + (1 << 7) = 128.
            length |= static_cast<uint32_t>(b & 0x7f) << (7 * i);
            if (!(b & 0x80)) break;
            if (i == 4) fail("string length out of range");
        }
        // Checked before the string is built, so a false length cannot cause a large allocation.
        need(length);
        std::string s(reinterpret_cast<const char*>(bytes_.data() + pos_), length);
        pos_ += length;
        return s;
    }

    // One UTF-8 encoded UTF-16 unit, as BinaryReader.ReadChar reads it.
    char32_t utf8Char() {
        const uint8_t b0 = u8();
        if (b0 < 0x80) return b0;
        int extra = 0;
        char32_t c = 0;
        if ((b0 & 0xe0) == 0xc0) {
            extra = 1;
            // The lead byte keeps its low five bits and each following byte adds six: C3 A9 gives
            // 3, then (3 << 6) | 0x29 = 0xE9.
            c = b0 & 0x1f;
        } else if ((b0 & 0xf0) == 0xe0) {
            extra = 2;
            c = b0 & 0x0f;
        } else {
            // Four-byte sequences end here too: their characters need two UTF-16 units, and a Char
            // holds one.
            fail("not a UTF-8 encoded character");
        }
        for (int i = 0; i < extra; ++i) {
            const uint8_t b = u8();
            if ((b & 0xc0) != 0x80) fail("not a UTF-8 encoded character");
            c = (c << 6) | (b & 0x3f);
        }
        // A value that would fit a shorter form is refused, so each character has one accepted
        // encoding: C0 80 decodes to 0, which is below 0x80.
        if ((extra == 1 && c < 0x80) || (extra == 2 && c < 0x800)) fail("overlong UTF-8 character");
        if (c >= 0xd800 && c <= 0xdfff) fail("UTF-8 encoded surrogate");
        return c;
    }

private:
    std::span<const uint8_t> bytes_;
    size_t pos_ = 0;
};

// The fewest bytes one item of the type takes on the wire.
size_t minWireSize(PrimitiveType t) {
    switch (t) {
        case PrimitiveType::Boolean:
        case PrimitiveType::Byte:
        case PrimitiveType::SByte:
        case PrimitiveType::Char:
        // A Char may be a single ASCII byte, and a Decimal is a length-prefixed string whose
        // prefix alone takes one byte.
        case PrimitiveType::Decimal: return 1;
        case PrimitiveType::Int16:
        case PrimitiveType::UInt16: return 2;
        case PrimitiveType::Int32:
        case PrimitiveType::UInt32:
        case PrimitiveType::Single: return 4;
        default: return 8;
    }
}

// The layout of a class, taken from the first object that spells it out. Later ClassWithId records
// share it instead of repeating the names and types.
struct ClassMeta {
    std::string name;
    std::string libraryName;  // empty: system class
    std::vector<std::string> memberNames;
    std::vector<MemberType> memberTypes;  // BinaryType::Object for every member when untyped
    bool typed = false;
};

// Holds the state of one parse and is used for a single run(). Every class and array is put in
// objects_ before its contents are read, so the destructor can reach all of them even when the
// parse stops halfway.
class Parser {
public:
    Parser(std::span<const uint8_t> bytes, const NrbfReader::Limits& limits) : in_(bytes), limits_(limits) {}

    ~Parser() {
        // Break every link between nodes before they go, so that neither a cycle nor a long
        // chain of hostile input survives or is torn down recursively.
        for (auto& [id, node] : objects_) {
            // keep_ is filled only at the end of a successful walk, so after a failure every node
            // is emptied. The map still owns the nodes during this loop, so clearing one cannot
            // destroy another.
            if (keep_.count(id)) continue;
            if (auto* c = std::get_if<std::shared_ptr<ClassValue>>(&node)) (*c)->members.clear();
            if (auto* a = std::get_if<std::shared_ptr<ArrayValue>>(&node)) (*a)->items.clear();
        }
    }

    Value run() {
        readHeader();
        for (;;) {
            const auto type = static_cast<RecordType>(in_.u8());
            if (type == RecordType::MessageEnd) break;
            if (type == RecordType::BinaryLibrary) {
                readLibrary();
                continue;
            }
            // A top-level object needs no slot, because objects_ keeps it under its id.
            Value ignored;
            if (!readObjectRecord(type, ignored, 0)) unexpected(type, "at the top level");
        }
        // Waits for the end record because a reference may name an object that appears later. The
        // walk for the root comes after it, since unfilled slots would hide links.
        resolveReferences();
        return checkedRoot();
    }

private:
    [[noreturn]] void unexpected(RecordType type, const char* where) {
        in_.fail(std::string("unexpected record ") + std::string(nameOf(type)) + " (" +
                 std::to_string(static_cast<unsigned>(type)) + ") " + where);
    }

    void readHeader() {
        if (static_cast<RecordType>(in_.u8()) != RecordType::SerializedStreamHeader)
            in_.fail("not an MS-NRBF stream: no serialisation header");
        // Only remembered here; the root's own record comes later and is looked up by
        // checkedRoot().
        rootId_ = in_.i32();
        in_.i32();  // header id
        const int32_t major = in_.i32();
        const int32_t minor = in_.i32();
        if (major != 1 || minor != 0)
            in_.fail("unsupported format version " + std::to_string(major) + "." + std::to_string(minor));
    }

    void readLibrary() {
        const int32_t id = in_.i32();
        std::string name = in_.lengthPrefixed();
        if (libraries_.size() >= limits_.maxLibraries) in_.fail("too many libraries");
        // emplace leaves an existing entry alone and reports it, so a repeated id is an error and
        // not a silent replacement.
        if (!libraries_.emplace(id, std::move(name)).second) in_.fail("library id " + std::to_string(id) + " defined twice");
    }

    const std::string& library(int32_t id) {
        auto it = libraries_.find(id);
        if (it == libraries_.end()) in_.fail("unknown library id " + std::to_string(id));
        return it->second;
    }

    // Charges class members and record array items to one total for the whole stream. The total
    // never passes the limit, so the subtraction cannot wrap: with a limit of 100 and 90 spent,
    // asking for 20 fails as 20 > 10.
    void spendSlots(size_t n) {
        if (n > limits_.maxSlots - slots_) in_.fail("too many members and array items");
        slots_ += n;
    }
    void spendPrimitiveItems(size_t n) {
        if (n > limits_.maxPrimitiveItems - primitiveItems_) in_.fail("too many primitive array items");
        primitiveItems_ += n;
    }
    void spendStringBytes(size_t n) {
        if (n > limits_.maxStringBytes - stringBytes_) in_.fail("too much string data");
        stringBytes_ += n;
    }

    // Strings, classes and arrays share one id space. The stored pointer is the same one the
    // caller goes on filling, so the entry sees contents added afterwards.
    void registerObject(int32_t id, Value node) {
        if (objects_.size() >= limits_.maxObjects) in_.fail("too many objects");
        if (!objects_.emplace(id, std::move(node)).second) in_.fail("object id " + std::to_string(id) + " defined twice");
    }

    Primitive readPrimitive(PrimitiveType t) {
        switch (t) {
            // Any non-zero byte reads as true.
            case PrimitiveType::Boolean: return in_.u8() != 0;
            case PrimitiveType::Byte: return in_.u8();
            case PrimitiveType::SByte: return static_cast<int8_t>(in_.u8());
            case PrimitiveType::Char: return Char{in_.utf8Char()};
            case PrimitiveType::Decimal: {
                std::string text = in_.lengthPrefixed();
                spendStringBytes(text.size());
                return Decimal{std::move(text)};
            }
            case PrimitiveType::Double: {
                const uint64_t bits = in_.little<uint64_t>();
                double d;
                // Copies the bit pattern unchanged, so NaN payloads and signed zero survive
                // without breaking aliasing rules.
                std::memcpy(&d, &bits, sizeof d);
                return d;
            }
            case PrimitiveType::Single: {
                const uint32_t bits = in_.little<uint32_t>();
                float f;
                std::memcpy(&f, &bits, sizeof f);
                return f;
            }
            case PrimitiveType::Int16: return in_.little<int16_t>();
            case PrimitiveType::Int32: return in_.little<int32_t>();
            case PrimitiveType::Int64: return in_.little<int64_t>();
            case PrimitiveType::UInt16: return in_.little<uint16_t>();
            case PrimitiveType::UInt32: return in_.little<uint32_t>();
            case PrimitiveType::UInt64: return in_.little<uint64_t>();
            case PrimitiveType::TimeSpan: return TimeSpan{in_.little<int64_t>()};
            case PrimitiveType::DateTime: return DateTime{in_.little<uint64_t>()};
            // These two have no inline primitive form, so they leave the switch and fail below.
            case PrimitiveType::Null:
            case PrimitiveType::String: break;
        }
        in_.fail("no value of primitive type " + std::string(nameOf(t)));
    }

    PrimitiveType readPrimitiveType() {
        const auto t = static_cast<PrimitiveType>(in_.u8());
        if (!isValuePrimitive(t)) in_.fail("bad primitive type " + std::to_string(static_cast<unsigned>(t)));
        return t;
    }

    // Reads what follows a binary type byte, which depends on the type: a primitive type, a class
    // name, or a class name with a library id. The remaining types carry nothing more.
    MemberType readAdditionalInfo(BinaryType bt) {
        MemberType mt;
        mt.binaryType = bt;
        switch (bt) {
            case BinaryType::Primitive:
            case BinaryType::PrimitiveArray: mt.primitiveType = readPrimitiveType(); break;
            case BinaryType::SystemClass: mt.className = in_.lengthPrefixed(); break;
            case BinaryType::Class:
                mt.className = in_.lengthPrefixed();
                // The library record must already have been read, as an unknown id fails at once.
                mt.libraryName = library(in_.i32());
                break;
            default: break;
        }
        return mt;
    }

    // Bounds the recursion of the reading methods, and with it the call stack, while inline
    // objects are read. Nesting through references is only seen later, by the walk in
    // checkedRoot().
    void checkDepth(size_t depth) {
        if (depth > limits_.maxDepth) in_.fail("objects nested too deeply");
    }

    // Where a value record stands, which decides what it may be: null runs are barred from
    // members, and string arrays take only strings, nulls and references.
    enum class Slot { Member, ObjectItem, StringItem };

    // Reads the record that stands for one value (a member of a class whose type is not
    // primitive, or an array item). Returns how many consecutive slots it fills: more than one
    // only for a null run, which only arrays hold; maxRun is how many items are left.
    size_t readValueRecord(Value& slot, size_t depth, size_t maxRun, Slot where) {
        const bool stringsOnly = where == Slot::StringItem;
        for (;;) {
            const auto type = static_cast<RecordType>(in_.u8());
            switch (type) {
                // A library record may come just before the value that needs it. It fills no slot,
                // so the loop goes on to the next record.
                case RecordType::BinaryLibrary: readLibrary(); continue;
                case RecordType::ObjectNull: slot = Null{}; return 1;
                case RecordType::ObjectNullMultiple256:
                case RecordType::ObjectNullMultiple: {
                    if (where == Slot::Member) unexpected(type, "outside an array");
                    const int64_t count = type == RecordType::ObjectNullMultiple256 ? in_.u8() : in_.i32();
                    // A run of zero would leave the caller's loop standing still, and one longer
                    // than maxRun would step past the end. The slots covered are not written and
                    // keep the value they were resized with.
                    if (count < 1 || static_cast<uint64_t>(count) > maxRun)
                        in_.fail("null run of " + std::to_string(count) + " does not fit the array");
                    return static_cast<size_t>(count);
                }
                case RecordType::MemberReference: {
                    const int32_t id = in_.i32();
                    // Keeps the slot's address, so the vector holding it must not be resized until
                    // the references are resolved. Whether the target is a string can only be
                    // checked then.
                    fixups_.push_back({&slot, id, stringsOnly});
                    return 1;
                }
                case RecordType::BinaryObjectString: slot = readObjectString(); return 1;
                case RecordType::MemberPrimitiveTyped: {
                    if (stringsOnly) unexpected(type, "in a string array");
                    const PrimitiveType t = readPrimitiveType();
                    slot = readPrimitive(t);
                    return 1;
                }
                default:
                    if (stringsOnly) unexpected(type, "in a string array");
                    // An inline object is one level deeper than its holder; this is where depth
                    // grows.
                    if (!readObjectRecord(type, slot, depth + 1)) unexpected(type, "as a value");
                    return 1;
            }
        }
    }

    // A string record: the string, kept under its object id for later references.
    std::string readObjectString() {
        const int32_t id = in_.i32();
        std::string s = in_.lengthPrefixed();
        spendStringBytes(s.size());
        registerObject(id, s);
        return s;
    }

    // Class and array records, at the top level or inline. Returns false for any other record.
    bool readObjectRecord(RecordType type, Value& out, size_t depth) {
        // Checked before the type, so both top-level and inline objects are covered before any
        // recursion.
        checkDepth(depth);
        switch (type) {
            case RecordType::ClassWithId:
            case RecordType::SystemClassWithMembers:
            case RecordType::ClassWithMembers:
            case RecordType::SystemClassWithMembersAndTypes:
            case RecordType::ClassWithMembersAndTypes: out = readClass(type, depth); return true;
            case RecordType::ArraySinglePrimitive:
            case RecordType::ArraySingleObject:
            case RecordType::ArraySingleString: out = readSingleArray(type, depth); return true;
            case RecordType::BinaryArray: out = readBinaryArray(depth); return true;
            case RecordType::BinaryObjectString: out = readObjectString(); return true;
            default: return false;
        }
    }

    // Reads one object in either of two forms. ClassWithId names an earlier object whose layout it
    // reuses; the other records spell the layout out, which is then stored under this object's id.
    // The member values follow in layout order either way.
    std::shared_ptr<ClassValue> readClass(RecordType type, size_t depth) {
        int32_t objectId = 0;
        std::shared_ptr<const ClassMeta> meta;
        if (type == RecordType::ClassWithId) {
            objectId = in_.i32();
            const int32_t metadataId = in_.i32();
            auto it = metas_.find(metadataId);
            if (it == metas_.end()) in_.fail("class metadata of object " + std::to_string(metadataId) + " not defined");
            meta = it->second;
        } else {
            auto m = std::make_shared<ClassMeta>();
            objectId = in_.i32();
            m->name = in_.lengthPrefixed();
            const int32_t count = in_.i32();
            if (count < 0 || static_cast<size_t>(count) > limits_.maxMembers) in_.fail("bad member count " + std::to_string(count));
            // Every member name takes at least one byte.
            in_.need(static_cast<size_t>(count));
            spendSlots(static_cast<size_t>(count));
            m->memberNames.reserve(static_cast<size_t>(count));
            for (int32_t i = 0; i < count; ++i) m->memberNames.push_back(in_.lengthPrefixed());
            m->typed = type == RecordType::SystemClassWithMembersAndTypes || type == RecordType::ClassWithMembersAndTypes;
            if (m->typed) {
                // Each member also has one type byte, so the count is checked against the stream
                // again before reserving.
                in_.need(static_cast<size_t>(count));
                std::vector<BinaryType> kinds;
                kinds.reserve(static_cast<size_t>(count));
                // The stream holds all the type bytes first and the additional info after them, so
                // the two need separate loops.
                for (int32_t i = 0; i < count; ++i) {
                    const uint8_t k = in_.u8();
                    if (k > static_cast<uint8_t>(BinaryType::PrimitiveArray)) in_.fail("bad binary type " + std::to_string(k));
                    kinds.push_back(static_cast<BinaryType>(k));
                }
                m->memberTypes.reserve(kinds.size());
                for (BinaryType k : kinds) m->memberTypes.push_back(readAdditionalInfo(k));
            } else {
                // Without declared types each value comes as a full record, and Object accepts
                // whatever it holds.
                m->memberTypes.assign(static_cast<size_t>(count), MemberType::object());
            }
            if (type == RecordType::ClassWithMembers || type == RecordType::ClassWithMembersAndTypes) {
                m->libraryName = library(in_.i32());
                // An empty library name is how ClassValue marks a system class, so letting one
                // through would change what the class is.
                if (m->libraryName.empty()) in_.fail("empty library name");
            }
            meta = m;
            if (!metas_.emplace(objectId, meta).second) in_.fail("object id " + std::to_string(objectId) + " defined twice");
        }
        // The other forms were charged when their member count was read.
        if (type == RecordType::ClassWithId) spendSlots(meta->memberNames.size());

        auto cls = std::make_shared<ClassValue>(meta->name, meta->libraryName);
        // Registered before its members are read, so a failure inside them still leaves the object
        // where the destructor finds it.
        registerObject(objectId, cls);
        // Sized once and never grown afterwards, because fixups point into these members.
        cls->members.resize(meta->memberNames.size());
        for (size_t i = 0; i < cls->members.size(); ++i) {
            ClassValue::Member& m = cls->members[i];
            m.name = meta->memberNames[i];
            m.type = meta->memberTypes[i];
            // Primitive members are bare bytes with no record type in front; the declared type
            // alone tells how many to read.
            if (m.type.binaryType == BinaryType::Primitive)
                m.value = readPrimitive(m.type.primitiveType);
            else
                readValueRecord(m.value, depth, 1, Slot::Member);
        }
        return cls;
    }

    std::shared_ptr<ArrayValue> readSingleArray(RecordType type, size_t depth) {
        const int32_t objectId = in_.i32();
        // The length comes before the primitive type in the stream, so it has to be read first.
        const size_t n = readArrayLength();
        if (type == RecordType::ArraySinglePrimitive) return readPrimitiveArray(objectId, n, readPrimitiveType());
        return readRecordArray(objectId, n, depth, type == RecordType::ArraySingleString);
    }

    size_t readArrayLength() {
        const int32_t length = in_.i32();
        if (length < 0) in_.fail("negative array length");
        return static_cast<size_t>(length);
    }

    // The items of an array of primitives, read straight from the stream.
    std::shared_ptr<ArrayValue> readPrimitiveArray(int32_t objectId, size_t n, PrimitiveType t) {
        // Dividing avoids overflow in n * size: with 12 bytes left, an Int32 array may claim at
        // most 12 / 4 = 3 items. This also bounds the reserve below by the size of the input.
        if (n > in_.left() / minWireSize(t)) in_.fail("array of " + std::to_string(n) + " items does not fit the stream");
        spendPrimitiveItems(n);
        auto array = std::make_shared<ArrayValue>(ArrayValue::Kind::Primitive, t);
        registerObject(objectId, array);
        array->items.reserve(n);
        for (size_t i = 0; i < n; ++i) array->items.emplace_back(readPrimitive(t));
        return array;
    }

    // The items of an array of strings or objects, each a record of its own.
    std::shared_ptr<ArrayValue> readRecordArray(int32_t objectId, size_t n, size_t depth, bool strings) {
        // The stream's length does not bound n here, as a five-byte null run can stand for
        // millions of items. The charge therefore has to come before the items are allocated.
        spendSlots(n);
        auto array = std::make_shared<ArrayValue>(strings ? ArrayValue::Kind::String : ArrayValue::Kind::Object);
        registerObject(objectId, array);
        readRecordItems(*array, n, depth, strings);
        return array;
    }

    void readRecordItems(ArrayValue& array, size_t n, size_t depth, bool strings) {
        // Resized in full before reading, so slot addresses kept by fixups stay valid.
        array.items.resize(n);
        // Advances by the slots each record fills. With n = 5, a reference fills one and a null
        // run of 4 the rest, taking i from 0 to 1 to 5.
        for (size_t i = 0; i < n;)
            i += readValueRecord(array.items[i], depth, n - i, strings ? Slot::StringItem : Slot::ObjectItem);
    }

    // Only the single-dimension, zero-based forms (what BinaryFormatter writes for arrays of
    // a class type and for jagged arrays).
    std::shared_ptr<ArrayValue> readBinaryArray(size_t depth) {
        const int32_t objectId = in_.i32();
        const uint8_t shape = in_.u8();
        const int32_t rank = in_.i32();
        if ((shape != 0 && shape != 1) || rank != 1)
            in_.fail("only single-dimension zero-based arrays are supported");
        const size_t n = readArrayLength();
        const uint8_t k = in_.u8();
        if (k > static_cast<uint8_t>(BinaryType::PrimitiveArray)) in_.fail("bad binary type " + std::to_string(k));
        const MemberType itemType = readAdditionalInfo(static_cast<BinaryType>(k));
        if (itemType.binaryType == BinaryType::Primitive) return readPrimitiveArray(objectId, n, itemType.primitiveType);
        // Item types other than primitives and strings become an object array; the declared item
        // class is read but not kept.
        return readRecordArray(objectId, n, depth, itemType.binaryType == BinaryType::String);
    }

    // Fills the noted slots, then checks member types. The check needs its own pass, because a
    // member holding a reference has no final value until its fixup is done.
    void resolveReferences() {
        for (const Fixup& f : fixups_) {
            auto it = objects_.find(f.id);
            if (it == objects_.end()) in_.fail("reference to undefined object " + std::to_string(f.id));
            // A string is copied into each slot that refers to it, so each copy is charged: a
            // 1,000-byte string referenced 50 times costs 50,000 more. Classes and arrays are
            // shared by pointer and cost nothing extra.
            if (const auto* s = std::get_if<std::string>(&it->second)) spendStringBytes(s->size());
            else if (f.stringsOnly) in_.fail("string array item refers to object " + std::to_string(f.id) + ", not a string");
            *f.slot = it->second;
        }
        for (const auto& [id, node] : objects_) {
            const auto* c = std::get_if<std::shared_ptr<ClassValue>>(&node);
            if (!c) continue;
            for (const ClassValue::Member& m : (*c)->members)
                if (!ClassValue::fits(m.type, m.value))
                    in_.fail("member " + m.name + " of " + (*c)->name + " holds a value of another type");
        }
    }

    // The root, after checking that the graph under it has no cycle and is not too deep.
    Value checkedRoot() {
        auto it = objects_.find(rootId_);
        if (it == objects_.end()) in_.fail("root object " + std::to_string(rootId_) + " not defined");
        const Value& root = it->second;
        if (!std::holds_alternative<std::shared_ptr<ClassValue>>(root) &&
            !std::holds_alternative<std::shared_ptr<ArrayValue>>(root))
            in_.fail("root object is not a class or an array");

        // Iterative depth-first walk: grey nodes are on the path, a grey child is a cycle.
        struct Frame {
            const void* node;
            const std::vector<Value>* items;
            const std::vector<ClassValue::Member>* members;
            size_t next;
        };
        std::unordered_map<const void*, int> state;  // 1 grey, 2 black
        std::vector<Frame> stack;
        auto push = [&](const Value& v) {
            Frame f{nullptr, nullptr, nullptr, 0};
            if (auto* c = std::get_if<std::shared_ptr<ClassValue>>(&v)) {
                f.node = c->get();
                f.members = &(*c)->members;
            } else if (auto* a = std::get_if<std::shared_ptr<ArrayValue>>(&v)) {
                f.node = a->get();
                f.items = &(*a)->items;
            } else {
                // Strings, primitives and nulls have no children and are not entered.
                return;
            }
            // A node not seen before gets 0 from the map, meaning white.
            int& s = state[f.node];
            if (s == 1) in_.fail("object graph has a cycle");
            // A finished node met again is merely shared. If A holds B and C and both hold D, the
            // second visit to D stops here; if D held A, A would still be grey and the walk would
            // fail.
            if (s == 2) return;
            s = 1;
            if (stack.size() >= limits_.maxDepth) in_.fail("objects nested too deeply");
            stack.push_back(f);
        };
        push(root);
        while (!stack.empty()) {
            Frame& f = stack.back();
            const size_t size = f.members ? f.members->size() : f.items->size();
            if (f.next == size) {
                state[f.node] = 2;
                stack.pop_back();
                continue;
            }
            const Value& child = f.members ? (*f.members)[f.next].value : (*f.items)[f.next];
            // Must come before push(), which may grow the stack and leave f dangling. The child
            // itself lives in its node, so that reference stays good.
            ++f.next;
            push(child);
        }
        for (auto& [id, node] : objects_) {
            const void* p = nullptr;
            if (auto* c = std::get_if<std::shared_ptr<ClassValue>>(&node)) p = c->get();
            if (auto* a = std::get_if<std::shared_ptr<ArrayValue>>(&node)) p = a->get();
            // Reached nodes are in the walk's state. Their ids are kept so that the destructor
            // leaves their contents to the caller.
            if (p && state.count(p)) keep_.emplace(id, true);
        }
        // Returns a copy whose pointer shares ownership of the root, so the graph outlives the
        // parser's maps.
        return root;
    }

    struct Fixup {
        // Points into the members or items of a node owned by objects_.
        Value* slot;
        int32_t id;
        bool stringsOnly;
    };

    Cursor in_;
    // A reference, so the caller's limits must outlive the parser.
    const NrbfReader::Limits& limits_;
    int32_t rootId_ = 0;
    size_t slots_ = 0;
    size_t primitiveItems_ = 0;
    size_t stringBytes_ = 0;
    std::unordered_map<int32_t, std::string> libraries_;
    // Keyed by the id of the object that first spelled the layout out, which is what ClassWithId
    // refers to.
    std::unordered_map<int32_t, std::shared_ptr<const ClassMeta>> metas_;
    std::unordered_map<int32_t, Value> objects_;
    std::unordered_map<int32_t, bool> keep_;  // reachable from the root: handed to the caller
    std::vector<Fixup> fixups_;
};

}  // namespace

Value NrbfReader::read(std::span<const uint8_t> bytes, const Limits& limits) {
    Parser parser(bytes, limits);
    // The result is built before the parser is destroyed, so the teardown of unreached nodes
    // cannot touch what is returned.
    return parser.run();
}

// Turns malformed input and failed allocation into an empty result, with the reason in error if
// one was given. Other exceptions pass through, and error is left untouched on success.
std::optional<Value> NrbfReader::tryRead(std::span<const uint8_t> bytes, std::string* error, const Limits& limits) {
    try {
        return read(bytes, limits);
    } catch (const NrbfError& e) {
        if (error) *error = e.what();
    } catch (const std::bad_alloc&) {
        if (error) *error = "out of memory";
    }
    return std::nullopt;
}

}  // namespace engine::nrbf
