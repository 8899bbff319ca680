#pragma once

#include <cstdint>

#include "engine/core/Script.h"
#include "engine/ui/Text.h"

namespace game {

class SaveManager;

// The money display and the one way money is paid in or taken out. Money itself lives only in
// SaveManager.money; this keeps the text and the balance it last saw. The main menu shows it
// after the title screen, so it hides its own object when created.
class Balance : public engine::Script {
public:
    static inline Balance* Instance = nullptr;  // the one created last

    engine::Text* balanceTxt = nullptr;  // scene-set; may be absent
    int32_t currentBalance = 0;          // SaveManager.money when last enabled

    void onCreate() override;
    void onEnable() override;

    // Both take the amount's absolute value and save.
    void Deposit(int32_t amount);
    void Withdraw(int32_t amount);

    // The deposit itself, for a payer with no Balance in its scene: money saturates at the int
    // range instead of wrapping, so a long run never turns a fortune negative.
    static void depositInto(SaveManager& save, int32_t amount);

private:
    void showBalance(const SaveManager& save);
};

}  // namespace game
