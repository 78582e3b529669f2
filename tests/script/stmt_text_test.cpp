// SPDX-License-Identifier: GPL-3.0-or-later
// Splitting argument lists, finding the ends of quoted texts and searching
// outside them.
#include "script/stmt_text.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

TEST(SplitTopLevel, CutsOnlyOutsideBracketsAndQuotes) {
    struct Case {
        std::string text;
        std::vector<std::string> pieces;
    };
    const Case cases[] = {
        {"", {""}},
        {"a", {"a"}},
        {"i, POW(i,2)", {"i", " POW(i,2)"}},
        {"a[1,2],b", {"a[1,2]", "b"}},
        {"POW(POW(a,2),3),x", {"POW(POW(a,2),3)", "x"}},
        {"f,\"a,b\",c", {"f", "\"a,b\"", "c"}},
        {"f,\"a\\\",b\",c", {"f", "\"a\\\",b\"", "c"}},
        {"a,,b,", {"a", "", "b", ""}},
    };
    for (const auto& c : cases) {
        const auto got = split_top_level(c.text, ',');
        ASSERT_EQ(got.size(), c.pieces.size()) << c.text;
        for (size_t i = 0; i < got.size(); ++i)
            EXPECT_EQ(got[i], c.pieces[i]) << c.text << " piece " << i;
    }
}

TEST(FindUnquoted, SearchesOutsideClosedStrings) {
    constexpr size_t none = std::string_view::npos;
    struct Case {
        std::string text, needle;
        size_t from, at;
    };
    const Case cases[] = {
        {"a:b", ":", 0, 1},
        {"\"a:b\" c:d", ":", 0, 7},
        {"\"a:b\"", ":", 0, none},
        {"x \"goto \" goto y", "goto ", 0, 10},
        {"\"a\\\":\" :", ":", 0, 7},
        // A quote that is never closed opens no string.
        {"a \"b:c", ":", 0, 4},
        {"\"x\" \"b:c", ":", 0, 6},
        {"a:b:c", ":", 2, 3},
        {"\"a\" \"b:\" c:", ":", 0, 10},
        {"a:\"b:\":", ":", 2, 6},
        {"\":\"\":\"", ":", 0, none},
        {"\":\"\":\":\"", ":", 0, 6},
        {"\"a:b\":", ":", 1, 5},
        {"", ":", 0, none},
    };
    for (const auto& c : cases)
        EXPECT_EQ(find_unquoted(c.text, c.needle, c.from), c.at) << c.text;
}

TEST(MatchingBracket, SkipsBracketsInStrings) {
    constexpr size_t none = std::string_view::npos;
    EXPECT_EQ(matching_bracket("stop(1, \"a)b\")", 4), 13u);
    EXPECT_EQ(matching_bracket("f(\"((\")", 1), 6u);
    EXPECT_EQ(matching_bracket("f(\"a\"", 1), none);
    // An open quote is an ordinary character.
    EXPECT_EQ(matching_bracket("f(\"a)", 1), 4u);
    EXPECT_EQ(skip_quoted("\"ab\"c", 0), 4u);
    EXPECT_EQ(skip_quoted("\"ab", 0), 0u);
    EXPECT_EQ(skip_quoted("ab", 0), 0u);
}

TEST(ClosingQuote, SkipsEscapedQuotes) {
    EXPECT_EQ(closing_quote("\"abc\" x", 0), 5u);
    EXPECT_EQ(closing_quote("\"a\\\"b\"", 0), 6u);
    EXPECT_EQ(closing_quote("\"open", 0), std::string_view::npos);
}

}  // namespace
}  // namespace qv
