/*
 * Pays money into and out of the save data and shows the amount. Both directions take the size of
 * the amount, calculate in 64 bits, clamp the result back to the int range and then save. Without
 * a SaveManager a payment is logged and dropped.
 */
#include "game/hud/Balance.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "game/persistence/SaveManager.h"

namespace game {

namespace {

// money + delta, held inside the int range; the absolute value of INT32_MIN fits here too.
int32_t saturated(int64_t value) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

// Widened before taking the absolute value: that of -2147483648 is 2147483648, one more than an
// int32_t can hold.
int64_t magnitude(int32_t amount) { return std::llabs(static_cast<int64_t>(amount)); }

SaveManager* saveData() {
    SaveManager* save = SaveManager::Instance;
    if (!save) engine::Debug::logError("Balance: no SaveManager; the money is left alone");
    return save;
}

}  // namespace

void Balance::onCreate() {
    bindInstance(Instance);
    gameObject().setActive(false);
}

void Balance::onEnable() {
    const SaveManager* save = SaveManager::Instance;
    if (!save) return;
    showBalance(*save);
    currentBalance = save->money;
}

void Balance::showBalance(const SaveManager& save) {
    if (balanceTxt) balanceTxt->setText("Balance " + std::to_string(save.money) + "$");
}

void Balance::depositInto(SaveManager& save, int32_t amount) {
    // The sum is 64-bit, so 2147483647 plus 1 is clamped to 2147483647 instead of overflowing.
    save.money = saturated(static_cast<int64_t>(save.money) + magnitude(amount));
    save.Save();
}

void Balance::Deposit(int32_t amount) {
    if (SaveManager* save = saveData()) depositInto(*save, amount);
}

void Balance::Withdraw(int32_t amount) {
    SaveManager* save = saveData();
    if (!save) return;
    // A balance seen below zero pays for nothing.
    if (currentBalance >= 0) save->money = saturated(static_cast<int64_t>(save->money) - magnitude(amount));
    // The text is refreshed and the data saved even when nothing was taken.
    showBalance(*save);
    save->Save();
}

}  // namespace game
