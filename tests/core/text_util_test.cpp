// SPDX-License-Identifier: GPL-3.0-or-later
// The shared text helpers.
#include <gtest/gtest.h>

#include <string>

#include "core/text_util.h"

namespace qv {
namespace {

TEST(TextUtil, DelspRemovesBlanksAndTabs) {
    std::string t = " a \t+ b\t";
    EXPECT_EQ(delsp_f(t), 3);
    EXPECT_EQ(t, "a+b");
    std::string empty;
    EXPECT_EQ(delsp_f(empty), 0);
}

TEST(TextUtil, WithoutBlanksKeepsEverythingElse) {
    EXPECT_EQ(without_blanks(" a\t=\t1 + b "), "a=1+b");
    EXPECT_EQ(without_blanks(" \t "), "");
    EXPECT_EQ(without_blanks("\xE8\xA8\x88 \xE7\xAE\x97"), "\xE8\xA8\x88\xE7\xAE\x97");  // 計 算
    EXPECT_FALSE(is_blank('\n'));  // a line end is no blank
}

TEST(TextUtil, DropLineEndsJoinsTheLines) {
    std::string t = "a=1\r\nb=2\nc=3\r";
    drop_line_ends(t);
    EXPECT_EQ(t, "a=1b=2c=3");
    std::string kept = " a\tb ";
    drop_line_ends(kept);
    EXPECT_EQ(kept, " a\tb ");
}

TEST(TextUtil, Srchstr) {
    struct Case {
        std::string_view buf, pat;
        int want;
    } cases[] = {
        {"abcabc", "bc", 1},      {"abc", "x", srch_none}, {"abc", "", srch_none},
        {"ab", "abc", srch_none}, {"", "a", srch_none},    {"aaa", "aaa", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(srchstr(c.buf, c.pat), c.want) << c.buf << " / " << c.pat;
    // the search window is the first buflen bytes
    EXPECT_EQ(srchstr(std::string_view("abcabc").substr(0, 4), "bc"), 1);
    EXPECT_EQ(srchstr(std::string_view("abcabc").substr(0, 2), "bc"), srch_none);
}

TEST(TextUtil, SrchstrAtGivesAbsoluteIndex) {
    EXPECT_EQ(srchstr_at("abcabc", 2, "bc"), 4);
    EXPECT_EQ(srchstr_at("abcabc", 5, "bc"), srch_none);
    EXPECT_EQ(srchstr_at("abc", 9, "a"), srch_none);
}

TEST(TextUtil, SrchDelimSkipsOccurrencesFollowedByOtherCharacters) {
    EXPECT_EQ(srch_delim("forx(i)", "for", "("), srch_none);
    EXPECT_EQ(srch_delim("forx for(", "for", "("), 5);
    EXPECT_EQ(srch_delim("a=for", "for", "("), 2);  // ends the text
    EXPECT_EQ(srch_delim("", "for", "("), srch_none);
}

TEST(TextUtil, StrPrepend) {
    std::string t = "bc";
    str_prepend(t, "a");
    EXPECT_EQ(t, "abc");
}

TEST(TextUtil, SqzBlankLeavesSingleBlanks) {
    std::string t = "\t a \t\tb  ";
    EXPECT_EQ(sqz_blank(t), 4);
    EXPECT_EQ(t, "a b ");
}

}  // namespace
}  // namespace qv
