// SPDX-License-Identifier: GPL-3.0-or-later
// Colour spans of expression-data lines against what a run reads of them.
#include "script/seq_lexer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "script/qv_exe.h"
#include "script/stmt_table.h"
#include "support/fake_host.h"

namespace qv {
namespace {

// One letter per byte: '.' plain text, k keyword, l label, s string,
// n number, u unread, c comment.
std::string mask(std::string_view line, const std::vector<SeqSpan>& spans) {
    std::string m(line.size(), '.');
    for (const SeqSpan& s : spans) {
        char k = '?';
        switch (s.kind) {
            case SeqSpanKind::comment:
                k = 'c';
                break;
            case SeqSpanKind::unread:
                k = 'u';
                break;
            case SeqSpanKind::keyword:
                k = 'k';
                break;
            case SeqSpanKind::label:
                k = 'l';
                break;
            case SeqSpanKind::string:
                k = 's';
                break;
            case SeqSpanKind::number:
                k = 'n';
                break;
        }
        for (size_t i = s.start; i < s.start + s.length; ++i) {
            EXPECT_EQ(m.at(i), '.') << "spans overlap in " << line;
            m.at(i) = k;
        }
    }
    return m;
}

struct SeqLexerTest : ::testing::Test {
    testing::FakeHost host;
    Engine e{host};

