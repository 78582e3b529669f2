// SPDX-License-Identifier: GPL-3.0-or-later
// dlrslvd and del_bracket: splits, failures, limits and deep nesting.
#include <gtest/gtest.h>

#include <string>

#include "core/dlrslvd.h"
#include "core/function_table.h"
#include "core/power_rewrite.h"
#include "core/text_util.h"
#include "support/fake_host.h"

namespace qv {
namespace {

std::string repeat(std::string_view s, size_t n) {
    std::string out;
    out.reserve(s.size() * n);
    for (size_t i = 0; i < n; ++i)
        out += s;
    return out;
}

struct Dlrslvd : ::testing::Test {
    testing::FakeHost host;
    Engine e{host};
    std::string left, right;
    int op = -1;

    SolvedCode split(std::string text) { return dlrslvd(e, text, left, right, op); }
};

TEST_F(Dlrslvd, Splits) {
    struct Case {
        const char* text;
        SolvedCode code;
        const char* left;
        const char* right;
        int op;
    } cases[] = {
        {"a+b", split_binary, "a", "b", '+'},
        {" a + b ", split_binary, "a", "b", '+'},
        {"(a+b)", split_binary, "a", "b", '+'},
        {"((a+b))", split_binary, "a", "b", '+'},
        {"a-b-c", split_binary, "a-b", "c", '-'},
        {"a*b+c*d", split_binary, "a*b", "c*d", '+'},
        {"a/b/c", split_binary, "a/b", "c", '/'},
        {"a+b*c", split_binary, "a", "b*c", '+'},
        {"a*b|c", split_binary, "a*b", "c", '|'},
        {"a^b<c>d", split_binary, "a^b<c", "d", '>'},
        {"a%b&c~d", split_binary, "a%b&c", "d", '~'},
        {"(a)*((b))", split_binary, "(a)", "((b))", '*'},
        // a leading sign: the empty operand is 0
        {"-x", split_binary, "", "x", '-'},
        {"-(a+b)*c", split_binary, "", "1*(a+b)*c", '-'},
        {"-(a)", split_binary, "", "1*(a)", '-'},
        {"-SIN(x)", split_binary, "", "#4(x)", '-'},
        {"+a", split_binary, "", "a", '+'},
        // exponent signs are not operators; x1e is a name
        {"2e-3+1", split_binary, "2e-3", "1", '+'},
        {"1.5E+3*2", split_binary, "1.5E+3", "2", '*'},
        {"x1e-3", split_binary, "x1e", "3", '-'},
        {"0x1F+1", split_binary, "0x1F", "1", '+'},
        // operands
        {"5", split_operand, "5", "", 0},
        {".5", split_operand, ".5", "", 0},
        {"a_1", split_operand, "a_1", "", 0},
        {"m[i+1][j]", split_operand, "m[i+1][j]", "", 0},
        {"(m[(i)])", split_operand, "m[(i)]", "", 0},
        {"", split_operand, "", "", 0},
        // calls: a top-level call in an operand is #number(arguments)
        {"SIN(x)", split_function, "x", "#4", 1},
        {"sin(x)", split_function, "x", "#4", 1},
        {"#4(x)", split_function, "x", "#4", 1},
        {"SIN(x)+1", split_binary, "#4(x)", "1", '+'},
        {"ROOTN(8,3)", split_function, "8,3", "#51", 2},
        {"POW(m[1,2],(a,b))", split_function, "m[1,2],(a,b)", "#50", 2},
        {"PAI(POW(a,2))", split_function, "POW(a,2)", "#90", 1},
        {"#80(a,b,c)", split_function, "a,b,c", "#80", 3},
        // powers
        {"a**2", split_function, "a,2", "#50", 2},
        {"(a+b)**2", split_function, "(a+b),2", "#50", 2},
        {"m[i][j]**2", split_function, "m[i][j],2", "#50", 2},
        {"m[i+1][j]**2", split_function, "m[i+1][j],2", "#50", 2},
        {"1.5e-3**2", split_function, "1.5e-3,2", "#50", 2},
        {"x1e-3**2", split_binary, "x1e", "#50(3,2)", '-'},
        {"a**(b+c)", split_function, "a,(b+c)", "#50", 2},
        {"a**SIN(x)", split_function, "a,SIN(x)", "#50", 2},
        {"2*x**3/4", split_binary, "2*#50(x,3)", "4", '/'},
        {"x**2+y**2", split_binary, "#50(x,2)", "#50(y,2)", '+'},
        {"(SIN(x))**2", split_function, "(SIN(x)),2", "#50", 2},
        {"((a)**2)**2", split_function, "(POW((a),2)),2", "#50", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(split(c.text), c.code);
        EXPECT_EQ(left, c.left);
        EXPECT_EQ(right, c.right);
        EXPECT_EQ(op, c.op);
        EXPECT_EQ(e.msg, "");
    }
    EXPECT_TRUE(host.effects.empty());
}

TEST_F(Dlrslvd, RemovesBlanksFromTheCallersTextOnlyAfterTheCharacterCheck) {
    std::string text = " a + b ";
    EXPECT_EQ(dlrslvd(e, text, left, right, op), split_binary);
    EXPECT_EQ(text, "a+b");
    text = " a = b ";
    EXPECT_EQ(dlrslvd(e, text, left, right, op), split_bad_literal);
    EXPECT_EQ(text, " a = b ");
}

TEST_F(Dlrslvd, FailuresLeaveTheirDetailAndReportNothing) {
    struct Case {
        std::string text;
        SolvedCode code;
        std::string msg;
    } cases[] = {
        {"a=1", split_bad_literal, "= is ILLEGAL LITERAL"},
        {"x=y=1", split_bad_literal, "= is ILLEGAL LITERAL"},
        {"a;b", split_bad_literal, "; is ILLEGAL LITERAL"},
        {"$0", split_bad_literal, "$ is ILLEGAL LITERAL"},
        {"a:b", split_bad_literal, ": is ILLEGAL LITERAL"},
        {"2*式", split_bad_literal, "式 is ILLEGAL LITERAL"},
        {"a\tb", split_bad_literal, "\\x09 is ILLEGAL LITERAL"},
        {"a\x80", split_bad_literal, "\\x80 is ILLEGAL LITERAL"},
        {std::string("a\0b", 3), split_bad_literal, "\\x00 is ILLEGAL LITERAL"},
        {"2[1]", split_bad_literal, "VARIBALE NAME CANNOT START BY NUMERIC"},
        {"a+1b[2]", split_bad_literal, "VARIBALE NAME CANNOT START BY NUMERIC"},
        {"a]", split_bad_syntax, "BRACKET '[' MISSING"},
        {"a[1", split_bad_syntax, "BRACKET ']' MISSING"},
        {"a[1][2", split_bad_syntax, "BRACKET ']' MISSING"},
        {"m[a[1]]", split_bad_syntax, "INDEX VARIBALE(S) CANNOT CONTAIN INDEX VARIABLE(S)"},
        {"m[1][a[2]]", split_bad_syntax, "INDEX VARIBALE(S) CANNOT CONTAIN INDEX VARIABLE(S)"},
        {"[]", split_bad_syntax, "INDEX DOES NOT CONTAIN VALID VALUE"},
        {"a)", split_bad_syntax, "BRACKET '(' MISSING"},
        {"(a))", split_bad_syntax, "BRACKET '(' MISSING"},
        {"(a", split_bad_syntax, "BRACKET ')' MISSING"},
        {"((a)", split_bad_syntax, "BRACKET ')' MISSING"},
        {"()", split_bad_syntax, "BRACKET PAIR DOES NOT CONTAIN VALID SEQUENCE"},
        {"(())", split_bad_syntax, "BRACKET PAIR DOES NOT CONTAIN VALID SEQUENCE"},
        {"a,b", split_bad_syntax, "OPERATOR NOT FOUND"},
        {"2x", split_bad_syntax, "OPERATOR NOT FOUND"},
        {"(a)(b)", split_bad_syntax, "OPERATOR NOT FOUND"},
        {"(a)1", split_bad_syntax, "OPERATOR NOT FOUND"},
        {"a[1](x)", split_bad_syntax, "OPERATOR NOT FOUND"},
        {"SIN(x)1", split_bad_syntax, "OPERATOR NOT FOUND"},
        {"0X1F", split_bad_syntax, "OPERATOR NOT FOUND"},
        {"1e5e5", split_bad_syntax, "OPERATOR NOT FOUND"},
        {"a*", split_bad_syntax, "OPERAND NOT FOUND"},
        {"*a", split_bad_syntax, "OPERAND NOT FOUND"},
        {"a*-b", split_bad_syntax, "OPERAND NOT FOUND"},
        {"--a", split_bad_syntax, "OPERAND NOT FOUND"},
        {"-", split_bad_syntax, "OPERAND NOT FOUND"},
        {"|a", split_bad_syntax, "OPERAND NOT FOUND"},
        {"1.2.3", split_bad_number, "DECIMAL DUPLICATED"},
        {"1.e5", split_bad_number, "NOT NUMBER AFTER DECIMAL"},
        {"a+5.", split_bad_number, "NOT NUMBER AFTER DECIMAL"},
        {"1e", split_bad_number, "INVALID EXPONENT"},
        {"2ex", split_bad_number, "INVALID EXPONENT"},
        {"1e+*2", split_bad_number, "INVALID EXPONENT"},
        {"abcdef(x)", split_name_over, "FUNCTION NAME OVER"},
        {"SIN(x)**2", split_name_over, "FUNCTION NAME OVER"},
        {"a**b**c", split_name_over, "FUNCTION NAME OVER"},
        {"sqrt2(x)", split_unknown_function, "UNKNOWN FUNCTION :sqrt2"},
        {"1+f(x)", split_unknown_function, "UNKNOWN FUNCTION :f"},
        {"2(x)", split_unknown_function, "UNKNOWN FUNCTION :2"},
        {"POW(a)", split_bad_arguments, "ARGUMENT UNMATCH"},
        {"SIN(a,b)", split_bad_arguments, "ARGUMENT UNMATCH"},
        {"#100(x)", split_bad_arguments, "ARGUMENT UNMATCH"},
        {"#4", split_bad_arguments, "ARGUMENT UNMATCH"},
        {"**2", power_invalid, "INVALID 'POWER' EXPRESSION : 1"},
        {"x**+2", power_invalid, "INVALID 'POWER' EXPRESSION : MISSING POWER"},
        {"a**-2", power_invalid, "INVALID 'POWER' EXPRESSION : MISSING POWER"},
        {"a**", power_invalid, "INVALID 'POWER' EXPRESSION : MISSING POWER"},
        {"a)**2", power_invalid, "INVALID 'POWER' EXPRESSION WITH ( )"},
        {"(a)b**2", power_invalid, "INVALID 'POWER' EXPRESSION WITH PARAMETER"},
        {"*2**3", power_invalid, "INVALID 'POWER' EXPRESSION IN NUMERIC"},
        {"/1.5e-3**2", power_invalid, "INVALID 'POWER' EXPRESSION IN NUMERIC"},
        {"a_**2", power_illegal, "ILLEGAL 'POWER' EXPRESSION"},
        {"2.**2", power_illegal, "ILLEGAL 'POWER' EXPRESSION"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        e.msg.clear();
        EXPECT_EQ(split(c.text), c.code);
        EXPECT_EQ(e.msg, c.msg);
    }
    EXPECT_TRUE(host.effects.empty());
}

TEST_F(Dlrslvd, GroupLimits) {
    EXPECT_EQ(split(repeat("(a)+", 99) + "(a)"), split_binary);
    EXPECT_EQ(split(repeat("(a)+", 100) + "(a)"), split_buffer_over);
    EXPECT_EQ(e.msg, "BRACKET REPLACE BUFFER SIZE OVER");
    // only groups at the top level count, but every index group does
    EXPECT_EQ(split("(" + repeat("(a)+", 200) + "a)*2"), split_binary);
    EXPECT_EQ(split(repeat("a[1]+", 999) + "(a[1])"), split_binary);
    EXPECT_EQ(split(repeat("a[1]+", 1000) + "(a[1])"), split_buffer_over);
    EXPECT_EQ(e.msg, "INDEX REPLACE BUFFER SIZE OVER");
}

// Only '~' can stand first as a multiplicative operator.
TEST_F(Dlrslvd, LeadingTildeShowsTheMaskedText) {
    EXPECT_EQ(split("~a"), split_bad_operator);
    EXPECT_EQ(e.msg, "~a");
    ASSERT_EQ(host.effects.size(), 1u);
    EXPECT_EQ(host.effects[0].kind, testing::Effect::Label);
    EXPECT_EQ(host.effects[0].text, "Illegal Process at OPERATOR");

    const std::string tail = repeat("+d", 40);
    EXPECT_EQ(split("~(a+b)+c[1]+SIN(x)" + tail), split_bad_operator);
    EXPECT_EQ(e.msg, ("~$0+@0+#4:1" + tail).substr(0, 67));
}

TEST_F(Dlrslvd, DeepNestingEndsWithAResult) {
    for (size_t n : {10000u, 100000u}) {
        SCOPED_TRACE(n);
        EXPECT_EQ(split(repeat("(", n) + "a+b" + repeat(")", n)), split_binary);
        EXPECT_EQ(left, "a");
        EXPECT_EQ(split(repeat("(", n) + "a"), split_bad_syntax);
        EXPECT_EQ(e.msg, "BRACKET ')' MISSING");
        EXPECT_EQ(split("a" + repeat(")", n)), split_bad_syntax);
        EXPECT_EQ(e.msg, "BRACKET '(' MISSING");
        EXPECT_EQ(split(repeat("(", n) + "(a)+b" + repeat(")", n + 1)), split_bad_syntax);
        EXPECT_EQ(e.msg, "BRACKET '(' MISSING");
        EXPECT_EQ(split(repeat("SIN(", n) + "x" + repeat(")", n)), split_function);
        EXPECT_EQ(left, repeat("SIN(", n - 1) + "x" + repeat(")", n - 1));
        EXPECT_EQ(split(repeat("(", n) + "a" + repeat(")**2", n)), split_function);
        EXPECT_EQ(left, "(" + repeat("POW((", n - 1) + "a" + repeat("),2)", n - 1) + "),2");
        // powers nested in exponents
        EXPECT_EQ(split(repeat("2**(", n) + "1" + repeat(")", n)), split_function);
        EXPECT_EQ(left, "2,(" + repeat("POW(2,(", n - 1) + "1" + repeat("))", n - 1) + ")");
        EXPECT_EQ(split(repeat("2**SIN(", n) + "1" + repeat(")", n)), split_function);
        EXPECT_EQ(left, "2,SIN(" + repeat("POW(2,SIN(", n - 1) + "1" + repeat("))", n - 1) + ")");
    }
}

TEST(DescribeChar, NamesWholeCharactersOrBytes) {
    struct Case {
        std::string text;
        size_t pos;
        std::string name;
    } cases[] = {
        {"=", 0, "="},
        {"a式b", 1, "式"},
        {"\xF0\x9F\x98\x80", 0, "\xF0\x9F\x98\x80"},
        {"\xC3\xA9", 0, "\xC3\xA9"},
        {"\xC3\xA9", 1, "\\xA9"},          // a continuation byte
        {"\xE5\xBC", 0, "\\xE5"},          // cut short
        {"\xE5\x41\x41", 0, "\\xE5"},      // not followed by continuations
        {"\xC0\xAF", 0, "\\xC0"},          // overlong
        {"\xED\xA0\x80", 0, "\\xED"},      // a surrogate
        {"\xF4\x90\x80\x80", 0, "\\xF4"},  // past U+10FFFF
        {"\xFF", 0, "\\xFF"},
        {"\t", 0, "\\x09"},
        {"\x7F", 0, "\\x7F"},
        {"\xC2\x85", 0, "\\xC2\\x85"},  // a C1 control
        {"a", 1, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(describe_char(c.text, c.pos), c.name) << c.text;
}

TEST(Fncchk, NamesAndArities) {
    struct Case {
        const char* name;
        int number;
    } cases[] = {
        {"ABS", 0},
        {"cos", 1},
        {"Exp", 2},
        {"LOG", 3},
        {"SIN", 4},
        {"tan", 5},
        {"ACOS", 6},
        {"asin", 7},
        {"ATAN", 8},
        {"SQRT", 9},
        {"log10", 10},
        {"POW", 50},
        {"RootN", 51},
        {"PAI", 90},
        {"SINH", fn_unknown},
        {"LOG100", fn_unknown},
        {"sqrt2", fn_unknown},
        {"", fn_unknown},
        {"#4", fn_unknown},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fncchk(c.name), c.number) << c.name;

    struct Arity {
        int number;
        int args;
    } arities[] = {{-1, 0}, {0, 1},  {49, 1}, {50, 2},  {79, 2},  {80, 3},
                   {89, 3}, {90, 1}, {99, 1}, {100, 0}, {9999, 0}};
    for (const auto& a : arities)
        EXPECT_EQ(function_arity(a.number), a.args) << a.number;
}

TEST(DelBracket, RemovesRedundantBrackets) {
    struct Case {
        const char* text;
        const char* result;
    } cases[] = {
        {"(a)", "a"},
        {"((a+b))", "(a+b)"},
        {"(((a+b)))", "(a+b)"},
        {"((((x))))", "x"},
        {"((+(a+b)))", "(a+b)"},
        {"(a+b)*(c)", "(a+b)*c"},
        {"(-a)", "(-a)"},
        {"(a*b)", "(a*b)"},
        {"(a/b)+c", "(a/b)+c"},
        {"(+a)", "a"},
        {"(+a-b)", "(a-b)"},
        {"(2e-3)", "2e-3"},
        {"(1.5E+3)*2", "1.5E+3*2"},
        {"(x1e-3)", "(x1e-3)"},
        {"(e-3)", "(e-3)"},
        {"(1e-3+x)", "(1e-3+x)"},
        {"a*((b)+c)", "a*(b+c)"},
        // the brackets of a call stay
        {"sin(x)+(y)", "sin(x)+y"},
        {"SIN((x))", "SIN(x)"},
        {"((f(x)))", "f(x)"},
        // unpaired brackets are left alone
        {"((a)", "(a"},
        {"(a))", "a)"},
        {")(", ")("},
        {" ( a ) ", "a"},
    };
    for (const auto& c : cases) {
        std::string text = c.text;
        EXPECT_EQ(del_bracket(text), 0);
        EXPECT_EQ(text, c.result) << c.text;
    }
}

TEST(DelBracket, DeepNesting) {
    const size_t n = 100000;
    std::string text = repeat("(", n) + "x" + repeat(")", n);
    del_bracket(text);
    EXPECT_EQ(text, "x");
    text = repeat("(a*", n) + "x" + repeat(")", n);
    del_bracket(text);
    EXPECT_EQ(text, repeat("(a*", n) + "x" + repeat(")", n));
    text = repeat("(", n) + "x" + repeat("+y)", n);
    const std::string kept = text;
    del_bracket(text);
    EXPECT_EQ(text, kept);
}

}  // namespace
}  // namespace qv
