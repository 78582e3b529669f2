// SPDX-License-Identifier: GPL-3.0-or-later
// numdchk: number classes and hexadecimal values.
#include <gtest/gtest.h>

#include "core/numdchk.h"

namespace qv {
namespace {

TEST(Numdchk, Classes) {
    struct Case {
        const char* text;
        NumClass cls;
    } cases[] = {
        {"12", num_integer},    {"-12", num_integer},      {"+7", num_integer},
        {"", num_integer},      {"1-2", num_bad_sign},     {"12-", num_bad_sign},
        {"+-5", num_bad_sign},  {"1.5", num_real},         {".5", num_real},
        {"-1.5", num_real},     {"1.5e-3", num_real},      {"-1.5E+3", num_real},
        {"2E7", num_real},      {"1e", num_bad_real},      {"e5", num_bad_real},
        {"1.e5", num_bad_real}, {"1.-5", num_bad_real},    {"1e5.5", num_bad_real},
        {"1e-", num_bad_real},  {"1--5e3", num_bad_real},  {"1.5e+-3", num_bad_real},
        {"4.7k", num_other},    {"abc", num_other},        {"x1", num_other},
        {" 1 . 5 ", num_real},  {"1e5e5e5", num_bad_real}, {"++--5e3", num_bad_real},
        {"-1e-5", num_real},    {"1.2.3", num_real},       {"1..2.3", num_bad_real},
        {"0x", num_other},      {"0xG1", num_other},       {"0x 1F", num_hex},
        {"x 1", num_other},     {"1 e5", num_real},
    };
    for (const auto& c : cases)
        EXPECT_EQ(numdchk(c.text), c.cls) << '"' << c.text << '"';
}

TEST(Numdchk, HexIsTwosComplementOfTheDigitsWritten) {
    struct Case {
        const char* text;
        const char* decimal;
    } cases[] = {
        {"0x1F", "31"},
        {"0XFF", "-1"},
        {"0x7F", "127"},
        {"0x80", "-128"},
        {"0x0010", "16"},
        {"0xffff", "-1"},
        {"0x8000", "-32768"},
        {"0xFFFFFFFFFFFFFFFF", "-1"},
        {"0x7FFFFFFFFFFFFFFF", "9223372036854775807"},
    };
    for (const auto& c : cases) {
        std::string text = c.text;
        EXPECT_EQ(numdchk(text, &text), num_hex) << c.text;
        EXPECT_EQ(text, c.decimal) << c.text;
    }
}

TEST(Numdchk, NonHexTextIsLeftAlone) {
    std::string text = "1.5";
    EXPECT_EQ(numdchk(text, &text), num_real);
    EXPECT_EQ(text, "1.5");
}

}  // namespace
}  // namespace qv
