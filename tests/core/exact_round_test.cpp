// SPDX-License-Identifier: GPL-3.0-or-later
// round_digits against the text it stands for: the library's correctly
// rounded digits read back, which ftoa_f's exponent form must read back as too.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "core/exact_round.h"
#include "core/number_format.h"
#include "core/number_parse.h"
#include "support/round_cases.h"

namespace qv {
namespace {

TEST(ExactRound, AgreesWithTheTextRoundTripOnAMillionHardCases) {
    round_cases::Generator gen(20261224);
    int failures = 0;
    for (int i = 0; i < 1000000; ++i) {
        const round_cases::Case c = gen.next();
        if (!round_cases::agrees(c) && ++failures <= 10) {
            ADD_FAILURE() << std::hexfloat << c.value << " with " << c.digits
                          << " digits: " << round_digits(c.value, c.digits) << " against "
                          << round_digits_by_text(c.value, c.digits);
        }
    }
    EXPECT_EQ(failures, 0);
}

// A compiled loop stores a value its plan computed (already rounded at 14
// digits) without rounding it again.
TEST(ExactRound, RoundingARoundedValueKeepsIt) {
    round_cases::Generator gen(31);
    int failures = 0;
    for (int i = 0; i < 300000; ++i) {
        const round_cases::Case c = gen.next();
        const double once = round_digits(c.value, c.digits);
        if (!round_cases::same_bits(round_digits(once, c.digits), once) && ++failures <= 10)
            ADD_FAILURE() << std::hexfloat << c.value << " with " << c.digits << " digits";
        if (c.digits == 14 && !round_cases::same_bits(round_digits_14(once), once) &&
            ++failures <= 10)
            ADD_FAILURE() << std::hexfloat << c.value << " at 14 digits, inline";
    }
    EXPECT_EQ(failures, 0);
}

TEST(ExactRound, TheTextRouteIsTheLibrarysRoundTrip) {
    round_cases::Generator gen(7);
    for (int i = 0; i < 20000; ++i) {
        const round_cases::Case c = gen.next();
        if (!std::isfinite(c.value)) continue;
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.*e", c.digits - 1, c.value);
        const double lib = c.value == 0 ? 0.0 : std::strtod(buf, nullptr);
        EXPECT_EQ(round_digits_by_text(c.value, c.digits), lib) << buf;
    }
}

// Integers with more digits than kept, up to 2^53, at a tie of every digit
// count (ending in 5, 50, 500, ...), a unit on either side and their
// negatives: sums of integers meet these often, and they are rounded in
// integers rather than through a text.
TEST(ExactRound, IntegersAtTiesAgreeWithTheText) {
    const double ends[] = {1e15, 1.23456789012345e15, 9007199254740991.0,
                           5e14, 99999999999999.0,    999999999999999.0};
    int failures = 0;
    for (int digits = 1; digits <= 15; ++digits) {
        for (double end : ends) {
            for (int64_t q = 10; q <= 1000000000000000; q *= 10) {
                const auto base = static_cast<int64_t>(end) / q * q;
                for (int64_t d : {-1, 0, 1}) {
                    for (int64_t k : {0, 1, 2, 7}) {
                        const int64_t i = base - k * q + q / 2 + d;
                        if (i <= 0 || static_cast<double>(i) >= 0x1p53) continue;
                        for (double v : {static_cast<double>(i), -static_cast<double>(i)}) {
                            const round_cases::Case c{v, digits};
                            if (!round_cases::agrees(c) && ++failures <= 10)
                                ADD_FAILURE() << std::fixed << v << " with " << digits
                                              << " digits: " << round_digits(v, digits)
                                              << " against " << round_digits_by_text(v, digits);
                        }
                    }
                }
            }
        }
    }
    EXPECT_EQ(failures, 0);
}

TEST(ExactRound, Examples) {
    struct Row {
        double value;
        int digits;
        double rounded;
    };
    const Row rows[] = {
        {1.0 / 3.0, 14, 0.33333333333333},
        {2.5, 1, 2.0},  // an exact tie goes to the even digit, as the text does
        {3.5, 1, 4.0},
        {0.15, 1, 0.1},  // 0.15 is a hair below the half
        {9.99999, 3, 10.0},
        {-1234567.891, 5, -1234600.0},
        {1e300, 3, 1e300},
        {5e-324, 14, 4.9406564584125e-324},
        {-0.0, 5, 0.0},
        {123.456, 20, 123.456},                      // counts above 15 are 15
        {123456789012345.0, 14, 123456789012340.0},  // an integer's tie: the even digit
        {-123456789012355.0, 14, -123456789012360.0},
        {9007199254740991.0, 14, 9007199254741000.0},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(round_digits(r.value, r.digits), r.rounded) << r.value << " " << r.digits;
        std::string t;
        ftoa_f(r.value, t, std::min(r.digits, 14), 23, DispForm::exponent, 0);
        EXPECT_EQ(round_digits(r.value, std::min(r.digits, 14)), atof(t)) << t;
    }
    EXPECT_FALSE(std::signbit(round_digits(-0.0, 5)));
    EXPECT_TRUE(std::isinf(round_digits(INFINITY, 5)));
}

}  // namespace
}  // namespace qv
