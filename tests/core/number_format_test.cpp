// SPDX-License-Identifier: GPL-3.0-or-later
// ftoa_f and del_zero: number texts in every display form.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>

#include "core/number_format.h"

namespace qv {
namespace {

constexpr int buf = 23;  // the size every number text of the engine is written into

struct Text {
    CalcCode code;
    std::string text;
};

Text format(double v, int digits, DispForm form, int dgt_auto, int size = buf) {
    Text t{ftoa_ok, "untouched"};
    t.code = ftoa_f(v, t.text, digits, size, form, dgt_auto);
    return t;
}

TEST(FtoaF, FiveDigitsInEveryForm) {
    struct Case {
        double v;
        const char* exp;
        const char* integer;
        const char* delimited;
    } cases[] = {
        {12345.678, "1.2346E4", "12346", "12,346"},
        {-1234567.891, "-1.2346E6", "-1234600", "-1,234,600"},
        {0.00012345, "1.2345E-4", "0.00012345", "0.00012345"},
        {1, "1.0000E0", "1", "1"},
        {2.5, "2.5000E0", "2.5", "2.5"},
        {0.99999999999999, "1.0000E0", "1", "1"},
        {1E20, "1.0000E20", "100000000000000000000", "DELIMITTER ERROR"},
        {0, "0.0", "0", "0"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(format(c.v, 5, DispForm::exponent, 0).text, c.exp) << c.v;
        EXPECT_EQ(format(c.v, 5, DispForm::integer, 0).text, c.integer) << c.v;
        const Text d = format(c.v, 5, DispForm::delimited, 0);
        EXPECT_EQ(d.text, c.delimited) << c.v;
        EXPECT_EQ(d.code, d.text == "DELIMITTER ERROR" ? ftoa_too_long : ftoa_ok) << c.v;
    }
}

TEST(FtoaF, DigitCountAndForms) {
    struct Case {
        double v;
        int digits;
        DispForm form;
        int dgt_auto;
        const char* text;
    } cases[] = {
        // the automatic digit count only touches the integer forms
        {12345.678, 5, DispForm::integer, 1, "12345.678"},
        {1.0 / 3, 5, DispForm::integer, 1, "0.33333333333333"},
        {12345.678, 5, DispForm::exponent, 1, "1.2346E4"},
        {2.0 / 3, 5, DispForm::exponent, 1, "6.6667E-1"},
        {2.0 / 3, 5, DispForm::integer, 1, "0.66666666666667"},
        {2.0 / 3, 5, DispForm::integer, 0, "0.66667"},
        {-123456, 5, DispForm::delimited, 1, "-123,456"},
        {-1234567.891, 5, DispForm::delimited, 1, "-1,234,567.891"},
        {123, 5, DispForm::delimited, 1, "123"},
        {1234, 5, DispForm::delimited, 1, "1,234"},
        // more than 14 digits are 14: the texts of intermediate values
        {1.0 / 3, 16, DispForm::exponent, 0, "3.3333333333333E-1"},
        {std::atof("3.3333333333333E-1") * 3, 16, DispForm::exponent, 0, "9.9999999999999E-1"},
        {5, 16, DispForm::exponent, 0, "5.0000000000000E0"},
        {2.0 / 3, 20, DispForm::integer, 0, "0.66666666666667"},
        {-3E-7, 5, DispForm::exponent, 0, "-3.0000E-7"},
        {1E300, 5, DispForm::exponent, 0, "1.0000E300"},
        {-std::numeric_limits<double>::denorm_min(), 14, DispForm::exponent, 0,
         "-4.9406564584125E-324"},
        {-0.0, 5, DispForm::exponent, 0, "0.0"},
        {-0.0, 5, DispForm::delimited, 1, "0"},
    };
    for (const auto& c : cases) {
        const Text t = format(c.v, c.digits, c.form, c.dgt_auto);
        EXPECT_EQ(t.text, c.text) << c.v << " digits " << c.digits << " form "
                                  << static_cast<int>(c.form);
        EXPECT_EQ(t.code, ftoa_ok) << c.text;
    }
}

// The limits apply to the text before its trailing zeros and '.' go, and the
// sign is counted after that check; 14 digits throughout.
TEST(FtoaF, TextsThatDoNotFit) {
    struct Case {
        double v;
        DispForm form;
        int size;
        const char* text;
    } cases[] = {
        {1E20, DispForm::integer, buf, "100000000000000000000"},
        {1E21, DispForm::integer, buf, "TOO LONG"},
        {-1E19, DispForm::integer, buf, "-10000000000000000000"},
        {-1E20, DispForm::integer, buf, "TOO LONG"},
        {1E300, DispForm::delimited, buf, "TOO LONG"},
        {1.5E-7, DispForm::integer, buf, "0.00000015"},
        {1.5E-8, DispForm::integer, buf, "TOO LONG"},
        {-1.5E-7, DispForm::integer, buf, "TOO LONG"},
        {-1.5E-7, DispForm::integer, buf + 1, "-0.00000015"},
        {1E16, DispForm::delimited, buf, "10,000,000,000,000,000"},
        {1E17, DispForm::delimited, buf, "DELIMITTER ERROR"},
        {1E17, DispForm::delimited, buf + 1, "100,000,000,000,000,000"},
        {-1E16, DispForm::delimited, buf, "DELIMITTER ERROR"},
        {-1E16, DispForm::delimited, buf + 1, "-10,000,000,000,000,000"},
    };
    for (const auto& c : cases) {
        const Text t = format(c.v, 14, c.form, 1, c.size);
        EXPECT_EQ(t.text, c.text) << c.v << " size " << c.size;
        const bool fits = t.text[0] == '-' || (t.text[0] >= '0' && t.text[0] <= '9');
        EXPECT_EQ(t.code, fits ? ftoa_ok : ftoa_too_long) << c.v;
    }
}

TEST(FtoaF, InfinityNanAndSmallBuffer) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (DispForm form : {DispForm::exponent, DispForm::integer, DispForm::delimited}) {
        for (double v : {inf, -inf}) {
            const Text t = format(v, 5, form, 1);
            EXPECT_EQ(t.code, ftoa_infinity);
            EXPECT_EQ(t.text, "INFINITY");
        }
        for (double v : {nan, -nan}) {
            const Text t = format(v, 5, form, 1);
            EXPECT_EQ(t.code, ftoa_nan);
            EXPECT_EQ(t.text, "NAN");
        }
    }
    const Text small = format(1, 5, DispForm::exponent, 0, 21);
    EXPECT_EQ(small.code, ftoa_small_buffer);
    EXPECT_EQ(small.text, "untouched");
    EXPECT_EQ(format(-1E300, 14, DispForm::exponent, 0, 22).text, "-1.0000000000000E300");
}

TEST(FtoaF, DelZero) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"1.500", "1.5"}, {"2.", "2"},         {"0.000", "0"},           {"100", "100"},
        {"10.0", "10"},   {"-0.010", "-0.01"}, {"1.2000E5", "1.2000E5"},
    };
    for (const auto& c : cases) {
        std::string t = c.in;
        del_zero(t);
        EXPECT_EQ(t, c.out) << c.in;
    }
}

