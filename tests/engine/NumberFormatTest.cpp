// Numbers as the screen shows them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/MathUtil.h"
#include "engine/core/NumberFormat.h"

namespace engine_number_format_test {

using engine::NumberFormat;

// The locale's separator for the whole test, '.' unless a case sets another.
struct Separator {
    explicit Separator(char c) { NumberFormat::setDecimalSeparatorOverride(c); }
    ~Separator() { NumberFormat::setDecimalSeparatorOverride('\0'); }
};

TEST(NumberFormat, FixedDecimalsRoundExactTiesAwayFromZero) {
    Separator dot('.');
    struct Case {
        double value;
        int decimals;
        const char* text;
    };
    const std::vector<Case> cases = {
        {20.0, 1, "20.0"},     {0.25, 1, "0.3"},     {0.35, 1, "0.3"},  // 0.35 is a little below its tie
        {2.5, 0, "3"},         {3.5, 0, "4"},        {-2.5, 0, "-3"},     {100.2, 0, "100"},
        {99.96, 1, "100.0"},   {1234567.25, 1, "1234567.3"},            {0.0, 0, "0"},
        {static_cast<double>(33.4f * 3.0f), 0, "100"},
    };
    for (const Case& c : cases) EXPECT_EQ(NumberFormat::fixed(c.value, c.decimals), c.text) << c.value;
}

// 2^-(d+1) has d+1 decimals, the last a 5: an exact tie at d decimals, for every d the format
// takes. Each rounds away from zero: the digits of 5^(d+1) less the 5, plus one.
TEST(NumberFormat, ExactTiesRoundAwayAtEveryNumberOfDecimals) {
    Separator dot('.');
    uint64_t fives = 5;
    for (int d = 0; d <= 15; ++d, fives *= 5) {
        std::string digits = std::to_string(fives / 10 + 1);
        digits.insert(0, static_cast<size_t>(d) - std::min(digits.size(), static_cast<size_t>(d)), '0');
        const std::string expected = d == 0 ? "1" : "0." + digits;
        EXPECT_EQ(NumberFormat::fixed(std::ldexp(1.0, -(d + 1)), d), expected) << d << " decimals";
    }
}

// Figures written again are not worked out again; whatever was written before, each text must
// follow its own value, decimals and separator.
TEST(NumberFormat, FiguresWrittenAgainFollowValueDecimalsAndSeparator) {
    struct Case {
        double value;
        int decimals;
        char separator;
        const char* text;
    };
    const std::vector<Case> cases = {
        {12.25, 1, '.', "12.3"}, {12.25, 1, ',', "12,3"}, {12.25, 1, '.', "12.3"},  // the separator changes
        {12.25, 2, '.', "12.25"}, {12.25, 0, '.', "12"},   {12.25, 1, '.', "12.3"},  // the decimals change
        {0.0, 1, '.', "0.0"},     {-0.0, 1, '.', "-0.0"},  {0.0, 1, '.', "0.0"},     // the same but for the sign
        {-0.04, 1, '.', "-0.0"},  {0.04, 1, '.', "0.0"},
    };
    // Twice over, and with many other figures written between the rounds.
    for (int round = 0; round < 2; ++round) {
        for (const Case& c : cases) {
            Separator sep(c.separator);
            EXPECT_EQ(NumberFormat::fixed(c.value, c.decimals), c.text) << c.value << " round " << round;
        }
        Separator dot('.');
        for (int i = 0; i < 100; ++i)
            EXPECT_EQ(NumberFormat::fixed(i + 0.5, 0), std::to_string(i + 1)) << i;  // ties, away from zero
    }
}

TEST(NumberFormat, FixedDecimalsAreTheExactValueRounded) {
    Separator dot('.');
    struct Case {
        const char* name;
        double value;
        int decimals;
        const char* text;
    };
    const std::vector<Case> cases = {
        {"a float's exact digits", static_cast<double>(0.1f), 12, "0.100000001490"},
        {"more decimals than the double holds", 0.1, 20, "0.100000000000000"},  // at most 15
        {"large", 1e20, 0, "100000000000000000000"},
        {"negative below a half", -0.4, 0, "-0"},
        {"rounds up across a power of ten", 9.9996, 3, "10.000"},
        {"infinity", std::numeric_limits<double>::infinity(), 1, "inf"},
        {"negative infinity", -std::numeric_limits<double>::infinity(), 0, "-inf"},
    };
    for (const Case& c : cases) EXPECT_EQ(NumberFormat::fixed(c.value, c.decimals), c.text) << c.name;
}

TEST(NumberFormat, GeneralIsTheShortestTextOfTheFloat) {
    Separator dot('.');
    EXPECT_EQ(NumberFormat::general(28.0f), "28");
    EXPECT_EQ(NumberFormat::general(27.5f), "27.5");
    EXPECT_EQ(NumberFormat::general(0.1f), "0.1");
    EXPECT_EQ(NumberFormat::general(0.0f), "0");
}

TEST(NumberFormat, GeneralKeepsPlainDigitsUntilTheExponentPassesSix) {
    Separator dot('.');
    struct Case {
        float value;
        const char* text;
    };
    const Case cases[] = {
        {100000.0f, "100000"},  {200000.0f, "200000"}, {1000000.0f, "1000000"}, {-3000000.0f, "-3000000"},
        {110000.0f, "110000"},  {9999999.0f, "9999999"}, {0.0001f, "0.0001"},  {-0.0002f, "-0.0002"},
        // Past them the exponent is written with a capital E, a sign and two figures.
        {0.00001f, "1E-05"},    {-0.00001234f, "-1.234E-05"}, {-2.5e9f, "-2.5E+09"}, {3.0e38f, "3E+38"},
    };
    for (const Case& c : cases) EXPECT_EQ(NumberFormat::general(c.value), c.text) << c.value;
}

TEST(NumberFormat, TheLocalesSeparatorReplacesThePoint) {
    Separator comma(',');
    EXPECT_EQ(NumberFormat::fixed(20.0, 1), "20,0");
    EXPECT_EQ(NumberFormat::general(27.5f), "27,5");
    EXPECT_EQ(NumberFormat::decimalSeparator(), ',');
}

TEST(MathUtil, RoundHalfEvenAndRatioOrZero) {
    struct Case {
        float v, rounded;
    };
    for (const Case& c : {Case{2.5f, 2.0f}, Case{3.5f, 4.0f}, Case{-2.5f, -2.0f}, Case{27.4f, 27.0f}, Case{27.6f, 28.0f},
                          Case{28.5f, 28.0f}, Case{0.0f, 0.0f}})
        EXPECT_EQ(engine::roundHalfEven(c.v), c.rounded) << c.v;
    EXPECT_EQ(engine::ratioOrZero(1.0f, 4.0f), 0.25f);
    EXPECT_EQ(engine::ratioOrZero(1.0f, 0.0f), 0.0f);
    EXPECT_EQ(engine::ratioOrZero(1.0f, -4.0f), 0.0f);
}

}  // namespace engine_number_format_test
