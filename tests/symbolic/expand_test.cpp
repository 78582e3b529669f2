// SPDX-License-Identifier: GPL-3.0-or-later
// expand, product, divid, sinvrt and del0trm on seqs.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/fake_host.h"
#include "symbolic/del0trm.h"
#include "symbolic/expand.h"
#include "symbolic/seq_ops.h"
#include "symbolic/term_form.h"

namespace qv {
namespace {

constexpr int big = 64 * 1024;

struct Expand : ::testing::Test {
    testing::FakeHost host;
    Engine e{host};

    std::vector<std::string> boxes() const {
        std::vector<std::string> out;
        for (const auto& b : host.boxes())
            out.push_back(b.text);
        return out;
    }
};

TEST_F(Expand, WritesSumsOfSortedProducts) {
    struct Case {
        const char* text;
        const char* seq;
    } cases[] = {
        {"(a+b)*(a-b)", "+a*a-b*b"},
        {"2*3+x", "+6+x"},
        {"2*3", "+6"},
        {"x**2", "pow(x,2)"},
        {"sin(a+b)", "sin(+a+b)"},
        {"2*x**2", "+2*pow(x,2)"},
        {"a/(b+c)", "+a/(b+c)"},
        {"(a+b)/c", "+a/c+b/c"},
        {"x", "x"},
        {" x ", "x"},
        {"-(a+b)*c", "-a*c-b*c"},
        {"a-a", "0"},
        {"1/4*x", "+2.5E-1*x"},
        {"(a+b+c)*(a+b+c)", "+a*a+2*a*b+2*a*c+b*b+2*b*c+c*c"},
        {"a/(-2*c)", "-a/(2*c)"},
        // a quotient as divisor keeps its brackets: x/(a/b) is not x/a/b
        {"x/(a/b)", "+x/(a/b)"},
        {"y*x*3-x*3*y", "0"},
        {"ROOTN(a*b,3)+PAI(2)", "+rootn(+a*b,3)+pai(2)"},
        // e is a name here, not an exponent: its sign separates terms
        {"(a*e+b)*c", "+a*c*e+b*c"},
        {"2e-3*x*1000", "+2*x"},
        {"E-4-8", "+E-4-8"},             // E is a name, not a number without mantissa
        {"(c+4+9-(c-1))*2", "+8+18+2"},  // a sum of numbers is no number
    };
    for (const auto& c : cases) {
        std::string t = c.text;
        EXPECT_EQ(expand(e, t, big), SymCode{0}) << c.text;
        EXPECT_EQ(t, c.seq) << c.text;
    }
    EXPECT_TRUE(host.boxes().empty());
}

TEST_F(Expand, CoefficientsKeepTheirDigits) {
    // The user's digit (5 here) is for shown results: integers stay exact at
    // any size, reals keep 14 significant digits.
    ASSERT_EQ(e.settings.digit, 5);
    struct Case {
        const char* text;
        const char* seq;
    } cases[] = {
        {"(123457*a)*(3*b)", "+370371*a*b"},
        {"123457*3", "+370371"},
        {"3000000*a*3000000", "+9000000000000*a"},
        {"9007199254740991*a", "+9007199254740991*a"},    // 2^53 - 1
        {"4503599627370496*a*2", "+9007199254740992*a"},  // 2^53: still exact
        {"94906267*a*94906265", "+9007199326062755*a"},
        {"a*0.1234567", "+1.234567E-1*a"},
        {"0.1234567*3", "+3.703701E-1"},
        {"a/3*1.5", "+1.5*a/3"},
        {"a*0.1+a*0.2", "+3E-1*a"},
        // the literal is read with 14 digits
        {"1.23456789012345*a*2", "+2.469135780247*a"},
        {"a*123456.789+a", "+1.23457789E5*a"},
        {"2.5*a*4", "+10*a"},
    };
    for (const auto& c : cases) {
        std::string t = c.text;
        EXPECT_EQ(expand(e, t, big), SymCode{0}) << c.text;
        EXPECT_EQ(t, c.seq) << c.text;
    }
    EXPECT_TRUE(host.boxes().empty());
}

// Integer coefficients stay exact however many digits they have; a real
// among the factors makes the coefficient a real.
TEST_F(Expand, LongIntegerCoefficients) {
    struct Case {
        const char* text;
        const char* seq;
    } cases[] = {
        {"2555555555555555555555555*x", "+2555555555555555555555555*x"},
        {"123456789012345678*x", "+123456789012345678*x"},
        {"1234567890123456789*x", "+1234567890123456789*x"},
        {"x*1234567890123456*3", "+3703703670370368*x"},  // a factor of 16 digits
        {"x*123456789012345*3", "+370370367037035*x"},
        {"x*123456789012345*100", "+12345678901234500*x"},  // past 2^53
        {"x*18446744073709551616*18446744073709551616",
         "+340282366920938463463374607431768211456*x"},  // 2^128
        {"x*12345678901234567*1.0", "+1.2345678901235E16*x"},
        // cancelling past 2^53 leaves the exact difference
        {"12345678901234567*(x+1)-12345678901234566*(x+1)",
         "+x+12345678901234567-12345678901234566"},
        {"(x+100000001)*(x+100000001)-(x+100000000)*(x+100000002)",
         "+10000000200000001-10000000200000000"},
    };
    for (const auto& c : cases) {
        std::string t = c.text;
        EXPECT_EQ(expand(e, t, big), SymCode{0}) << c.text;
        EXPECT_EQ(t, c.seq) << c.text;
    }
    EXPECT_TRUE(host.boxes().empty());
}

TEST_F(Expand, ZeroExponentsAreNoZeroFactors) {
    struct Case {
        const char* text;
        const char* seq;
    } cases[] = {
        {"a*2e+0", "+2*a"},
        {"a*2E-0", "+2*a"},
        {"a*2.5e+00*b", "+2.5*a*b"},
        {"a*1e+0+b", "+a+b"},
        {"a*10", "+10*a"},
        // real zeros still annihilate their products
        {"a*0e+3+b", "+b"},  // the zero the product leaves goes too
        {"a*0.0*b", "0"},
        {"a*0", "0"},
        {"0*a+b*00", "0"},
    };
    for (const auto& c : cases) {
        std::string t = c.text;
        EXPECT_EQ(expand(e, t, big), SymCode{0}) << c.text;
        EXPECT_EQ(t, c.seq) << c.text;
    }
    EXPECT_TRUE(host.boxes().empty());
}

TEST_F(Expand, ReportsItsFailuresAndKeepsTheText) {
    struct Case {
        const char* text;
        int size;
        SymCode code;
        const char* box;
    } cases[] = {
        {"a^b", big, expand_bad_operator, "Illegal Operator:expand"},
        {"2^3", big, expand_illegal, "Illegal Operator:expand"},
        {"1/0", big, expand_illegal, "0 DIVIDE ERROR : expand"},
        // a divisor that expands to zero is a division by zero, not a text
        {"(a+b)/(c-c)", big, expand_illegal, "0 DIVIDE ERROR : expand"},
        {"a/0", big, expand_illegal, "0 DIVIDE ERROR : expand"},
        {"a/(0.0*b+c*0)", big, expand_illegal, "0 DIVIDE ERROR : expand"},
        {"x*(a+b)/(2*c-c-c)", big, expand_illegal, "0 DIVIDE ERROR : expand"},
        {"a+", big, expand_unresolved, "不正な式です"},
        {"(a+b)*(c+d)", 10, expand_too_long, "leng over : expand"},
        {"(a+b+c+d)*(a+b+c+d)+(a-b-c-d)*(a-b-c-d)", 10, expand_pair_too_long,
         "sol_leng over:expand"},
        {"(a+b+c+d)/(x+y)", 10, expand_step_failed, "seqlng Over : divid"},
    };
    for (const auto& c : cases) {
        host.clear();
        std::string t = c.text;
        EXPECT_EQ(expand(e, t, c.size), c.code) << c.text;
        EXPECT_EQ(t, c.text);
        EXPECT_EQ(boxes(), std::vector<std::string>{c.box}) << c.text;
    }
}

// A zero term goes wherever it comes from: a zero summand, a product with a
// zero factor, coefficients that cancel; a quotient of zero stays zero.
TEST_F(Expand, ZeroTermsGo) {
    struct Case {
        const char* text;
        const char* seq;
    } cases[] = {
        {"a+b*0", "+a"},   {"a+0", "+a"},
        {"0+a-0.0", "+a"}, {"a-b*0+c", "+a+c"},
        {"0-a", "-a"},     {"(x+0)*(y-0)", "+x*y"},
        {"a+(b-b)", "+a"}, {"a*(2*b-b-b)+c", "+c"},
        {"0*a+0", "0"},    {"(a+0)/b", "+a/b"},
        {"0/(a+b)", "0"},  {"x+2*3-5+0", "+x+6-5"},  // constants are not combined
    };
    for (const auto& c : cases) {
        std::string t = c.text;
        EXPECT_EQ(expand(e, t, big), SymCode{0}) << c.text;
        EXPECT_EQ(t, c.seq) << c.text;
    }
    EXPECT_TRUE(host.boxes().empty());
}

// The term array follows the caller's buffer, so a larger buffer lets an
// expansion with more terms than the input's length allows through.
TEST_F(Expand, TermArrayGrowsWithTheBuffer) {
    std::string t = "(a+b+c)*(a+b+c)";
    EXPECT_EQ(expand(e, t, 20), expand_step_failed);  // the product does not fit its slots
    EXPECT_EQ(t, "(a+b+c)*(a+b+c)");
    EXPECT_EQ(expand(e, t, 64), SymCode{0});
    EXPECT_EQ(t, "+a*a+2*a*b+2*a*c+b*b+2*b*c+c*c");
    t = "(a+b+c+d+f)*(a-b+c-d+f)*(x+y+z)";
    EXPECT_EQ(expand(e, t, 4096), SymCode{0});
    // ((a+c+f)^2 - (b+d)^2) * (x+y+z): nine terms times three
    EXPECT_EQ(std::count(t.begin(), t.end(), '+') + std::count(t.begin(), t.end(), '-'), 27);
}

// The table has the rows the text needs whatever sol_siz says, also past the
// rows one link byte can name, on both routes.
TEST_F(Expand, TableRowsFollowTheText) {
    ASSERT_EQ(e.settings.sol_siz, 128);
    std::string power = "(x+y+z+1)";
    for (int i = 1; i < 60; ++i)
        power += "*(x+y+z+1)";
    std::string t = power;
    ASSERT_EQ(expand(e, t, 1 << 26), SymCode{0}) << boxes().front();
    EXPECT_EQ(std::count(t.begin(), t.end(), '+') + std::count(t.begin(), t.end(), '-'),
              61 * 62 * 63 / 6);
    std::string x60 = "+x";
    for (int i = 1; i < 60; ++i)
        x60 += "*x";
    EXPECT_EQ(t.substr(0, x60.size() + 1), x60 + "+");
    EXPECT_EQ(t.substr(t.size() - 2), "+1");

    // 390 rows of a product of calls and names, which only the text route takes
    std::string calls = "sin(a)", want = "+b";
    for (int i = 1; i < 90; ++i)
        calls += "*sin(a)";
    for (int i = 0; i < 210; ++i)
        calls += "*b";
    for (int i = 1; i < 210; ++i)
        want += "*b";
    for (int i = 0; i < 90; ++i)
        want += "*sin(a)";
    t = calls;
    ASSERT_EQ(expand(e, t, 1 << 20), SymCode{0}) << boxes().front();
    EXPECT_EQ(t, want);
    EXPECT_TRUE(host.boxes().empty());
}

TEST_F(Expand, DeepNestingAndHugeInputsEnd) {
    std::string deep(5000, '(');
    deep += "a";
    deep += std::string(5000, ')');
    std::string t = deep;
    EXPECT_EQ(expand(e, t, big), SymCode{0});
    EXPECT_EQ(t, "a");

    // (a+b+c+d)**30 written out cannot fit: the product fails, the text stays
    std::string power = "(a+b+c+d)";
    for (int i = 0; i < 29; ++i)
        power += "*(a+b+c+d)";
    t = power;
    EXPECT_EQ(expand(e, t, big), expand_step_failed);
    EXPECT_EQ(t, power);
    EXPECT_TRUE(host.boxes().empty());

    std::string chain = "a";
    for (int i = 0; i < 400; ++i)
        chain += "*(a+b)";
    host.clear();
    t = chain;
    EXPECT_TRUE(failed(expand(e, t, big)));
    EXPECT_FALSE(host.boxes().empty());
}

TEST_F(Expand, ProductAndQuotientOfSeqs) {
    struct Case {
        const char* a;
        const char* b;
        const char* product;
        const char* quotient;
    } cases[] = {
        {"+a+b", "-1", "-a-b", "-a/1-b/1"},         {"+1", "+c+d", "+c+d", "+1/(c+d)"},
        {"+2*a", "-3*b", "-2*a*3*b", "-2*a/(3*b)"}, {"+a+b", "+c", "+a*c+b*c", "+a/c+b/c"},
        {"+a", "+b-c", "+a*b-a*c", "+a/(b-c)"},     {"-a", "-c", "+a*c", "+a/c"},
    };
    for (const auto& c : cases) {
        std::string p = c.a, q = c.a;
        EXPECT_TRUE(ok(product(e, p, c.b, 100))) << c.a << " " << c.b;
        EXPECT_EQ(p, c.product);
        EXPECT_GT(count_of(divid(e, q, c.b, 100)), 0) << c.a << " " << c.b;
        EXPECT_EQ(q, c.quotient);
    }
    std::string p = "+a+b";
    EXPECT_EQ(product(e, p, "+c+d", 12), product_too_long);
    EXPECT_TRUE(host.boxes().empty());
    EXPECT_EQ(divid(e, p, "+c+d", 12), divid_too_long);
    EXPECT_EQ(boxes(), std::vector<std::string>{"seqlng Over : divid"});
}

TEST_F(Expand, SinvrtNegates) {
    std::string s = "a-b+2*c";
    EXPECT_EQ(sinvrt(e, s, 40), SymCode{3});
    EXPECT_EQ(s, "-a+b-2*c");
    s = "";
    EXPECT_EQ(sinvrt(e, s, 40), sinvrt_no_term);
    s = "+abc-def";
    EXPECT_EQ(sinvrt(e, s, 8), sinvrt_too_long);
    EXPECT_EQ(s, "-abc");
    EXPECT_EQ(boxes(), std::vector<std::string>{"seq leng over : sinvrt"});
}

TEST_F(Expand, Del0trmRemovesZeros) {
    struct Case {
        const char* text;
        const char* out;
    } cases[] = {
        {"a*0+b", "b"},       {"x+0.5", "x+0.5"},
        {"(-0)", "0"},        {"a/0", "a/0"},
        {"0*a*b", "0"},       {"0*a+c", "c"},
        {"0*(a+b)*c+d", "d"}, {"x+a*0", "x"},
        {"(a+b)*0-c", "-c"},  {"a+0+b", "a+b"},
        {"a+0-b", "a-b"},     {"0-a", "-a"},
        {"x*10+y", "x*10+y"}, {"(+a)*(+(+d))-(+b)*(+(+0))", "a*d"},
        {"a/b*0+c", "c"},     {"2e-0*x", "2e-0*x"},
    };
    for (const auto& c : cases) {
        std::string t = c.text;
        EXPECT_EQ(del0trm(e, t), SymCode{static_cast<int>(std::string(c.out).size())}) << c.text;
        EXPECT_EQ(t, c.out) << c.text;
    }
    EXPECT_TRUE(host.boxes().empty());
}

TEST_F(Expand, Del0trmFailures) {
    struct Case {
        const char* text;
        SymCode code;
        const char* box;
    } cases[] = {
        {"a/0*b", del0_zero_divide, "0 DEVIDE SEQUENCE"},
        {"a/0+b", del0_bad_char, "0 DIVID Error : del0trm"},
        {"0*(a+b", del0_bracket, "BLAKET UNPAIRED"},
        {"0*sin(a)", del0_bracket, "Illeagl Blaket index : del0trm"},
        {"a*0x", del0_bad_char, "Illegal Character : del0b"},
        {"a,0*b", del0_bad_char, "Illegal Character : del0a"},
    };
    for (const auto& c : cases) {
        host.clear();
        std::string t = c.text;
        EXPECT_EQ(del0trm(e, t), c.code) << c.text;
        EXPECT_EQ(boxes(), std::vector<std::string>{c.box}) << c.text;
    }
}

}  // namespace
}  // namespace qv
