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

TEST(TextUtil, MatchingCloseCountsNestedBracketsOfItsKind) {
    constexpr size_t none = std::string_view::npos;
    struct Case {
        std::string_view text;
        size_t open, want;
    } cases[] = {
        {"(a+(b*c))", 0, 8}, {"(a+(b*c))", 3, 7}, {"f(x)+(y)", 1, 3},
        {"a[b[1]]", 1, 6},   {"a[b[1]]", 3, 5},   {"(a[)]", 0, 3},  // the other kind is not counted
        {"[(])", 0, 2},      {"(a+(b)", 0, none}, {"((a)", 1, 3},   // unbalanced
        {"())", 0, 1},       {"(", 0, none},      {"", 0, none},
        {"if (x)", 2, 5},  // a round bracket is the first '(' from open on
    };
    for (const auto& c : cases)
        EXPECT_EQ(matching_close(c.text, c.open), c.want) << c.text << " @" << c.open;
}

// Brackets inside a piece that skip passes over do not count; a '{' that no
// '}' follows opens no piece, and neither does any '{' after it.
size_t skip_braces(std::string_view text, size_t i) {
    if (text[i] != '{') return i;
    const size_t end = text.find('}', i);
    return end == std::string_view::npos ? end : end + 1;
}

TEST(TextUtil, MatchingCloseLeavesSkippedPiecesAlone) {
    constexpr size_t none = std::string_view::npos;
    EXPECT_EQ(matching_close("f({)}x)", 1, skip_braces), 6u);
    EXPECT_EQ(matching_close("f({(})", 1, skip_braces), 5u);
    EXPECT_EQ(matching_close("f({)", 1, skip_braces), 3u);  // an open piece hides nothing
    EXPECT_EQ(matching_close("f({)})", 1, skip_braces), 5u);
    EXPECT_EQ(matching_close("f({))", 1, skip_braces), 3u);
    EXPECT_EQ(matching_close("f({)}", 1, skip_braces), none);
}

TEST(TextUtil, SqzBlankLeavesSingleBlanks) {
    std::string t = "\t a \t\tb  ";
    EXPECT_EQ(sqz_blank(t), 4);
    EXPECT_EQ(t, "a b ");
}

}  // namespace
}  // namespace qv
