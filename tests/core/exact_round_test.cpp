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
        {123.456, 20, 123.456},  // counts above 15 are 15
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
