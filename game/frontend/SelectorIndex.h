#pragma once

#include <cstddef>

namespace game {

// The front end's steppers: a signed step added to an index that wraps below 0 to the last
// entry and above the last entry to 0 (so a step of 0 only shows the current item).
class SelectorIndex {
public:
    // Steps `index` over `count` entries. With no entries there is nothing to show: the index is
    // left alone and the answer is false, so a caller never reads past the end of its list.
    static bool step(int& index, int value, size_t count) {
        if (count == 0) return false;
        const int last = static_cast<int>(count) - 1;
        index += value;
        if (index < 0) index = last;
        else if (index > last) index = 0;
        return true;
    }
};

}  // namespace game
