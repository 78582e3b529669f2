// SPDX-License-Identifier: GPL-3.0-or-later
// Splitting argument lists and finding the ends of quoted texts.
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

TEST(ClosingQuote, SkipsEscapedQuotes) {
    EXPECT_EQ(closing_quote("\"abc\" x", 0), 5u);
    EXPECT_EQ(closing_quote("\"a\\\"b\"", 0), 6u);
    EXPECT_EQ(closing_quote("\"open", 0), std::string_view::npos);
}

}  // namespace
}  // namespace qv
