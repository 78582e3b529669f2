// SPDX-License-Identifier: GPL-3.0-or-later
// get_stmt and cut_stmt: statements read from expression data.
#include "script/get_stmt.h"

#include "script_fixture.h"

namespace qv {
namespace {

using testing::ScriptTest;
using Lines = std::vector<std::string>;

struct Read {
    std::string text;
    int blk;
    int line_no;
};

struct GetStmt : ScriptTest {
    // Every statement get_stmt reads from text, with the line count after it.
    std::vector<Read> read_all(const std::string& text) {
        e.run.seq_text = text;
        int pos = 0;
        std::vector<Read> out;
        while (true) {
            std::string stmt;
            int blk = -1;
            const StmtCode r = get_stmt(e, pos, stmt, e.settings.rd_buf, blk);
            if (failed(r)) {
                last = r;
                break;
            }
            EXPECT_EQ(count_of(r), static_cast<int>(stmt.size()));
            out.push_back({stmt, blk, e.line_no});
        }
        return out;
    }
    StmtCode last{};
};

TEST_F(GetStmt, StatementsAndTheirLines) {
    struct Case {
        const char* text;
        std::vector<Read> reads;
    } cases[] = {
        // Only the first statement of a line runs; the rest is never read.
        {"a=1; b=2;\nc=3;", {{"a=1", 0, 1}, {"c=3", 0, 2}}},
        // A statement goes on over lines, joined with nothing between them.
        {"a = 1 +\n 2;", {{"a = 1 + 2", 0, 2}}},
        // "#" ends the line, its ';' included.
        {"a = 1 # one; two\n+ 2;", {{"a = 1 + 2", 0, 2}}},
        // Empty and comment lines add nothing; CR LF and TAB.
        {"\n# note\r\n\tx\t=\t1;\r\n", {{" x = 1", 0, 3}}},
        // A block ends at its closing brace; inner ';' stay.
        {"if(a>0){ b=1;\n c=2; } d=3;\ne=4;", {{"if(a>0){ b=1; c=2; ", 1, 2}, {"e=4", 0, 3}}},
        // ';' inside a for() header belongs to it.
        {"for(i=0;i<3;i=i+1) s=s+i;", {{"for(i=0;i<3;i=i+1) s=s+i", 0, 1}}},
        {"{ FOR (i=0; i<2; i=i+1) y=i; }", {{"{ FOR (i=0; i<2; i=i+1) y=i; ", 1, 1}}},
        {";", {{"", 0, 1}}},
        // A lone CR ends a line as LF and CR LF do.
        {"a=1;\rb=2;\r\rc=3;\r\nd=4;",
         {{"a=1", 0, 1}, {"b=2", 0, 2}, {"c=3", 0, 4}, {"d=4", 0, 5}}},
        {"a = 1 +\r 2;", {{"a = 1 + 2", 0, 2}}},
        // A byte-order mark before the first statement is no part of it.
        {"\xEF\xBB\xBF"
         "a=1;\nb=2;",
         {{"a=1", 0, 1}, {"b=2", 0, 2}}},
        // Blanks after the last statement are no statement.
        {"a=1;\n   \n\t", {{"a=1", 0, 1}}},
        // Quoted text is opaque: its ';', '#', braces and brackets are text.
        {"stop(1, \"a; b\"); x=1;", {{"stop(1, \"a; b\")", 0, 1}}},
        {"stop(1, \"Total # of items\"); # note\ny=1;",
         {{"stop(1, \"Total # of items\")", 0, 1}, {"y=1", 0, 2}}},
        {"stop(1, \"{ (\");\ny=1;", {{"stop(1, \"{ (\")", 0, 1}, {"y=1", 0, 2}}},
        {"if(a>0){ stop(1, \"}\"); }\ny=1;", {{"if(a>0){ stop(1, \"}\"); ", 1, 1}, {"y=1", 0, 2}}},
        // An escaped quote stays inside its string.
        {"stop(1, \"say \\\"a;b\\\"\");", {{"stop(1, \"say \\\"a;b\\\"\")", 0, 1}}},
        // A quote that is never closed opens no string.
        {"x = 1 # \"\ny = 2; \"", {{"x = 1 y = 2", 0, 2}}},
    };
    for (const auto& c : cases) {
        const auto reads = read_all(c.text);
        ASSERT_EQ(reads.size(), c.reads.size()) << c.text;
        for (size_t i = 0; i < reads.size(); ++i) {
            EXPECT_EQ(reads[i].text, c.reads[i].text) << c.text;
            EXPECT_EQ(reads[i].blk, c.reads[i].blk) << c.text;
            EXPECT_EQ(reads[i].line_no, c.reads[i].line_no) << c.text;
        }
        // The end resets the run position.
        EXPECT_EQ(last, get_end_of_data);
        EXPECT_EQ(e.line_no, 0);
        EXPECT_EQ(e.run.run_mode, RunMode::continuous);
    }
    EXPECT_TRUE(host.boxes().empty());
}

TEST_F(GetStmt, EachLineReadIsShownInTheStatusBar) {
    e.run.run_mode = RunMode::step;
    read_all("a = 1 +\n\t2;");
    std::vector<std::string> shown;
    for (const auto& f : host.effects)
        if (f.kind == testing::Effect::Status) shown.push_back(f.text);
    EXPECT_EQ(shown, (std::vector<std::string>{" ", "a = 1 +", " 2;", " "}));
}

TEST_F(GetStmt, RefusedStatements) {
    const std::string long_line(300, 'x');
    // 150 kanji are 450 bytes here but 300 in the file they came from.
    std::string kanji_line = "x=1;#";
    for (int i = 0; i < 148; ++i)
        kanji_line += "漢";
    struct Case {
        std::string text;
        StmtCode code;
        const char* box;
        int line_no;  // of the report
    } cases[] = {
        {"a=1;\n" + long_line + ";", get_unreadable, "読込バッファーサイズを超えました", 1},
        {kanji_line, get_unreadable, "読込バッファーサイズを超えました", 0},
        {"a=(1{2);", get_unpaired, "複文内で括弧が対になっていません", 1},
        {"a=(1;2);", get_unpaired, "括弧('()')が対になっていません", 1},
        {"a=1)+2;", get_unpaired, "括弧('()')が対になっていません", 1},
        {"xfor(i=0;i<1;i=i+1) y=1;", get_unpaired, "括弧('()')が対になっていません", 1},
        // A header cut by a line end loses its for() on the second line.
        {"for(i=0;\ni<1;i=i+1) y=1;", get_unpaired, "括弧('()')が対になっていません", 2},
        {"{" + std::string(100, 'a') + "\n" + std::string(100, 'b') + "\n" + std::string(100, 'c') +
             "}",
         get_unreadable, "読込バッファーサイズを超えました", 3},
    };
    for (const auto& c : cases) {
        host.clear();
        e.line_no = 0;
        e.run.seq_text = c.text;
        int pos = 0, blk = 0;
        std::string stmt;
        StmtCode r{};
        while (ok(r = get_stmt(e, pos, stmt, e.settings.rd_buf, blk))) {
        }
        EXPECT_EQ(r, c.code) << c.text;
        ASSERT_EQ(host.boxes().size(), 1u) << c.text;
        EXPECT_EQ(host.boxes()[0].text, c.box) << c.text;
        EXPECT_EQ(host.label, "行番号: " + std::to_string(c.line_no)) << c.text;
    }
    // One kanji fewer fits.
    host.clear();
    e.run.seq_text = kanji_line.substr(0, kanji_line.size() - 3);
    int pos = 0, blk = 0;
    std::string stmt;
    EXPECT_EQ(count_of(get_stmt(e, pos, stmt, e.settings.rd_buf, blk)), 3);
}

// A statement that the data ends in is reported, not skipped: no ';' after
// it, a block left open or a brace that closes none.
TEST_F(GetStmt, UnterminatedStatementsAreReported) {
    struct Case {
        std::string text;
        std::vector<std::string> before;  // statements read before the report
        const char* detail;
        int line_no;
    } cases[] = {
        {"a=1;\nb=2", {"a=1"}, "UNTERMINATED STATEMENT", 2},
        {"a=1", {}, "UNTERMINATED STATEMENT", 1},
        {"a=1;\nb=2\n\n# the end\n", {"a=1"}, "UNTERMINATED STATEMENT", 5},
        {"a=1;\r\nb = (1 +\r\n 2)\r\n", {"a=1"}, "UNTERMINATED STATEMENT", 4},
        {"if(a>0){ b=1;\n c=2;", {}, "UNCLOSED BLOCK", 2},
        {"if(a>0){ b=1; }\nif(a>1){", {"if(a>0){ b=1; "}, "UNCLOSED BLOCK", 2},
        {"{", {}, "UNCLOSED BLOCK", 1},
        {"a=1;\n}\nb=2;", {"a=1"}, "UNPAIRED BRACE", 3},
        // A ';' inside a string ends nothing.
        {"stop(1, \"a;\")", {}, "UNTERMINATED STATEMENT", 1},
        // A BOM alone, or a comment after it, is no statement.
        {"\xEF\xBB\xBF# note: b=2", {}, nullptr, 0},
        // Text after an end mark is never run: nothing is skipped.
        {"a=1;\n--- end-of-seq ---\nnotes", {"a=1"}, nullptr, 0},
        {"a=1;\nstop(1, \"end-of-seq\")", {"a=1"}, "UNTERMINATED STATEMENT", 2},
    };
    for (const auto& c : cases) {
        host.clear();
        e.line_no = 0;
        e.run.run_mode = RunMode::step;
        std::vector<std::string> got;
        for (const auto& r : read_all(c.text))
            got.push_back(r.text);
        EXPECT_EQ(got, c.before) << c.text;
        if (!c.detail) {
            EXPECT_EQ(last, get_end_of_data) << c.text;
            EXPECT_TRUE(host.boxes().empty()) << c.text;
            continue;
        }
        EXPECT_EQ(last, code_unterminated) << c.text;
        EXPECT_EQ(e.run.run_mode, RunMode::continuous) << c.text;
        const auto seen = this->seen();
        ASSERT_EQ(seen.size(), 1u) << c.text;
        EXPECT_EQ(seen[0].text, "文が ; または } で終わっていません") << c.text;
        EXPECT_EQ(seen[0].status, c.detail) << c.text;
        EXPECT_EQ(seen[0].label, "行番号: " + std::to_string(c.line_no)) << c.text;
    }
}

// A run over such data ends with the report, shown once more by the run, and
// never with "正常終了".
TEST_F(GetStmt, ARunEndingInsideAStatementIsAnError) {
    struct Case {
        Lines data;
        const char* detail;
    } cases[] = {
        {{"a = 1;", "b = 2"}, "UNTERMINATED STATEMENT"},
        {{"a = 1;", "if(a == 1){", "  b = 2;"}, "UNCLOSED BLOCK"},
        {{"a = 1;", "stop(1, \"done;\")"}, "UNTERMINATED STATEMENT"},
    };
    for (const auto& c : cases) {
        host.clear();
        e.params.set_lines({});
        EXPECT_EQ(run(c.data), code_unterminated) << c.data.back();
        EXPECT_EQ(boxes(), (Lines{"文が ; または } で終わっていません",
                                  "文が ; または } で終わっていません"}))
            << c.data.back();
        EXPECT_EQ(seen()[0].status, c.detail) << c.data.back();
        EXPECT_EQ(e.params.lines(), Lines{"a = 1.0000E0"}) << c.data.back();
        EXPECT_EQ(e.run.run_mode, RunMode::continuous);
        EXPECT_EQ(e.line_no, 0);
    }
    // Stepping reaches it as its own step; the next step starts at the top.
    host.clear();
    host.expression_lines = {"a = 1;", "b = 2"};
    e.run.rd_pos = 0;
    e.line_no = 0;
    EXPECT_EQ(run(host.expression_lines, RunMode::step), seq_stepped);
    EXPECT_EQ(run(host.expression_lines, RunMode::step), code_unterminated);
    EXPECT_EQ(e.run.rd_pos, 0);
}

TEST_F(GetStmt, CutStmtResults) {
    struct Case {
        const char* src;
        size_t idx;
        int size;
        CutMode mode;
        StmtCode result;
        const char* out;
        size_t idx_after;
        int paren, brace, blk;
    };
    constexpr CutMode whole = CutMode::Statement, piece = CutMode::Piece;
    const Case cases[] = {
        {"", 0, 300, whole, cut_ran_out, "", 0, 0, 0, 0},
        {"a=1", 3, 300, whole, cut_at_end, "", 3, 0, 0, 0},
        {"a=1;b=2;", 0, 300, whole, cut_done, "a=1", 4, 0, 0, 0},
        {"a=1;b=2;", 4, 300, whole, cut_done, "b=2", 8, 0, 0, 0},
        {"a=(1+2", 0, 300, whole, cut_ran_out, "a=(1+2", 6, 1, 0, 0},
        {"{a=1;b=2;}c", 0, 300, whole, cut_done, "{a=1;b=2;", 10, 0, 0, 1},
        // In Piece mode every ';' ends a piece, inside a block too.
        {"{a=1;b=2;}c", 0, 300, piece, cut_done, "{a=1", 5, 0, 1, 1},
        {"abcdef;", 0, 5, whole, cut_overflow, "abcd", 4, 0, 0, 0},
        {"abc;", 0, 5, whole, cut_done, "abc", 4, 0, 0, 0},
        {"(a{", 0, 300, whole, cut_brace_in_bracket, "(a{", 3, 1, 1, 1},
        {"(a;", 0, 300, whole, cut_semicolon, "(a;", 3, 1, 0, 0},
        // The first "for(" decides, at the start or after ';', '{' or '}'.
        {"x}for (i=0;i<1;i=i+1)", 0, 300, whole, cut_ran_out, "x}for (i=0;i<1;i=i+1)", 21, 0, -1,
         1},
        {"f(1)xfor(i=0;", 0, 300, whole, cut_semicolon, "f(1)xfor(i=0;", 13, 1, 0, 0},
        {"FOR(;;)", 0, 300, whole, cut_ran_out, "FOR(;;)", 7, 0, 0, 0},
        {"For(;;)", 0, 300, whole, cut_semicolon, "For(;", 5, 1, 0, 0},
        // Quoted strings are copied as text, in both modes.
        {"s(\";){\");t", 0, 300, whole, cut_done, "s(\";){\")", 9, 0, 0, 0},
        {"{s(\"}\");}x", 0, 300, piece, cut_done, "{s(\"}\")", 8, 0, 1, 1},
        {"\"for(\";x;", 0, 300, whole, cut_done, "\"for(\"", 7, 0, 0, 0},
        // The units of a string count against the size.
        {"\"abcdef\";", 0, 5, whole, cut_overflow, "\"abc", 4, 0, 0, 0},
        // An open quote is no string: the ';' after it ends the statement.
        {"a\"b;c", 0, 300, whole, cut_done, "a\"b", 4, 0, 0, 0},
    };
    for (const auto& c : cases) {
        StmtCut cut;
        cut.src = c.src;
        cut.idx = c.idx;
        cut.size = c.size;
        cut.mode = c.mode;
        cut.out = "old";
        const StmtCode r = cut_stmt(e, cut);
        EXPECT_EQ(r, c.result) << c.src;
        EXPECT_EQ(cut.out, c.out) << c.src;
        EXPECT_EQ(cut.idx, c.idx_after) << c.src;
        EXPECT_EQ(cut.paren, c.paren) << c.src;
        EXPECT_EQ(cut.brace, c.brace) << c.src;
        EXPECT_EQ(cut.blk, c.blk) << c.src;
    }
}

}  // namespace
}  // namespace qv
