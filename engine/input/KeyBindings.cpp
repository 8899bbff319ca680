/*
 * Answers which keys drive which action from one table, keys_, indexed by action and slot. Lookups
 * scan it and never match an empty slot. bind keeps keys unique by swapping, while setKeys stores
 * what it is given, so hasDuplicates can find repeats.
 */
#include "engine/input/KeyBindings.h"

namespace engine {

// Rows follow the order of InputAction, because index() casts the enum value.
KeyBindings::KeyBindings()
    : keys_{{{"up", "w"}, {"down", "s"}, {"left", "a"}, {"right", "d"}, {"escape", ""}}} {}

bool KeyBindings::isBound(InputAction action, std::string_view key) const {
    if (key.empty()) return false;
    for (const std::string& k : keys(action))
        if (k == key) return true;
    return false;
}

bool KeyBindings::findAction(std::string_view key, InputAction& action) const {
    for (InputAction a : kAllActions)
        if (isBound(a, key)) {
            action = a;
            return true;
        }
    return false;
}

void KeyBindings::bind(InputAction action, size_t slot, const std::string& key) {
    if (slot >= kSlots) return;
    std::string& target = keys_[index(action)][slot];
    if (target == key) return;
    // Runs before target is overwritten, since the key's old slot takes target's old value: from
    // the defaults, binding "s" to Gas slot 0 gives Gas {"s", "w"} and Brake {"down", "up"}. An
    // empty key only clears the slot.
    if (!key.empty())
        for (Keys& other : keys_)
            for (std::string& k : other)
                if (k == key) k = target;
    target = key;
}

bool KeyBindings::hasDuplicates() const {
    for (size_t a = 0; a < kActions; ++a)
        for (size_t s = 0; s < kSlots; ++s) {
            const std::string& key = keys_[a][s];
            if (key.empty()) continue;
            // Starts just past the current slot, so no slot meets itself and each pair is compared
            // once.
            for (size_t b = a; b < kActions; ++b)
                for (size_t t = (b == a ? s + 1 : 0); t < kSlots; ++t)
                    if (keys_[b][t] == key) return true;
        }
    return false;
}

const char* KeyBindings::nameOf(InputAction action) {
    switch (action) {
        case InputAction::Gas: return "gas";
        case InputAction::Brake: return "brake";
        case InputAction::SteerLeft: return "left";
        case InputAction::SteerRight: return "right";
        case InputAction::Pause: return "pause";
    }
    return "";
}

}  // namespace engine
