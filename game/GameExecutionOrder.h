#pragma once

namespace game {

// The game's hook-order table: every class whose hooks must run before or after others of the
// same kind. Install it once at start-up, before any scene is built (a component takes its
// order when it is added).
class GameExecutionOrder {
public:
    static void install();
};

}  // namespace game
