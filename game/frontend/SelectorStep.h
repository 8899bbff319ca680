#pragma once

namespace game {

// The front end's steppers: add a signed step to an index and wrap below 0 to the last index
// and past the last index to 0; a step of 0 keeps the index.
class SelectorStep {
public:
    static int next(int index, int step, int count) {
        index += step;
        if (index < 0) index = count - 1;
        if (index > count - 1) index = 0;
        return index;
    }
};

}  // namespace game
