// SPDX-License-Identifier: GPL-3.0-or-later
// write()'s value conversion against the C library's "%.*E".
#include "script/write_format.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace qv {
namespace {

std::string with_printf(double v, int precision) {
    char buf[256];
    const int n = std::snprintf(buf, sizeof buf, "%.*E", precision, v);
    return std::string(buf, static_cast<size_t>(n));
}

std::string with_format(double v, int precision) {
    // Room for exactly write_value_most: a longer text would run over.
    std::vector<char> buf(write_value_most);
    return std::string(buf.data(), format_exp(v, precision, buf.data()));
}

// The first value and precision whose texts differ ("" when none).
std::string first_difference(const std::vector<double>& values,
                             const std::vector<int>& precisions) {
    for (const double v : values) {
        for (const int p : precisions) {
            const std::string want = with_printf(v, p), got = with_format(v, p);
            if (got != want) return "%." + std::to_string(p) + "E: " + want + " written " + got;
        }
    }
    return {};
}

std::vector<int> every_precision() {
    std::vector<int> p;
    for (int k = 0; k <= write_precision_max; ++k)
        p.push_back(k);
    return p;
}

TEST(WriteFormat, ValuesThatRoundOrEndAtAnEdgeAsPrintfWritesThem) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<double> values = {
        0.0,
        -0.0,
        1.0,
        -1.0,
        3.0,
        1234567.0,
        4.9999950000000E11,
        // Ties in decimal that are exact in binary: round half to even.
        0.5,
        1.5,
        2.5,
        0.125,
        0.375,
        -0.625,
        1.25E-2 * 8,
        9.5,
        99.5,
        1.0E15 + 0.5,
        // Near a power of ten, where the exponent moves up with the rounding.
        9.9999995E7,
        9.99999949999E7,
        0.99999999999999989,
        999.99999999999989,
        // Decimal texts that are not exact in binary.
        0.1,
        0.3,
        1.0E23,
        5.0E-5,
        1.0E-5 * 3,
        // The ends of the range, subnormals, the largest integer of 53 bits.
        DBL_MAX,
        -DBL_MAX,
        DBL_MIN,
        DBL_TRUE_MIN,
        4.9406564584124654E-324 * 3,
        2.2250738585072009E-308,
        9007199254740993.0,
        9007199254740991.0,
        1.8446744073709552E19,
        // No number: printf's upper-case words, with their signs.
        inf,
        -inf,
        nan,
        -nan,
    };
    EXPECT_EQ(first_difference(values, every_precision()), "");
    // The longest text fills the room exactly.
    EXPECT_EQ(with_format(-DBL_MAX, write_precision_max).size(), write_value_most);
}

// Doubles of every kind of bit pattern, and values as scripts compute them
// (a few digits, then scaled), against printf over the whole precision range.
TEST(WriteFormat, RandomValuesAsPrintfWritesThem) {
    std::mt19937_64 rng(2027);
    std::vector<double> bits, computed;
    for (int i = 0; i < 20000; ++i) {
        bits.push_back(std::bit_cast<double>(rng()));
        const double digits = static_cast<double>(rng() % 1000000);
        computed.push_back(std::ldexp(digits, static_cast<int>(rng() % 60) - 30));
        computed.push_back(digits * std::pow(10.0, static_cast<int>(rng() % 40) - 20));
    }
    EXPECT_EQ(first_difference(bits, {0, 1, 3, 8, 12, 14, 16, 17, 20, 30, 60, 99}), "");
    EXPECT_EQ(first_difference(computed, {0, 2, 5, 8, 9, 13, 14, 15, 40}), "");
    // Every precision on a smaller set.
    bits.resize(300);
    EXPECT_EQ(first_difference(bits, every_precision()), "");
}

}  // namespace
}  // namespace qv