TEST(FtoaF, ShortExponentForm) {
    struct Case {
        const char* in;
        const char* mantissa;
        const char* exponent;
    } cases[] = {
        {"1.2300E-5", "1.23", "E-5"},
        {"5.0000E0", "5", ""},
        {"-1.0000E12", "-1", "E12"},
        {"2.5000E-10", "2.5", "E-10"},
        {"120.500", "120.5", ""},
        {"7", "7", ""},
        {"0.0", "0", ""},
        {"1.0E10", "1", "E10"},  // only E0 goes
    };
    for (const auto& c : cases) {
        const ShortNumber n = short_exponent_form(c.in);
        EXPECT_EQ(n.mantissa, c.mantissa) << c.in;
        EXPECT_EQ(n.exponent, c.exponent) << c.in;
    }
    // Written by ftoa_f itself: 1/3 with 5 digits, 1e5.
    std::string t;
    ASSERT_EQ(ftoa_f(1.0 / 3.0, t, 5, 32, DispForm::exponent, 0), ftoa_ok);
    const ShortNumber third = short_exponent_form(t);
    EXPECT_EQ(third.mantissa + third.exponent, "3.3333E-1") << t;
    ASSERT_EQ(ftoa_f(1e5, t, 5, 32, DispForm::exponent, 0), ftoa_ok);
    const ShortNumber big = short_exponent_form(t);
    EXPECT_EQ(big.mantissa + big.exponent, "1E5") << t;
}

