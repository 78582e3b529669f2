// SPDX-License-Identifier: GPL-3.0-or-later
// solv_calc and calc_cmd: single calculations as F3 does them.
#include "core/solv_calc.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "core/calcd.h"
#include "core/number_parse.h"
#include "core/resolution_table.h"
#include "support/fake_host.h"

namespace qv {
namespace {

using testing::Effect;

struct SolvCalc : ::testing::Test {
    testing::FakeHost host;
    Engine e{host};

    // F3 on a text typed into Edit_Seq.
    CalcCode press_f3(const std::string& text) {
        host.expr = text;
        return calc_cmd(e, calc_show);
    }
};

TEST_F(SolvCalc, ResultsInTheDefaultDisplayForm) {
    struct Case {
        const char* expr;
        const char* shown;
    } cases[] = {
        {"2*SIN(0.5)", "9.5885E-1"},
        {"2/3", "6.6667E-1"},
        {"1/3*3", "1.0000E0"},
        {"7%2", "1.0000E0"},
        {"POW(2,10)", "1.0240E3"},
        {"2**10", "1.0240E3"},
        {"(1+2)**2", "9.0000E0"},
        {"SIN(PAI(0.5))", "1.0000E0"},
        {"PAI(1)", "3.1416E0"},
        {"#20(5)", "0.0"},
        {"ROOTN(27,3)", "3.0000E0"},
        {"ROOTN(0,5)", "0.0"},
        {"ROOTN(5,0)", "1.0000E0"},
        {"ROOTN(-8,3)", "-2.0000E0"},
        {"-(2+3)*4", "-2.0000E1"},
        {"-5", "-5.0000E0"},
        {"10-4-3", "3.0000E0"},
        {"2*3+4*5", "2.6000E1"},
        {"12/2/3", "2.0000E0"},
        {"2e-3+1", "1.0020E0"},
        {"2*3; comment", "6.0000E0"},
        {"  1 +\t2 ", "3.0000E0"},
        {"ABS(-2)+sqrt(16)+LOG10(100)", "8.0000E0"},
    };
    for (const auto& c : cases) {
        host.result.clear();
        EXPECT_TRUE(ok(press_f3(c.expr))) << c.expr;
        EXPECT_EQ(host.result, c.shown) << c.expr;
        EXPECT_EQ(e.calc.last_result, c.shown) << c.expr;
    }
    EXPECT_TRUE(host.boxes().empty());
}

TEST_F(SolvCalc, IntermediateValuesCarryFourteenDigits) {
    std::string out;
    ASSERT_TRUE(ok(solv_calc(e, "1/3*3", calc_silent, out)));
    EXPECT_DOUBLE_EQ(e.calc.last_value, 0.99999999999999);
    e.settings.disp_form = DispForm::integer;
    ASSERT_TRUE(ok(solv_calc(e, "LOG(EXP(1))", calc_silent, out)));
    EXPECT_EQ(out, "0.99999999999998");
    ASSERT_TRUE(ok(solv_calc(e, "PAI(1)*1", calc_silent, out)));
    EXPECT_EQ(out, "3.1415926535898");
}

TEST_F(SolvCalc, DisplaySettings) {
    struct Case {
        int digit;
        DispForm form;
        int automatic;
        const char* shown;
    } cases[] = {
        {5, DispForm::integer, 1, "0.66666666666667"},
        {5, DispForm::integer, 0, "0.66667"},
        {20, DispForm::exponent, 1, "6.6666666666667E-1"},
        {3, DispForm::exponent, 0, "6.67E-1"},
    };
    for (const auto& c : cases) {
        e.settings.digit = c.digit;
        e.settings.disp_form = c.form;
        e.settings.dgt_auto = c.automatic;
        press_f3("2/3");
        EXPECT_EQ(host.result, c.shown)
            << c.digit << "/" << static_cast<int>(c.form) << "/" << c.automatic;
    }
}

TEST_F(SolvCalc, AssignmentStoresTheShownText) {
    EXPECT_EQ(press_f3("x = 2*SIN(0.5)"), CalcCode{0});  // the line index of x
    EXPECT_EQ(host.result, "9.5885E-1");
    EXPECT_EQ(e.params.lines(), std::vector<std::string>{"x = 9.5885E-1"});
    EXPECT_EQ(press_f3("y=x*2"), CalcCode{1});
    EXPECT_EQ(press_f3("x = 1"), CalcCode{0});
    EXPECT_EQ(e.params.lines(), (std::vector<std::string>{"x = 1.0000E0", "y = 1.9177E0"}));
}

TEST_F(SolvCalc, ParametersWithUnitsAndNames) {
    e.params.set_lines({"r = 4.7k", "c=2.2u", "n = -3"});
    press_f3("r*c");
    EXPECT_EQ(host.result, "1.0340E-2");
    press_f3("-n+1");
    EXPECT_EQ(host.result, "4.0000E0");
}

TEST_F(SolvCalc, FailuresAreReportedOnceAndChangeNothing) {
    struct Case {
        const char* expr;
        int code;
        const char* box;
        const char* status;  // nullptr: the status bar stays empty
    } cases[] = {
        {"  ", -3, "式がありません", nullptr},
        {"a+b = 1", -1, "出力パラメータが不正です", nullptr},
        {"= 1", -1, "出力パラメータが不正です", nullptr},
        {"x = y = 1", -10, "不正な式です", "= is ILLEGAL LITERAL"},
        {"abcdefghijklmnopq = 1", -1, "パラメータ名が長すぎます", nullptr},
        {"2^3", -3, "計算エラー", "INVALID OPERATOR"},
        {"0x10+1", -3, "計算エラー", "Illegal NUMERIC DATA :  = 16"},
        {"7%0", -4, "計算エラー", nullptr},
        {"SQRT(-1)", -2, "数学関数エラー", "FUNC No.9 -> error number = 33"},
        {"EXP(1000)", -2, "数学関数エラー", "FUNC No.2 -> error number = 34"},
        {"ACOS(2)", -2, "数学関数エラー", "FUNC No.6 -> error number = 33"},
        {"1/0", -5, "計算エラー", "0 DIVIDE ERROR"},
        {"SIN(x)**2", -10, "不正な式です", "FUNCTION NAME OVER"},
        {"a*-b", -10, "不正な式です", "OPERAND NOT FOUND"},
        // values that no form can write are refused where they arise
        {"x = 1e400", -3, "計算エラー", "Illegal NUMERIC DATA :  = 1e400"},
        {"x = 1e400+1", -3, "計算エラー", "Illegal NUMERIC DATA :  = 1e400"},
        {"x = 1-1e999", -3, "計算エラー", "Illegal NUMERIC DATA :  = 1e999"},
        {"x = 1e300*1e300", -4, "計算エラー", nullptr},
        {"x = ABS(1e400)", -2, "数学関数エラー", "FUNC No.0 -> error number = 34"},
        {"x = PAI(1e308)", -2, "数学関数エラー", "FUNC No.90 -> error number = 34"},
        {"x = POW(10,400)", -2, "数学関数エラー", "FUNC No.50 -> error number = 34"},
        {"x = ROOTN(-8,2)", -2, "数学関数エラー", "FUNC No.51 -> error number = 33"},
    };
    for (const auto& c : cases) {
        host.clear();
        host.result = "kept";
        e.calc.last_result = "kept";
        e.params.set_lines({"x = 5"});
        e.msg.clear();
        EXPECT_EQ(as_shown(press_f3(c.expr)), c.code) << c.expr;
        const auto boxes = host.boxes();
        ASSERT_EQ(boxes.size(), 1u) << c.expr;
        EXPECT_EQ(boxes[0].text, c.box) << c.expr;
        EXPECT_EQ(boxes[0].caption, "ＱＶエラーメッセージ") << c.expr;
        EXPECT_EQ(host.status, c.status ? c.status : "") << c.expr;
        EXPECT_EQ(host.result, "kept") << c.expr;
        EXPECT_EQ(e.calc.last_result, "kept") << c.expr;
        EXPECT_EQ(e.params.lines()[0], "x = 5") << c.expr;
        EXPECT_TRUE(e.msg.empty()) << c.expr;
    }
}

// A value near the largest double whose text at the user's digits would lie
// past it is refused at the assignment, as an infinite value is; one that
// rounds below it is stored and reads back. glibc's printf, which rounds the
// exact binary value, is the oracle.
TEST_F(SolvCalc, ValuesRoundingPastTheLargestDoubleAreRefused) {
    const double largest = std::numeric_limits<double>::max();
    const double values[] = {largest, -largest, std::nextafter(largest, 0.0), 1.79769e308,
                             1.7976e308};
    int refused = 0, stored = 0;
    for (double v : values) {
        char literal[40];
        std::snprintf(literal, sizeof literal, "%.17g", v);
        for (int digits = 2; digits <= 14; ++digits) {
            e.settings.digit = digits;
            char rounded[40];
            std::snprintf(rounded, sizeof rounded, "%.*e", digits - 1, v);
            const bool past = !std::isfinite(std::strtod(rounded, nullptr));
            const std::string what = std::string(literal) + " at " + std::to_string(digits);
            host.clear();
            e.params.set_lines({"x = 5"});
            const CalcCode r = press_f3(std::string("x = ") + literal);
            if (past) {
                ++refused;
                EXPECT_EQ(r, calcd_not_text) << what;
                ASSERT_EQ(host.boxes().size(), 1u) << what;
                EXPECT_EQ(host.boxes()[0].text, "計算エラー") << what;
                EXPECT_EQ(host.status.rfind("NUMBER OVER RANGE : ", 0), 0u) << what;
                EXPECT_EQ(e.params.lines(), std::vector<std::string>{"x = 5"}) << what;
                // Nor is it shown, or given to a statement that uses it.
                host.clear();
                EXPECT_EQ(press_f3(literal), calcd_not_text) << what;
                double shown = 0;
                EXPECT_EQ(solv_calc_value(e, literal, shown), calcd_not_text) << what;
            } else {
                ++stored;
                EXPECT_EQ(r, CalcCode{0}) << what;  // the line of x
                EXPECT_TRUE(host.boxes().empty()) << what;
                const std::string line = e.params.lines().at(0);
                EXPECT_EQ(number_value(line.substr(4)), std::strtod(rounded, nullptr))
                    << what << ": " << line;
                // The next statement reads it.
                EXPECT_EQ(press_f3("y = x"), CalcCode{1}) << what;
            }
        }
    }
    EXPECT_GT(refused, 0);
    EXPECT_GT(stored, 0);
}

TEST_F(SolvCalc, UnknownNameIsRegisteredThenReported) {
    EXPECT_EQ(press_f3("y+1"), calcd_param_unread);
    EXPECT_EQ(e.params.lines(), std::vector<std::string>{"y = "});
    ASSERT_EQ(host.boxes().size(), 1u);
    EXPECT_EQ(host.boxes()[0].text, "パラメータの値が定義されていません");
    EXPECT_EQ(host.status, "y");
}

TEST_F(SolvCalc, StatusBarIsClearedBeforeEachCalculation) {
    press_f3("1/0");
    ASSERT_EQ(host.status, "0 DIVIDE ERROR");
    press_f3("1+1");
    EXPECT_EQ(host.status, "");
}

TEST_F(SolvCalc, BuildModeOnlyRegisters) {
    std::string out = "untouched";
    EXPECT_EQ(solv_calc(e, "a*b+1", calc_build, out), CalcCode{2});  // rows: (a*b)+1 and a*b
    EXPECT_EQ(out, "untouched");
    EXPECT_EQ(e.calc.name_count, 2);
    EXPECT_EQ(e.params.lines(), (std::vector<std::string>{"a = ", "b = "}));
    EXPECT_TRUE(host.effects.empty());
}

TEST_F(SolvCalc, SilentModeLeavesTheResultBoxAlone) {
    std::string out;
    EXPECT_TRUE(ok(solv_calc(e, "2*3", calc_silent, out)));
    EXPECT_EQ(out, "6.0000E0");
    EXPECT_TRUE(host.effects.empty());
    EXPECT_TRUE(e.calc.last_result.empty());
    EXPECT_DOUBLE_EQ(e.calc.last_value, 6.0);
}

TEST_F(SolvCalc, TableFullIsReported) {
    e.settings.sol_siz = 20;
    std::string expr = "1";
    for (int i = 0; i < 25; ++i)
        expr += "+1";
    EXPECT_EQ(press_f3(expr), carry_as<CalcCode>(solved_full));
    ASSERT_EQ(host.boxes().size(), 1u);
    EXPECT_EQ(host.boxes()[0].text, "resolution buffer size over");
}

TEST_F(SolvCalc, EnterInExpressionBox) {
    host.expr = "a*b";
    EXPECT_FALSE(expr_box_enter(e));  // the user goes on in the parameter area
    EXPECT_EQ(e.params.lines(), (std::vector<std::string>{"a = ", "b = "}));
    EXPECT_TRUE(host.result.empty());

    e.params.set_lines({"a = 2", "b = 3"});
    EXPECT_EQ(calc_cmd(e, calc_show), CalcCode{1});  // Enter in the parameter area
    EXPECT_EQ(host.result, "6.0000E0");

    host.expr = "2*3";
    host.result.clear();
    EXPECT_TRUE(expr_box_enter(e));
    EXPECT_EQ(host.result, "6.0000E0");

    host.expr = "2*";
    EXPECT_FALSE(expr_box_enter(e));
}

// Names that already have values do not send the user to the parameter area;
// those still open are listed in the area's order, each once.
TEST_F(SolvCalc, EnterComputesWhenEveryNameHasAValue) {
    e.params.set_lines({"y = ", "x = 5", "k[2] = 7", "i = 2"});
    const struct {
        const char* expr;
        bool computed;
        std::vector<std::string> open;
        const char* result;
    } cases[] = {
        {"x*2", true, {}, "1.0000E1"},
        {"x*2", true, {}, "1.0000E1"},  // again, from the kept table
        {"x*y + z*y", false, {"y", "z"}, ""},
        {"k[i] + x", true, {}, "1.2000E1"},
        {"w = x + 1", true, {}, "6.0000E0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expr);
        host.expr = c.expr;
        host.result.clear();
        std::vector<std::string> open;
        ASSERT_TRUE(expr_box_open_names(e, open));
        EXPECT_EQ(open, c.open);
        EXPECT_EQ(expr_box_enter(e), c.computed);
        EXPECT_EQ(host.result, c.result);
    }
}

TEST_F(SolvCalc, SettingsClosedReformatsTheLastResult) {
    press_f3("2/3");
    e.settings.disp_form = DispForm::integer;
    reformat_last_result(e);
    EXPECT_EQ(host.result, "0.66666666666667");
    EXPECT_EQ(e.calc.last_result, "0.66666666666667");
    // a value the delimited form cannot hold comes back in the exponent form
    e.settings.disp_form = DispForm::delimited;
    press_f3("1E30*1");
    e.settings.dgt_auto = 0;
    reformat_last_result(e);
    EXPECT_EQ(host.result, "1.0000E30");
}

TEST_F(SolvCalc, SingleCalculationAlwaysWritesTheParameterArea) {
    e.settings.after = 1;
    press_f3("z = 4");
    EXPECT_EQ(e.params.lines(), std::vector<std::string>{"z = 4.0000E0"});
    EXPECT_EQ(e.settings.after, 1);
}

TEST(CalcMd, CoefficientTexts) {
    testing::FakeHost host;
    Engine e(host);
    struct Case {
        const char* text;
        CalcCode code;
        const char* out;
    } cases[] = {
        {"1/3", md_fraction, "3.3333E-1"}, {"2*3", md_integer, "6"},
        {"1/4", md_fraction, "2.5E-1"},    {"1.5e3", md_fraction, "1.5e3"},
        {"12", md_integer, "12"},          {"2*1000", md_integer, "2000"},
        {"3*0.5", md_fraction, "1.5"},     {"1234567*10", md_integer, "12346000"},
    };
    for (const auto& c : cases) {
        std::string out;
        EXPECT_EQ(calc_md(e, c.text, out), c.code) << c.text;
        EXPECT_EQ(out, c.out) << c.text;
    }
    EXPECT_TRUE(host.boxes().empty());

    std::string out;
    EXPECT_EQ(calc_md(e, "2*x", out), md_invalid);
    EXPECT_EQ(calc_md(e, "x*2", out), md_invalid);
    const auto boxes = host.boxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, "invalid num2 : calc_md");
    EXPECT_EQ(boxes[1].text, "invalid num1 : calc_md");
    EXPECT_EQ(calc_md(e, "1/0", out), md_unwritable);
}

}  // namespace
}  // namespace qv
