// SPDX-License-Identifier: GPL-3.0-or-later
// mtrxaslv: linear systems solved by Cramer's rule, and the failures of each step.
#include "linsolve/linsolve.h"
#include "linsolve_fixture.h"

namespace qv::testing {
namespace {

using Lines = std::vector<std::string>;

class Mtrxaslv : public LinsolveTest {
  protected:
    int solve(const StringMatrix& a, const Lines& b, const Lines& names = {"x", "y"}) {
        host.effects.clear();
        host.expression_lines.clear();
        return mtrxaslv(e, a, static_cast<int>(names.size()), b, names);
    }
};

TEST_F(Mtrxaslv, SolutionsInNormalForm) {
    struct Case {
        StringMatrix a;
        Lines b;
        Lines lines;
    } cases[] = {
        {{{"+a", "+b"}, {"+c", "+d"}},
         {"+p", "+q"},
         {"x  =", "+d*p-b*q", "/", "+a*d-b*c", ";", "y  =", "+a*q-c*p", "/", "+a*d-b*c", ";"}},
        // a zero first element still makes its product, a later one none;
        // factors common to a numerator and det(A) cancel
        {{{"0", "+b"}, {"+c", "+d"}},
         {"+p", "+q"},
         {"x  =", "+d*p-b*q", "/", "-b*c", ";", "y  =", "-p", "/", "-b", ";"}},
        {{{"+a", "0"}, {"+c", "+d"}},
         {"+p", "+q"},
         {"x  =", "+p", "/", "+a", ";", "y  =", "+a*q-c*p", "/", "+a*d", ";"}},
        // each variable is reduced against the full det(A): the a cancelled
        // for x is cancelled once more for y
        {{{"+a", "+b"}, {"+a*c", "+d"}},
         {"+a*p", "+a*q"},
         {"x  =", "+d*p-b*q", "/", "+d-b*c", ";", "y  =", "+a*q-a*c*p", "/", "+d-b*c", ";"}},
        // a zero is a number of value 0, not an element that starts with 0
        {{{"+a", "0.5"}, {"+c", "+0.0"}},
         {"+p", "+q"},
         {"x  =", "-q", "/", "-c", ";", "y  =", "+a*q-c*p", "/", "-5E-1*c", ";"}},
        // a zero numerator
        {{{"+1", "+1"}, {"+1", "-1"}},
         {"0", "0"},
         {"x  =", "0", "/", "-2", ";", "y  =", "0", "/", "-2", ";"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(solve(c.a, c.b), mtrx_done);
        EXPECT_EQ(host.expression_lines, c.lines);
        EXPECT_TRUE(host.boxes().empty()) << box_texts()[0];
    }
}

TEST_F(Mtrxaslv, OneVariableIsWrittenAsItIs) {
    EXPECT_EQ(solve({{"+2*a"}}, {"+b-1"}, {"x"}), mtrx_single);
    EXPECT_EQ(host.expression_lines, (Lines{"x  =", "+b-1", "/", "+2*a", ";"}));
    EXPECT_EQ(solve({{"0"}}, {"+b"}, {"x"}), mtrx_single);
    EXPECT_EQ(host.expression_lines, (Lines{"x  =", "+b", "/", "0", ";"}));
    EXPECT_EQ(solve({}, {}, {}), mtrx_done);
    EXPECT_TRUE(host.effects.empty());
}

TEST_F(Mtrxaslv, DependentEquationsWriteNothing) {
    const StringMatrix cases[] = {
        {{"+1", "+1"}, {"+2", "+2"}},
        {{"+a", "+b"}, {"+2*a", "+2*b"}},
        {{"+a", "+b"}, {"", ""}},  // an equation with an empty left side
    };
    for (const auto& a : cases) {
        EXPECT_EQ(solve(a, {"+1", "+2"}), 0);
        EXPECT_TRUE(host.expression_lines.empty());
        EXPECT_EQ(box_texts(), Lines{"式が足りません（独立でない式があります）"});
        // an error report: the line in the status label, then the box
        ASSERT_EQ(host.effects.size(), 2u);
        EXPECT_EQ(host.effects[0].text, "行番号: 0");
        EXPECT_EQ(host.effects[1].caption, "ＱＶエラーメッセージ");
    }
}

TEST_F(Mtrxaslv, FailuresOfEachStep) {
    // The capacity holds every row and right side up to its largest value;
    // only texts past it overflow.
    const std::string long_b = "+" + std::string(det_capacity_most, 'p');
    const std::string long_d = "+" + std::string(det_capacity_most, 'q');
    struct Case {
        StringMatrix a;
        Lines b;
        int code;
        const char* message;
    } cases[] = {
        {{{"+a", ""}, {"+c", "+d"}}, {"+p", "+q"}, -2, "Illegal Matrix a[0][N] : matrxaslv"},
        {{{"+a", "+b"}, {"+c", "+d"}}, {long_b, "+q"}, -1, "det_lng Over4 : mtrxaslv"},
        {{{"+a", "+b"}, {"+c", long_d}},
         {"+p", "+q"},
         -2,
         "small determinant length exceeds detlng"},
        {{{"+a", "+b"}, {"+c", "+d"}}, {"0*sin(a)", "+q"}, -3, "Illeagl Blaket index : del0trm"},
        {{{"+a^b", "+b"}, {"+c", "+d"}}, {"+p", "+q"}, -4, "Illegal Operator:expand"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(solve(c.a, c.b), c.code) << c.message;
        EXPECT_EQ(box_texts(), Lines{c.message});
        EXPECT_TRUE(host.expression_lines.empty()) << c.message;
    }
}

}  // namespace
}  // namespace qv::testing
