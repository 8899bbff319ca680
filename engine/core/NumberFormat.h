#pragma once

#include <string>

namespace engine {

// Numbers as the screen shows them, with the decimal separator of the user's locale (LC_NUMERIC,
// then LANG; '.' when the locale is unknown). No digit grouping.
class NumberFormat {
public:
    // A fixed number of decimals ("F1" is fixed(v, 1)); an exact tie rounds away from zero.
    static std::string fixed(double value, int decimals);
    // The same with this decimal separator instead of the one in force now.
    static std::string fixed(double value, int decimals, char separator);
    // The shortest text that reads back as the same float ("28", "27.5").
    static std::string general(float value);
    static char decimalSeparator();
    // For tests and tools: use this separator instead of the locale's ('\0' clears it).
    static void setDecimalSeparatorOverride(char separator);

private:
    static std::string format(double value, int decimals, char separator);  // fixed's text, worked out afresh
};

}  // namespace engine
