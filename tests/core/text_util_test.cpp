// SPDX-License-Identifier: GPL-3.0-or-later
// The shared text helpers.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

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

TEST(TextUtil, SplitAtKeepsEmptyPieces) {
    using Pieces = std::vector<std::string_view>;
    EXPECT_EQ(split_at("a,,b", ','), (Pieces{"a", "", "b"}));
    EXPECT_EQ(split_at(",a,", ','), (Pieces{"", "a", ""}));
    EXPECT_EQ(split_at("abc", ','), (Pieces{"abc"}));
    EXPECT_EQ(split_at("", ','), (Pieces{""}));
    EXPECT_EQ(split_at("\xE8\xA8\x88 \xE7\xAE\x97", ' '), (Pieces{"\xE8\xA8\x88", "\xE7\xAE\x97"}));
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

TEST(TextUtil, Utf8CharLengthOfJapaneseAndEdgeSequences) {
    struct Case {
        std::string_view text;
        size_t pos, want;
    } cases[] = {
        {"a", 0, 1},
        {"\xC3\xA9", 0, 2},                  // é
        {"\xE8\xA8\x88\xE7\xAE\x97", 3, 3},  // 計算: the second character
        {"\xE8\xA8\x88\xE7\xAE\x97", 1, 0},  // a continuation byte starts none
        {"\xEF\xBD\xB1", 0, 3},              // half-width ｱ
        {"\xF0\x9F\x98\x80", 0, 4},          // U+1F600
        {"\xF4\x8F\xBF\xBF", 0, 4},          // U+10FFFF
        {"\xF4\x90\x80\x80", 0, 0},          // past U+10FFFF
        {"\xED\x9F\xBF", 0, 3},              // U+D7FF
        {"\xED\xA0\x80", 0, 0},              // a surrogate
        {"\xC0\xAF", 0, 0},                  // overlong '/'
        {"\xE0\x80\xAF", 0, 0},              // overlong '/'
        {"\xF0\x8F\xBF\xBF", 0, 0},          // overlong U+FFFF
        {"\xE8\xA8", 0, 0},                  // 計 cut short
        {"\xF0\x9F\x98", 0, 0},              // U+1F600 cut short
        {"\xE8\x41\x88", 0, 0},              // ASCII where a continuation belongs
        {"\xE8\xA8\x41", 0, 0},
        {"\xF0\x9F\x98\x41", 0, 0},
        {"\xF8\x88\x80\x80\x80", 0, 0},  // five-byte forms are gone
        {"\xFF", 0, 0},
        {"a", 1, 0},  // at the end
    };
    for (const auto& c : cases)
        EXPECT_EQ(utf8_char_length(c.text, c.pos), c.want)
            << ::testing::PrintToString(c.text) << " @" << c.pos;
}

// Every lead byte with every second byte, whole (two continuation bytes
// after them) and cut after the second byte: the length must be the one of
// the character Python's strict decoder reads there, 0 where it reads none.
TEST(TextUtil, Utf8CharLengthAgreesWithPython) {
    const char* script =
        "import sys\n"
        "def n(s):\n"
        "    for k in range(1, len(s) + 1):\n"
        "        try:\n"
        "            if len(s[:k].decode('utf-8')) == 1: return k\n"
        "        except UnicodeDecodeError: pass\n"
        "    return 0\n"
        "print(' '.join('%d %d' % (n(bytes([a, b, 0x80, 0x80])), n(bytes([a, b])))\n"
        "               for a in range(0x80, 0x100) for b in range(0x100)))\n";
    const std::string command = std::string("/usr/bin/python3 -c \"") + script + "\"";
    std::vector<size_t> want;
    if (FILE* p = popen(command.c_str(), "r")) {
        size_t v = 0;
        while (std::fscanf(p, "%zu", &v) == 1)
            want.push_back(v);
        pclose(p);
    }
    if (want.empty()) GTEST_SKIP() << "python3 could not be run";
    ASSERT_EQ(want.size(), 0x80u * 0x100u * 2u);
    size_t k = 0;
    for (unsigned a = 0x80; a < 0x100; ++a) {
        for (unsigned b = 0; b < 0x100; ++b, k += 2) {
            const char whole[] = {static_cast<char>(a), static_cast<char>(b), '\x80', '\x80'};
            const std::string_view w(whole, 4);
            EXPECT_EQ(utf8_char_length(w, 0), want[k]) << std::hex << a << " " << b;
            EXPECT_EQ(utf8_char_length(w.substr(0, 2), 0), want[k + 1])
                << std::hex << a << " " << b;
        }
    }
}

TEST(TextUtil, Utf8CountAndPrefixNeverCutACharacter) {
    const std::string jp = "\xE8\xA8\x88\xE7\xAE\x97\xE7\xB5\x90\xE6\x9E\x9C";  // 計算結果
    EXPECT_EQ(utf8_char_count(jp), 4u);
    EXPECT_EQ(utf8_prefix(jp, 2), "\xE8\xA8\x88\xE7\xAE\x97");
    EXPECT_EQ(utf8_prefix(jp, 9), jp);
    EXPECT_EQ(utf8_prefix(jp, 0), "");
    const std::string mixed = "x=\xF0\x9F\x98\x80!";  // a four-byte character among ASCII
    EXPECT_EQ(utf8_char_count(mixed), 4u);
    EXPECT_EQ(utf8_prefix(mixed, 3), "x=\xF0\x9F\x98\x80");
    // A character cut short at the end is one character, and is kept whole.
    const std::string cut = "a\xE8\xA8";
    EXPECT_EQ(utf8_char_count(cut), 2u);
    EXPECT_EQ(utf8_prefix(cut, 2), cut);
    EXPECT_EQ(utf8_prefix(cut, 1), "a");
    // Stray continuation bytes stay with the character before them.
    EXPECT_EQ(utf8_prefix("a\x80\x80"
                          "b",
                          1),
              "a\x80\x80");
    EXPECT_EQ(utf8_char_count("\x80\x80"), 0u);
}

TEST(TextUtil, SqzBlankLeavesSingleBlanks) {
    std::string t = "\t a \t\tb  ";
    EXPECT_EQ(sqz_blank(t), 4);
    EXPECT_EQ(t, "a b ");
}

}  // namespace
}  // namespace qv
