// SPDX-License-Identifier: GPL-3.0-or-later
// The term form: splitting, combining and common factors of seqs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/text_util.h"
#include "support/fake_host.h"
#include "symbolic/term_form.h"

namespace qv {
namespace {

struct TermForm : ::testing::Test {
    testing::FakeHost host;
    Engine e{host};

    std::vector<std::string> boxes() const {
        std::vector<std::string> out;
        for (const auto& b : host.boxes())
            out.push_back(b.caption + ": " + b.text);
        return out;
    }
};

TEST_F(TermForm, GetstrmSplitsAtTopLevelSigns) {
    struct Case {
        const char* text;
        std::vector<std::string> terms;
    } cases[] = {
        {"a+b", {"a", "+b"}},
        {"a", {"+a"}},
        {"-a", {"-a"}},
        {"+1.5e-3*x+2", {"+1.5e-3*x", "+2"}},
        {"+x*(a+b)-c", {"+x*(a+b)", "-c"}},
        {"+2E+5*y-sin(a-b)", {"+2E+5*y", "-sin(a-b)"}},
        {" + a -\tb ", {"+a", "-b"}},
        // x1e is a name, so its sign starts a term
        {"+x1e-3", {"+x1e", "-3"}},
        // a name e before a sign is not the mantissa of an exponent
        {"+a*e+b", {"+a*e", "+b"}},
        {"+E-1", {"+E", "-1"}},
    };
    for (const auto& c : cases) {
        std::string text = c.text;
        TermArray t;
        EXPECT_EQ(getstrm(e, text, t, 10, 40), SymCode{static_cast<int>(c.terms.size())}) << c.text;
        EXPECT_EQ(t, c.terms) << c.text;
    }
    std::string empty;
    TermArray t;
    EXPECT_EQ(getstrm(e, empty, t, 10, 40), SymCode{0});
}

TEST_F(TermForm, GetstrmLimits) {
    TermArray t;
    std::string s = "+a+b+c";
    EXPECT_EQ(getstrm(e, s, t, 3, 40), SymCode{3});
    EXPECT_EQ(getstrm(e, s, t, 2, 40), strm_too_many);
    // a term before a boundary needs s - 1 characters less; the last one s
    s = "+abcd+x";
    EXPECT_EQ(getstrm(e, s, t, 5, 7), SymCode{2});
    EXPECT_EQ(getstrm(e, s, t, 5, 6), strm_too_long);
    s = "+x+abcd";
    EXPECT_EQ(getstrm(e, s, t, 5, 6), SymCode{2});
    EXPECT_EQ(getstrm(e, s, t, 5, 5), strm_too_long);
    EXPECT_TRUE(host.boxes().empty());
}

TEST_F(TermForm, GetcnumSeparatesTheCoefficient) {
    struct Case {
        const char* term;
        SymCode kind;
        const char* ival;
        double dval;
        const char* rest;
        const char* term_after;
    } cases[] = {
        {"+x", cnum_integer, "1", 0, "*x", "+x"},
        {"-x*y", cnum_integer, "-1", 0, "*x*y", "-x*y"},
        {"+a^2*b", cnum_integer, "1", 0, "*a^2*b", "+a^2*b"},
        {"-2.5*x", cnum_real, "0", -2.5, "*x", "-2.5*x"},
        {"+2*3*a/4", cnum_integer, "6", 0, "*a/4", "+2*3*a/4"},
        {"+6/4", cnum_number, "0", 0, "", "+1.5"},
        {"-12", cnum_number, "0", 0, "", "-12"},
        {"+1.5000E0*x", cnum_real, "0", 1.5, "*x", "+1.5000E0*x"},
        // integers of any size stay exact, lone, as products and as quotients
        {"+123456789012345678901*x", cnum_integer, "123456789012345678901", 0, "*x",
         "+123456789012345678901*x"},
        {"-4294967296*4294967296*x", cnum_integer, "-18446744073709551616", 0, "*x",
         "-4294967296*4294967296*x"},
        {"+9007199254740993*3", cnum_number, "0", 0, "", "+27021597764222979"},
        {"+18446744073709551616/4294967296*x", cnum_integer, "4294967296", 0, "*x",
         "+18446744073709551616/4294967296*x"},
        // a quotient with a remainder is a real
        {"+9007199254740993/2*x", cnum_real, "0", 4.5035996273705E15, "*x",
         "+9007199254740993/2*x"},
    };
    for (const auto& c : cases) {
        std::string term = c.term, num, rest;
        mpz_class iv = -99;
        double dv = -99;
        EXPECT_EQ(getcnum(e, term, num, rest, 40, iv, dv), c.kind) << c.term;
        EXPECT_EQ(iv.get_str(), c.ival) << c.term;
        EXPECT_DOUBLE_EQ(dv, c.dval) << c.term;
        EXPECT_EQ(rest, c.rest) << c.term;
        EXPECT_EQ(term, c.term_after) << c.term;
    }
}

TEST_F(TermForm, GetcnumFailures) {
    std::string num, rest;
    mpz_class iv;
    double dv;
    std::string term = "+123456*x";
    EXPECT_EQ(getcnum(e, term, num, rest, 7, iv, dv), cnum_too_long);
    term = "+2*xyzuvw";
    EXPECT_EQ(getcnum(e, term, num, rest, 7, iv, dv), cnum_too_long);
    term = "+1/0";  // the infinite value cannot be written
    EXPECT_EQ(getcnum(e, term, num, rest, 40, iv, dv), cnum_invalid);
    term = "+1/0*x";
    EXPECT_EQ(getcnum(e, term, num, rest, 40, iv, dv), cnum_invalid);
    EXPECT_EQ(boxes(), (std::vector<std::string>{
                           "ＱＶエラーメッセージ: NDLNG Over:getcnum",
                           "ＱＶエラーメッセージ: NDLNG Over:getcnum",
                           "ＱＶエラーメッセージ: invalid num coef 2 : getcnum",
                           "ＱＶエラーメッセージ: invalid num coef: getcnum",
                       }));
}

TEST_F(TermForm, ComtrmCombinesLikeTerms) {
    struct Case {
        const char* seq;
        const char* out;
    } cases[] = {
        {"+2*a+3*b-2*a", "+3*b"},
        {"+a+a", "+2*a"},
        {"+0.5*x+1*x", "+1.5*x"},
        {"+a*b-a*b", ""},
        {"+x+6/4-x", "+1.5"},
        {"+b*a+a*b", "+1*b*a+1*a*b"},  // only identical rests combine
        {"+3*x/y-x/y", "+2*x/y"},
        {"+2147483647*a+2147483647*a", "+4294967294*a"},
        // integers exact, reals with 14 digits, not with the shown digit (5)
        {"+123457*3*a", "+370371*a"},
        {"+0.1234567*x", "+1.234567E-1*x"},
        {"+0.1*x+0.2*x", "+3E-1*x"},
        {"+1.5*x+1.25*x", "+2.75*x"},
        {"+9007199254740991*a+1*a", "+9007199254740992*a"},
        // past 2^53 and 2^64 the sums stay exact, also where they cancel
        {"+9007199254740993*a-9007199254740992*a", "+1*a"},
        {"+9223372036854775807*a+9223372036854775807*a", "+18446744073709551614*a"},
        {"+340282366920938463463374607431768211457*x-340282366920938463463374607431768211456*x",
         "+1*x"},
        {"+12345678901234567*1*x-12345678901234566*x", "+1*x"},
        // a real among them makes the sum a real
        {"+9007199254740993*a+0.5*a", "+9.007199254741E15*a"},
    };
    for (const auto& c : cases) {
        std::string s = c.seq;
        EXPECT_EQ(comtrm(e, s, 80), SymCode{static_cast<int>(std::string(c.out).size())}) << c.seq;
        EXPECT_EQ(s, c.out) << c.seq;
    }
}

TEST_F(TermForm, ComtrmLimits) {
    std::string s = "+a+a";
    EXPECT_EQ(comtrm(e, s, 5), comtrm_too_long);  // +2*a and its NUL reach the size
    s = "+a+a";
    EXPECT_EQ(comtrm(e, s, 6), SymCode{4});
}

TEST_F(TermForm, Del1facRemovesUnits) {
    struct Case {
        const char* seq;
        const char* out;
    } cases[] = {
        {"+1*a-1*b+c*1", "+a-b+c"}, {"+2.5e+1*x", "+2.5e+1*x"},     {"+a*1*1*b", "+a*b"},
        {"+x*1-y*1+z", "+x-y+z"},   {"+x*12+y*1.5", "+x*12+y*1.5"}, {"-1*x*1e-3", "-x*1e-3"},
        {"+1/x", "+1/x"},           {"+a*e+1*x", "+a*e+x"},
    };
    for (const auto& c : cases) {
        std::string s = c.seq;
        EXPECT_EQ(del1fac(s), static_cast<int>(std::string(c.out).size())) << c.seq;
        EXPECT_EQ(s, c.out) << c.seq;
    }
}

TEST_F(TermForm, CanctrmCancelsAndDropsZeros) {
    struct Case {
        std::vector<std::string> terms;
        const char* out;
    } cases[] = {
        {{"+a*b", "+c", "-a*b"}, "+c"},
        {{"+x*0", "+y"}, "+y"},
        {{"+0*x", "-y", "+a/0"}, "-y+a/0"},
        {{"+2*a", "-3*a"}, "+2*a-3*a"},
        {{"+a", "+a", "-a"}, "+a"},
        {{"-a", "+a", "+a", "-a"}, ""},
        {{"+x*0.5", "+x*0*(a+b)"}, "+x*0.5"},
        // a zero exponent makes no zero factor; zeros in other spellings do
        {{"+2e+0*a", "+a*1e-0", "+b*2.0E-00"}, "+2e+0*a+a*1e-0+b*2.0E-00"},
        {{"+0e+5*a", "+a*0.0", "+a*00/b", "+10*a"}, "+10*a"},
        {{"+1.0e-0*x*1e+0"}, "+1.0e-0*x*1e+0"},
    };
    for (const auto& c : cases) {
        TermArray t = c.terms;
        std::string out;
        EXPECT_EQ(count_of(canctrm(e, out, 40, t, static_cast<int>(t.size()))),
                  static_cast<int>(std::string(c.out).size()));
        EXPECT_EQ(out, c.out);
    }
    TermArray t = {"+x/(a+0*b)"};
    std::string out;
    EXPECT_EQ(canctrm(e, out, 40, t, 1), canc_zero_in_bracket);
    t = {"+abc", "+def"};
    EXPECT_EQ(canctrm(e, out, 8, t, 2), canc_too_long);
    EXPECT_EQ(boxes(), std::vector<std::string>{"ＱＶエラーメッセージ: strm[?] = 0 DIVID Term"});
}

TEST_F(TermForm, IcalcseqSumsIntegerConstants) {
    struct Case {
        const char* seq;
        const char* out;
    } cases[] = {
        {"+3+a-5", "+a-2"},
        {"+3-3", "0"},
        {"+1.5+2", "+1.5+2"},
        {"+a*b-x", "+a*b-x"},
        {"-x+4+3", "-x+7"},
        {"+0", "0"},
        {"+9223372036854775807+9223372036854775807-a", "-a+18446744073709551614"},
        {"+100000000000000000000-99999999999999999999", "+1"},
    };
    for (const auto& c : cases) {
        std::string s = c.seq;
        EXPECT_EQ(icalcseq(e, s, 80), SymCode{0}) << c.seq;
        EXPECT_EQ(s, c.out) << c.seq;
    }
    std::string s = "+abcdef+1";
    EXPECT_EQ(icalcseq(e, s, 9), icalc_over);
    ASSERT_EQ(host.boxes().size(), 1u);
    EXPECT_EQ(host.boxes()[0].caption, "icalcseq");
    EXPECT_EQ(host.boxes()[0].text, "seq buffer size over");
}

TEST_F(TermForm, SrtfacSortsFactors) {
    struct Case {
        const char* seq;
        std::vector<std::string> terms;
    } cases[] = {
        {"-y*3*x", {"-3*x*y"}},
        {"+sin(b*a)*c", {"+c*sin(b*a)"}},
        {"b*2*a+x/y*c", {"+2*a*b", "+c*x/y"}},
        {"+m[i*j]*a", {"+a*m[i*j]"}},
    };
    for (const auto& c : cases) {
        std::string s = c.seq;
        TermArray t;
        EXPECT_EQ(srtfac(e, s, t, 10, 40), SymCode{static_cast<int>(c.terms.size())}) << c.seq;
        EXPECT_EQ(t, c.terms) << c.seq;
    }
    std::string s = "+a*b*c";
    TermArray t;
    EXPECT_EQ(srtfac(e, s, t, 2, 40), srtfac_too_many);
    s = "abcdef";
    EXPECT_EQ(srtfac(e, s, t, 10, 8), srtfac_unsplit);
}

TEST_F(TermForm, GetcmvFindsCommonFactors) {
    struct Case {
        const char* seq;
        const char* out;
    } cases[] = {
        {"+a*x+a*y", "*a"},
        {"+2*a*b", "*2*a*b"},
        {"+a*a+a*a*b", "*a*a"},
        {"+ab*a+a", ""},  // *a is looked for at its first occurrence only
        {"+x*sin(a*b)-y*sin(a*b)", "*sin(a*b)"},
        // factors with brackets are compared by their text, not their length
        {"+x*sin(a*b)-y*cos(a*b)", ""},
        {"+x*(a+b)*y-(a+b)*x", "*(a+b)*x"},  // the shortest term gives the order
        {"", ""},
    };
    for (const auto& c : cases) {
        std::string s = c.seq, out;
        EXPECT_EQ(getcmv(e, s, out), SymCode{static_cast<int>(std::string(c.out).size())}) << c.seq;
        EXPECT_EQ(out, c.out) << c.seq;
    }
}

TEST_F(TermForm, GetdvdCollectsTheCommonDenominator) {
    struct Case {
        const char* seq;
        const char* out;
    } cases[] = {
        {"+a/b+c/b", "b&"},       {"+a/b/b+c", "b&b&"},
        {"+sin(a/b)/c", "c&"},    {"+a/x-b/(x*y)/x/x", "x&(x*y)&x&"},
        {"+1/ax+1/x", "ax&x&"},   {"+a*b", ""},
        {"+a/(b+c)*d", "(b+c)&"},
    };
    for (const auto& c : cases) {
        std::string s = c.seq, out;
        EXPECT_EQ(getdvd(e, s, out, 40), SymCode{0}) << c.seq;
        EXPECT_EQ(out, c.out) << c.seq;
    }
    std::string s = "+a/bcd", out;
    EXPECT_EQ(getdvd(e, s, out, 5), dvd_failed);
}

TEST_F(TermForm, BlankHelper) {
    std::string t = "  1\t 2   3 ";
    EXPECT_EQ(sqz_blank(t), 6);
    EXPECT_EQ(t, "1 2 3 ");
}

}  // namespace
}  // namespace qv
