// C-locale number texts: the fixed-point formatter must give printf's digits exactly, and the
// readers behave as atof / atoi / scanf do.
#include "model/NumberText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>

using namespace tickora;

namespace {

// The reference the formatter is measured against. The buffer holds the longest text asked for
// here: 1e300 with 12 decimals needs 301 digits, a point and 12 more.
std::string Printf(double v, int n)
{
    char buf[512];
    std::snprintf(buf, sizeof buf, "%.*f", n, v);
    return buf;
}

TEST(NumberText, AppendFixedGivesPrintfDigits)
{
    // Ties and near-ties decide the rounding; printf rounds the exact binary value.
    const double values[] = {
        0,     -0.0,      0.5,    1.5,   2.5,    -2.5,         0.125,    2.345,
        1.005, 1.0049999, 9.995,  0.045, 1e15,   -1e15,        1e16,     123456789.987654321,
        4.35,  0.0000005, 1e-300, 1e300, -7.875, 999999.99995, HUGE_VAL, -HUGE_VAL};
    // The number of decimals decides what is a tie: 2.5 is an exact one at 0 decimals, while 1.005
    // at 2 decimals only looks like one, as its double lies slightly below and must give 1.00.
    for (double v : values)
        for (int n : {0, 1, 2, 4, 6, 9, 12})
            EXPECT_EQ(FormatFixed(v, n), Printf(v, n)) << v << " with " << n << " decimals";

    // A fixed seed repeats the same values on each run, so a failure can be reproduced.
    std::mt19937_64 rng(42);
    // The exponent is drawn evenly, not the value, so tiny and huge numbers come up equally often.
    std::uniform_real_distribution<double> mag(-8, 16);
    for (int i = 0; i < 20000; ++i) {
        double v = std::pow(10.0, mag(rng)) * ((rng() & 1) ? -1 : 1);
        if (i % 3 == 0)
            v = std::round(v * 64) / 64;  // multiples of 1/64, like quotes in fractions
        // For every 15th value both adjustments apply, and this later one decides the result.
        if (i % 5 == 0)
            v = std::round(v * 1000) / 1000 + 0.0005;  // near decimal ties
        const int n = static_cast<int>(rng() % 8);
        ASSERT_EQ(FormatFixed(v, n), Printf(v, n)) << v << " with " << n << " decimals";
    }
}

TEST(NumberText, Readers)
{
    EXPECT_DOUBLE_EQ(ParseDoubleC("  12.5abc"), 12.5);
    EXPECT_DOUBLE_EQ(ParseDoubleC("+3"), 3);
    EXPECT_DOUBLE_EQ(ParseDoubleC("-1e3"), -1000);
    EXPECT_EQ(ParseDoubleC("abc"), 0);
    EXPECT_EQ(ParseDoubleC("1e999"), HUGE_VAL) << "as strtod: out of range is HUGE_VAL";
    EXPECT_EQ(ParseDoubleC("-1e999"), -HUGE_VAL);
    EXPECT_EQ(ParseDoubleC("1e-999"), 0);
    EXPECT_EQ(ParseIntC(" -42x"), -42);
    EXPECT_EQ(ParseIntC("99999999999999"), 2147483647);
    // Written as a difference because 2147483648 does not fit an int literal. Both ends are
    // clamped, not wrapped.
    EXPECT_EQ(ParseIntC("-99999999999999"), -2147483647 - 1);
    EXPECT_EQ(ParseIntC("x"), 0);
    size_t pos = 1;
    int v = 0;
    EXPECT_TRUE(ScanInt("a 17/", pos, v));
    EXPECT_EQ(v, 17);
    // The blank at 1 is skipped, the digits at 2 and 3 are read, and pos stops on the slash.
    EXPECT_EQ(pos, 4u);
    EXPECT_FALSE(ScanInt("a 17/", pos, v));
    // A failed scan leaves pos where it was, so the caller can still look at the slash.
    EXPECT_EQ(pos, 4u);
}

}  // namespace

namespace {

TEST(NumberText, ThousandsGroupingAgreesWithInsertingSeparators)
{
    std::mt19937_64 rng(3);
    std::uniform_real_distribution<double> mag(-3, 18);
    for (int i = 0; i < 5000; ++i) {
        const double v = std::pow(10.0, mag(rng)) * ((rng() & 1) ? -1 : 1);
        const int n = static_cast<int>(rng() % 5);
        // The leading x shows that AppendFixed adds to the text; the start index of 1 below keeps
        // it out of the grouping.
        std::string grouped = "x";
        AppendFixed(grouped, v, n, true);
        std::string inserted = "x" + Printf(v, n);
        InsertThousandsSeparators(inserted, 1);
        ASSERT_EQ(grouped, inserted) << v << " with " << n << " decimals";
    }
    std::string s = "-123456";
    InsertThousandsSeparators(s);
    // The sign does not count as a digit, otherwise a comma would follow it directly.
    EXPECT_EQ(s, "-123,456");
    s = "1234567.891";
    InsertThousandsSeparators(s);
    EXPECT_EQ(s, "1,234,567.891");
}

}  // namespace
