/*
 * Converts the save data between plain fields and a class record, driven by two tables that pair
 * each member name with a pointer to its field. toRecord and fromRecord walk the same tables, so a
 * name or type changed there changes both directions together. Reading is all or nothing: the
 * first member that fails its check ends it with a reason and no data.
 */
#include "game/persistence/PlayerData_Storage.h"

#include <memory>

#include "engine/serialization/ArrayValue.h"

namespace game {

namespace nrbf = engine::nrbf;

namespace {

// A persisted integer needs a row of this type as well as its field. Since fromRecord requires
// each row's member, a new row makes files written before it unreadable.
struct IntField {
    const char* name;
    int32_t PlayerData_Storage::*field;
};
struct FlagsField {
    const char* name;
    std::optional<std::vector<bool>> PlayerData_Storage::*field;
};

// Declaration order, which is the order of the members in the file.
constexpr IntField kInts[] = {
    {"currentCarIndex", &PlayerData_Storage::currentCarIndex},
    {"currentMapIndex", &PlayerData_Storage::currentMapIndex},
    {"currentConditionIndex", &PlayerData_Storage::currentConditionIndex},
    {"currentDayTimeIndex", &PlayerData_Storage::currentDayTimeIndex},
    {"currentWeatherIndex", &PlayerData_Storage::currentWeatherIndex},
    {"postEffects", &PlayerData_Storage::postEffects},
    {"bloom", &PlayerData_Storage::bloom},
    {"vignette", &PlayerData_Storage::vignette},
    {"colorAdjustment", &PlayerData_Storage::colorAdjustment},
    {"money", &PlayerData_Storage::money},
    {"highScore", &PlayerData_Storage::highScore},
};
constexpr FlagsField kFlags[] = {
    {"carsUnlocked", &PlayerData_Storage::carsUnlocked},
    {"mapUnlocked", &PlayerData_Storage::mapUnlocked},
};

// The reason is optional, so a null pointer is skipped. The callers here ignore the result and
// return nullopt themselves.
bool fail(std::string* why, std::string text) {
    if (why) *why = std::move(text);
    return false;
}

}  // namespace

nrbf::ClassValue PlayerData_Storage::toRecord() const {
    nrbf::ClassValue record(kClassName, kLibraryName);
    record.members.reserve(std::size(kInts) + std::size(kFlags));
    for (const IntField& f : kInts) record.addPrimitive(f.name, this->*f.field);
    for (const FlagsField& f : kFlags) {
        const auto& flags = this->*f.field;
        // An unset array is still added, as a Null under the Boolean array type, so the record
        // keeps all 13 members and fromRecord accepts it.
        nrbf::Value v = nrbf::Null{};
        if (flags) v = std::make_shared<nrbf::ArrayValue>(nrbf::ArrayValue::ofBooleans(*flags));
        record.add(f.name, nrbf::MemberType::primitiveArray(nrbf::PrimitiveType::Boolean), std::move(v));
    }
    return record;
}

std::optional<PlayerData_Storage> PlayerData_Storage::fromRecord(const nrbf::Value& root, std::string* why) {
    const auto* cls = std::get_if<std::shared_ptr<nrbf::ClassValue>>(&root);
    // Two cases fail here: the root holds another kind of value, or it holds a class pointer that
    // is null.
    if (!cls || !*cls) {
        fail(why, "the stream does not hold a class record");
        return std::nullopt;
    }
    const nrbf::ClassValue& record = **cls;
    if (record.name != kClassName) {
        fail(why, "the stream holds a " + record.name + ", not a " + kClassName);
        return std::nullopt;
    }
    PlayerData_Storage data;
    for (const IntField& f : kInts) {
        const auto* m = record.member(f.name);
        // Each step passes a null on, so one test of i covers a missing member, a non-primitive
        // and another primitive type; m then picks the message.
        const auto* p = m ? std::get_if<nrbf::Primitive>(&m->value) : nullptr;
        const auto* i = p ? std::get_if<int32_t>(p) : nullptr;
        if (!i) {
            fail(why, std::string("member ") + f.name + (m ? " is not an Int32" : " is missing"));
            return std::nullopt;
        }
        data.*f.field = *i;
    }
    for (const FlagsField& f : kFlags) {
        const auto* m = record.member(f.name);
        if (!m) {
            fail(why, std::string("member ") + f.name + " is missing");
            return std::nullopt;
        }
        // A stored Null is valid and leaves the field unset, which SaveManager replaces with the
        // default unlocks.
        if (std::holds_alternative<nrbf::Null>(m->value)) continue;
        const auto* a = std::get_if<std::shared_ptr<nrbf::ArrayValue>>(&m->value);
        if (!a || !*a || (*a)->kind != nrbf::ArrayValue::Kind::Primitive ||
            (*a)->primitiveType != nrbf::PrimitiveType::Boolean) {
            fail(why, std::string("member ") + f.name + " is not an array of Boolean");
            return std::nullopt;
        }
        std::vector<bool> flags;
        flags.reserve((*a)->items.size());
        // std::get throws on a type mismatch, which is why the array's kind and element type are
        // checked before this loop.
        for (const nrbf::Value& item : (*a)->items) flags.push_back(std::get<bool>(std::get<nrbf::Primitive>(item)));
        data.*f.field = std::move(flags);
    }
    return data;
}

}  // namespace game