// Exponent-form texts read back close to the value with exactly 14 significant
// digits, and the integer forms spell the same decimal.
TEST(FtoaF, RandomValuesKeepFourteenDigits) {
    std::mt19937_64 rng(20240611);
    std::uniform_real_distribution<double> mantissa(1.0, 10.0);
    std::uniform_int_distribution<int> wide(-307, 307), near(-6, 18);
    for (int i = 0; i < 4000; ++i) {
        const int e = i % 2 ? wide(rng) : near(rng);
        const double v = (i % 3 ? 1 : -1) * mantissa(rng) * std::pow(10.0, e);
        SCOPED_TRACE(testing::Message() << "value " << v);

        const Text exp = format(v, 14, DispForm::exponent, 0);
        ASSERT_EQ(exp.code, ftoa_ok);
        const std::string& s = exp.text;
        const size_t lead = s[0] == '-' ? 1 : 0;
        const size_t mark = s.find('E');
        ASSERT_NE(mark, std::string::npos) << s;
        EXPECT_EQ(mark - lead, 15u) << s;
        EXPECT_TRUE(s[lead] >= '1' && s[lead] <= '9' && s[lead + 1] == '.') << s;
        const double back = std::strtod(s.c_str(), nullptr);
        EXPECT_LE(std::fabs(back - v), 1e-13 * std::fabs(v)) << s;
        EXPECT_EQ(format(v, 17, DispForm::exponent, 0).text, s);

        if (std::fabs(v) < 1E-6 || std::fabs(v) >= 1E19) continue;
        const Text integer = format(v, 5, DispForm::integer, 1);
        ASSERT_EQ(integer.code, ftoa_ok);
        EXPECT_EQ(std::strtod(integer.text.c_str(), nullptr), back) << integer.text;
        const Text delimited = format(v, 5, DispForm::delimited, 1);
        if (delimited.code == ftoa_ok) {
            std::string plain = delimited.text;
            std::erase(plain, ',');
            EXPECT_EQ(plain, integer.text) << delimited.text;
        } else {
            EXPECT_EQ(delimited.text, "DELIMITTER ERROR");
        }
    }
}

// append_exponent_form appends what ftoa_f writes in the exponent form, for
// every digit count (and counts beyond them, as ftoa_f takes them), zeros,
// integers, carries into a new digit and values near the ends of the range.
TEST(FtoaF, AppendedExponentFormIsFtoaFsText) {
    std::mt19937_64 rng(99);
    std::vector<double> values = {
        0.0,  -0.0,  1.0,    -1.0,   9.99999999999995,       99999.5,
        1e15, 1e22,  1e-300, 5e-324, 1.7976931348623157e308, 123456789012345678.0,
        0.5,  2.5e-7};
    for (int i = 0; i < 3000; ++i) {
        values.push_back(std::bit_cast<double>(rng()));
        values.push_back(static_cast<double>(rng() % 100000000000000000ULL) *
                         (i % 2 ? 1.0 : -1e-5));
    }
    for (double v : values) {
        if (!std::isfinite(v)) continue;
        for (int digits : {0, 1, 2, 5, 13, 14, 17}) {
            std::string want;
            ASSERT_EQ(ftoa_f(v, want, digits, 32, DispForm::exponent, 0), ftoa_ok);
            std::string got = "x = ";
            append_exponent_form(v, digits, got);
            EXPECT_EQ(got, "x = " + want) << v << " at " << digits;
        }
    }
}

}  // namespace
}  // namespace qv
