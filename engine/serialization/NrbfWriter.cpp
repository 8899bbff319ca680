/*
 * Turns a graph of classes and arrays into one byte stream by a breadth-first walk. The header and
 * the root go out first; each class or array met on the way gets an id and a place in a queue, and
 * only a reference is written where it was met. The queue is then drained, and writing its entries
 * may add more. Objects, strings and libraries draw ids from one counter, so the order of calls
 * decides the numbers in the output. A value that can't be written throws, and the bytes gathered
 * so far are dropped with the emitter.
 */
#include "engine/serialization/NrbfWriter.h"

#include <cstring>
#include <deque>
#include <map>
#include <stdexcept>
#include <string>
#include <tuple>
#include <unordered_map>

#include "engine/serialization/ArrayValue.h"
#include "engine/serialization/ClassValue.h"

namespace engine::nrbf {

namespace {

// Serves a single message: ids, libraries and class metadata are numbered within it, and run moves
// the buffer out at the end, so each write makes a fresh one.
class Emitter {
public:
    std::vector<uint8_t> run(const void* root, const ClassValue* rootClass, const ArrayValue* rootArray) {
        // Taken before anything else so that the root is 1. It also enters the root in ids_, so a
        // member that points back to the root becomes a reference, not a second copy.
        const int32_t rootId = idOf(root);
        out_.push_back(static_cast<uint8_t>(RecordType::SerializedStreamHeader));
        i32(rootId);
        i32(-1);  // header id
        i32(1);   // major version
        i32(0);   // minor version
        if (rootClass) writeClass(*rootClass, rootId);
        else writeArray(*rootArray, rootId);
        // Writing an entry may append others, so the loop tests the live queue. If the root refers
        // to A and B, and A to C, the records come out as root, A, B, C.
        while (!queue_.empty()) {
            const Pending p = queue_.front();
            queue_.pop_front();
            // The id was given when the reference was written; at() relies on reference() having
            // entered every queued node.
            if (p.cls) writeClass(*p.cls, ids_.at(p.cls));
            else writeArray(*p.array, ids_.at(p.array));
        }
        record(RecordType::MessageEnd);
        return std::move(out_);
    }

private:
    // Exactly one of the two pointers is set, and it tells which writer to use. The pointers don't
    // own their nodes: the caller's graph must stay alive and unchanged until run returns.
    struct Pending {
        const ClassValue* cls;
        const ArrayValue* array;
    };

    [[noreturn]] static void bad(const std::string& what) { throw std::invalid_argument("cannot write: " + what); }

    void record(RecordType t) { out_.push_back(static_cast<uint8_t>(t)); }
    void u8(uint8_t v) { out_.push_back(v); }
    template <class T>
    void little(T v) {
        // Shifting the unsigned form gives the two's complement bytes, lowest first: 258 becomes
        // 02 01 00 00, and -1 becomes four FF bytes.
        auto u = static_cast<std::make_unsigned_t<T>>(v);
        for (size_t i = 0; i < sizeof(T); ++i) out_.push_back(static_cast<uint8_t>(u >> (8 * i)));
    }
    void i32(int32_t v) { little(v); }
    void lengthPrefixed(const std::string& s) {
        if (s.size() > 0x7fffffffu) bad("string longer than 2 GiB");
        // The length goes out in groups of seven bits, lowest first, with the high bit set while
        // more follow. 300 gives AC 02: the low bits 2C with 80 added, then 300 >> 7 = 2. The loop
        // tests at its end so that an empty string still writes its one zero byte.
        auto n = static_cast<uint32_t>(s.size());
        do {
            uint8_t b = n & 0x7f;
            n >>= 7;
            if (n) b |= 0x80;
            out_.push_back(b);
        } while (n);
        out_.insert(out_.end(), s.begin(), s.end());
    }
    void utf8(char32_t c) {
        // Surrogates have no UTF-8 form of their own, and a Char is one UTF-16 unit, so three
        // bytes are the longest case below. U+20AC, for example, gives E2 82 AC.
        if (c >= 0xd800 && c <= 0xdfff) bad("a Char that is a lone surrogate");
        if (c > 0xffff) bad("a Char beyond U+FFFF");
        if (c < 0x80) {
            u8(static_cast<uint8_t>(c));
        } else if (c < 0x800) {
            u8(static_cast<uint8_t>(0xc0 | (c >> 6)));
            u8(static_cast<uint8_t>(0x80 | (c & 0x3f)));
        } else {
            u8(static_cast<uint8_t>(0xe0 | (c >> 12)));
            u8(static_cast<uint8_t>(0x80 | ((c >> 6) & 0x3f)));
            u8(static_cast<uint8_t>(0x80 | (c & 0x3f)));
        }
    }

