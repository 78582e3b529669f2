// SPDX-License-Identifier: GPL-3.0-or-later
// numdchk: number classes and hexadecimal values.
#include <gtest/gtest.h>

#include "core/numdchk.h"

namespace qv {
namespace {

TEST(Numdchk, Classes) {
    struct Case {
        const char* text;
        int cls;
    } cases[] = {
        {"12", 1},       {"-12", 1},      {"+7", 1},     {"", 1},      {"1-2", -1},
        {"12-", -1},     {"+-5", -1},     {"1.5", 2},    {".5", 2},    {"-1.5", 2},
        {"1.5e-3", 2},   {"-1.5E+3", 2},  {"2E7", 2},    {"1e", -2},   {"e5", -2},
        {"1.e5", -2},    {"1.-5", -2},    {"1e5.5", -2}, {"1e-", -2},  {"1--5e3", -2},
        {"1.5e+-3", -2}, {"4.7k", 0},     {"abc", 0},    {"x1", 0},    {" 1 . 5 ", 2},
        {"1e5e5e5", -2}, {"++--5e3", -2}, {"-1e-5", 2},  {"1.2.3", 2}, {"1..2.3", -2},
        {"0x", 0},       {"0xG1", 0},     {"0x 1F", 3},  {"x 1", 0},   {"1 e5", 2},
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
        EXPECT_EQ(numdchk(text, &text), 3) << c.text;
        EXPECT_EQ(text, c.decimal) << c.text;
    }
}

TEST(Numdchk, NonHexTextIsLeftAlone) {
    std::string text = "1.5";
    EXPECT_EQ(numdchk(text, &text), 2);
    EXPECT_EQ(text, "1.5");
}

}  // namespace
}  // namespace qv
