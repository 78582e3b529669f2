// SPDX-License-Identifier: GPL-3.0-or-later
// set_a: equations into rows of the coefficient matrix.
#include "linsolve/linsolve.h"
#include "linsolve_fixture.h"

namespace qv::testing {
namespace {

using Row = std::vector<std::string>;

class SetA : public LinsolveTest {
  protected:
    // Row 0 of an n x n matrix filled from left.
    Row row_of(const std::string& left, const Row& names, int cap = 100) {
        const int n = static_cast<int>(names.size());
        StringMatrix a(names.size(), Row(names.size()));
        EXPECT_EQ(set_a(e, left, names, n, a, cap, 0), LinCode{n}) << left;
        return a[0];
    }
};

TEST_F(SetA, CoefficientsOfEachVariable) {
    struct Case {
        const char* left;
        Row names;
        Row row;
    } cases[] = {
        {"+a*x+b*y", {"x", "y"}, {"+a", "+b"}},
        {"+x-y", {"x", "y"}, {"+1", "-1"}},
        {"x", {"x", "y"}, {"1", "0"}},  // no sign: the bare "1"
        // terms of one variable are concatenated, the variable may stand first
        {"+x*a-2*b*y+y", {"x", "y"}, {"+a", "-2*b+1"}},
        // exponent signs are no term boundaries
        {"+2.5e-3*x+1E+2*y", {"x", "y"}, {"+2.5e-3", "+1E+2"}},
        {"+3*z", {"x", "y", "z"}, {"0", "0", "+3"}},
        // a variable is a whole factor, never a piece of a name or a call
        {"+exp(a)*x+y", {"x", "y"}, {"+exp(a)", "+1"}},
        {"+x+y*exp(a)", {"x", "y"}, {"+1", "+exp(a)"}},
        {"+s*b+t*sin(a)", {"s", "t"}, {"+b", "+sin(a)"}},
        {"+xy*x+x1", {"x", "x1"}, {"+xy", "+1"}},
        {"+a*e+e", {"e", "x"}, {"+a+1", "0"}},  // the name e, no exponent
        {"+x*e-y", {"x", "y"}, {"+e", "-1"}},
        {"+2e-1*x+e*y", {"x", "y"}, {"+2e-1", "+e"}},
        // signs inside brackets are no term boundaries
        {"+x*sin(+a+b)", {"x"}, {"+sin(+a+b)"}},
        {"+x*(a-b)-y*pow(a,-1)", {"x", "y"}, {"+(a-b)", "-pow(a,-1)"}},
        // a divisor stays with its coefficient
        {"+x/a-b/c*y", {"x", "y"}, {"+1/a", "-b/c"}},
        // a zero left side adds nothing
        {"0", {"x", "y"}, {"0", "0"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(row_of(c.left, c.names), c.row) << c.left;
    EXPECT_TRUE(host.boxes().empty());
}

TEST_F(SetA, TermsThatAreNotLinearAreRefused) {
    // A term must be a coefficient free of the variables times one of them.
    const char* cases[] = {"+x*y", "+x*x", "+2*x*sin(y)", "+a/x", "+sin(x)", "+x*pow(x,2)", "+x+3"};
    for (const char* left : cases) {
        host.effects.clear();
        StringMatrix a(2, Row(2));
        EXPECT_EQ(set_a(e, left, {"x", "y"}, 2, a, 100, 0), seta_bad_term) << left;
        EXPECT_EQ(box_texts(), std::vector<std::string>{"Illegal Term : set_a"}) << left;
    }
}

TEST_F(SetA, EmptyLeftSideLeavesTheRowAlone) {
    StringMatrix a{{"keep", "keep"}, {"", ""}};
    EXPECT_EQ(set_a(e, "", {"x", "y"}, 2, a, 10, 0), LinCode{0});
    EXPECT_EQ(a[0], (Row{"keep", "keep"}));
    EXPECT_EQ(set_a(e, "+x", {"x", "y"}, 2, a, 10, 1), LinCode{2});
    EXPECT_EQ(a[1], (Row{"+1", "0"}));
}

TEST_F(SetA, ElementCapacityHoldsEveryLeftSide) {
    // A capacity below what the coefficients need is raised: x = 5 with
    // E = 2 x 1 x 2, many terms of one variable with a tiny E.
    struct Case {
        const char* left;
        int cap;
        const char* element;
    } cases[] = {
        {"+x", 4, "+1"},
        {"x", 0, "1"},
        {"+a*x+b*x", 6, "+a+b"},
        {"+a*x+b*x+c*x-d*x", 1, "+a+b+c-d"},
    };
    for (const auto& c : cases) {
        StringMatrix a(1, Row(1));
        EXPECT_EQ(set_a(e, c.left, {"x"}, 1, a, c.cap, 0), LinCode{1}) << c.left;
        EXPECT_EQ(a[0][0], c.element);
    }
    EXPECT_TRUE(host.boxes().empty());
}

TEST_F(SetA, LimitsAreReported) {
    // six characters hold at most four boundaries
    StringMatrix a(1, Row(1));
    EXPECT_EQ(set_a(e, "a+-+-+", {"x"}, 1, a, 100, 0), seta_too_many);
    EXPECT_EQ(box_texts(), std::vector<std::string>{"STRM_SIZ Over : set_a"});
}

}  // namespace
}  // namespace qv::testing
