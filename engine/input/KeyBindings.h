#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// What the player's keys are for: the four driving actions, which make the named axes
// (gas/brake "Vertical", steer "Horizontal"), and the pause.
enum class InputAction { Gas, Brake, SteerLeft, SteerRight, Pause };

// Up to two keys per action, by the engine's key names (see Input); "" is an empty slot. No key
// is bound to two actions, so a key press means one thing.
class KeyBindings {
public:
    static constexpr size_t kActions = 5;
    static constexpr size_t kSlots = 2;
    using Keys = std::array<std::string, kSlots>;
    static constexpr std::array<InputAction, kActions> kAllActions{
        InputAction::Gas, InputAction::Brake, InputAction::SteerLeft, InputAction::SteerRight, InputAction::Pause};

    // The keys the game always had: arrows and WASD, Escape to pause.
    KeyBindings();

    const Keys& keys(InputAction action) const { return keys_[index(action)]; }
    void setKeys(InputAction action, const Keys& keys) { keys_[index(action)] = keys; }
    bool isBound(InputAction action, std::string_view key) const;
    // The action `key` is bound to, if any.
    bool findAction(std::string_view key, InputAction& action) const;
    // Puts `key` in the slot. A key bound elsewhere swaps places: its old slot takes this slot's
    // previous key (or becomes empty), so no key ends up bound twice.
    void bind(InputAction action, size_t slot, const std::string& key);
    // True when some key is in two slots.
    bool hasDuplicates() const;

    // "gas", "brake", "left", "right", "pause": the names the settings file uses.
    static const char* nameOf(InputAction action);
    bool operator==(const KeyBindings&) const = default;

private:
    static size_t index(InputAction a) { return static_cast<size_t>(a); }
    std::array<Keys, kActions> keys_;
};

}  // namespace engine
