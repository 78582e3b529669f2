// SPDX-License-Identifier: GPL-3.0-or-later
// The symbolic commands: Forming, copy and subst over a scripted dialog.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "support/fake_host.h"
#include "symbolic/commands.h"

namespace qv {
namespace {

// Checks the given names, or cancels when there are none to give.
struct ScriptedDialog : VariableDialog {
    std::optional<std::vector<std::string>> answer;
    std::vector<std::string> offered;
    int shown = 0;
    std::optional<std::vector<std::string>> choose(const std::vector<std::string>& c) override {
        offered = c;
        ++shown;
        return answer;
    }
};

struct Commands : ::testing::Test {
    testing::FakeHost host;
    Engine e{host};
    ScriptedDialog dialog;

    void select(const std::string& text, std::vector<std::string> vars) {
        host.selection = text;
        dialog.answer = std::move(vars);
    }
    std::vector<std::string> boxes() const {
        std::vector<std::string> out;
        for (const auto& b : host.boxes())
            out.push_back(b.caption + ": " + b.text);
        return out;
    }
};

TEST_F(Commands, FormingWritesTheNormalForms) {
    struct Case {
        const char* selection;
        std::vector<std::string> vars;
        std::vector<std::string> candidates;
        std::vector<std::string> lines;
    } cases[] = {
        // the dialog lists the names in the order they first occur
        {"y = 2*x+a;\nx = a/(b-1)+2;",
         {"x"},
         {"y", "x", "a", "b"},
         {"-2*x", " = ", "-y+a;", "+x*b-x", " = ", "+a+2*b-2;"}},
        {"x/a = y/b;", {"x"}, {"x", "a", "y", "b"}, {"+x*b", " = ", "+y*a;"}},
        {"y = 2*x+a;", {}, {"y", "x", "a"}, {"0", " = ", "-y+2*x+a;"}},
        {"x+y+z=6;", {"x"}, {"x", "y", "z"}, {"+x", " = ", "-y-z+6;"}},
        // the user's coefficient keeps its digits, an exponent +0 is no zero
        {"x*0.1234567 = 1;", {"x"}, {"x"}, {"+1.234567E-1*x", " = ", "+1;"}},
        {"2*x+1e+0 = 3;", {"x"}, {"x"}, {"+2*x", " = ", "-1e+0+3;"}},
        {"x*2e+0 = 3;", {"x"}, {"x"}, {"+2*x", " = ", "+3;"}},
        // a chosen variable is never cancelled as a common factor
        {"x*a = x*b;", {"x"}, {"x", "a", "b"}, {"+a*x-b*x", " = ", "0;"}},
        {"2*x = 4*x;", {"x"}, {"x"}, {"-2*x", " = ", "0;"}},
        {"x*c+x = 2*x;", {"x"}, {"x", "c"}, {"+c*x-x", " = ", "0;"}},
        {"a*x+a*b = a*c;", {"x"}, {"a", "x", "b", "c"}, {"+x", " = ", "-b+c;"}},
        {"k_1*exp(e)+a[2]*e = a;",
         {"e"},
         {"k_1", "e", "a[2]", "a"},
         {"+a[2]*e", " = ", "-exp(e)*k_1+a;"}},
        // the right side is expanded, so its product is sorted: b*x
        {"2*x+a-3 = x*b+5; tail", {"x"}, {"x", "a", "b"}, {"+2*x-b*x", " = ", "-a+8;"}},
    };
    for (const auto& c : cases) {
        host.expression_lines.clear();
        host.clear();
        select(c.selection, c.vars);
        forming(e, dialog);
        EXPECT_EQ(dialog.offered, c.candidates) << c.selection;
        EXPECT_EQ(host.expression_lines, c.lines) << c.selection;
        EXPECT_TRUE(host.boxes().empty()) << c.selection;
    }
    // The names got lines of their own in the parameter area.
    EXPECT_EQ(e.params.lines(), (std::vector<std::string>{"y = ", "x = ", "a = ", "b = ", "z = ",
                                                          "c = ", "k_1 = ", "e = ", "a[2] = "}));
}

TEST_F(Commands, FormingRefusesWhatIsNoEquation) {
    select("x+1;", {"x"});
    forming(e, dialog);
    select("x = 1", {"x"});
    forming(e, dialog);
    EXPECT_EQ(boxes(), (std::vector<std::string>{"式整理: 等式ではありません",
                                                 "式整理: 式が完結していません"}));
    EXPECT_TRUE(host.expression_lines.empty());
}

TEST_F(Commands, FormingDoesNothingWithoutSelectionOrChoice) {
    select("", {"x"});
    forming(e, dialog);
    EXPECT_EQ(dialog.shown, 0);
    host.selection = "y = x;";
    dialog.answer.reset();  // Cancel
    forming(e, dialog);
    EXPECT_EQ(dialog.shown, 1);
    EXPECT_EQ(e.symbolic.sel_state, sel_cancelled);
    EXPECT_TRUE(host.expression_lines.empty());
    EXPECT_TRUE(host.boxes().empty());
}

TEST_F(Commands, CandidatesThatCannotBeCollected) {
    select("y = a+;", {"y"});
    forming(e, dialog);
    EXPECT_EQ(dialog.shown, 0);
    EXPECT_EQ(e.symbolic.sel_state, sel_no_names);
    EXPECT_EQ(boxes(), (std::vector<std::string>{"ＱＶエラーメッセージ: 不正な式です",
                                                 "パラメータ取得: パラメータが取得できません"}));
    EXPECT_TRUE(e.params.lines().empty());
}

// An expansion with more terms than its text is long needs the larger
// buffers that the retry offers.
TEST_F(Commands, FormingRetriesWithLargerBuffers) {
    // Powers of a sum of three: 28 and 36 terms, longer than the first
    // buffer, within the second.
    const std::string retry = "式整理: バッファーを拡大して再度計算しますか？";
    const std::string power = "(a+b+c)*(a+b+c)*(a+b+c)*(a+b+c)*(a+b+c)*(a+b+c) = x;";
    select(power, {"x"});
    host.answers = {Answer::Cancel};
    forming(e, dialog);
    EXPECT_EQ(boxes(), std::vector<std::string>{retry});
    EXPECT_TRUE(host.expression_lines.empty());

    // The equations written before the failing one are not written again.
    host.clear();
    host.expression_lines.clear();
    select("y = 2*x;\n(a+b+c)*" + power, {"x"});
    host.answers = {Answer::Ok};
    forming(e, dialog);
    EXPECT_EQ(boxes(), std::vector<std::string>{retry});
    ASSERT_EQ(host.expression_lines.size(), 6u);
    EXPECT_EQ(host.expression_lines[0], "-2*x");
    EXPECT_EQ(host.expression_lines[2], "-y;");
    EXPECT_EQ(host.expression_lines[3], "-x");
    EXPECT_EQ(host.expression_lines[5].substr(0, 14), "-a*a*a*a*a*a*a");
}

// A failure that a larger buffer would only repeat is shown once, without
// the offer of a retry; the equations before it are written.
TEST_F(Commands, FormingOffersNoRetryThatCannotHelp) {
    const struct Case {
        std::string selection;
        std::vector<std::string> boxes;
        size_t lines;
    } cases[] = {
        // a fraction two levels deep in a denominator
        {"x/(y/(z/(w/(v/u)))) = 1;", {"FLATSEQ: DIVID タイムオーバー"}, 0},
        {"y = 2*x;\nx = (a+b)/(c/(d/e));", {"FLATSEQ: DIVID タイムオーバー"}, 3},
        // a divisor that is zero is a division by zero, reported by expand
        {"y = 2*x;\nx = (a+b)/(c/d/0);", {"ＱＶエラーメッセージ: 0 DIVIDE ERROR : expand"}, 3},
        {"x = 1/0;", {"ＱＶエラーメッセージ: 0 DIVIDE ERROR : expand"}, 0},
    };
    for (const auto& c : cases) {
        host.clear();
        host.expression_lines.clear();
        select(c.selection, {"x"});
        host.answers = {Answer::Ok, Answer::Ok};
        EXPECT_TRUE(failed(forming(e, dialog))) << c.selection;
        EXPECT_EQ(boxes(), c.boxes) << c.selection;
        EXPECT_EQ(host.expression_lines.size(), c.lines) << c.selection;
    }
}

TEST_F(Commands, CopyKeepsTheFirstExpression) {
    host.selection = "a + b; c+d;";
    EXPECT_EQ(sq_copy(e), SymCode{0});
    EXPECT_EQ(e.symbolic.cpbuf, "a+b");
    EXPECT_EQ(e.symbolic.cpbuf_state, cpbuf_valid);
    EXPECT_EQ(cpbuf_dialog_text(e), "a+b");

    host.selection = "a+\n;";
    EXPECT_EQ(sq_copy(e), cmd_refused);
    EXPECT_EQ(e.symbolic.cpbuf_state, cpbuf_invalid);
    EXPECT_EQ(cpbuf_dialog_text(e), "");
    EXPECT_EQ(boxes(), std::vector<std::string>{"式コピー: 不正な式です"});

    cpbuf_dialog_ok(e, "2*x");
    EXPECT_EQ(e.symbolic.cpbuf_state, cpbuf_valid);
    EXPECT_EQ(cpbuf_dialog_text(e), "2*x");

    // an empty copy is no expression, by copy or by the dialog
    for (int by_dialog : {0, 1}) {
        host.clear();
        if (by_dialog) {
            cpbuf_dialog_ok(e, "");
        } else {
            host.selection = " ;x";
            EXPECT_EQ(sq_copy(e), cmd_refused);
        }
        EXPECT_EQ(e.symbolic.cpbuf_state, cpbuf_invalid);
        EXPECT_EQ(boxes(), std::vector<std::string>{"式コピー: 不正な式です"});
    }
}

TEST_F(Commands, SubstReplacesTheChosenNames) {
    struct Case {
        const char* cpbuf;
        const char* selection;
        std::vector<std::string> vars;
        const char* line;
    } cases[] = {
        {"a+b", "y=2*x+x;", {"x"}, "y=2*(a+b)+a+b;"},
        // whole names only: not in longer names, call names or numbers
        {"2", "y=xa+x;", {"x"}, "y=xa+2;"},
        {"a+b", "y=exp(x)+x1+ax+x_2+exp(1);", {"x", "exp"}, "y=exp(a+b)+x1+ax+x_2+exp(1);"},
        {"2", "y=e+2e5+1.5e-3*e;", {"e"}, "y=2+2e5+1.5e-3*(2);"},
        {"7", "y=a[1]+a;", {"a"}, "y=a[1]+7;"},
        // brackets wherever a neighbouring operator would bind to a part
        {"-a", "y=2-x;", {"x"}, "y=2-(-a);"},
        {"-a", "y=x+1;", {"x"}, "y=-a+1;"},
        {"-a", "y=2+x;", {"x"}, "y=2+(-a);"},
        {"a+b", "y=x%3+3%x;", {"x"}, "y=(a+b)%3+3%(a+b);"},
        {"a*b", "y=x%3+c-x;", {"x"}, "y=(a*b)%3+c-a*b;"},
        {"a+b", "y=2**x+x**2;", {"x"}, "y=2**(a+b)+(a+b)**2;"},
        {"a", "y=2**x+x**2;", {"x"}, "y=2**(a)+(a)**2;"},  // next to '*' always
        {"pow(a,2)", "y=c-x+POW(x,x);", {"x"}, "y=c-pow(a,2)+POW(pow(a,2),pow(a,2));"},
        {"a<b", "y=x+1;", {"x"}, "y=(a<b)+1;"},
        {"a+b", "y = c-x;\n", {"x"}, "y=c-(a+b);"},
        {"a+b", "y=x/x*x;", {"x", "y"}, "a+b=(a+b)/(a+b)*(a+b);"},
        {"p*q", "z=x*x*x*x*x*x*x*x;", {"x"}, "z=(p*q)*(p*q)*(p*q)*(p*q)*(p*q)*(p*q)*(p*q)*(p*q);"},
    };
    for (const auto& c : cases) {
        host.expression_lines.clear();
        host.selection = c.cpbuf;
        ASSERT_EQ(sq_copy(e), SymCode{0});
        select(c.selection, c.vars);
        subst(e, dialog);
        EXPECT_EQ(host.expression_lines, std::vector<std::string>{c.line}) << c.selection;
    }
    EXPECT_TRUE(host.boxes().empty());
}

TEST_F(Commands, SubstRefusals) {
    select("y=x;", {"x"});
    subst(e, dialog);  // the copy buffer was never filled
    host.selection = "a+";
    sq_copy(e);
    select("y=x;", {"x"});
    subst(e, dialog);  // nor holds a valid expression
    EXPECT_EQ(dialog.shown, 0);

    host.clear();
    host.selection = "a+b";
    sq_copy(e);
    select("y=x", {"x"});
    subst(e, dialog);
    select("y=z;", {"x"});
    subst(e, dialog);
    EXPECT_EQ(boxes(), (std::vector<std::string>{"式代入: 式が終了していません",
                                                 "式代入: 代入する変数がありません"}));
    EXPECT_TRUE(host.expression_lines.empty());
}

}  // namespace
}  // namespace qv
