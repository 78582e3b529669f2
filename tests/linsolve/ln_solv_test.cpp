// SPDX-License-Identifier: GPL-3.0-or-later
// The 線形解放 command over a selection of the expression data.
#include "linsolve/ln_solv.h"
#include "linsolve_fixture.h"

namespace qv::testing {
namespace {

using Lines = std::vector<std::string>;

class LnSolv : public LinsolveTest {
  protected:
    int run(const std::string& selection, std::optional<Lines> check) {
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
        {"4*x+6*y=b;", {"x"}, {"x  =", "-6*y+b", "/", "+4", ";"}},
        // right sides longer than the element capacity E (2 x 2 x 4 here)
        {"x+y=a+b+c+d+f+g+h+k+m+n+p+q;x-y=1;",
         {"x", "y"},
         {"x  =", "-a-b-c-d-f-g-h-k-m-n-p-q-1", "/", "-2", ";",
          "y  =", "+1-a-b-c-d-f-g-h-k-m-n-p-q", "/", "-2", ";"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(run(c.selection, c.vars), 0) << c.selection;
        EXPECT_EQ(host.expression_lines, c.lines) << c.selection;
        EXPECT_EQ(box_texts(), Lines{}) << c.selection;
    }
}

TEST_F(LnSolv, NothingWithoutSelectionOrChoice) {
    EXPECT_EQ(run("", Lines{"x"}), 0);
    EXPECT_TRUE(dialog.shown.empty());
    EXPECT_TRUE(host.effects.empty());

    EXPECT_EQ(run("x+y=3;x-y=1;", std::nullopt), 0);
    EXPECT_EQ(dialog.shown, (std::vector<Lines>{{"x", "y"}}));
    EXPECT_TRUE(host.effects.empty());
    EXPECT_EQ(e.symbolic.sel_state, 0);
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
        EXPECT_EQ(run(c.selection, c.vars), -1) << c.selection;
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
    EXPECT_EQ(solve_linear(e, eqs, {"x", "y"}, 8), 0);
    EXPECT_EQ(host.expression_lines,
              (Lines{"x  =", "-4", "/", "-2", ";", "y  =", "-1", "/", "-1", ";"}));
    // a capacity too small for the coefficients is raised inside set_a
    host.expression_lines.clear();
    EXPECT_EQ(solve_linear(e, eqs, {"x", "y"}, 1), 0);
    EXPECT_EQ(host.expression_lines.size(), 10u);
    EXPECT_TRUE(host.boxes().empty());
}

}  // namespace
}  // namespace qv::testing
