// SPDX-License-Identifier: GPL-3.0-or-later
// mtrxaslv: linear systems solved by Cramer's rule, and the failures of each step.
#include "linsolve/linsolve.h"
#include "linsolve_fixture.h"

namespace qv::testing {
namespace {

using Lines = std::vector<std::string>;

class Mtrxaslv : public LinsolveTest {
  protected:
    LinCode solve(const StringMatrix& a, const Lines& b, const Lines& names = {"x", "y"}) {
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
        EXPECT_EQ(solve(a, {"+1", "+2"}), mtrx_done);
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
        LinCode code;
        const char* message;
    } cases[] = {
        {{{"+a", ""}, {"+c", "+d"}},
         {"+p", "+q"},
         mtrx_unwritten,
         "Illegal Matrix a[0][N] : matrxaslv"},
        {{{"+a", "+b"}, {"+c", "+d"}}, {long_b, "+q"}, mtrx_too_long, "det_lng Over4 : mtrxaslv"},
        {{{"+a", "+b"}, {"+c", long_d}},
         {"+p", "+q"},
         mtrx_unwritten,
         "small determinant length exceeds detlng"},
        {{{"+a", "+b"}, {"+c", "+d"}},
         {"0*sin(a)", "+q"},
         mtrx_zeros_left,
         "Illeagl Blaket index : del0trm"},
        {{{"+a^b", "+b"}, {"+c", "+d"}}, {"+p", "+q"}, mtrx_unexpanded, "Illegal Operator:expand"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(solve(c.a, c.b), c.code) << c.message;
        EXPECT_EQ(box_texts(), Lines{c.message});
        EXPECT_TRUE(host.expression_lines.empty()) << c.message;
    }
}

}  // namespace
}  // namespace qv::testing

namespace qv::testing {
namespace {

// An attempt at a capacity that its texts outgrow fails as one of length and
// says at which variable; the next attempt, from there, appends the rest, so
// that the lines are those of one attempt with room enough.
TEST_F(LinsolveTest, AnAttemptGoesOnFromTheVariableThatFailed) {
    // column 0 longer than the right sides, which are longer than the rest:
    // det(A) and the numerator of x fit where those of y and z do not
    const StringMatrix a{
        {"+a+a1+a2+a3", "+b", "+c"}, {"+d+d1+d2+d3", "+e", "+f"}, {"+g+g1+g2+g3", "+h", "+k"}};
    const std::vector<std::string> b{"+p+p1", "+q+q1", "+r+r1"};
    const std::vector<std::string> names{"x", "y", "z"};
    ASSERT_EQ(mtrxaslv(e, a, 3, b, names), mtrx_done);
    const std::vector<std::string> whole = host.expression_lines;
    ASSERT_EQ(whole.size(), 15u);

    bool seen = false;
    for (int64_t cap = 16; cap < 4096 && !seen; ++cap) {
        host.effects.clear();
        host.expression_lines.clear();
        SolveAttempt first;
        first.capacity = cap;
        const LinCode r = mtrxaslv(e, a, 3, b, names, first);
        if (r == mtrx_done) break;  // room enough before any variable failed on its own
        ASSERT_TRUE(first.capacity_reached) << cap;
        EXPECT_EQ(first.used, cap);
        if (first.failed == 0) continue;
        seen = true;
        const std::vector<std::string> before = host.expression_lines;
        EXPECT_EQ(before.size(), 5 * first.failed);
        SolveAttempt next;
        next.capacity = det_capacity_enlarged(first.used, first.needed);
        next.first = first.failed;
        EXPECT_GE(next.capacity, first.needed);
        ASSERT_EQ(mtrxaslv(e, a, 3, b, names, next), mtrx_done);
        EXPECT_FALSE(next.capacity_reached);
        EXPECT_EQ(host.expression_lines, whole) << cap;
    }
    EXPECT_TRUE(seen);

    // a failure that no capacity mends is not one of length
    SolveAttempt bad;
    EXPECT_EQ(mtrxaslv(e, {{"+a", ""}, {"+c", "+d"}}, 2, {"+p", "+q"}, {"x", "y"}, bad),
              mtrx_unwritten);
    EXPECT_FALSE(bad.capacity_reached);
}

TEST(DetCapacity, EnlargedToWhatTheTextsNeedThenDoubled) {
    EXPECT_EQ(det_capacity_enlarged(det_capacity_most, 3 * det_capacity_most),
              3 * det_capacity_most);
    EXPECT_EQ(det_capacity_enlarged(det_capacity_most, det_capacity_most), 2 * det_capacity_most);
    EXPECT_EQ(det_capacity_enlarged(det_text_most - 1, 0), det_text_most);
    EXPECT_EQ(det_capacity_enlarged(det_text_most, det_text_most * 4), det_text_most);
}

}  // namespace
}  // namespace qv::testing

namespace qv::testing {
namespace {

// Elements with unpaired brackets and lone operators make a determinant text
// whose factor is the whole text again: refused as invalid, never expanded
// without end (the stack overflowed before).
TEST_F(LinsolveTest, ElementsThatAreNoExpressionAreRefused) {
    const StringMatrix a = {{"x", "x", "**", "((", "+"},
                            {"**", "((", "(", "(", "+"},
                            {"((", "x", "((", "+", "x"},
                            {"(", "x", "**", "(", "**"},
                            {"+", "x", "(", "+", "**"}};
    const std::vector<std::string> b = {"+", "(", "(", "**", "x"};
    const std::vector<std::string> names = {"x0", "x1", "x2", "x3", "x4"};
    EXPECT_EQ(mtrxaslv(e, a, 5, b, names), mtrx_unexpanded);
    EXPECT_EQ(box_texts(), std::vector<std::string>{"Illegal Matrix element : mtrxaslv"});
    EXPECT_TRUE(host.expression_lines.empty());
}

}  // namespace
}  // namespace qv::testing
