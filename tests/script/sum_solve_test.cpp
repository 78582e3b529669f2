// SPDX-License-Identifier: GPL-3.0-or-later
// sigma(), ln_solv() and nroot() statements in runs.
#include <gmock/gmock.h>

#include <algorithm>
#include <deque>

#include "core/solv_calc.h"
#include "script/anlys_syn.h"
#include "script_fixture.h"

namespace qv {
namespace {

using testing::ScriptTest;
using Lines = std::vector<std::string>;
using ::testing::Contains;

struct SumSolve : ScriptTest {
    std::string first_status() const {
        const auto s = seen();
        return s.empty() ? "" : s[0].status;
    }
    // The value of an expression over the current parameters.
    double eval(const std::string& expr) {
        std::string out;
        EXPECT_TRUE(ok(solv_calc(e, expr, calc_silent, out))) << expr;
        return std::stod(out);
    }
};

TEST_F(SumSolve, SigmaSums) {
    struct Case {
        const char* stmt;
        const char* sum;
    } cases[] = {
        {"s = sigma(k, k=1, k<=4, +1, k*k);", "3.0000E1"},
        {"s = SIGMA(k, k=4, k>=1, -1, k);", "1.0000E1"},
        {"s=sigma(k,k=0,k<=1,+0.25,POW(k,2));", "1.8750E0"},
        // A false end condition at the start assigns 0, formatted as a result.
        {"s = sigma(k, k=5, k<5, +1, k);", "0.0"},
        // The summand may use other parameters and index names.
        {"s = sigma(j, j=1, j<=3, +1, a*j);", "1.2000E1"},
    };
    for (const auto& c : cases) {
        e.params.set_lines({"a = 2"});
        host.clear();
        EXPECT_EQ(run({c.stmt}), seq_done) << c.stmt;
        EXPECT_EQ(value("s"), c.sum) << c.stmt;
        EXPECT_EQ(host.result, c.sum) << c.stmt;
    }
    e.params.set_lines({});
    ASSERT_EQ(run({"n = 3;", "t[n] = sigma(i, i=1, i<=n, +1, i);"}), seq_done);
    EXPECT_EQ(value("t[3]"), "6.0000E0");
    EXPECT_EQ(value("i"), "4.0000E0");
}

TEST_F(SumSolve, SigmaRefusals) {
    struct Case {
        const char* stmt;
        const char* box;     // the first box
        const char* status;  // the status bar at the statement's box
    } cases[] = {
        {"s = sigma(k, k=1, k<=4, 1, k);", "SIGMA関数の増分に符号がありません", "1"},
        {"s = sigma(k, k=1, k<=4, +1);", "sigma \t関数内の引数が正しくありません",
         "FEW ARGUMENT : SIGMA()"},
        {"sigma(k, k=1, k<=4, +1, k);", "出力パラメータ名が不正です", ""},
        {"s = sigma(k, 1, k<=4, +1, k);", "sigma \t関数内の引数が正しくありません",
         "INVALID INITIAL CONDITION"},
        {"s = sigma(k, k=1, k<=4, +1, 1/(k-3));", "式が計算できません", ""},
        // A finite sum that rounds past the largest double at five digits.
        {"s = sigma(k, k=1, k<=2, +1, 8.9884e307);", "sigma \t関数内の引数が正しくありません",
         "NUMBER OVER RANGE : 1.7977E308"},
        // A block after sigma() would be lost: refused.
        {"s = sigma(k, k=1, k<=4, +1, k){x = 1;}", "sigma \t関数内の引数が正しくありません",
         "BLOCK AFTER SIGMA()"},
    };
    for (const auto& c : cases) {
        e.params.set_lines({});
        host.clear();
        EXPECT_EQ(run({c.stmt}), stmt_bad_sigma) << c.stmt;
        EXPECT_THAT(boxes(), Contains("sigma \t関数内の引数が正しくありません")) << c.stmt;
        ASSERT_FALSE(boxes().empty());
        EXPECT_EQ(boxes()[0], c.box) << c.stmt;
        if (*c.status) {
            EXPECT_EQ(first_status(), c.status) << c.stmt;
        }
        EXPECT_EQ(value("s"), "-") << c.stmt;
        EXPECT_EQ(value("x"), "-") << c.stmt;
    }
    // A failing summand leaves the loop variable at its last value.
    EXPECT_EQ(run({"s = sigma(k, k=1, k<=4, +1, 1/(k-3));"}), stmt_bad_sigma);
    EXPECT_EQ(value("k"), "3.0000E0");
}

TEST_F(SumSolve, SigmaStopsAtAPause) {
    // The summand is a statement: a pause before it ends the sum unassigned.
    e.run.stop_req = 1;
    EXPECT_EQ(anlys_syn(e, "s = sigma(k, k=1, k<=4, +1, k)", StmtMode::plain), stmt_interrupted);
    EXPECT_EQ(value("s"), "-");
    EXPECT_EQ(host.status, "中断しました");
}

TEST_F(SumSolve, LnSolvAppendsTheSolutions) {
    e.params.set_lines({"x = 7", "y = 8"});
    const Lines seq = {"ln_solv(x, y){", "x + y = 3;", "x - y = 1;", "}", "z = 1;"};
    ASSERT_EQ(run(seq), seq_done);
    Lines appended(host.expression_lines.begin() + static_cast<long>(seq.size()),
                   host.expression_lines.end());
    EXPECT_EQ(appended, (Lines{"x  =", "-4", "/", "-2", ";", "y  =", "-1", "/", "-1", ";"}));
    // The solutions are not assigned; the run goes on after the statement.
    EXPECT_EQ(value("x"), "7");
    EXPECT_EQ(value("y"), "8");
    EXPECT_EQ(value("z"), "1.0000E0");
}

TEST_F(SumSolve, LnSolvSymbolicSolutionsSatisfyTheSystem) {
    ASSERT_EQ(run({"ln_solv(u,v){a*u+v=c;u-b*v=0;}"}), seq_done);
    const Lines& l = host.expression_lines;
    ASSERT_EQ(l.size(), 11u);
    // Substituted back with numbers: a*u + v = c and u - b*v = 0.
    e.params.set_lines({"a = 2", "b = 3", "c = 14"});
    const double u = eval("(" + l[2] + ")/(" + l[4] + ")");
    const double v = eval("(" + l[7] + ")/(" + l[9] + ")");
    EXPECT_NEAR(2 * u + v, 14, 1e-9);
    EXPECT_NEAR(u - 3 * v, 0, 1e-9);
}

TEST_F(SumSolve, LnSolvRefusals) {
    struct Case {
        const char* stmt;
        const char* detail;
    } cases[] = {
        {"ln_solv(x,y){x+y=3;x-y=1;x=2;}", "VARIABLE AND EQUATION UNMATCH"},
        {"ln_solv(x,y){x+y=3;}", "VARIABLE AND EQUATION UNMATCH"},
        {"ln_solv(x);", "VARIABLE AND EQUATION UNMATCH"},
        // A second "=" would leave part of the equation out.
        {"ln_solv(x){x=y=1;}", "INVALID EQUATION : x=y=1"},
        {"ln_solv(x){x+1;}", "INVALID EQUATION : x+1"},
    };
    for (const auto& c : cases) {
        host.clear();
        host.expression_lines.clear();
        EXPECT_EQ(run({c.stmt}), stmt_ln_solv_failed) << c.stmt;
        EXPECT_EQ(boxes()[0], "ln_solv 文が実行できません") << c.stmt;
        EXPECT_EQ(first_status(), c.detail) << c.stmt;
        EXPECT_EQ(host.expression_lines.size(), 1u) << c.stmt;
    }
}

// A banded 9 x 9 with long names outgrows the first capacity: the statement
// asks as the command does, and goes on with the larger buffers or fails.
TEST_F(SumSolve, LnSolvEnlargesTheBuffersWhenAllowed) {
    e.settings.pn_buf = 400;
    e.settings.rd_buf = 100000;
    Lines seq{"ln_solv(x1,x2,x3,x4,x5,x6,x7,x8,x9){"};
    for (int i = 1; i <= 9; ++i) {
        std::string eq;
        for (int j = std::max(1, i - 2); j <= std::min(9, i + 2); ++j)
            eq += (eq.empty() ? "a" : "+a") + std::to_string(i) + "_" + std::to_string(j) +
                  std::string(360, 'z') + "*x" + std::to_string(j);
        seq.push_back(eq + "=b" + std::to_string(i) + ";");
    }
    seq.push_back("}");
    for (Answer answer : {Answer::Ok, Answer::Cancel}) {
        host.clear();
        host.answers = {answer};
        const StmtCode r = run(seq);
        EXPECT_THAT(boxes(), Contains("バッファーを拡大して再度計算しますか？"));
        if (answer == Answer::Ok) {
            EXPECT_EQ(r, seq_done);
            ASSERT_EQ(host.expression_lines.size(), seq.size() + 45);
            EXPECT_EQ(host.expression_lines[seq.size()], "x1  =");
            EXPECT_EQ(host.expression_lines.back(), ";");
        } else {
            EXPECT_EQ(r, stmt_ln_solv_failed);
            EXPECT_EQ(as_shown(r), -211);
            EXPECT_THAT(boxes(), Contains("ln_solv 文が実行できません"));
            EXPECT_EQ(host.expression_lines.size(), seq.size());
        }
    }
}

// The equation buffers too: each OK doubles them until the cleared form fits.
TEST_F(SumSolve, LnSolvEnlargesTheEquationBuffersWhenAllowed) {
    const std::string f = "(a+b+c+d+e)";
    const Lines seq{"ln_solv(x,y){x*" + f + "*" + f + "*" + f + "*" + f + "*" + f + "+y=1;x-y=2;}"};
    host.answers = std::deque<Answer>(8, Answer::Ok);
    ASSERT_EQ(run(seq), seq_done);
    EXPECT_THAT(boxes(), Contains("バッファーを拡大して再度計算しますか？"));
    EXPECT_EQ(host.expression_lines.size(), 11u);
    host.clear();
    host.answers = {Answer::Cancel};
    EXPECT_EQ(as_shown(run(seq)), -211);
    EXPECT_THAT(boxes(), Contains("ln_solv 文が実行できません"));
    EXPECT_EQ(host.expression_lines.size(), 1u);
}

// One equation in one unknown: the matrix cells hold the whole left side.
TEST_F(SumSolve, LnSolvOfOneEquation) {
    ASSERT_EQ(run({"ln_solv(x){x=5;}"}), seq_done);
    const Lines& l = host.expression_lines;
    ASSERT_EQ(l.size(), 6u);
    EXPECT_EQ(l[1], "x  =");
    EXPECT_DOUBLE_EQ(eval("(" + l[2] + ")/(" + l[4] + ")"), 5);
}

TEST_F(SumSolve, NrootIsCheckedAndDoesNothing) {
    e.params.set_lines({"p = 1"});
    EXPECT_EQ(run({"nroot(2, p){1; 2; 3;}", "nroot(1, q);"}), seq_done);
    EXPECT_EQ(e.params.lines(), (Lines{"p = 1"}));
    struct Case {
        const char* stmt;
        const char* detail;
    } cases[] = {
        {"nroot(0, p){1;}", "INVALID 'ORDER' IN nroot"},
        {"nroot(-1, p);", "INVALID 'ORDER' IN nroot"},
        {"nroot(1, p){1; 2; 3;}", "INVALID COEFFICIENT : nroot"},
        {"nroot(1, p){1; 2}", "INVALID COEFFICIENT : nroot"},
    };
    for (const auto& c : cases) {
        host.clear();
        EXPECT_EQ(run({c.stmt}), stmt_bad_nroot) << c.stmt;
        EXPECT_EQ(boxes()[0], "不正な nroot 文です") << c.stmt;
        EXPECT_EQ(first_status(), c.detail) << c.stmt;
    }
}

}  // namespace
}  // namespace qv
