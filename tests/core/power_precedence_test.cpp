// SPDX-License-Identifier: GPL-3.0-or-later
// '**' against python3: calls and groups as exponents, '%' beside '**', and
// powers inside argument lists and indices.
#include <gtest/gtest.h>

#include "core/dlrslvd.h"
#include "core/power_rewrite.h"
#include "core/solv_calc.h"
#include "python_oracle.h"
#include "support/fake_host.h"

namespace qv {
namespace {

using testing::python_values;
using testing::Rounding;

struct PowerPrecedence : ::testing::Test {
    testing::FakeHost host;
    Engine e{host};
};

TEST_F(PowerPrecedence, ValuesAgreeWithPython) {
    const std::vector<std::string> texts = {
        // the exponent is a whole call or group
        "2**SQRT(4+5)",
        "2**(SQRT(4+5))",
        "2**SIN(1+1)",
        "2**POW(2,1+1)",
        "2**ABS(1-3)*3",
        "2**SQRT(4+5)+1",
        "2**(1+2)*3",
        "(3**(4-2))**2",
        "2**(3**2)",
        "2**(2**(1+1))",
        "2**1e-3",
        "2**1.5E+1",
        "2**(-(1))+2**.5",
        "1.5e-3**2",
        "2**(-1)",
        // '**' binds tighter than '%'
        "2**3%2",
        "7%3**2",
        "2**3%3**2",
        "100%3**3%7",
        "-2**2%3",
        "(7%3)**2",
        "2.5%2**(1-1)",
        // inside argument lists and around them
        "POW(2,3**2)",
        "POW(2**3,2)",
        "ROOTN(2**6,3**1)",
        "SQRT(3**2+4**2)",
        "-2**2",
        "1-2**2*3",
        "2*3**2/9",
    };
    const auto oracle = python_values(texts, Rounding::fourteen_sig);
    if (oracle.empty()) GTEST_SKIP() << "python3 is not available";
    for (size_t i = 0; i < texts.size(); ++i) {
        SCOPED_TRACE(texts[i]);
        ASSERT_TRUE(oracle[i].ok) << oracle[i].error;
        std::string out;
        ASSERT_TRUE(ok(solv_calc(e, texts[i], calc_silent, out))) << e.msg;
        EXPECT_DOUBLE_EQ(e.calc.last_value, oracle[i].value);
    }
    EXPECT_TRUE(host.boxes().empty());
}

TEST_F(PowerPrecedence, IssueExamplesShowTheirValues) {
    struct Case {
        const char* text;
        const char* shown;
    } cases[] = {
        {"2**SQRT(4+5)", "8.0000E0"}, {"2**(SQRT(4+5))", "8.0000E0"}, {"2**3%2", "0.0"},
        {"7%3**2", "7.0000E0"},       {"POW(2,3**2)", "5.1200E2"},
    };
    for (const auto& c : cases) {
        host.expr = c.text;
        EXPECT_TRUE(ok(calc_cmd(e, calc_show))) << c.text;
        EXPECT_EQ(host.result, c.shown) << c.text;
    }
}

// The rewritten text, as the parser's first split shows it.
TEST_F(PowerPrecedence, RewriteTakesWholeOperands) {
    struct Case {
        const char* text;
        SolvedCode code;
        const char* left;
        const char* right;
    } cases[] = {
        {"2**SQRT(4+5)", split_function, "2,SQRT(4+5)", "#50"},
        {"a**(b+c)", split_function, "a,(b+c)", "#50"},
        {"2**3%2", split_binary, "#50(2,3)", "2"},
        {"7%3**2", split_binary, "7", "#50(3,2)"},
        {"POW(2,3**2)", split_function, "2,POW(3,2)", "#50"},
        {"2**(3**2)", split_function, "2,(POW(3,2))", "#50"},
        {"2**1.5e-3", split_function, "2,1.5e-3", "#50"},
        {"2**0x1e-3", split_binary, "#50(2,0x1e)", "3"},
        {"2**x1e-3", split_binary, "#50(2,x1e)", "3"},
        {"2**m[i+1][j]", split_function, "2,m[i+1][j]", "#50"},
        {"m[2**i]", split_operand, "m[POW(2,i)]", ""},
        {"a&b**2", split_binary, "a", "#50(b,2)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::string text = c.text, left, right;
        int op = 0;
        e.msg.clear();
        EXPECT_EQ(dlrslvd(e, text, left, right, op), c.code) << e.msg;
        EXPECT_EQ(left, c.left);
        EXPECT_EQ(right, c.right);
    }
}

// Texts the rewrite still refuses: a power of a power without brackets, a
// sign as the exponent, a call as the base.
TEST_F(PowerPrecedence, RefusedTextsKeepTheirMessages) {
    struct Case {
        const char* text;
        SolvedCode code;
        const char* msg;
    } cases[] = {
        {"2**3**2", split_name_over, "FUNCTION NAME OVER"},
        {"2**SQRT(4)**2", split_name_over, "FUNCTION NAME OVER"},
        {"SIN(x)**2", split_name_over, "FUNCTION NAME OVER"},
        {"a**-2", power_invalid, "INVALID 'POWER' EXPRESSION : MISSING POWER"},
        {"a**%2", power_invalid, "INVALID 'POWER' EXPRESSION : MISSING POWER"},
        {"POW(2,**2)", power_illegal, "ILLEGAL 'POWER' EXPRESSION"},
        {"2**(3", split_bad_syntax, "BRACKET ')' MISSING"},
        {"2**SQRT(3", split_bad_syntax, "BRACKET ')' MISSING"},
        {"a[2**(3]", split_bad_syntax, "BRACKET '(' MISSING"},
        {"2**a[3", split_bad_syntax, "BRACKET ']' MISSING"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::string text = c.text, left, right;
        int op = 0;
        e.msg.clear();
        EXPECT_EQ(dlrslvd(e, text, left, right, op), c.code);
        EXPECT_EQ(e.msg, c.msg);
    }
}

}  // namespace
}  // namespace qv
