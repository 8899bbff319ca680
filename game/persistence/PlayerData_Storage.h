#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/serialization/ClassValue.h"

namespace game {

// The transfer record of one Save or Load: the persisted fields of SaveManager under the same
// names and in this order, and nothing else. Constructed empty (all zero, both arrays null).
class PlayerData_Storage {
public:
    static constexpr const char* kClassName = "PlayerData_Storage";
    static constexpr const char* kLibraryName = "Overtake, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";

    int32_t currentCarIndex = 0;
    int32_t currentMapIndex = 0;
    int32_t currentConditionIndex = 0;
    int32_t currentDayTimeIndex = 0;
    int32_t currentWeatherIndex = 0;
    int32_t postEffects = 0;
    int32_t bloom = 0;
    int32_t vignette = 0;
    int32_t colorAdjustment = 0;
    int32_t money = 0;
    int32_t highScore = 0;
    std::optional<std::vector<bool>> carsUnlocked;
    std::optional<std::vector<bool>> mapUnlocked;

    // The class record the save file's stream holds: 11 Int32 members, then two Boolean arrays.
    engine::nrbf::ClassValue toRecord() const;

    // The record read back from a stream. Any library name is accepted (a file written by
    // another program names that program's library); the class name must match, and each of
    // the 13 members must be there with its type. Members the record does not know are
    // ignored. Returns nothing, with the reason in *why, when the root is not such a record.
    static std::optional<PlayerData_Storage> fromRecord(const engine::nrbf::Value& root, std::string* why = nullptr);
};

}  // namespace game
