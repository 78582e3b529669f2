// SPDX-License-Identifier: GPL-3.0-or-later
// Number texts are read and written on every step of a calculation, so both
// directions take shortcuts: these tests hold them to the C library's
// correctly rounded conversions.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>

#include "core/number_format.h"
#include "core/number_parse.h"

namespace qv {
namespace {

// The C library's %.*e as the reference, rewritten into the engine's form
// ("1.2346E4").
std::string reference(double v, int digits) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*e", digits - 1, v);
    std::string s(buf);
    const size_t e = s.find('e');
    std::string mant = s.substr(0, e);
    if (digits == 1) mant += '.';
    return mant + "E" + std::to_string(std::stoi(s.substr(e + 1)));
}

void expect_rounded(double v, int digits) {
    std::string out;
    ASSERT_EQ(ftoa_f(v, out, digits, 23, DispForm::exponent, 0), ftoa_ok);
    EXPECT_EQ(out, reference(v, digits)) << v << " with " << digits << " digits";
}

TEST(FtoaRounding, RandomValuesOverTheWholeRange) {
    std::mt19937_64 gen(20261224);
    std::uniform_int_distribution<uint64_t> bits;
    for (int i = 0; i < 20000; ++i) {
        double v;
        const uint64_t b = bits(gen);
        std::memcpy(&v, &b, sizeof v);
        if (!std::isfinite(v) || v == 0) continue;
        expect_rounded(v, 1 + i % 14);
    }
}

TEST(FtoaRounding, DecimalHalvesAndNearHalves) {
    // Texts that end in 5 one place after the kept digits: their doubles lie a
    // hair above or below the half, which decides the rounding.
    std::mt19937 gen(7);
    std::uniform_int_distribution<int> digit(0, 9);
    for (int i = 0; i < 20000; ++i) {
        const int keep = 1 + i % 14;
        std::string t = std::to_string(1 + digit(gen) % 9) + ".";
        for (int k = 1; k < keep; ++k)
            t += static_cast<char>('0' + digit(gen));
        t += i % 3 == 0 ? "5" : i % 3 == 1 ? "49999999" : "50000001";
        t += "e" + std::to_string(i % 40 - 20);
        expect_rounded(atof(t), keep);
    }
    // Carries into a new leading digit.
    for (const char* t : {"9.99999999999995", "9.9999999999999951", "99999.5", "0.999995"})
        for (int d = 1; d <= 14; ++d)
            expect_rounded(atof(t), d);
}

TEST(AtofFastPath, DecimalTextsReadAsStrtodReadsThem) {
    std::mt19937 gen(11);
    std::uniform_int_distribution<int> digit(0, 9), len(1, 17), exp(-40, 40);
    for (int i = 0; i < 50000; ++i) {
        std::string t = i % 5 == 0 ? "-" : "";
        const int n = len(gen);
        const int dot = i % 4 == 0 ? -1 : std::uniform_int_distribution<int>(0, n)(gen);
        for (int k = 0; k < n; ++k) {
            if (k == dot) t += '.';
            t += static_cast<char>('0' + digit(gen));
        }
        if (i % 3 != 0) t += (i % 2 ? "E" : "e") + std::to_string(exp(gen));
        EXPECT_EQ(atof(t), std::strtod(t.c_str(), nullptr)) << t;
    }
    // Prefixes, signs and the texts the full conversion keeps.
    for (const char* t : {"5.", ".5", "1e", "1e+", "2E-3x", "0x1F", "1e400", "1e-400", "0e999",
                          "-0", "inf", "nan", "123456789012345678", "0.000000000000000001"}) {
        const double want = std::strtod(t, nullptr);
        const double got = atof(t);
        if (std::isnan(want)) {
            EXPECT_TRUE(std::isnan(got)) << t;
        } else {
            EXPECT_EQ(got, want) << t;
            EXPECT_EQ(std::signbit(got), std::signbit(want)) << t;
        }
    }
}

}  // namespace
}  // namespace qv