    int32_t nextId() {
        // Stops before the increment could overflow the signed counter.
        if (next_ == 0x7fffffff) bad("too many objects");
        return next_++;
    }
    int32_t idOf(const void* node) {
        auto [it, fresh] = ids_.emplace(node, 0);
        if (fresh) it->second = nextId();
        return it->second;
    }

    // Writes the bare value without its type. The reader must already know the type from the class
    // metadata, the array header or the byte that valueRecord puts in front.
    void primitive(const Primitive& p) {
        std::visit(
            [this](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, bool>) u8(v ? 1 : 0);
                else if constexpr (std::is_same_v<T, Char>) utf8(v.code);
                else if constexpr (std::is_same_v<T, Decimal>) lengthPrefixed(v.text);
                else if constexpr (std::is_same_v<T, TimeSpan>) little(v.ticks);
                else if constexpr (std::is_same_v<T, DateTime>) little(v.raw);
                else if constexpr (std::is_same_v<T, double>) {
                    // little() needs an integer type, so the bit pattern is copied into one of the
                    // same size; a cast would convert the number instead.
                    uint64_t bits;
                    std::memcpy(&bits, &v, sizeof bits);
                    little(bits);
                } else if constexpr (std::is_same_v<T, float>) {
                    uint32_t bits;
                    std::memcpy(&bits, &v, sizeof bits);
                    little(bits);
                } else {
                    little(v);
                }
            },
            p);
    }

    // Returns the library's id and, on its first use, writes the BinaryLibrary record too. Since
    // it may emit a whole record, it must not be called while another record is half written.
    int32_t libraryId(const std::string& name) {
        auto it = libraries_.find(name);
        if (it != libraries_.end()) return it->second;
        const int32_t id = nextId();
        libraries_.emplace(name, id);
        record(RecordType::BinaryLibrary);
        i32(id);
        lengthPrefixed(name);
        return id;
    }

    // Reports a mismatch with the member's name before the class record is begun. writeClass later
    // takes primitives out with std::get, which would throw another exception type on a wrong
    // alternative.
    static void checkMember(const ClassValue::Member& m) {
        if (!ClassValue::fits(m.type, m.value))
            bad("member '" + m.name + "' holds a value that does not match its declared type");
    }

