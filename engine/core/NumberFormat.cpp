#include "engine/core/NumberFormat.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <locale>
#include <string_view>

namespace engine {

namespace {
char g_override = '\0';

// 10 to the 0th to 15th, each exact in a double (as std::pow gives them), without a pow call for
// every figure the in-run display writes.
constexpr double kPowersOfTen[16] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                     1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

char localeSeparator() {
    try {
        return std::use_facet<std::numpunct<char>>(std::locale("")).decimal_point();
    } catch (const std::exception&) {
        return '.';  // a locale the system does not have
    }
}

std::string withSeparator(std::string text, char sep = NumberFormat::decimalSeparator()) {
    if (sep != '.') std::replace(text.begin(), text.end(), '.', sep);
    return text;
}
}  // namespace

char NumberFormat::decimalSeparator() {
    if (g_override) return g_override;
    static const char fromLocale = localeSeparator();
    return fromLocale;
}

void NumberFormat::setDecimalSeparatorOverride(char separator) { g_override = separator; }

namespace {
// The figures most recently written: a display writes the same figure step after step while it
// stands still (a timer not running, a distance while stopped), and its text is then known. Keyed
// by the value's bits (-0 and 0 read differently), the decimals and the separator.
struct Written {
    uint64_t bits = 0;
    int decimals = -1;
    char separator = '\0';
    std::string text;
};
constexpr size_t kWritten = 8;  // a power of two: the top three bits of the hash pick one
thread_local Written t_written[kWritten];

Written& writtenSlot(uint64_t bits, int decimals) {
    uint64_t h = (bits ^ (bits >> 29) ^ static_cast<uint64_t>(decimals)) * 0x9E3779B97F4A7C15ull;
    return t_written[h >> 61];
}
}  // namespace

std::string NumberFormat::fixed(double value, int decimals) { return fixed(value, decimals, decimalSeparator()); }

std::string NumberFormat::fixed(double value, int decimals, char separator) {
    decimals = std::clamp(decimals, 0, 15);
    const uint64_t bits = std::bit_cast<uint64_t>(value);
    Written& slot = writtenSlot(bits, decimals);
    if (slot.bits == bits && slot.decimals == decimals && slot.separator == separator) return slot.text;
    std::string text = format(value, decimals, separator);
    slot.text = text;  // into the slot's own room, which a long figure grows once
    slot.bits = bits;
    slot.decimals = decimals;
    slot.separator = separator;
    return text;
}

std::string NumberFormat::format(double value, int decimals, char separator) {
    if (std::isfinite(value)) {
        // printf rounds an exact tie to even; the screen's format rounds it away from zero. The
        // fused multiply-add tells an exact tie from a value a hair off one.
        const double scale = kPowersOfTen[decimals];
        const double whole = std::floor(std::abs(value) * scale);
        if (std::fma(std::abs(value), scale, -(whole + 0.5)) == 0.0) value = std::copysign((whole + 1.0) / scale, value);
    }
    char buf[400];  // the widest double in fixed notation with 15 decimals fits
    if (!std::isfinite(value)) {
        std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
        return withSeparator(buf, separator);
    }
    // The same digits as printf's "%.*f" (both round the exact binary value), several times faster:
    // the in-run display formats its figures every physics step.
    const auto result = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
    return withSeparator(std::string(buf, result.ptr), separator);
}

std::string NumberFormat::general(float value) {
    char buf[64];
    auto result = std::to_chars(buf, buf + sizeof buf, value);
    // The shortest text picks an exponent as soon as it saves a character ("1e+05" for 100000),
    // where the screen's general format keeps plain digits for exponents from -4 to 6.
    const std::string_view shortest(buf, static_cast<size_t>(result.ptr - buf));
    if (const size_t e = shortest.find('e'); e != std::string_view::npos) {
        int exponent = 0;
        const char* digits = shortest.data() + e + (shortest[e + 1] == '+' ? 2 : 1);
        std::from_chars(digits, shortest.data() + shortest.size(), exponent);
        if (exponent > -5 && exponent < 7) result = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
        else buf[e] = 'E';  // the screen writes its exponent with a capital, "1E-05"
    }
    return withSeparator(std::string(buf, result.ptr));
}

}  // namespace engine
