/*
 * Hands out the addresses of the elements of `cars`, in their order.
 */
#include "content/ui/CarAssets.h"

namespace content {

// Fill `cars` first: growing the vector later can move its elements and leave these pointers
// dangling.
std::vector<game::CarSO*> CarAssets::pointers() {
    std::vector<game::CarSO*> out;
    for (game::CarSO& car : cars) out.push_back(&car);
    return out;
}

}  // namespace content