    // Works in three steps: library records, then the class's metadata or a pointer to metadata
    // already written, then the member values.
    void writeClass(const ClassValue& c, int32_t objectId) {
        if (c.members.size() > 0x7fffffffu) bad("too many members");
        // Libraries first: BinaryFormatter writes each one before the record that names it.
        int32_t ownLibrary = 0;
        if (!c.isSystemClass()) ownLibrary = libraryId(c.libraryName);
        // Kept by member index, because the ids are needed in the middle of the class record,
        // where no library record may be inserted.
        std::vector<int32_t> memberLibraries(c.members.size(), 0);
        for (size_t i = 0; i < c.members.size(); ++i) {
            checkMember(c.members[i]);
            if (c.members[i].type.binaryType == BinaryType::Class) {
                if (c.members[i].type.libraryName.empty()) bad("member '" + c.members[i].name + "' names no library");
                memberLibraries[i] = libraryId(c.members[i].type.libraryName);
            }
        }

        // metas_ gives the id of the first object written with this layout. If object 1 and object
        // 4 share one, the second is written as ClassWithId, 4, 1 and its values, with no names or
        // types repeated.
        auto key = metaKey(c);
        auto seen = metas_.find(key);
        if (seen != metas_.end()) {
            record(RecordType::ClassWithId);
            i32(objectId);
            i32(seen->second);
        } else {
            metas_.emplace(std::move(key), objectId);
            record(c.isSystemClass() ? RecordType::SystemClassWithMembersAndTypes : RecordType::ClassWithMembersAndTypes);
            i32(objectId);
            lengthPrefixed(c.name);
            i32(static_cast<int32_t>(c.members.size()));
            // Names, type bytes and extra type details are three lists in member order, not one
            // entry per member. The third has entries just for types that need more than their
            // byte; the default case adds nothing.
            for (const auto& m : c.members) lengthPrefixed(m.name);
            for (const auto& m : c.members) u8(static_cast<uint8_t>(m.type.binaryType));
            for (size_t i = 0; i < c.members.size(); ++i) {
                const MemberType& t = c.members[i].type;
                switch (t.binaryType) {
                    case BinaryType::Primitive:
                    case BinaryType::PrimitiveArray:
                        if (!isValuePrimitive(t.primitiveType)) bad("member '" + c.members[i].name + "' has no value type");
                        u8(static_cast<uint8_t>(t.primitiveType));
                        break;
                    case BinaryType::SystemClass: lengthPrefixed(t.className); break;
                    case BinaryType::Class:
                        lengthPrefixed(t.className);
                        i32(memberLibraries[i]);
                        break;
                    default: break;
                }
            }
            if (!c.isSystemClass()) i32(ownLibrary);
        }
        // Values follow in the order of the metadata, as nothing here names the member again. A
        // primitive needs no record of its own because its type was declared above.
        for (const auto& m : c.members) {
            if (m.type.binaryType == BinaryType::Primitive) primitive(std::get<Primitive>(m.value));
            else valueRecord(m.value, false);
        }
    }

    // The record of one non-primitive member value or array item.
    void valueRecord(const Value& v, bool stringsOnly) {
        if (std::holds_alternative<Null>(v)) {
            record(RecordType::ObjectNull);
        } else if (auto* s = std::get_if<std::string>(&v)) {
            // Each string occurrence takes a fresh id, even when the text is equal to an earlier
            // one. Skipping the id would shift the number of every later object.
            record(RecordType::BinaryObjectString);
            i32(nextId());
            lengthPrefixed(*s);
        } else if (stringsOnly) {
            // Null was handled first, so a string array may hold nulls but no other kind of value.
            bad("a string array holds something other than a string");
        } else if (auto* p = std::get_if<Primitive>(&v)) {
            // The slot was not declared as primitive, so the value carries its own type byte.
            record(RecordType::MemberPrimitiveTyped);
            u8(static_cast<uint8_t>(typeOf(*p)));
            primitive(*p);
        } else if (auto* c = std::get_if<std::shared_ptr<ClassValue>>(&v)) {
            if (!*c) bad("a null class pointer");
            reference(c->get(), Pending{c->get(), nullptr});
        } else if (auto* a = std::get_if<std::shared_ptr<ArrayValue>>(&v)) {
            if (!*a) bad("a null array pointer");
            reference(a->get(), Pending{nullptr, a->get()});
        }
    }

    // The first mention gives the node an id and queues it; later mentions only repeat the id. Two
    // members pointing to the same new node thus write the same number twice and the node once,
    // and a cycle comes to an end.
    void reference(const void* node, Pending pending) {
        auto [it, fresh] = ids_.emplace(node, 0);
        if (fresh) {
            it->second = nextId();
            queue_.push_back(pending);
        }
        record(RecordType::MemberReference);
        i32(it->second);
    }

