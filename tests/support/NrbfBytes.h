/*
 * Appends stream fields to one public byte vector. Each method returns the builder, so a chain of
 * calls reads in stream order, and the record methods are put together from u8, i32 and str.
 * Nothing checks that order or the ids, which leaves tests free to build malformed streams too.
 */
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace testsupport {

// Builds MS-NRBF byte streams by hand, record field by record field.
class NrbfBytes {
public:
    NrbfBytes& u8(uint8_t v) {
        bytes.push_back(v);
        return *this;
    }
    NrbfBytes& u8s(std::initializer_list<uint8_t> vs) {
        bytes.insert(bytes.end(), vs);
        return *this;
    }
    NrbfBytes& i32(int32_t v) {
        const auto u = static_cast<uint32_t>(v);
        // Lowest byte first, whatever the host's byte order: 1 becomes 01 00 00 00.
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(u >> (8 * i)));
        return *this;
    }
    NrbfBytes& str(const std::string& s) {
        auto n = static_cast<uint32_t>(s.size());
        // The length goes out seven bits at a time, low bits first, the top bit marking that more
        // follow: 300 becomes AC 02. Testing at the end gives an empty string its single zero
        // byte.
        do {
            uint8_t b = n & 0x7f;
            n >>= 7;
            if (n) b |= 0x80;
            bytes.push_back(b);
        } while (n);
        bytes.insert(bytes.end(), s.begin(), s.end());
        return *this;
    }
    // SerializedStreamHeader with root id 1, version 1.0.
    NrbfBytes& header(int32_t rootId = 1) { return u8(0).i32(rootId).i32(-1).i32(1).i32(0); }
    NrbfBytes& library(int32_t id, const std::string& name) { return u8(12).i32(id).str(name); }
    NrbfBytes& end() { return u8(11); }
    // ClassWithMembersAndTypes header up to the member values: every member primitive of the type.
    NrbfBytes& primitiveClass(int32_t id, const std::string& name, std::initializer_list<std::string> members,
                              uint8_t primitiveType, int32_t libraryId) {
        u8(5).i32(id).str(name).i32(static_cast<int32_t>(members.size()));
        for (const auto& m : members) str(m);
        // All the zero bytes come before all the type bytes: two members of type 8 give 00 00 08
        // 08.
        for (size_t i = 0; i < members.size(); ++i) u8(0);
        for (size_t i = 0; i < members.size(); ++i) u8(primitiveType);
        return i32(libraryId);
    }

    std::vector<uint8_t> bytes;
};

}  // namespace testsupport
