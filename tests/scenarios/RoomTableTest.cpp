// The autopilot's room at each place across the road, from the table a choice fills once, must be
// the very figure the car-by-car sum gives: its choices, and so the whole run, hang on the bits.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

#include "content/scenes/RoomTable.h"

namespace scenarios_room_table_test {

using content::RoomTable;
using Other = RoomTable::Other;

// Every place the autopilot weighs, the start itself, and places on the edges of the cars' stretches.
std::vector<float> placesFor(const std::vector<Other>& others, float from) {
    std::vector<float> xs;
    for (float x = -6.5f; x <= 6.5f + 1e-3f; x += 0.5f) xs.push_back(x);
    xs.push_back(from);
    xs.push_back(std::nextafter(from, 10.0f));
    xs.push_back(std::nextafter(from, -10.0f));
    for (const Other& o : others)
        for (float edge : {o.x - o.across, o.x + o.across, o.x}) xs.push_back(edge);
    return xs;
}

TEST(RoomTableTest, EveryPlaceGetsTheBitsOfTheCarByCarSum) {
    struct Case {
        const char* what;
        std::vector<Other> others;
        float from, slide;
    };
    const Case cases[] = {
        {"no traffic", {}, 2.0f, 0.5f},
        {"one car ahead in the next lane", {{-2.0f, 2.5f, 0.5f, 3.0f}}, 2.0f, 3.3f},
        {"a car beside it now", {{2.4f, 2.5f, -1.0f, 0.8f}}, 2.0f, 3.3f},
        {"cars on both sides, some past the horizon",
         {{-6.0f, 2.4f, 1.2f, 6.0f}, {6.0f, 2.6f, 0.0f, 2.0f}, {0.5f, 2.5f, 5.9f, 9.0f}, {-2.0f, 2.5f, -3.0f, -0.5f}},
         -1.7f, 2.2f},
        {"oncoming cars closing fast", {{-2.0f, 2.5f, 0.3f, 0.9f}, {-6.0f, 2.5f, 0.0f, 0.4f}, {-4.0f, 3.1f, 0.2f, 0.25f}},
         4.1f, 0.5f},
        {"a car standing across the road", {{0.0f, 4.5f, 0.0f, 6.0f}, {3.0f, 2.5f, 1.0f, 1.5f}}, 0.0f, 1.0f},
        {"at the slowest slide", {{1.0f, 2.5f, 0.0f, 6.0f}, {-1.0f, 2.5f, 0.1f, 6.0f}}, 6.5f, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RoomTable table;
        table.tabulate(c.others.data(), c.others.size(), c.from, c.slide);
        for (float x : placesFor(c.others, c.from)) {
            const float want = RoomTable::direct(c.others.data(), c.others.size(), x, c.from, c.slide);
            EXPECT_EQ(std::bit_cast<uint32_t>(table.room(x)), std::bit_cast<uint32_t>(want))
                << "at " << x << ": " << table.room(x) << " against " << want;
        }
    }
}

TEST(RoomTableTest, ATableFilledAgainAnswersForTheNewTrafficOnly) {
    // A full road first, then a choice later with one car left and the car elsewhere: nothing of
    // the first filling may linger.
    std::vector<Other> many;
    for (size_t i = 0; i < RoomTable::kMostOthers; ++i)
        many.push_back({-6.0f + 0.125f * static_cast<float>(i), 2.5f, 0.0f, 6.0f});
    const std::vector<Other> one{{6.0f, 2.5f, 1.0f, 2.0f}};
    RoomTable table;
    table.tabulate(many.data(), many.size(), 2.0f, 3.0f);
    EXPECT_EQ(table.room(-6.0f), 0.0f);
    table.tabulate(one.data(), one.size(), -4.0f, 1.5f);
    for (float x : placesFor(one, -4.0f))
        EXPECT_EQ(std::bit_cast<uint32_t>(table.room(x)),
                  std::bit_cast<uint32_t>(RoomTable::direct(one.data(), one.size(), x, -4.0f, 1.5f)))
            << "at " << x;
    EXPECT_EQ(table.room(-6.0f), RoomTable::kHorizon);
}

}  // namespace scenarios_room_table_test