    void writeArray(const ArrayValue& a, int32_t objectId) {
        if (a.items.size() > 0x7fffffffu) bad("array longer than 2^31-1 items");
        const auto length = static_cast<int32_t>(a.items.size());
        if (a.kind == ArrayValue::Kind::Primitive) {
            if (!isValuePrimitive(a.primitiveType)) bad("primitive array of no value type");
            record(RecordType::ArraySinglePrimitive);
            i32(objectId);
            i32(length);
            u8(static_cast<uint8_t>(a.primitiveType));
            for (const Value& item : a.items) {
                auto* p = std::get_if<Primitive>(&item);
                // One type byte in the header covers all items, so an item of another type would
                // make the reader misread everything after it.
                if (!p || typeOf(*p) != a.primitiveType) bad("primitive array item of another type");
                primitive(*p);
            }
            return;
        }
        const bool strings = a.kind == ArrayValue::Kind::String;
        record(strings ? RecordType::ArraySingleString : RecordType::ArraySingleObject);
        i32(objectId);
        i32(length);
        // Each pass writes one item or one whole run of nulls. The items x, null, null, null, y
        // become x, an ObjectNullMultiple256 with count 3, and y.
        for (size_t i = 0; i < a.items.size();) {
            size_t nulls = 0;
            while (i + nulls < a.items.size() && std::holds_alternative<Null>(a.items[i + nulls])) ++nulls;
            if (nulls == 0) {
                valueRecord(a.items[i], strings);
                ++i;
                continue;
            }
            if (nulls == 1) {
                record(RecordType::ObjectNull);
            } else if (nulls < 256) {
                // The count is a single byte here, so 255 is the longest run for this record and
                // 256 takes the 32-bit form.
                record(RecordType::ObjectNullMultiple256);
                u8(static_cast<uint8_t>(nulls));
            } else {
                record(RecordType::ObjectNullMultiple);
                i32(static_cast<int32_t>(nulls));
            }
            i += nulls;
        }
    }

    // Two classes share metadata when name, library, member names and types all agree.
    static std::string metaKey(const ClassValue& c) {
        // The separators keep neighbouring names apart: class "ab" in library "c" would otherwise
        // have the same key as class "a" in library "bc".
        std::string k = c.name + '\x1f' + c.libraryName;
        for (const auto& m : c.members) {
            k += '\x1e';
            k += m.name;
            k += '\x1f';
            k += static_cast<char>(m.type.binaryType);
            k += static_cast<char>(m.type.primitiveType);
            k += m.type.className;
            k += '\x1f';
            k += m.type.libraryName;
        }
        return k;
    }

    std::vector<uint8_t> out_;
    int32_t next_ = 1;
    // Keyed by address: two equal but separate objects get two ids, while one shared object gets
    // one.
    std::unordered_map<const void*, int32_t> ids_;
    std::map<std::string, int32_t> libraries_;
    std::map<std::string, int32_t> metas_;
    std::deque<Pending> queue_;
};

}  // namespace

// The root is passed once as an identity for its id and once as the thing to write; exactly one of
// the class and array pointers is set.
std::vector<uint8_t> NrbfWriter::write(const ClassValue& root) { return Emitter().run(&root, &root, nullptr); }

std::vector<uint8_t> NrbfWriter::write(const Value& root) {
    // An empty pointer fails the second test and ends at the throw below, like a root of another
    // kind.
    if (auto* c = std::get_if<std::shared_ptr<ClassValue>>(&root); c && *c) return Emitter().run(c->get(), c->get(), nullptr);
    if (auto* a = std::get_if<std::shared_ptr<ArrayValue>>(&root); a && *a) return Emitter().run(a->get(), nullptr, a->get());
    throw std::invalid_argument("cannot write: the root must be a class or an array");
}

}  // namespace engine::nrbf
