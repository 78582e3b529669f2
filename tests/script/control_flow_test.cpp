// SPDX-License-Identifier: GPL-3.0-or-later
// Labels, goto, if(), for() and stop() in runs.
#include "script/control_flow.h"

#include "script/anlys_syn.h"
#include "script_fixture.h"

namespace qv {
namespace {

using testing::ScriptTest;
using Lines = std::vector<std::string>;

using ControlFlow = ScriptTest;

TEST_F(ControlFlow, GotoForwardAndBackward) {
    // n counts the passes of a backward jump; the forward one skips a line.
    EXPECT_EQ(run({"n = 0;", "top: n = n + 1;", "if(n < 3) goto top;", "goto done;", "x = 1;",
                   "done: y = n;"}),
              seq_done);
    EXPECT_EQ(value("n"), "3.0000E0");
    EXPECT_EQ(value("y"), "3.0000E0");
    EXPECT_EQ(value("x"), "-");
    EXPECT_EQ(boxes(), Lines{"正常終了"});
}

TEST_F(ControlFlow, GotoTargetsAndLineNumbers) {
    // A target that ends a longer label is taken when a blank follows it;
    // one glued to more text is not.
    EXPECT_EQ(run({"goto L1;", "x = 1;", "XL1:y = 1;", "AL1: z = 1;"}), seq_done);
    EXPECT_EQ(value("x"), "-");
    EXPECT_EQ(value("y"), "-");
    EXPECT_EQ(value("z"), "1.0000E0");

    // Lines keep their numbers after a jump, blank and continued lines too.
    host.clear();
    EXPECT_TRUE(failed(run({"goto L;", "", "L: a = 1 +", "2;", "b = nosuch;"})));
    EXPECT_EQ(value("a"), "3.0000E0");
    ASSERT_FALSE(host.boxes().empty());
    bool saw = false;
    for (const auto& f : host.effects)
        saw = saw || (f.kind == testing::Effect::Label && f.text == "行番号: 5");
    EXPECT_TRUE(saw);
}

// A goto whose label is missing reads the whole data in vain; its error is
// shown at the goto's line, by the statement and again by the run loop.
TEST_F(ControlFlow, MissingLabelIsReportedAtTheGoto) {
    EXPECT_EQ(run({"a = 1;", "", "goto nowhere;", "b = 2;", "c = 3;"}), stmt_label_missing);
    const auto shown = seen();
    ASSERT_EQ(shown.size(), 2u);
    for (const auto& s : shown)
        EXPECT_EQ(s.label, "行番号: 3") << s.text;
    EXPECT_EQ(shown[0].text, "行き先のラベルが見つかりません");
    EXPECT_EQ(shown[0].status, "DESTINATION NOT FOUND");
    EXPECT_EQ(value("b"), "-");
}

// goto finds a label written with blanks before its ':' and never one inside
// a quoted string.
TEST_F(ControlFlow, GotoFindsLabelsWithBlanksNotInQuotes) {
    struct Case {
        Lines data;
        const char* name;
        const char* value;
    } cases[] = {
        {{"goto L1;", "x = 1;", "L1 : m = 1;"}, "m", "1.0000E0"},
        {{"goto L1;", "x = 1;", "L1 : m = 1;"}, "x", "-"},
        {{"goto L1;", "x = 1;", "  L1\t: m = 2;"}, "m", "2.0000E0"},
        {{"n = 0;", "top : n = n + 1;", "if(n < 3) goto top;"}, "n", "3.0000E0"},
        // A label in a string is text: the jump goes to the real one after it.
        {{"goto L1;", "stop(1, \"L1: not here\");", "x = 1;", "L1: m = 3;"}, "x", "-"},
        {{"goto L1;", "stop(1, \"L1 : nor here\");", "x = 1;", "L1: m = 3;"}, "m", "3.0000E0"},
        // In a block of the same statement too.
        {{"k = 0;", "if(k == 0){ L : k = k + 1; if(k < 5) goto L; m = 1; }"}, "k", "2.0000E0"},
    };
    for (const auto& c : cases) {
        host.clear();
        e.params.set_lines({});
        EXPECT_EQ(run(c.data), seq_done) << c.data[2 % c.data.size()] << ": " << boxes()[0];
        EXPECT_EQ(value(c.name), c.value) << c.data[c.data.size() - 1];
    }
    // A label only inside a string is not found.
    host.clear();
    EXPECT_TRUE(failed(run({"goto L1;", "stop(1, \"L1: here\");"})));
    EXPECT_EQ(boxes()[0], "行き先のラベルが見つかりません");
}

TEST_F(ControlFlow, GotoToAMissingLabel) {
    EXPECT_TRUE(failed(run({"a = 1;", "goto nowhere;", "b = 2;"})));
    EXPECT_EQ(value("b"), "-");
    const auto b = boxes();
    ASSERT_EQ(b.size(), 2u);
    EXPECT_EQ(b[0], "行き先のラベルが見つかりません");
    EXPECT_EQ(b[1], "行き先のラベルが見つかりません");
    // The whole data was read once in the search.
    EXPECT_EQ(seen()[0].status, "DESTINATION NOT FOUND");
}

TEST_F(ControlFlow, GotoInsideABlock) {
    // The label in the same statement: its piece runs, the rest is skipped.
    EXPECT_EQ(run({"k = 0;", "if(k == 0){ L: k = k + 1; if(k < 5) goto L; m = 1; }", "n = k;"}),
              seq_done);
    EXPECT_EQ(value("k"), "2.0000E0");
    EXPECT_EQ(value("m"), "-");
    EXPECT_EQ(value("n"), "2.0000E0");

    // A label elsewhere: the block is left and the run goes on there.
    host.clear();
    e.params.clear();
    EXPECT_EQ(run({"for(i=0; ; i=i+1){ if(i >= 3) goto out; s = i; }", "t = 1;", "out: u = s;"}),
              seq_done);
    EXPECT_EQ(value("t"), "-");
    EXPECT_EQ(value("u"), "2.0000E0");
}

TEST_F(ControlFlow, ForLoops) {
    struct Case {
        Lines lines;
        const char* param;
        const char* value;
    } cases[] = {
        {{"s = 0;", "for(i=1; i<=4; i=i+1){ s = s + i; }"}, "s", "1.0000E1"},
        // Without a block the expression is the body.
        {{"s = 0;", "for(i=0; i<3; i=i+1) s = s + 2;"}, "s", "6.0000E0"},
        {{"s = 0;", "for(i=0; i<3; i=i+1){ for(j=0; j<2; j=j+1){ s = s + 1; } }"}, "s", "6.0000E0"},
        {{"s = 5;", "for(i=0; i<0; i=i+1){ s = 1; }"}, "s", "5.0000E0"},
        // An empty initial or change condition does nothing.
        {{"i = 0;", "for(; i<3; ){ i = i + 1; }"}, "i", "3.0000E0"},
    };
    for (const auto& c : cases) {
        e.params.clear();
        host.clear();
        EXPECT_EQ(run(c.lines), seq_done) << c.lines[1];
        EXPECT_EQ(value(c.param), c.value) << c.lines[1];
        EXPECT_EQ(boxes(), Lines{"正常終了"}) << c.lines[1];
    }
}

TEST_F(ControlFlow, ForFailures) {
    struct Case {
        const char* stmt;
        const char* box;
        const char* detail;
    } cases[] = {
        {"for(i; i<3; i=i+1) x = 1;", "不正なfor文です", "INVALID INITIAL CONDITION"},
        {"for(i=0; i; i=i+1) x = 1;", "不正なfor文です", "INVALID END CONDITION"},
        {"for(i=0; i<3; i+1) x = 1;", "for文が実行できません", "INVALID CHANGE CONDITION"},
    };
    for (const auto& c : cases) {
        e.params.clear();
        host.clear();
        EXPECT_TRUE(failed(run({c.stmt}))) << c.stmt;
        const auto b = seen();
        ASSERT_EQ(b.size(), 2u) << c.stmt;
        EXPECT_EQ(b[0].text, c.box) << c.stmt;
        EXPECT_EQ(b[0].status, c.detail) << c.stmt;
        EXPECT_EQ(b[1].text, c.box) << c.stmt;
    }
    // A body statement that fails is reported, then the loop.
    host.clear();
    EXPECT_TRUE(failed(run({"for(i=0; i<3; i=i+1){ x = nosuch; }"})));
    const auto b = boxes();
    ASSERT_GE(b.size(), 3u);
    EXPECT_EQ(b[b.size() - 3], "式が計算できません");
    EXPECT_EQ(b[b.size() - 2], "for文が実行できません");
    EXPECT_EQ(b.back(), "for文が実行できません");
}

// Values are stored at `digit` digits and computed at 14: a change that
// computes a new value but stores the text the variable had can never end
// the loop, so the loop ends with a message naming the variable. Passes counted with exact integers
// (python3) for the loops that end.
TEST_F(ControlFlow, ForWhoseChangeCannotMoveItsVariable) {
    const std::string stuck = "for文の変数が変化しません : 有効桁数を増やしてください";
    struct Case {
        const char* stmt;
        int digit;
        const char* n;      // passes run
        const char* var;    // "" when the loop ends normally
        const char* value;  // its value at the end
    } cases[] = {
        {"for(i = 99990; i < 100020; i = i + 1){ n = n + 1; }", 5, "1.1000E1", "i", "1.0000E5"},
        {"for(i = 99990; i < 100020; i = i + 1){ n = n + 1; }", 6, "3.00000E1", "", "1.00020E5"},
        {"for(i = -99990; i > -100020; i = i - 1){ n = n + 1; }", 5, "1.1000E1", "i", "-1.0000E5"},
        // Without a block, at the first pass, with an indexed name, with no
        // end condition.
        {"for(x = 1; x < 2; x = x + 0.00001) n = n + 1;", 5, "2.0000E0", "x", "1.0000E0"},
        {"for(v[1] = 99999; v[1] < 100020; v[1] = v[1] + 1) n = n + 1;", 5, "2.0000E0", "v[1]",
         "1.0000E5"},
        {"for(i = 1e5; ; i = i + 1){ n = n + 1; }", 5, "2.0000E0", "i", "1.0000E5"},
        // Every value is rounded to 14 digits: past 1E14 a step of one is
        // taken back by that rounding, at any digit count.
        {"for(i = 99999999999990; n < 30; i = i + 1){ n = n + 1; }", 14, "1.1000000000000E1", "i",
         "1.0000000000000E14"},
        {"for(i = -199999999999990; n < 30; i = i - 1){ n = n + 1; }", 14, "2.0000000000000E0", "i",
         "-1.9999999999999E14"},
        {"for(x = 1; n < 30; x = x + 1E-14) n = n + 1;", 14, "2.0000000000000E0", "x",
         "1.0000000000000E0"},
        // A change that computes the value it had is the user's choice.
        {"for(i = 0; i < 3; i = i){ i = i + 1; n = n + 1; }", 5, "3.0000E0", "", "3.0000E0"},
        {"for(i = 1E14; n < 3; i = i){ n = n + 1; }", 14, "3.0000000000000E0", "",
         "1.0000000000000E14"},
        {"for(i = 0; n < 3; i = i + 0){ n = n + 1; }", 14, "3.0000000000000E0", "", "0.0"},
        {"for(i = 0; i < 1; i = i * 1){ n = n + 1; i = 1; }", 5, "1.0000E0", "", "1.0000E0"},
        // The body moves the variable on: the change need not.
        {"for(i = 0; i < 9; i = i + 1e-9){ i = i + 1; n = n + 1; }", 5, "9.0000E0", "", "9.0000E0"},
    };
    for (const auto& c : cases) {
        e.params.clear();
        host.clear();
        e.settings.digit = c.digit;
        const StmtCode r = run({"n = 0;", c.stmt});
        const std::string var = c.stmt[4] == 'v' ? "v[1]" : std::string(1, c.stmt[4]);
        EXPECT_EQ(value("n"), c.n) << c.stmt;
        EXPECT_EQ(value(var), c.value) << c.stmt;
        const auto b = seen();
        if (*c.var == '\0') {
            EXPECT_EQ(r, seq_done) << c.stmt;
            EXPECT_EQ(boxes(), Lines{"正常終了"}) << c.stmt;
            continue;
        }
        EXPECT_EQ(r, code_loop_stuck) << c.stmt;
        ASSERT_EQ(b.size(), 2u) << c.stmt;
        for (const auto& box : b) {
            EXPECT_EQ(box.text, stuck) << c.stmt;
            EXPECT_EQ(box.status, std::string("LOOP VARIABLE UNCHANGED : ") + c.var) << c.stmt;
            EXPECT_EQ(box.label, "行番号: 2") << c.stmt;
        }
    }

    // Inside another loop: reported where it happens, then the outer loop fails.
    e.settings.digit = 5;
    host.clear();
    EXPECT_EQ(run({"for(a = 0; a < 2; a = a + 1){ for(b = 1e5; b < 100010; b = b + 1){ } }"}),
              stmt_for_failed);
    EXPECT_EQ(boxes(), (Lines{stuck, "for文が実行できません", "for文が実行できません"}));
    EXPECT_EQ(value("a"), "0.0");
}

TEST_F(ControlFlow, ConditionsCompareTheShownValues) {
    struct Case {
        const char* cond;
        int digit;
        IfResult result;
    } cases[] = {
        {"1 == 1", 5, if_true},        {"1 != 1", 5, if_false},         {"2 >= 2", 5, if_true},
        {"1 <= 0", 5, if_false},       {"3 > 2", 5, if_true},           {"3 < 2", 5, if_false},
        {"1.000001 == 1", 5, if_true}, {"1.000001 == 1", 14, if_false},
    };
    for (const auto& c : cases) {
        e.settings.digit = c.digit;
        std::string text = c.cond, left, right;
        int op = 0;
        ASSERT_EQ(anl_if(e, IfMode::condition_only, text, 0, left, right, op), if_split) << c.cond;
        EXPECT_EQ(exe_if(e, left, right, op), c.result) << c.cond << " " << c.digit;
    }
    e.settings.digit = 5;
    std::string l, r;
    int op = 0;
    EXPECT_EQ(exe_if(e, "nosuch", "1", if_eq), if_uncomputed);
    EXPECT_EQ(exe_if(e, "1", "1", 9), if_false);
    // The first operator text found anywhere decides.
    struct Split {
        const char* cond;
        const char* left;
        int op;
        const char* right;
    } splits[] = {
        {"a >= b", "a", if_ge, "b"},
        {"a = < b", "a=", if_lt, "b"},
        {"a < b == c", "a<b", if_eq, "c"},
        {" x + 1 \t!= y ", "x+1", if_ne, "y"},
    };
    for (const auto& s : splits) {
        std::string text = s.cond;
        ASSERT_EQ(anl_if(e, IfMode::condition_only, text, 0, l, r, op), if_split) << s.cond;
        EXPECT_EQ(l, s.left) << s.cond;
        EXPECT_EQ(op, s.op) << s.cond;
        EXPECT_EQ(r, s.right) << s.cond;
    }
}

TEST_F(ControlFlow, StopBoxesAndAnswers) {
    struct Case {
        const char* stmt;
        std::vector<Answer> answers;
        const char* caption;  // nullptr: no box
        bool goes_on;
    } cases[] = {
        {"stop(0, \"end\");", {}, "終了します", false},
        {"stop(1, \"note\");", {}, "続行します", true},
        {"stop(2, \"quit?\");", {Answer::Yes}, "中止しますか？", false},
        {"stop(2, \"quit?\");", {Answer::No}, "中止しますか？", true},
        {"stop(7, \"never\");", {}, nullptr, true},
        {"stop(n, \"mode 0\");", {}, "終了します", false},
    };
    for (const auto& c : cases) {
        e.params.clear();
        host.clear();
        host.answers.assign(c.answers.begin(), c.answers.end());
        const StmtCode r = run({"a = 1;", c.stmt, "b = 2;"});
        EXPECT_EQ(value("b"), c.goes_on ? "2.0000E0" : "-") << c.stmt;
        const auto b = host.boxes();
        if (c.goes_on) {
            EXPECT_EQ(r, seq_done) << c.stmt;
            ASSERT_EQ(b.size(), c.caption ? 2u : 1u) << c.stmt;
            EXPECT_EQ(b.back().text, "正常終了");
        } else {
            EXPECT_EQ(r, stmt_interrupted) << c.stmt;
            ASSERT_EQ(b.size(), 1u) << c.stmt;
            EXPECT_EQ(host.status, "中断しました") << c.stmt;
        }
        if (c.caption) {
            EXPECT_EQ(b[0].caption, c.caption) << c.stmt;
        }
    }
}

TEST_F(ControlFlow, StopPlaceholders) {
    e.params.set_lines({"x = 2", "y = 0.5"});
    struct Case {
        const char* stmt;
        const char* text;
    } cases[] = {
        {"stop(1, \"x=%x%, y=%y% done\");", "x=2.0000E0, y=5.0000E-1 done"},
        {"stop(1, \"100%% of %x*3% %%\");", "100% of 6.0000E0 %"},
        {"stop(1, \"%x%\");", "2.0000E0"},
        {"stop(1);", nullptr},
        {"stop(1, no quote);", ""},
    };
    for (const auto& c : cases) {
        host.clear();
        run({c.stmt});
        const auto b = host.boxes();
        if (!c.text) {
            EXPECT_EQ(b[0].text, "不正な ｓｔｏｐ 文です") << c.stmt;
            continue;
        }
        ASSERT_EQ(b.size(), 2u) << c.stmt;
        EXPECT_EQ(b[0].text, c.text) << c.stmt;
    }
    // The value of a placeholder is the last result; one that fails ends the run.
    EXPECT_EQ(e.calc.last_result, "2.0000E0");
    host.clear();
    EXPECT_EQ(run({"stop(1, \"%nosuch%\");", "z = 1;"}), stmt_bad_stop);
    EXPECT_EQ(value("z"), "-");
    EXPECT_EQ(host.boxes().back().text, "不正な ｓｔｏｐ 文です");
}

// A condition or a stop() placeholder that cannot be computed is an answer of
// its own, which the statement turns into its failure: the calculation's box,
// the statement's, and the run ends with it before the next statement.
TEST_F(ControlFlow, AnOperandNotComputedFailsItsStatement) {
    const std::string unknown = "パラメータの値が定義されていません";
    struct Case {
        const char* stmt;
        StmtCode code;
        const char* box;
    } cases[] = {
        {"if(nosuch == 1) x = 1;", stmt_if_uncomputed, "不正なｉｆ文です : 2"},
        {"if(1 == nosuch){ x = 1; }", stmt_if_uncomputed, "不正なｉｆ文です : 2"},
        {"for(i=0; i<nosuch; i=i+1){ x = i; }", stmt_bad_for, "不正なfor文です"},
        {"stop(1, \"v %nosuch%\");", stmt_bad_stop, "不正な ｓｔｏｐ 文です"},
    };
    for (const auto& c : cases) {
        e.params.clear();
        host.clear();
        EXPECT_EQ(run({c.stmt, "z = 1;"}), c.code) << c.stmt;
        EXPECT_EQ(value("x"), "-") << c.stmt;
        EXPECT_EQ(value("z"), "-") << c.stmt;
        EXPECT_EQ(boxes(), (Lines{unknown, c.box, c.box})) << c.stmt;
    }
    // A condition that holds or not is no failure.
    e.params.clear();
    host.clear();
    EXPECT_EQ(run({"if(1 == 2) x = 1;", "if(2 == 2) y = 1;"}), seq_done);
    EXPECT_EQ(value("x"), "-");
    EXPECT_EQ(value("y"), "1.0000E0");
}

}  // namespace
}  // namespace qv

namespace qv {
namespace {

// A loop's if() blocks are cut once and run on every pass whose condition
// holds, nested blocks and a block left by goto included; python3 gives the
// same counts for the same loop.
TEST_F(ControlFlow, IfBlocksInsideALoopRunOnEveryPassTheyHold) {
    EXPECT_EQ(run({"c = 0;", "d = 0;", "f = 0;",
                   "for(i=0; i<30; i=i+1){ if(i%3 == 0){ c = c + 1; if(i%2 == 0){ d = d + i; } } "
                   "if(i > 25){ goto done; } f = f + 1; }",
                   "done: g = f;"}),
              seq_done);
    EXPECT_EQ(value("c"), "9.0000E0");  // i = 0, 3, ..., 24 (the pass at 27 never comes)
    EXPECT_EQ(value("d"), "6.0000E1");  // 0 + 6 + 12 + 18 + 24
    EXPECT_EQ(value("f"), "2.6000E1");  // i = 0 .. 25
    EXPECT_EQ(value("g"), "2.6000E1");
}

}  // namespace
}  // namespace qv
