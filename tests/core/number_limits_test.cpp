// SPDX-License-Identifier: GPL-3.0-or-later
// Values at the ends of the number range: results the integer forms cannot
// hold, values that are not finite, underflow, and real roots, against python3.
#include <gtest/gtest.h>

#include <cmath>

#include "core/functions.h"
#include "core/number_parse.h"
#include "core/solv_calc.h"
#include "python_oracle.h"
#include "support/fake_host.h"

namespace qv {
namespace {

using testing::python_values;
using testing::Rounding;

struct NumberLimits : ::testing::Test {
    testing::FakeHost host;
    Engine e{host};

    CalcCode press_f3(const std::string& text) {
        host.expr = text;
        return calc_cmd(e, calc_show);
    }
};

// Every display form writes every finite result as a text that reads back as
// the value rounded to the digits shown.
TEST_F(NumberLimits, ResultsTheIntegerFormsCannotHoldAreShownInExponentForm) {
    struct Case {
        DispForm form;
        int automatic;
        const char* expr;
        const char* shown;
    } cases[] = {
        {DispForm::integer, 1, "1E21*1", "1.0000000000000E21"},
        {DispForm::integer, 0, "1E21*1", "1.0000E21"},
        {DispForm::delimited, 1, "1E20*1", "1.0000000000000E20"},
        {DispForm::delimited, 0, "-1E20*1", "-1.0000E20"},
        {DispForm::integer, 1, "1e-25", "1.0000000000000E-25"},
        {DispForm::integer, 0, "1/3*1e-18", "3.3333E-19"},
        {DispForm::delimited, 1, "-2e-9*1", "-2.0000000000000E-9"},
        {DispForm::integer, 1, "1E300*1", "1.0000000000000E300"},
        // what the forms can hold stays as it was
        {DispForm::integer, 1, "1E20*1", "100000000000000000000"},
        {DispForm::delimited, 1, "1E16*1", "10,000,000,000,000,000"},
        {DispForm::delimited, 1, "1E17*1", "1.0000000000000E17"},
        {DispForm::integer, 1, "1e-7", "0.0000001"},
        {DispForm::integer, 0, "1e-8", "0.00000001"},
        {DispForm::exponent, 1, "1e-25", "1.0000E-25"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expr);
        e.settings.disp_form = c.form;
        e.settings.dgt_auto = c.automatic;
        e.params.set_lines({"y = 5"});
        host.clear();
        ASSERT_TRUE(ok(press_f3(std::string("y = ") + c.expr)));
        EXPECT_EQ(host.result, c.shown);
        EXPECT_EQ(e.params.lines(), std::vector<std::string>{std::string("y = ") + c.shown});
        EXPECT_TRUE(host.boxes().empty());
        // the stored text reads back as the value
        std::string out;
        ASSERT_TRUE(ok(solv_calc(e, "y*1", calc_silent, out)));
        EXPECT_DOUBLE_EQ(e.calc.last_value, number_value(c.shown));
    }
}

// A value that is not finite is reported where it arises, by the evaluator or
// the function that made it, and stores nothing; Python refuses the same texts.
TEST_F(NumberLimits, ValuesThatAreNotFiniteAreReportedAndStoreNothing) {
    const std::vector<std::string> texts = {
        "1e400",       "1e400+1",    "-1e999",      "1e300*1e300", "1e308+1e308",   "7%0",
        "ABS(1e400)",  "PAI(1e308)", "POW(10,400)", "EXP(1000)",   "SQRT(1e400)",   "ATAN(1e400)",
        "EXP(-1e400)", "LOG(0)",     "POW(0,-1)",   "ROOTN(-8,2)", "ROOTN(-8,1.5)",
    };
    const auto oracle = python_values(texts, Rounding::fourteen_sig);
    if (oracle.empty()) GTEST_SKIP() << "python3 is not available";
    for (const DispForm form : {DispForm::exponent, DispForm::integer, DispForm::delimited}) {
        e.settings.disp_form = form;
        for (size_t i = 0; i < texts.size(); ++i) {
            SCOPED_TRACE(texts[i] + " form " + std::to_string(static_cast<int>(form)));
            EXPECT_FALSE(oracle[i].ok);
            e.params.set_lines({"y = 5"});
            host.clear();
            host.result = "kept";
            EXPECT_TRUE(failed(press_f3("y = " + texts[i])));
            const auto boxes = host.boxes();
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_TRUE(boxes[0].text == "計算エラー" || boxes[0].text == "数学関数エラー")
                << boxes[0].text;
            EXPECT_EQ(host.result, "kept");
            EXPECT_EQ(e.params.lines(), std::vector<std::string>{"y = 5"});
        }
    }
}

// A stored value that is not finite is not a number.
TEST_F(NumberLimits, StoredValuesThatAreNotFiniteAreRefused) {
    for (const char* value : {"1e400", "-1e999", "1e200*1e200", "2e308"}) {
        SCOPED_TRACE(value);
        e.params.set_lines({std::string("x = ") + value});
        host.clear();
        EXPECT_TRUE(failed(press_f3("y = x+1")));
        const auto boxes = host.boxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, "不正な数値です");
        EXPECT_EQ(e.params.lines().size(), 1u);
    }
}

// Underflow gives 0 or a denormal value; odd roots of negative numbers are real.
TEST_F(NumberLimits, UnderflowAndRealRootsAgreeWithPython) {
    const std::vector<std::string> texts = {
        "EXP(-1000)",     "EXP(-745)",         "POW(10,-400)",
        "POW(2,-1074)",   "POW(2,-1060)*1",    "1e-300*1e-300",
        "1e-320",         "ROOTN(-8,3)",       "ROOTN(-27,3)",
        "ROOTN(-32,5)",   "ROOTN(-8,-3)",      "ROOTN(-1e-300,3)",
        "ROOTN(-2,3)",    "ROOTN(27,3)",       "ROOTN(8,-3)",
        "ROOTN(1e300,7)", "ROOTN(1e-300,0.5)", "ROOTN(0,5)",
        "ROOTN(5,0)",     "ROOTN(-1,1)",       "ROOTN(2,-0.5)",
        "ROOTN(7.5,2.5)", "ROOTN(1e250,-0.6)", "ROOTN(8e-262,-5)",
    };
    const auto oracle = python_values(texts, Rounding::fourteen_sig);
    if (oracle.empty()) GTEST_SKIP() << "python3 is not available";
    for (size_t i = 0; i < texts.size(); ++i) {
        SCOPED_TRACE(texts[i]);
        ASSERT_TRUE(oracle[i].ok) << oracle[i].error;
        std::string out;
        host.clear();
        ASSERT_TRUE(ok(solv_calc(e, texts[i], calc_silent, out))) << e.msg;
        EXPECT_TRUE(host.boxes().empty());
        // Newton's root and pow's may differ in the last of the 14 digits.
        EXPECT_NEAR(e.calc.last_value, oracle[i].value, 2e-14 * std::fabs(oracle[i].value));
    }
}

// Substituted back: the root to the n-th power is x again.
TEST(Rootn, OddRootsOfNegativeNumbersAndDomainErrors) {
    for (double x : {-8.0, -27.0, -2.0, -1e-300, -1e300, -0.125}) {
        for (double n : {1.0, 3.0, 5.0, -3.0, 21.0}) {
            const double r = rootn(x, n);
            EXPECT_LT(r, 0) << x << " " << n;
            EXPECT_NEAR(std::pow(r, n), x, 1e-13 * std::fabs(x)) << x << " " << n;
        }
        for (double n : {2.0, -2.0, 0.5, 1.5, 1e17}) {
            errno = 0;
            EXPECT_TRUE(std::isnan(rootn(x, n))) << x << " " << n;
            EXPECT_EQ(errno, EDOM);
        }
    }
}

}  // namespace
}  // namespace qv
