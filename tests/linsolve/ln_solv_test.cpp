// SPDX-License-Identifier: GPL-3.0-or-later
// The 線形解放 command over a selection of the expression data.
#include <cmath>
#include <deque>
#include <random>

#include "core/solv_calc.h"
#include "linsolve/linsolve.h"
#include "linsolve/ln_solv.h"
#include "linsolve_fixture.h"
#include "symbolic/term_form.h"

namespace qv::testing {
namespace {

using Lines = std::vector<std::string>;
using Answers = std::deque<Answer>;

class LnSolv : public LinsolveTest {
  protected:
    SymCode run(const std::string& selection, std::optional<Lines> check) {
        host.effects.clear();
        host.expression_lines.clear();
        host.selection = selection;
        dialog.check = std::move(check);
        dialog.shown.clear();
        return ln_solv(e, dialog);
    }
};

TEST_F(LnSolv, AppendsFiveLinesPerVariable) {
    struct Case {
        const char* selection;
        Lines vars;
        Lines lines;
    } cases[] = {
        {"x+y=3;x-y=1;", {"x", "y"}, {"x  =", "-4", "/", "-2", ";", "y  =", "-1", "/", "-1", ";"}},
        // line breaks (also inside an equation) and blanks are ignored
        {"x +\r\n y = 3;\n x-y\n=1;\n",
         {"x", "y"},
         {"x  =", "-4", "/", "-2", ";", "y  =", "-1", "/", "-1", ";"}},
        // the variables in the order of the dialog's list; equal numbers
        // are common factors like any other
        {"y+x=3;x-y=1;", {"x", "y"}, {"y  =", "+1", "/", "+1", ";", "x  =", "+4", "/", "+2", ";"}},
        {"a*x+b*y=p;c*x+d*y=q;",
         {"x", "y"},
         {"x  =", "+d*p-b*q", "/", "+a*d-b*c", ";", "y  =", "+a*q-c*p", "/", "+a*d-b*c", ";"}},
        {"a*x+b*y+c*z=p;d*x+e*y+f*z=q;g*x+h*y+i*z=r;",
         {"x", "y", "z"},
         {"x  =", "+e*i*p-f*h*p-b*i*q+b*f*r+c*h*q-c*e*r", "/",
          "+a*e*i-a*f*h-b*d*i+b*f*g+c*d*h-c*e*g", ";", "y  =",
          "+a*i*q-a*f*r-d*i*p+f*g*p+c*d*r-c*g*q", "/", "+a*e*i-a*f*h-b*d*i+b*f*g+c*d*h-c*e*g", ";",
          "z  =", "+a*e*r-a*h*q-b*d*r+b*g*q+d*h*p-e*g*p", "/",
          "+a*e*i-a*f*h-b*d*i+b*f*g+c*d*h-c*e*g", ";"}},
        // fractions are cleared and terms sorted to their sides first
        {"x/a=y/b+1;x+y-c=0;",
         {"x", "y"},
         {"x  =", "+a*b+a*c", "/", "+b+a", ";", "y  =", "+b*c-a*b", "/", "+b+a", ";"}},
        // one variable: the right side over the coefficient, as they are
        {"2*a*x=b+3;", {"x"}, {"x  =", "+b+3", "/", "+2*a", ";"}},
        {"x=5;", {"x"}, {"x  =", "+5", "/", "+1", ";"}},
        {"-x=5;", {"x"}, {"x  =", "+5", "/", "-1", ";"}},
        // decimal coefficients in the first row
        {"1.5*x+2.5*y=1;x-y=0;",
         {"x", "y"},
         {"x  =", "-1", "/", "-4", ";", "y  =", "-1", "/", "-4", ";"}},
        {"4*x+6*y=b;", {"x"}, {"x  =", "-6*y+b", "/", "+4", ";"}},
        // right sides longer than the element capacity E (2 x 2 x 4 here)
        {"x+y=a+b+c+d+f+g+h+k+m+n+p+q;x-y=1;",
         {"x", "y"},
         {"x  =", "-a-b-c-d-f-g-h-k-m-n-p-q-1", "/", "-2", ";",
          "y  =", "+1-a-b-c-d-f-g-h-k-m-n-p-q", "/", "-2", ";"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(run(c.selection, c.vars), SymCode{0}) << c.selection;
        EXPECT_EQ(host.expression_lines, c.lines) << c.selection;
        EXPECT_EQ(box_texts(), Lines{}) << c.selection;
    }
}

// The solution put back into the equations at random values of the other
// names: every equation holds (the value of a seq summed term by term).
class LnSolvBySubstitution : public LnSolv {
  protected:
    bool value(const std::string& text, double& v) {
        std::string out;
        if (failed(solv_calc(e, text, calc_silent, out))) return false;
        v = e.calc.last_value;
        return true;
    }
    bool seq_value(std::string seq, double& sum) {
        TermArray terms;
        if (count_of(getstrm(e, seq, terms, term_count_for(seq.size()), 1 << 20)) <= 0)
            return false;
        sum = 0;
        for (const auto& t : terms) {
            double v = 0;
            if (!value(t, v)) return false;
            sum += v;
        }
        return true;
    }
    void holds(const std::string& selection, const Lines& vars, const Lines& params) {
        SCOPED_TRACE(selection);
        ASSERT_EQ(run(selection, vars), SymCode{0});
        ASSERT_EQ(box_texts(), Lines{});
        const Lines lines = host.expression_lines;
        ASSERT_EQ(lines.size(), 5 * vars.size());
        std::mt19937 rng(7);
        for (int sample = 0; sample < 3; ++sample) {
            Lines set;
            for (const auto& p : params) {
                const double v = std::uniform_real_distribution<double>(0.5, 2.5)(rng);
                set.push_back(p + " = " + std::to_string(v));
            }
            e.params.set_lines(set);
            Lines solved = set;
            for (size_t j = 0; j < lines.size(); j += 5) {
                double num = 0, den = 0;
                ASSERT_TRUE(seq_value(lines[j + 1], num)) << lines[j + 1];
                ASSERT_TRUE(seq_value(lines[j + 3], den)) << lines[j + 3];
                char text[64];
                std::snprintf(text, sizeof text, "%.17g", num / den);
                solved.push_back(lines[j].substr(0, lines[j].find(' ')) + " = " + text);
                // no chosen variable in its own or another one's solution
                for (const auto& v : vars) {
                    EXPECT_EQ(lines[j + 1].find(v + "*"), std::string::npos) << lines[j + 1];
                }
            }
            e.params.set_lines(solved);
            size_t start = 0;
            for (size_t p = selection.find(';'); p != std::string::npos;
                 p = selection.find(';', start)) {
                const std::string eq = selection.substr(start, p - start);
                start = p + 1;
                const size_t at = eq.find('=');
                double l = 0, r = 0;
                ASSERT_TRUE(value(eq.substr(0, at), l)) << eq;
                ASSERT_TRUE(value(eq.substr(at + 1), r)) << eq;
                EXPECT_NEAR(l, r, 1e-9 * (1 + std::fabs(l) + std::fabs(r))) << eq;
            }
        }
    }
};

TEST_F(LnSolvBySubstitution, VariablesAreWholeFactorsOfTerms) {
    struct Case {
        const char* selection;
        Lines vars;
        Lines params;
    } cases[] = {
        // a variable is not found inside a call, a longer name or a number
        {"exp(a)*x + y = 1; x - y = 0;", {"x", "y"}, {"a"}},
        {"s*b + sin(a) = 1; s - t = 0;", {"s", "t"}, {"a", "b"}},
        {"x + y*exp(a) = 1; x - y = 0;", {"x", "y"}, {"a"}},
        {"xa*x + x1*y = 1; x - y = xa;", {"x", "y"}, {"xa", "x1"}},
        {"e + y = 1; e - y = 2e-1;", {"e", "y"}, {}},
        {"x*cos(e) + e*y = 2; x - y*E = e;", {"x", "y"}, {"e", "E"}},
        // signs inside brackets do not cut terms
        {"x*SIN(a+b) = 1;", {"x"}, {"a", "b"}},
        {"x*COS(a-b) + y = 2; x - y*SIN(a+b) = 0;", {"x", "y"}, {"a", "b"}},
        {"x*(a+b) - y*POW(a,-1) = 1; x/(a-3) + y = b;", {"x", "y"}, {"a", "b"}},
        // decimals keep their digits
        {"1.5*x + 2.5*y = 1; x - y = 0;", {"x", "y"}, {}},
        {"x*0.1234567 + y = 1; x - y*1e+0 = 0.5;", {"x", "y"}, {}},
        // rows below the first longer than it
        {"x+y+z=1; (a+b+c)*x+(a-b)*y+c*z=2; x*exp(a)-y*(b+c*a)+z*(a+b)*(a-b)=3;",
         {"x", "y", "z"},
         {"a", "b", "c"}},
        {"x=5;", {"x"}, {}},
    };
    for (const auto& c : cases)
        holds(c.selection, c.vars, c.params);
}

// An equation whose cleared form outgrows the buffers sized from the
// selection: the enlarge question, as Forming asks it, each OK doubling them.
TEST_F(LnSolvBySubstitution, EquationBuffersGrowWhenAllowed) {
    const std::string f = "(a+b+c+d+e)";
    const std::string selection = "x*" + f + "*" + f + "*" + f + "*" + f + "*" + f + "+y=1;x-y=2;";
    const Effect question{Effect::Box, "バッファーを拡大して再度計算しますか？", "式整理",
                          Buttons::OkCancel, Icon::Exclamation};

    host.answers = {Answer::Cancel};
    EXPECT_TRUE(failed(run(selection, Lines{"x", "y"})));
    ASSERT_EQ(host.boxes().size(), 1u);
    EXPECT_EQ(host.boxes()[0].text, question.text);
    EXPECT_EQ(host.boxes()[0].caption, question.caption);
    EXPECT_EQ(host.boxes()[0].buttons, question.buttons);
    EXPECT_TRUE(host.expression_lines.empty());

    host.answers = Answers(8, Answer::Ok);
    ASSERT_EQ(run(selection, Lines{"x", "y"}), SymCode{0});
    ASSERT_GE(host.boxes().size(), 1u);
    for (const auto& b : host.boxes())
        EXPECT_EQ(b.text, question.text);
    EXPECT_GT(host.answers.size(), 0u);  // asked only until it fitted
    const Lines lines = host.expression_lines;
    ASSERT_EQ(lines.size(), 10u);
    e.params.set_lines({"a = 0.3", "b = 0.7", "c = 1.1", "d = 0.2", "e = 0.4"});
    double s = 0, num = 0, den = 0;
    ASSERT_TRUE(value(f, s));
    ASSERT_TRUE(seq_value(lines[1], num) && seq_value(lines[3], den));
    const double x = num / den;
    ASSERT_TRUE(seq_value(lines[6], num) && seq_value(lines[8], den));
    const double y = num / den;
    EXPECT_NEAR(x * std::pow(s, 5) + y, 1, 1e-9);
    EXPECT_NEAR(x - y, 2, 1e-9);
}

TEST_F(LnSolv, NothingWithoutSelectionOrChoice) {
    EXPECT_EQ(run("", Lines{"x"}), SymCode{0});
    EXPECT_TRUE(dialog.shown.empty());
    EXPECT_TRUE(host.effects.empty());

    EXPECT_EQ(run("x+y=3;x-y=1;", std::nullopt), SymCode{0});
    EXPECT_EQ(dialog.shown, (std::vector<Lines>{{"x", "y"}}));
    EXPECT_TRUE(host.effects.empty());
    EXPECT_EQ(e.symbolic.sel_state, sel_cancelled);
}

TEST_F(LnSolv, SelectionMustHoldOneEquationPerVariable) {
    struct Case {
        const char* selection;
        Lines vars;
        const char* message;
    } cases[] = {
        {"x+y=3;x-y=1", {"x", "y"}, "式と変数の個数が一致しません"},
        {"x+y=3;x-y=1;x=2;", {"x", "y"}, "式と変数の個数が一致しません"},
        {"x+y=3;x-y=1;", {}, "式と変数の個数が一致しません"},
        {"x+y=3;x-y=1;", {"x"}, "式と変数の個数が一致しません"},
        {"x+y;x-y=1;", {"x", "y"}, "等式ではありません"},
        {"x=y=1;x-y=1;", {"x", "y"}, "等式ではありません"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(run(c.selection, c.vars), cmd_refused) << c.selection;
        ASSERT_EQ(host.effects.size(), 1u) << c.selection;
        const Effect& box = host.effects[0];
        EXPECT_EQ(box.kind, Effect::Box);
        EXPECT_EQ(box.text, c.message) << c.selection;
        EXPECT_EQ(box.caption, "式整理");
        EXPECT_EQ(box.icon, Icon::Exclamation);
        EXPECT_TRUE(host.expression_lines.empty());
    }
}

TEST_F(LnSolv, FailuresOfTheStepsEndTheCommand) {
    struct Case {
        const char* selection;
        Lines vars;
        const char* message;
    } cases[] = {
        {"x+y=1;2*x+2*y=2;", {"x", "y"}, "式が足りません（独立でない式があります）"},
        {"x^2+y=1;x-y=0;", {"x", "y"}, "Illegal Operator:expand"},
        // not linear in the chosen variables
        {"x*y+x=1;y=2;", {"x", "y"}, "Illegal Term : set_a"},
        {"x+sin(y)=1;x-y=0;", {"x", "y"}, "Illegal Term : ln_solv"},
    };
    for (const auto& c : cases) {
        run(c.selection, c.vars);
        EXPECT_EQ(box_texts(), Lines{c.message}) << c.selection;
        EXPECT_TRUE(host.expression_lines.empty()) << c.selection;
    }
}

TEST_F(LnSolv, SolverTakesNormalisedEquations) {
    // the way in of the ln_solv() statement: its own sides and capacity
    const std::vector<LinearEquation> eqs{{"+x+y", "+3"}, {"+x-y", "+1"}};
    EXPECT_EQ(element_capacity(eqs, 2), 16);
    EXPECT_EQ(solve_linear(e, eqs, {"x", "y"}, 8), mtrx_done);
    EXPECT_EQ(host.expression_lines,
              (Lines{"x  =", "-4", "/", "-2", ";", "y  =", "-1", "/", "-1", ";"}));
    // a capacity too small for the coefficients is raised inside set_a
    host.expression_lines.clear();
    EXPECT_EQ(solve_linear(e, eqs, {"x", "y"}, 1), mtrx_done);
    EXPECT_EQ(host.expression_lines.size(), 10u);
    EXPECT_TRUE(host.boxes().empty());
}

}  // namespace
}  // namespace qv::testing
