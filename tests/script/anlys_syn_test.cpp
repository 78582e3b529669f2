// SPDX-License-Identifier: GPL-3.0-or-later
// anlys_syn: statement analysis, combination rules and messages.
#include "script/anlys_syn.h"

#include "script/get_stmt.h"

#include "script_fixture.h"

namespace qv {
namespace {

using testing::ScriptTest;

struct AnlysSyn : ScriptTest {
    // One statement analysed as the run would, with the first error box.
    StmtCode analyse(const std::string& stmt, StmtMode mode = StmtMode::plain) {
        host.clear();
        e.run.stop_req = 0;
        return anlys_syn(e, stmt, mode);
    }
    std::string first_box() const {
        const auto b = host.boxes();
        return b.empty() ? "" : b[0].text;
    }
};

TEST_F(AnlysSyn, RefusedCombinationsPositionsAndParses) {
    struct Case {
        const char* stmt;
        StmtCode code;
        const char* box;
        const char* detail;  // status bar at the box ("" when none was set)
    } cases[] = {
        // Kinds that cannot share a statement, tested in the table's order.
        {"goto L1 x=1", stmt_with_goto, "goto 文と共には使用できません", ""},
        {"for(;;) goto L1", stmt_with_goto, "goto 文と共には使用できません", ""},
        {"goto L1 plot(1,y)", stmt_with_goto, "goto 文と共には使用できません", ""},
        {"stop(1,\"a\") x=1", stmt_with_stop, "stop 文と共には使用できません", ""},
        {"plot(1,y) stop(1,\"a\")", stmt_with_stop, "stop 文と共には使用できません", ""},
        {"x=1 plot(1,y)", stmt_with_expr, "= 文と共には使用できません", ""},
        // Kinds in the wrong place.
        {"x=1 if(1==1)", stmt_if_misplaced, "if()の位置が不正です", ""},
        {"plot(1,y) if(1==1)", stmt_if_misplaced, "if()の位置が不正です", ""},
        {"x=1 for(;;)", stmt_if_misplaced, "if()の位置が不正です", ""},
        {"plot(1,y) for(;;)", stmt_if_misplaced, "if()の位置が不正です", ""},
        {": x=1", stmt_bad_label, "ラベルが不正です", ""},
        // Parsers that fail give their kind's code.
        {"if(1==1", stmt_bad_if, "不正なｉｆ文です : 1", "UNPAIRED BRACKET : if()"},
        {"if(1 2)", stmt_bad_if, "不正なｉｆ文です : 1", "INVALID OPERATOR : if()"},
        {"if(==1)", stmt_bad_if, "不正なｉｆ文です : 1", "LEFT PARAMETER MISSING : if()"},
        {"if(1>=)", stmt_bad_if, "不正なｉｆ文です : 1", "RIGHT PARAMETER MISSING : if()"},
        {"xif(1==1)", stmt_bad_if, "不正なｉｆ文です : 1", "INVALID if( )"},
        {"xgoto L", stmt_bad_goto, "不正な ｇｏｔｏ 文です", "INVALID goto"},
        {"goto   ", stmt_bad_goto, "不正な ｇｏｔｏ 文です", "DESTINATION MISSING"},
        {"for(i=0)", stmt_bad_for, "不正なfor文です", "INITIAL CONDITION NOT DEFINED"},
        {"for(i=0;i<1)", stmt_bad_for, "不正なfor文です", "END CONDITION NOT DEFINED"},
        {"for(i=0;i<1;i=i+1", stmt_bad_for, "不正なfor文です", "UNPAIRED BRACKET"},
        {"stop(1)", stmt_bad_stop, "不正な ｓｔｏｐ 文です", "INVALID ARGUMENT : stop()"},
        {"stop(1,\"abc)", stmt_bad_stop, "不正な ｓｔｏｐ 文です", "INVALID ARGUMENT : stop()"},
        {"stop(1,\"abc%\")", stmt_bad_stop, "不正な ｓｔｏｐ 文です", "NO VARIABLEs : stop()"},
        {"stop(1,\"%abc\")", stmt_bad_stop, "不正な ｓｔｏｐ 文です", "INVALID ARGUMENT2 : stop()"},
        {"stop(1,\"a\"", stmt_bad_stop, "不正な ｓｔｏｐ 文です", "UNPAIRED BRACKET : stop()"},
        // A keyword inside a longer name is still that keyword, and refused.
        {"myplot(1,2)", stmt_bad_plot, "不正なプロット文です", ""},
        {"plot(1,2", stmt_bad_plot, "不正なプロット文です", "UNPAIRED BRACKET"},
        // With two blanks before "(" one stays: no keyword, an expression.
        {"plot  (1,y)", stmt_calc_failed, "不正な式です", "UNKNOWN FUNCTION :plot"},
        // Mixed case is no keyword either.
        {"If(1==1) x=1", stmt_calc_failed, "出力パラメータが不正です", "BRACKET ')' MISSING"},
        {"write(f,\"a\") x=1", stmt_with_write, "write 文と共には使用できません", ""},
        {"s = sigma(i,i=1,i<3,+1,i) plot(1,y)", stmt_with_plot, "ploth 文と共には使用できません",
         ""},
        {"L1: ln_solv(x)", stmt_label_misplaced, "ラベルの位置が不正です", ""},
        {"if(1==1) nroot(2,a)", stmt_if_misplaced, "if()の位置が不正です", ""},
        // The parsers of write, read, nroot, ln_solv and sigma.
        {"write(f)", stmt_bad_write, "不正な ｗｒｉｔｅ 文です", "INVALID STRING DATA"},
        {"write(f, a)", stmt_bad_write, "不正な ｗｒｉｔｅ 文です", "INVALID STRING DATA"},
        {"write(f, \"a)", stmt_bad_write, "不正な ｗｒｉｔｅ 文です", "UNPAIRED BRACKET"},
        {"write(f,\"a\"", stmt_bad_write, "不正な ｗｒｉｔｅ 文です", "UNPAIRED BRACKET"},
        {"xwrite(f,\"a\")", stmt_bad_write, "不正な ｗｒｉｔｅ 文です", "INVALID write()"},
        {"x = READ(1)", stmt_bad_read, "不正な read 文です", "INDEX NOT SPECIFIED"},
        {"x = read(1,2", stmt_bad_read, "不正な read 文です", "UNPAIRED BRACKET"},
        {"x = myread(1,2)", stmt_bad_read, "不正な read 文です", "INVALID read()"},
        {"nroot(0,a)", stmt_bad_nroot, "不正な nroot 文です", "INVALID 'ORDER' IN nroot"},
        {"nroot(2 a)", stmt_bad_nroot, "不正な nroot 文です", "INVALID ARGUMENT IN nroot"},
        {"nroot(2,a", stmt_bad_nroot, "不正な nroot 文です", "UNPAIRED BRACKET IN nroot"},
        {"ln_solv(x,y", stmt_bad_ln_solv, "不正な ln_solv 文です", "UNPAIRED BRACKET"},
        {"ln_solv(x{y)", stmt_bad_ln_solv, "不正な ln_solv 文です", "'{' BEFORE ')'"},
        {"s = SIGMA(i,1,i<3,+1)", stmt_bad_sigma, "sigma \t関数内の引数が正しくありません",
         "FEW ARGUMENT : SIGMA()"},
        {"s = sigma(i,i=1,i<3,+1,(i)", stmt_bad_sigma, "sigma \t関数内の引数が正しくありません",
         "UNPAIRED BRACKET : SIGMA()"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(analyse(c.stmt), c.code) << c.stmt;
        EXPECT_EQ(first_box(), c.box) << c.stmt;
        const auto b = host.boxes();
        // The detail goes to the status bar before the statement's box.
        std::string status_at_box;
        for (const auto& f : host.effects) {
            if (f.kind == testing::Effect::Box && f.text == c.box) break;
            if (f.kind == testing::Effect::Status) status_at_box = f.text;
        }
        EXPECT_EQ(status_at_box, c.detail) << c.stmt;
    }
}

TEST_F(AnlysSyn, AcceptedStatements) {
    e.params.set_lines({"a = 2"});
    struct Case {
        const char* stmt;
        const char* param;
        const char* value;  // "-": the parameter must not exist
    } cases[] = {
        {"L1: x = a*3", "x", "6.0000E0"},
        // What stands before the ':' belongs to the label and is not computed.
        {"y = 1 : z = 2", "y", "-"},
        {"y = 1 : z = 2", "z", "2.0000E0"},
        {"  : w = 5", "w", "5.0000E0"},
        {"if (a == 2) b = 1", "b", "1.0000E0"},
        {"IF(a != 2) c = 1", "c", "-"},
        // An expression with the end mark is not run.
        {"f = 1 end-of-seq", "f", "-"},
        {"g = 1; END-OF-SEQ", "g", "-"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(analyse(c.stmt), stmt_next) << c.stmt;
        EXPECT_EQ(value(c.param), c.value) << c.stmt;
        EXPECT_TRUE(host.boxes().empty()) << c.stmt << ": " << first_box();
    }
    // Reading parameters that exist changes nothing in the parameter area.
    e.params.set_modified(false);
    const auto changes = e.params.changes();
    EXPECT_EQ(analyse("if(a == 3) q = a"), stmt_next);
    EXPECT_FALSE(e.params.modified());
    EXPECT_EQ(e.params.changes(), changes);

    // The head of the statement is shown in Edit_Seq, then each statement of its block.
    analyse("if(a==2){ h = 1; }", StmtMode::block);
    std::vector<std::string> shown;
    for (const auto& f : host.effects)
        if (f.kind == testing::Effect::ExprBox) shown.push_back(f.text);
    EXPECT_EQ(shown, (std::vector<std::string>{"if(a==2)", " h = 1"}));
}

TEST_F(AnlysSyn, BlocksRunTheirStatementsInOrder) {
    e.params.set_lines({"a = 1"});
    struct Case {
        const char* stmt;
        std::vector<std::string> params;
    } cases[] = {
        {"if(a==1){ b = 1; c = b+1; }", {"a = 1", "b = 1.0000E0", "c = 2.0000E0"}},
        // Blanks after the last ';' are no statement.
        {"if(a==1){ b = 1;  \t }", {"a = 1", "b = 1.0000E0"}},
        {"if(a==2){ b = 1; }", {"a = 1"}},
        // A bare block runs nothing; so does an empty one.
        {"{ b = 1; }", {"a = 1"}},
        {"if(a==1){}", {"a = 1"}},
        // Nested blocks.
        {"if(a==1){ if(a>0){ b = 2; } c = 3; }", {"a = 1", "b = 2.0000E0", "c = 3.0000E0"}},
        // if() before for() with a block runs the block once, as the if() block.
        {"if(a==1) for(i=0; i<5; i=i+1){ b = 7; }", {"a = 1", "b = 7.0000E0"}},
    };
    for (const auto& c : cases) {
        e.params.set_lines({"a = 1"});
        EXPECT_EQ(analyse(c.stmt, StmtMode::block), stmt_next) << c.stmt << ": " << first_box();
        EXPECT_EQ(e.params.lines(), c.params) << c.stmt;
    }
}

// A block whose last statement has no ';' is reported, not cut short in
// silence: the statements before it have run.
TEST_F(AnlysSyn, AnUnterminatedLastStatementOfABlockIsReported) {
    struct Case {
        const char* stmt;
        StmtCode code;
        const char* box;
        std::vector<std::string> params;
    } cases[] = {
        {"if(a==1){ b = 1; c = 2 }",
         code_unterminated,
         "文が ; または } で終わっていません",
         {"a = 1", "b = 1.0000E0"}},
        {"if(a==1){ c = 2 }", code_unterminated, "文が ; または } で終わっていません", {"a = 1"}},
        {"if(a==1){ if(a>0){ b = 1 } c = 3; }",
         code_unterminated,
         "文が ; または } で終わっていません",
         {"a = 1"}},
        // A loop body reports it as a loop failure.
        {"for(i=0; i<2; i=i+1){ b = i; c = 2 }",
         stmt_for_failed,
         "for文が実行できません",
         {"a = 1", "i = 0.0", "b = 0.0"}},
        // A false condition runs nothing of the block.
        {"if(a==2){ c = 2 }", stmt_next, "", {"a = 1"}},
    };
    for (const auto& c : cases) {
        e.params.set_lines({"a = 1"});
        EXPECT_EQ(analyse(c.stmt, StmtMode::block), c.code) << c.stmt;
        EXPECT_EQ(first_box(), c.box) << c.stmt;
        if (c.code != stmt_next) {
            EXPECT_EQ(seen()[0].status, "UNTERMINATED STATEMENT IN BLOCK") << c.stmt;
        }
        EXPECT_EQ(e.params.lines(), c.params) << c.stmt;
    }
}

// Quoted text is opaque to the keyword, label and end-mark searches, and keeps
// its blanks.
TEST_F(AnlysSyn, QuotedTextHoldsNoKeywords) {
    e.params.set_lines({"x = 3"});
    struct Case {
        const char* stmt;
        const char* box;  // the stop() box shown
        StmtCode code;
    } cases[] = {
        {"stop(1, \"Result: %x%\")", "Result: 3.0000E0", stmt_next},
        {"stop(1, \"please goto home\")", "please goto home", stmt_next},
        {"stop(1, \"plot(this) and if(that)\")", "plot(this) and if(that)", stmt_next},
        {"stop(1, \"end-of-seq\")", "end-of-seq", stmt_next},
        {"stop(1, \"for(;;) IF( WRITE(\")", "for(;;) IF( WRITE(", stmt_next},
        {"stop(1, \"a (b) )\")", "a (b) )", stmt_next},
        // A label before it is still a label; the ':' in the string is text.
        {"L1: stop(1, \"x: %x%\")", "x: 3.0000E0", stmt_next},
        // A keyword outside the string is still found.
        {"stop(0, \"goto L1\")", "goto L1", stmt_interrupted},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(analyse(c.stmt), c.code) << c.stmt;
        ASSERT_EQ(host.boxes().size(), 1u) << c.stmt;
        EXPECT_EQ(first_box(), c.box) << c.stmt;
    }
    // Outside quotes the searches are as before.
    EXPECT_EQ(analyse("stop(1, \"a\") goto L1"), stmt_with_goto);
    EXPECT_EQ(analyse("y = 1 \"end-of-seq\""), stmt_calc_failed);
    EXPECT_EQ(value("y"), "-");
}

TEST(CarriesLabel, FirstOccurrenceOrANameBeforeItsColon) {
    struct Case {
        const char* stmt;
        const char* target;
        bool at_start, carries;
    } cases[] = {
        {"L1: x=1", "L1:", true, true},
        {"  L1: x=1", "L1:", true, true},
        // The end of a longer label counts when a blank follows it.
        {"xL1: x=1", "L1:", true, true},
        {"xL1:x=1", "L1:", true, false},
        // Blanks before the ':' are no part of the name.
        {"L1 : m = 1", "L1:", true, true},
        {"L1\t:m=1", "L1:", true, true},
        {"if(a>0){ L1 :b=1; L2 : c=2; }", "L2:", true, true},
        {"if(a>0){L1:b=1;}", "L1:", true, true},
        {"xL1 : m = 1", "L1:", true, false},
        // A label inside a quoted string is text.
        {"stop(1, \"L1: here\")", "L1:", true, false},
        {"stop(1, \"L1 : here\")", "L1:", true, false},
        {"stop(1, \"L1:\") L1: x=1", "L1:", true, true},
        // In a statement's own pieces an occurrence anywhere counts.
        {"xL1:x=1", "L1:", false, true},
        {" L1 : b=2", "L1:", false, true},
        {"stop(1, \"L1:\")", "L1:", false, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(carries_label(c.stmt, c.target, c.at_start), c.carries) << c.stmt;
}

TEST_F(AnlysSyn, AStopRequestInterruptsBeforeAnything) {
    e.run.stop_req = 1;
    EXPECT_EQ(anlys_syn(e, "x = 1", StmtMode::plain), stmt_interrupted);
    EXPECT_EQ(host.status, "中断しました");
    EXPECT_EQ(value("x"), "-");
    EXPECT_TRUE(host.boxes().empty());
    // An empty statement is no statement: nothing is shown.
    host.clear();
    EXPECT_EQ(anlys_syn(e, "", StmtMode::plain), stmt_next);
    EXPECT_TRUE(host.effects.empty());
}

TEST_F(AnlysSyn, DeepNestingEndsWithAMessage) {
    e.settings.rd_buf = 1'000'000;
    std::string blocks, brackets = "x = ", cond = "if(";
    for (int i = 0; i < 10000; ++i) {
        blocks += "if(1==1){";
        brackets += "(";
        cond += "(";
    }
    blocks += "y = 1;";
    brackets += "1";
    cond += "1";
    for (int i = 0; i < 10000; ++i) {
        blocks += "}";
        brackets += ")";
        cond += ")";
    }
    cond += "==1) z = 1;";
    EXPECT_EQ(run({blocks}), code_too_deep);
    // Reported where it was found and once more by the run.
    EXPECT_EQ(boxes(), (std::vector<std::string>{"ブロックの入れ子が深すぎます",
                                                 "ブロックの入れ子が深すぎます"}));
    EXPECT_EQ(value("y"), "-");
    EXPECT_EQ(e.run.depth, 0);

    // Brackets nest without recursion.
    host.clear();
    EXPECT_EQ(run({brackets + ";", cond}), seq_done);
    EXPECT_EQ(value("x"), "1.0000E0");
    EXPECT_EQ(value("z"), "1.0000E0");
}

}  // namespace
}  // namespace qv