    // The masks of consecutive lines, the state carried between them.
    std::vector<std::string> masks(const std::vector<std::string>& lines) {
        SeqLineState state;
        std::vector<std::string> out;
        for (const auto& l : lines)
            out.push_back(mask(l, classify_seq_line(e, l, state)));
        return out;
    }
};

TEST_F(SeqLexerTest, OneLineAtATime) {
    struct Case {
        std::string line, mask;
    };
    const Case cases[] = {
        {"x = 1;", "....n."},
        {"x = 2.5E-3 + 0.5*.25;", "....nnnnnn...nnn.nnn."},
        // Unit suffixes are read in parameter values only; "5." is refused.
        {"x = 4.7k*3m + 5.;", "................."},
        {"y = x2 + 2x + 0x1F;", "..............nnnn."},
        {"a = 1; b = 5;", "....n..uuuuuu"},
        {"a = 1; b = 5;  # c", "....n..uuuuuu..ccc"},
        {"a = 1; # b = 5;", "....n..cccccccc"},
        {"write(\"r.txt\", x); y = 1;", "kkkkk.sssssss......uuuuuu"},
        // Quoted texts are opaque: no comment, keyword or label inside; a
        // quote never closed opens no string.
        {"write(\"a#b:if(\", x); # c", "kkkkk.sssssssss......ccc"},
        {"x = \"a; # c", "........ccc"},
        {"if(x > 1) goto L1;", "kk.....n..kkkk...."},
        {"IF (x > 1) GOTO L1;", "kk......n..kkkk...."},
        {"If(x > 1) Goto L1;", ".......n.........."},  // mixed case is no keyword
        {"myplot(1, 2);", ".......n..n.."},            // inside a name: no plot
        {"write  (x);", "..........."},                // two blanks: no keyword
        {"L1: x = x + 1;", "lll.........n."},
        {"for(i = 0; i < 3; i = i + 1) plot(i, i);", "kkk.....n......n..........n..kkkk......."},
        {"s = sigma(i, 1, i <= 3, 1, i);", "....kkkkk....n.......n..n....."},
        // read and sigma assign: both are keywords right after "=".
        {"x=read(1, 2);", "..kkkk.n..n.."},
        {"s=SIGMA(i, 1, i <= 3, 1, i);", "..kkkkk....n.......n..n....."},
        {"stop(1, \"done\"); x = 1;", "kkkk.n..ssssss...uuuuuu"},
        {"if(a > 1){b = 2;} c = 3;", "kk.....n......n...uuuuuu"},
        {"end-of-seq;", "kkkkkkkkkk."},
    };
    for (const auto& c : cases) {
        SeqLineState state;
        EXPECT_EQ(mask(c.line, classify_seq_line(e, c.line, state)), c.mask) << c.line;
        EXPECT_EQ(state, SeqLineState{}) << c.line << ": the statement ended on its line";
    }
}

// Every keyword statement the analysis searches for is coloured in both
// spellings, with what must follow it.
TEST_F(SeqLexerTest, EveryStatementOfTheTableIsAKeyword) {
    for (const StmtDecl& s : stmt_decls()) {
        for (const std::string_view searched : {s.lower, s.upper}) {
            const std::string line = std::string(searched) + "a;";
            const std::string kw(searched.size() - 1, 'k');
            SeqLineState state;
            EXPECT_EQ(mask(line, classify_seq_line(e, line, state)), kw + "...") << line;
        }
    }
}

TEST_F(SeqLexerTest, StatementsGoOnOverLines) {
    // A statement without its ";" goes on, comment lines and empty lines in
    // between; no label is taken in the middle of a statement.
    EXPECT_EQ(masks({"x = 1 +", "# note", "", "2; y = 3;", "L: z = 1;"}),
              (std::vector<std::string>{"....n..", "cccccc", "", "n..uuuuuu", "ll.....n."}));
    // A block goes on until its brace closes; what follows it is not read.
    EXPECT_EQ(masks({"if(a > 1){", "  b = 2;", "} c = 3;"}),
              (std::vector<std::string>{"kk.....n..", "......n.", "..uuuuuu"}));
}

TEST_F(SeqLexerTest, ExpressionBoxEndsAtTheFirstSemicolon) {
    const std::string text = "2*3E3; # x = 1";
    EXPECT_EQ(mask(text, classify_expr_box(text)), "n.nnn.uuuuuuuu");
    EXPECT_EQ(mask("1+2", classify_expr_box("1+2")), "n.n");
}

TEST_F(SeqLexerTest, WhatIsColouredPlainIsWhatRuns) {
    // Every assignment in plain statement text runs; those in unread or
    // comment spans never do.
    host.expression_lines = {"a = 1; b = 5;", "c = 2; # d = 3;", "L1: e = 4; f = 6;", "g = 1 #",
                             "+ 1; h = 9;"};
    const std::vector<std::string> expected = {"....n..uuuuuu", "....n..cccccccc",
                                               "lll.....n..uuuuuu", "....n.c", "..n..uuuuuu"};
    EXPECT_EQ(masks(host.expression_lines), expected);
    e.run.run_mode = RunMode::continuous;
    e.run.stop_req = 0;
    run_seq(e);
    std::vector<std::string> names;
    for (const auto& l : e.params.lines())
        names.push_back(l.substr(0, l.find(" = ")));
    EXPECT_EQ(names, (std::vector<std::string>{"a", "c", "e", "g"}));
    EXPECT_EQ(e.params.lines().back(), "g = 2.0000E0");
}

TEST(SeqLexer, ParameterValuesAsGetPvReadsThem) {
    struct Case {
        std::string line, mask;
    };
    const Case cases[] = {
        {"r = 4.7k", "....nnnn"}, {"c = 2.2 u  ", "....nnnnn.."}, {"q = 10/3", "....nnnn"},
        {"x = ", "...."},         {"y = a+1", "......."},         {"z = 1*2/3", "........."},
        {"s = 4.7x", "........"}, {"no value", "........"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(mask(c.line, classify_param_line(c.line)), c.mask) << c.line;
}

TEST_F(SeqLexerTest, LinesWithStatements) {
    const SeqLineState fresh;
    EXPECT_TRUE(seq_line_has_statement(e, "x = 1;", fresh));
    EXPECT_TRUE(seq_line_has_statement(e, "  L1: x = 1; # c", fresh));
    EXPECT_FALSE(seq_line_has_statement(e, "  # x = 1;", fresh));
    EXPECT_FALSE(seq_line_has_statement(e, "   ", fresh));
}

}  // namespace
}  // namespace qv
