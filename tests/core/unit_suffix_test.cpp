// SPDX-License-Identifier: GPL-3.0-or-later
// cnvsu and calcss: unit suffixes and delimited numbers.
#include <gtest/gtest.h>

#include <string>

#include "core/number_format.h"
#include "core/unit_suffix.h"

namespace qv {
namespace {

struct Case {
    const char* text;
    size_t size;
    CalcCode code;
    const char* out;  // nullptr: out is not checked
};

TEST(Cnvsu, NumbersAndSuffixes) {
    const Case cases[] = {
        {"12", 23, su_copied, "12"},
        {"-1.5e3", 23, su_copied, "-1.5e3"},
        {"0x1F", 23, su_copied, "31"},
        {"4.7k", 23, su_converted, "4.7E+3"},
        {"100n", 23, su_converted, "100E-9"},
        {"2G", 23, su_converted, "2E+9"},
        {"2M", 23, su_converted, "2E+6"},
        {"-3m", 23, su_converted, "-3E-3"},
        {"2.2u", 23, su_converted, "2.2E-6"},
        {"1.5p", 23, su_converted, "1.5E-12"},
        {".5f", 23, su_converted, ".5E-15"},
        {"3T", 23, su_not_number, nullptr},
        {"5kk", 23, su_not_number, nullptr},
        {"abc", 23, su_not_number, nullptr},
        {"1-2", 23, su_not_number, nullptr},
        {"1e", 23, su_not_number, nullptr},
        {"1k5", 23, su_not_number, nullptr},
        // the delimited display form reads as its number; malformed numbers do not
        {"-1,234,567.5", 23, su_copied, "-1234567.5"},
        {"1,234", 5, su_copied, "1234"},
        {"1,234", 4, su_too_long, nullptr},
        {"1,23", 23, su_not_number, nullptr},
        {"1.2.3", 23, su_not_number, nullptr},
        {"--5", 23, su_not_number, nullptr},
        {"1.2.3k", 23, su_not_number, nullptr},
        {"k", 23, su_not_number, nullptr},
        {"-.k", 23, su_not_number, nullptr},
        // the whole text, or the number with room for the longest exponent, must fit
        {"12345", 6, su_copied, "12345"},
        {"12345", 5, su_too_long, nullptr},
        {"0x100", 4, su_copied, "256"},
        {"0x100", 3, su_too_long, nullptr},
        {"1.5p", 8, su_converted, "1.5E-12"},
        {"1.5k", 7, su_too_long, nullptr},
        {"3T", 5, su_too_long, nullptr},
    };
    for (const auto& c : cases) {
        std::string out = "untouched";
        EXPECT_EQ(cnvsu(c.text, out, c.size), c.code) << c.text << " size " << c.size;
        EXPECT_EQ(out, c.out ? c.out : "untouched") << c.text;
    }
}

TEST(Calcss, ParameterValueTexts) {
    const Case cases[] = {
        {"4.7k", 23, ss_single, "4.7E+3"},
        {"12", 23, ss_single, "12"},
        {"1/4", 23, ss_combined, "2.5000000000000E-1"},
        {"1k/2", 23, ss_combined, "5.0000000000000E2"},
        {"10/3", 23, ss_combined, "3.3333333333333E0"},
        {"3*1.5k", 23, ss_combined, "4.5000000000000E3"},
        {"0x10*-2u", 23, ss_combined, "-3.2000000000000E-5"},
        {"2*0", 23, ss_combined, "0.0"},
        {"", 23, ss_not_number, nullptr},
        {"1*2/3", 23, ss_not_number, nullptr},
        {"a+1", 23, ss_not_number, nullptr},
        {"2*x", 23, ss_not_number, nullptr},
        {"2**3", 23, ss_not_number, nullptr},
        {"3k*", 23, ss_not_number, nullptr},
        {"*3k", 23, ss_not_number, nullptr},
        {"1e400", 23, ss_not_number, nullptr},
        {"12345", 5, ss_not_number, nullptr},
        // the code of the written quotient is passed on, shifted by one
        {"4/0", 23, CalcCode{code_number(ftoa_infinity) + 1}, "INFINITY"},
        {"0/0", 23, CalcCode{code_number(ftoa_nan) + 1}, "NAN"},
    };
    for (const auto& c : cases) {
        std::string out = "untouched";
        EXPECT_EQ(calcss(c.text, out, c.size), c.code) << '"' << c.text << '"';
        if (c.out) {
            EXPECT_EQ(out, c.out) << c.text;
        }
    }
}

}  // namespace
}  // namespace qv
