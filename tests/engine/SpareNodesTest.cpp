// Spare map nodes: an entry taken out is kept whole and comes back under the next new key, with
// the room of its lists; the map answers for the new key and no longer for the old.
#include <gtest/gtest.h>

#include <unordered_map>
#include <vector>

#include "engine/core/SpareNodes.h"

namespace engine_spare_nodes_test {

using Map = std::unordered_map<int, std::vector<int>>;

TEST(SpareNodes, AnErasedEntryServesTheNextNewKeyWithItsRoom) {
    Map map;
    engine::SpareNodes<Map> spares;
    bool made = false;
    std::vector<int>& first = spares.find(map, 1, made);
    EXPECT_TRUE(made);
    first.assign(100, 7);
    const int* room = first.data();

    EXPECT_FALSE((spares.find(map, 1, made), made)) << "a key already there is found, not made";
    map.try_emplace(2);
    Map::iterator next = spares.erase(map, map.find(1));
    EXPECT_EQ(spares.kept(), 1u);
    EXPECT_EQ(map.count(1), 0u);
    EXPECT_TRUE(next == map.end() || next->first == 2) << "erase hands back the entry after the one taken";

    std::vector<int>& reused = spares.find(map, 3, made);
    EXPECT_TRUE(made);
    EXPECT_EQ(spares.kept(), 0u);
    EXPECT_EQ(reused.data(), room) << "the spare node's list comes back with its memory";
    EXPECT_EQ(reused.size(), 100u) << "its value as the last entry left it, for the caller to reset";
    EXPECT_EQ(&map.at(3), &reused);
    EXPECT_EQ(map.count(1), 0u);
    EXPECT_EQ(map.size(), 2u);
}

TEST(SpareNodes, WithNoSpareANewKeyIsMadeFresh) {
    Map map;
    engine::SpareNodes<Map> spares;
    bool made = false;
    for (int k = 0; k < 4; ++k) EXPECT_TRUE(spares.find(map, k, made).empty() && made) << k;
    for (auto it = map.begin(); it != map.end();) it = spares.erase(map, it);
    EXPECT_TRUE(map.empty());
    EXPECT_EQ(spares.kept(), 4u);
    for (int k = 10; k < 16; ++k) spares.find(map, k, made);
    EXPECT_EQ(spares.kept(), 0u);
    EXPECT_EQ(map.size(), 6u);
    for (int k = 10; k < 16; ++k) EXPECT_EQ(map.count(k), 1u) << k;
}

}  // namespace engine_spare_nodes_test
