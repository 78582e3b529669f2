// SPDX-License-Identifier: GPL-3.0-or-later
// The normal form: ratseq, fproduct, delcomv, flatseq and formseq.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/fake_host.h"
#include "symbolic/normal_form.h"
#include "symbolic/term_form.h"

namespace qv {
namespace {

struct NormalForm : ::testing::Test {
    testing::FakeHost host;
    Engine e{host};
};

TEST_F(NormalForm, DelcomvCancelsWholeCommonFactors) {
    struct Case {
        const char* left;
        const char* right;
        SymCode code;
        const char* l;
        const char* r;
    } cases[] = {
        {"+a*x+a*y", "+a*b", delcomv_removed, "+x+y", "+b"},
        {"+2*a*x", "+4*a", delcomv_removed, "+2*x", "+4"},
        {"-a", "+a*b", delcomv_removed, "-1", "+b"},
        {"+a*a*x", "+a*a", delcomv_removed, "+x", "+1"},
        {"+x", "+y", delcomv_none, "+x", "+y"},
        {"0", "+a*b", delcomv_none, "0", "+a*b"},
        // common factors with brackets are removed whole, never in part
        {"+x*(a+b)", "+y*(a+b)", delcomv_removed, "+x", "+y"},
        {"+x*sin(a*b)", "+y*sin(a*c)", delcomv_none, "+x*sin(a*b)", "+y*sin(a*c)"},
        {"+b*x", "+b*sin(a*b*c)", delcomv_removed, "+x", "+sin(a*b*c)"},
    };
    for (const auto& c : cases) {
        std::string l = c.left, r = c.right;
        EXPECT_EQ(delcomv(e, l, r), c.code) << c.left << " = " << c.right;
        EXPECT_EQ(l, c.l) << c.left;
        EXPECT_EQ(r, c.r) << c.right;
    }
    EXPECT_TRUE(host.boxes().empty());
}

TEST_F(NormalForm, FproductAppliesEachDivisorToEverySummand) {
    std::string s = "+x/(b+c)+a/y";
    EXPECT_EQ(fproduct(e, s, 100, "(b+c)&y&"), SymCode{12});
    EXPECT_EQ(s, "+x*y+a*b+a*c");
    s = "+a/b/b+c";
    EXPECT_GT(count_of(fproduct(e, s, 100, "b&b&")), 0);
    EXPECT_EQ(s, "+a+c*b*b");
    s = "+a/x+b";
    EXPECT_EQ(fproduct(e, s, 6, "x&"), fprod_too_long);
}

TEST_F(NormalForm, FlatseqClearsFractions) {
    struct Case {
        const char* left;
        const char* right;
        const char* l;
        const char* r;
    } cases[] = {
        {"x/a", "y/b", "+x*b", "+y*a"}, {"x/a", "y/a", "+x", "+y"},
        {"y", "2*x+a", "y", "+2*x+a"},  {"x", "a/(b-1)+2", "+x*b-x", "+a+2*b-2"},
        {"a*x+b", "c", "+a*x+b", "c"},  {"x/(a*b)", "y/a", "+x", "+y*b"},
    };
    for (const auto& c : cases) {
        std::string l = c.left, r = c.right;
        EXPECT_EQ(flatseq(e, l, r, 200, {}), SymCode{0}) << c.left << " = " << c.right;
        EXPECT_EQ(l, c.l) << c.left << " = " << c.right;
        EXPECT_EQ(r, c.r) << c.left << " = " << c.right;
    }
    EXPECT_TRUE(host.boxes().empty());
}

TEST_F(NormalForm, FlatseqClearsOneLevelOfNestedFractions) {
    std::string l = "x", r = "1/(a+1/b)";
    EXPECT_EQ(flatseq(e, l, r, 200, {"x"}), flatseq_failed);
    ASSERT_EQ(host.boxes().size(), 1u);
    EXPECT_EQ(host.boxes()[0].caption, "FLATSEQ");
    EXPECT_EQ(host.boxes()[0].text, "DIVID タイムオーバー");
    EXPECT_EQ(host.boxes()[0].icon, Icon::Exclamation);
}

TEST_F(NormalForm, FormseqSortsTermsBySide) {
    struct Case {
        const char* left;
        const char* right;
        std::vector<std::string> vars;
        const char* l;
        const char* r;
    } cases[] = {
        {"+2*x+a-3", "+x*b+5", {"x"}, "+2*x-x*b", "-a+3+5"},
        {"y", "+2*x+a", {"x"}, "-2*x", "-y+a"},
        {"y", "+2*x+a", {}, "0", "-y+2*x+a"},
        {"+x*y+z", "+y", {"z", "y"}, "+x*y+z-y", "0"},
        // x only as a whole factor: not in xy, in a divisor or an argument
        {"+xy*2", "+2*xy", {"x"}, "0", "-xy*2+2*xy"},
        {"+x/a+a/x", "+sin(x)", {"x"}, "+x/a", "-a/x+sin(x)"},
        {"+x*e+e", "+e*x", {"e"}, "+x*e+e-e*x", "0"},
        {"+a", "+0.5+0", {"a"}, "+a", "+0.5"},  // +0.5 is no zero term
    };
    for (const auto& c : cases) {
        std::string l = c.left, r = c.right;
        EXPECT_EQ(formseq(e, l, r, c.vars, static_cast<int>(c.vars.size()), 200), SymCode{0})
            << c.left;
        EXPECT_EQ(l, c.l) << c.left << " = " << c.right;
        EXPECT_EQ(r, c.r) << c.left << " = " << c.right;
    }
    std::string r = "-a+3+5";
    EXPECT_EQ(icalcseq(e, r, 200), SymCode{0});
    EXPECT_EQ(r, "-a+8");
    EXPECT_TRUE(host.boxes().empty());
}

TEST_F(NormalForm, FormseqFailsAtOnceWhenRepeatingCannotHelp) {
    // Sides that can never fit the caller's buffer fail the same way on
    // every attempt: no question, the caller offers larger buffers.
    const std::vector<std::string> vars = {"x"};
    std::string l = "+x+y", r = "+z";
    EXPECT_EQ(formseq(e, l, r, vars, 1, 3), formseq_failed);
    EXPECT_TRUE(host.boxes().empty());
    EXPECT_EQ(e.symbolic.rep_lim, 50);
    EXPECT_EQ(l, "+x+y");

    // The question still guards the attempts past the limit.
    for (const Answer a : {Answer::Cancel, Answer::Ok}) {
        host.clear();
        e.symbolic.rep_lim = 0;
        host.answers = {a};
        EXPECT_EQ(formseq(e, l, r, vars, 1, 200), a == Answer::Ok ? SymCode{0} : formseq_failed);
        ASSERT_EQ(host.boxes().size(), 1u);
        EXPECT_EQ(host.boxes()[0].text, "繰返し制限を拡大して再度計算しますか？");
        EXPECT_EQ(host.boxes()[0].caption, "式整理");
        EXPECT_EQ(host.boxes()[0].buttons, Buttons::OkCancel);
    }
    EXPECT_EQ(e.symbolic.rep_lim, 1);
    EXPECT_EQ(l, "+x");
    EXPECT_EQ(r, "-y+z");
}

}  // namespace
}  // namespace qv
