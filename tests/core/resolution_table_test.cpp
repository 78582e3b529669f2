// SPDX-License-Identifier: GPL-3.0-or-later
// solved: the rows and slots of resolution tables.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/resolution_table.h"
#include "support/fake_host.h"

namespace qv {
namespace {

using testing::Effect;

struct Row {
    std::string left, right;
};

std::string repeat(std::string_view s, size_t n) {
    std::string out;
    for (size_t i = 0; i < n; ++i)
        out += s;
    return out;
}

struct Solved : ::testing::Test {
    testing::FakeHost host;
    Engine e{host};

    // Builds text into a table of sol_siz slots; the rows written, or the code.
    SolvedCode build(std::string_view text, int sol_siz = 128) {
        table = ResolutionTable(sol_siz, 2 * text.size() + 6);
        return solved(e, text, table);
    }
    std::vector<Row> rows(int n) const {
        std::vector<Row> out;
        for (int k = 0; k < n; ++k)
            out.push_back({table.left[k], table.right[k]});
        return out;
    }
    bool table_is_empty() const {
        for (int k = 0; k < table.capacity(); ++k)
            if (!table.left[k].empty() || !table.right[k].empty()) return false;
        return true;
    }

    ResolutionTable table{0, 0};
};

void expect_rows(const std::vector<Row>& got, const std::vector<Row>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t k = 0; k < want.size(); ++k) {
        EXPECT_EQ(got[k].left, want[k].left) << "row " << k;
        EXPECT_EQ(got[k].right, want[k].right) << "row " << k;
    }
}

TEST_F(Solved, BuildsRowsInPreOrder) {
    struct Case {
        const char* text;
        std::vector<Row> rows;
    } cases[] = {
        {"a+SIN(x)*2",
         {{"#/0 a", "% + #4(x)*2"}, {" 01 #4(x)", "%!* 2"}, {"*10 x", std::string("%&\x01 #4")}}},
        {"a-b-c", {{" /0 a-b", "%#- c"}, {"#00 a", "%#- b"}}},
        {"-(a+b)*c",
         {{"!/0 ", "% - 1*(a+b)*c"},
          {" 01 1*(a+b)", "%#* c"},
          {"!10 1", "% * (a+b)"},
          {"#21 a", "%#+ b"}}},
        // operands are written as split: "(2)" as 2, a hexadecimal text as it is
        {"(2)+((y))", {{"!/0 2", "%#+ y"}}},
        {"0x10+1", {{"!/0 0x10", "%!+ 1"}}},
        // a leading '+' and one after '(' mean nothing
        {"+a*(+b+c)", {{"#/0 a", "% * (b+c)"}, {"#01 b", "%#+ c"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        ASSERT_EQ(build(c.text), SolvedCode{static_cast<int>(c.rows.size())});
        expect_rows(rows(static_cast<int>(c.rows.size())), c.rows);
    }
    EXPECT_TRUE(host.effects.empty());
}

// Each top-level comma gives an argument-link row pointing at the function
// row; the last argument is the left operand of the last link row.
TEST_F(Solved, CallsWithTwoArgumentsLinkTheirArguments) {
    const std::vector<Row> pow = {{"&/0 a,2", std::string("%&\x02 #50")}, {"@00 2", "%#0 a"}};
    ASSERT_EQ(build("POW(a,2)"), SolvedCode{2});
    expect_rows(rows(2), pow);
    ASSERT_EQ(build("a**2"), SolvedCode{2});
    expect_rows(rows(2), pow);

    ASSERT_EQ(build("1+POW(a,b*c)"), SolvedCode{4});
    expect_rows(rows(4), {{"!/0 1", "% + #50(a,b*c)"},
                          {"&01 a,b*c", std::string("%&\x02 #50")},
                          {"?10 b*c", "%#0 a"},
                          {"#20 b", "%#* c"}});

    ASSERT_EQ(build("(a+b)**2"), SolvedCode{3});
    expect_rows(
        rows(3),
        {{"&/0 (a+b),2", std::string("%&\x02 #50")}, {"@00 2", "%?0 (a+b)"}, {"#11 a", "%#+ b"}});
}

TEST_F(Solved, OneOperandTables) {
    struct Case {
        const char* text;
        const char* left;
    } cases[] = {{"5", "!   5"},
                 {"1.5e-3", "!   1.5e-3"},
                 {"a[i+1]", "#   a[i+1]"},
                 {"((x))", "#   x"},
                 {" + y", "#   y"}};
    for (const auto& c : cases) {
        ASSERT_EQ(build(c.text), SolvedCode{1}) << c.text;
        EXPECT_EQ(table.left[0], c.left);
        EXPECT_TRUE(table.right[0].empty());
        EXPECT_TRUE(table.left[1].empty());
    }
}

TEST_F(Solved, EmptyTextIsReported) {
    EXPECT_EQ(build(" \t "), solved_empty);
    ASSERT_EQ(host.effects.size(), 2u);
    EXPECT_EQ(host.effects[0].kind, Effect::Label);
    EXPECT_EQ(host.effects[1].text, "式がありません");
    EXPECT_EQ(host.effects[1].caption, "ＱＶエラーメッセージ");
}

TEST_F(Solved, InvalidTextShowsTheParsersDetail) {
    struct Case {
        const char* text;
        std::vector<std::pair<Effect::Kind, std::string>> effects;
    } cases[] = {
        {"x=y=1",
         {{Effect::Status, "= is ILLEGAL LITERAL"},
          {Effect::Label, "行番号: 0"},
          {Effect::Box, "不正な式です"}}},
        // found only when the bracket is split itself
        {"a*(b+(()))",
         {{Effect::Status, "BRACKET PAIR DOES NOT CONTAIN VALID SEQUENCE"},
          {Effect::Label, "行番号: 0"},
          {Effect::Box, "不正な式です"}}},
        {"a**()",
         {{Effect::Status, "BRACKET PAIR DOES NOT CONTAIN VALID SEQUENCE"},
          {Effect::Label, "行番号: 0"},
          {Effect::Box, "不正な式です"}}},
        // the parser's own label gives way to the report's
        {"2*(~a)",
         {{Effect::Label, "Illegal Process at OPERATOR"},
          {Effect::Status, "~a"},
          {Effect::Label, "行番号: 0"},
          {Effect::Box, "不正な式です"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        host.clear();
        EXPECT_EQ(build(c.text), solved_invalid);
        ASSERT_EQ(host.effects.size(), c.effects.size());
        for (size_t i = 0; i < c.effects.size(); ++i) {
            EXPECT_EQ(host.effects[i].kind, c.effects[i].first);
            EXPECT_EQ(host.effects[i].text, c.effects[i].second);
        }
        EXPECT_TRUE(e.msg.empty());
        EXPECT_TRUE(table_is_empty());
    }
}

// A table of sol_siz slots holds sol_siz - 1 rows; the row that fills it names
// its kind in the report.
TEST_F(Solved, TableFull) {
    struct Case {
        const char* text;
        SolvedCode code;
        const char* report;
    } cases[] = {
        {"a+b+c", SolvedCode{2}, nullptr},
        {"a+b+c+d", solved_full, "resolution buffer size over"},
        {"SIN(COS(x))", SolvedCode{2}, nullptr},
        {"SIN(COS(TAN(x)))", solved_full, "resolution buffer size over 1"},
        {"POW(a,b)", SolvedCode{2}, nullptr},
        {"1+POW(a,b)", solved_full, "resolution buffer size over 2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        host.clear();
        EXPECT_EQ(build(c.text, 3), c.code);
        if (c.report) {
            ASSERT_EQ(host.boxes().size(), 1u);
            EXPECT_EQ(host.boxes()[0].text, c.report);
            EXPECT_TRUE(table_is_empty());
        } else {
            EXPECT_TRUE(host.effects.empty());
        }
    }
    EXPECT_EQ(build("a", 1), solved_full);
}

TEST_F(Solved, NoStateSurvivesABuild) {
    table = ResolutionTable(20, 64);
    ASSERT_EQ(solved(e, "a*b+c*d+e", table), SolvedCode{4});
    EXPECT_EQ(solved(e, "a+", table), solved_invalid);
    EXPECT_TRUE(table_is_empty());
    ASSERT_EQ(solved(e, "x", table), SolvedCode{1});
    EXPECT_EQ(table.left[0], "#   x");
    for (int k = 1; k < table.capacity(); ++k)
        EXPECT_TRUE(table.left[k].empty()) << k;
}

TEST_F(Solved, DeepNestingEndsWithAResultOrAReport) {
    const size_t n = 100000;
    EXPECT_EQ(build(repeat("(", n) + "a+b" + repeat(")", n)), SolvedCode{1});
    EXPECT_EQ(table.left[0], "#/0 a");
    host.clear();
    EXPECT_EQ(build(repeat("SIN(", n) + "x" + repeat(")", n), 20), solved_full);
    ASSERT_EQ(host.boxes().size(), 1u);
    EXPECT_EQ(host.boxes()[0].text, "resolution buffer size over 1");
    host.clear();
    EXPECT_EQ(build(repeat("(", n) + "x" + repeat("+(", n)), solved_invalid);
    EXPECT_EQ(host.status, "BRACKET ')' MISSING");
}

// Links past row 79 are bytes above 127, read back unsigned.
TEST_F(Solved, ParentLinksAreUnsignedBytes) {
    std::string text = "a";
    for (int i = 0; i < 100; ++i)
        text = "(" + text + "+a)*b";
    ASSERT_EQ(build(text, 207), SolvedCode{200});
    for (int k = 1; k < 200; ++k) {
        EXPECT_EQ(parent_link(table.left[k]), k - 1) << k;
        EXPECT_EQ(table.left[k][2], '0') << k;
    }
}

// Past the rows one byte names, the rest of a link goes to byte 3, which stays
// blank below; the root's link is the same either way.
TEST_F(Solved, ParentLinksPastOneByteUseTheFourthByte) {
    std::string text = "a";
    for (int i = 0; i < 400; ++i)
        text += "*a";
    ASSERT_EQ(build(text, 1000), SolvedCode{400});
    EXPECT_EQ(parent_link(table.left[0]), -1);
    EXPECT_EQ(table.left[0].substr(0, 4), std::string(" /0 "));
    for (int k = 1; k < 400; ++k) {
        EXPECT_EQ(parent_link(table.left[k]), k - 1) << k;
        EXPECT_EQ(table.left[k][3] != ' ', k - 1 + '0' > 255) << k;
    }
}

}  // namespace
}  // namespace qv
