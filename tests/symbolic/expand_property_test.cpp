// SPDX-License-Identifier: GPL-3.0-or-later
// expand must not change the value of an expression: random expressions are
// evaluated as written and as expanded, both through the calculation entry.
// Its term form must write what the text route writes, byte for byte, with
// the same results and messages.
#include <gmpxx.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "core/resolution_table.h"
#include "random_expr.h"
#include "support/fake_host.h"
#include "symbolic/expand.h"
#include "symbolic/expand_terms.h"
#include "symbolic/term_form.h"

namespace qv {
namespace {

struct ExpandOracle : ::testing::Test {
    testing::FakeHost host;
    Engine e{host};
};

TEST_F(ExpandOracle, ExpansionKeepsTheValue) {
    // Coefficients keep 14 digits whatever the shown digits (5 by default);
    // the comparison is made at full precision.
    testing::RandomExpr g{std::mt19937(20240611u), {}};
    int compared = 0;
    for (int round = 0; round < 400; ++round) {
        const std::vector<std::string> lines = g.new_names();
        e.params.set_lines(lines);

        const std::string text = g.expr(4);
        double direct = 0;
        if (!testing::value_of(e, text, direct)) continue;
        host.clear();

        std::string seq = text;
        ASSERT_EQ(expand(e, seq, 64 * 1024), SymCode{0}) << text << " " << host.status;
        double sum = 0, size = 0;
        ASSERT_TRUE(testing::seq_value(e, seq, sum, size)) << text << " -> " << seq;
        // Relative to the size of the terms: terms that cancel lose digits in
        // any evaluation with 14 significant digits, a missing or wrong term
        // differs by its own size.
        const double scale = std::max({std::fabs(direct), std::fabs(sum), size});
        if (scale > 0) {
            EXPECT_LT(std::fabs(direct - sum) / scale, 1e-9) << text << " -> " << seq << "\n"
                                                             << direct << " vs " << sum;
        }
        EXPECT_TRUE(host.boxes().empty()) << text;
        ++compared;
    }
    EXPECT_GT(compared, 300);
}

// Products and sums of sums whose coefficients cross 2^53, reals that round
// to 14 digits after every step, literals the term form leaves to the text
// route, powers, calls, quotients, zeros and cancelling terms.
struct ProductGen {
    std::mt19937 rng;

    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }

    std::string coefficient() {
        static const char* const numbers[] = {"2",
                                              "3",
                                              "7",
                                              "12",
                                              "94906267",
                                              "94906265",
                                              "9007199254740991",
                                              "4503599627370496",
                                              "999999999999999",
                                              "123456789012345",
                                              "1.5",
                                              "3E-1",
                                              "1.1E-1",
                                              "2.5E-3",
                                              "1.3E1",
                                              "7.77E2",
                                              "1E20",
                                              "9.999999999999E15",
                                              "0",
                                              "1"};
        // written otherwise than expand writes them: the text route's
        static const char* const others[] = {"0.5", "2.50", "1e3", "0.0"};
        if (pick(40) == 0) return others[pick(static_cast<int>(std::size(others)))];
        return numbers[pick(static_cast<int>(std::size(numbers)))];
    }

    std::string name() {
        static const char* const names[] = {"a", "b", "x", "y2", "e", "E", "k_1", "a1e"};
        return names[pick(static_cast<int>(std::size(names)))];
    }

    std::string term() {
        std::string t;
        const int k = pick(10);
        if (k < 4) t = coefficient() + "*";
        const int n = pick(3);
        for (int i = 0; i < n; ++i)
            t += name() + "*";
        if (t.empty() || pick(4) == 0) t += name() + "*";
        t.pop_back();
        if (pick(80) == 0) t += "**2";
        if (pick(80) == 0) t += "/" + name();
        if (pick(80) == 0) t = "sin(" + t + ")";
        return t;
    }

    std::string sum() {
        const int n = 1 + pick(4);
        std::string s;
        for (int i = 0; i < n; ++i) {
            if (i > 0 || pick(5) == 0) s += pick(3) == 0 ? "-" : "+";
            s += pick(6) == 0 ? coefficient() : term();
        }
        return s;
    }

    std::string expr(int depth) {
        if (depth == 0) return "(" + sum() + ")";
        const int k = pick(10);
        if (k < 5) return expr(depth - 1) + "*" + expr(depth - 1);
        if (k < 7) return expr(depth - 1) + (pick(2) ? "-" : "+") + expr(depth - 1);
        if (k < 8) return "-" + expr(depth - 1);
        if (k < 9) return "(" + expr(depth - 1) + ")*" + coefficient();
        return "(" + expr(depth - 1) + ")";
    }
};

struct Route {
    testing::FakeHost host;
    Engine e{host};
    SymCode code{0};
    std::string text;
    std::vector<std::string> seen;

    void run(const std::string& input, int size, bool by_terms) {
        host.clear();
        text = input;
        code = by_terms ? expand(e, text, size) : expand_by_text(e, text, size);
        seen.clear();
        for (const auto& x : host.effects)
            seen.push_back(std::to_string(x.kind) + ":" + x.text + ":" + x.caption);
    }
};

struct ExpandRoutes : ::testing::Test {
    Route terms, texts;

    // Whether the term form takes the input at all (with room enough).
    bool by_terms(const std::string& input) {
        ResolutionTable table(terms.e.settings.sol_siz, 1 << 20);
        const SolvedCode rows = solved(terms.e, input, table);
        std::string out;
        return count_of(rows) > 0 &&
               expand_terms(table, count_of(rows), {1 << 20, 1 << 20, 1 << 20}, out);
    }

    void compare(const std::string& input, int size) {
        terms.run(input, size, true);
        texts.run(input, size, false);
        ASSERT_EQ(terms.code, texts.code) << input;
        ASSERT_EQ(terms.text, texts.text) << input;
        ASSERT_EQ(terms.seen, texts.seen) << input;
    }
};

TEST_F(ExpandRoutes, RandomProductsWriteWhatTheTextRouteWrites) {
    ProductGen g{std::mt19937(20261224u)};
    int covered = 0;
    const int rounds = 3000;
    for (int round = 0; round < rounds; ++round) {
        const std::string input = g.expr(g.pick(4));
        // Mostly room enough; sometimes a buffer the result or a step overruns.
        const int sizes[] = {1 << 20, 1 << 20, 1 << 20, 4096, 300, 40};
        compare(input, sizes[g.pick(6)]);
        if (HasFatalFailure()) return;
        covered += by_terms(input);
    }
    // Both routes must have had their share of the inputs.
    EXPECT_GT(covered, rounds / 4);
    EXPECT_LT(covered, rounds * 3 / 4);
}

TEST_F(ExpandRoutes, EdgesOfTheCoefficientRules) {
    // sums of integers past 2^53 and past 64 bits, reals that round to
    // integers, products past the exact range, cancelling pairs, unit factors
    std::string many;
    for (int i = 0; i < 1100; ++i)
        many += "+9007199254740991*x";
    const std::vector<std::string> inputs = {
        "(" + many + ")*(x+1)",
        "(" + many + ")*(x+1)*(x-1)",
        "(" + many.substr(0, 20 * 600) + ")*(x+1)*2",
        "(94906267*x+94906265*y)*(94906267*x-94906265*y)",
        "(4503599627370496*x+1)*(x+1)*2",
        "(3E-1*x+1)*(3*x+3)*(3E-1*x-3E-1)",
        "(1.1E-1*x+2.2E-1*x)*(x+1E-1)*(x+2E-1)",
        "(9.999999999999E15*x+1)*(x+1)",
        "(1.3E1*x+13*x)*(x+1)-(1.3E1*x*x)",
        "(a+b)*(a-b)+(a-b)*(a+b)-(a*a-b*b)",
        "(x-1)*(x+1)*(-1)*(1)*(x*1)",
        "1*(x+y)-(-1)*(x+y)",
        "(2*x+3)*(2*x-3)-(4*x*x-9)",
        "(x+2+3-2-3)*(x-2+2)",
        "a+b*0",
        "0*a+0-b+b",
        "(a+b)/(c-c)",
        "a/0",
        "x**2*(x+1)",
        "(x+1)^2",
        "-x*(-y)",
        "-(x-y)*(y-x)",
        "(1E200*x+1)*(1E200*x+1)",
        "(1E-200*x+1)*(1E-200*x+1)",
        "2*3*x+2.5*4*y-10*y",
        // names enough that the monomials go through the hash table
        "(a+b+c+d+e+f+g+h+i+j+k+l)*(a-b+c-d+e-f+g-h+i-j+k-l)*(a+b+c+d+e+f+g+h+i+j+k+l)-"
        "(a-b+c-d+e-f+g-h+i-j+k-l)*(a+b+c+d+e+f+g+h+i+j+k+l)*(a+b+c+d+e+f+g+h+i+j+k+l)",
        "(a+2*b+3*c+d+e+f+g+h+i+j+k+l+m+n+o+p)*(a+b+c+d+e+f+g+h+i+j+k+l+m+n+o+p)*(p-a)",
        // more names than lanes, and exponents past a lane
        "(a+b+c+d+e+f+g+h+i+j+k+l+m+n+o+p+q)*(a+q)",
    };
    for (const auto& input : inputs) {
        for (int size : {1 << 22, 64 * 1024, 500}) {
            compare(input, size);
            if (HasFatalFailure()) return;
        }
    }
}

TEST_F(ExpandRoutes, SumsAcrossMachineWordsAndLimbs) {
    // Like terms whose sums go from machine integers to up to three limbs and
    // past them, change sign, or come back to a machine integer or to zero.
    const std::string
        w63 = "9223372036854775807",
        w64 = "18446744073709551616", w128 = "340282366920938463463374607431768211455",
        w150 = "1427247692705959881058285969449495136382746624",
        w151 = "2854495385411919762116571938898990272765493248",
        w192 = "6277101735386680763835789423207666416102355444464034512895",
        w250 = "1809251394333065553493296640760748560207343510400633813116524750123642650624";
    const std::vector<std::pair<std::string, std::string>> cases = {
        {w63 + "*x+" + w63 + "*x+y", "+18446744073709551614*x+y"},
        {"5*x+" + w64 + "*x", "+18446744073709551621*x"},
        {w64 + "*x+3*x-" + w64 + "*x*1-3*x*1", "0"},
        {w150 + "*x+" + w150 + "*x-" + w151 + "*x*1+7*x", "+7*x"},
        {"-" + w150 + "*x-" + w150 + "*x", "-" + w151 + "*x"},
        {w128 + "*x+1*x", "+340282366920938463463374607431768211456*x"},
        {w192 + "*x+" + w192 + "*x",
         "+12554203470773361527671578846415332832204710888928069025790*x"},
        {w150 + "*x+" + w250 + "*x+" + w150 + "*x",
         "+1809251394333065553493296640763603055592755430162750385055423740396408143872*x"},
        {"-1*x-" + w63 + "*x", "-9223372036854775808*x"},
        {"(" + w150 + "*x+y)*(x+" + w150 + "*y)-" + w150 + "*x*x",
         "+2037035976334486086268445688409378161051468393665936250636140449354381299763336706"
         "183397377*x*y+" +
             w150 + "*y*y"},
    };
    for (const auto& [input, want] : cases) {
        compare(input, 1 << 20);
        if (HasFatalFailure()) return;
        EXPECT_EQ(terms.text, want) << input;
        EXPECT_TRUE(by_terms(input)) << input;
    }
}

TEST_F(ExpandRoutes, PowersOfASumAsRepeatedProducts) {
    std::string p = "(x+y+z+1)";
    for (int k = 2; k <= 24; ++k) {
        p += "*(x+y+z+1)";
        compare(p, 1 << 26);
        if (HasFatalFailure()) return;
    }
    // past 2^53 and 2^64 the coefficients stay exact: 2^70 is the constant
    std::string q = "(x-y+2)";
    for (int k = 2; k <= 70; ++k)
        q += "*(x-y+2)";
    compare(q, 1 << 26);
    EXPECT_EQ(terms.text.find('E'), std::string::npos);
    EXPECT_TRUE(terms.text.ends_with("+1180591620717411303424")) << terms.text.substr(0, 200);
    std::string deep = "x";
    for (int k = 0; k < 300; ++k)
        deep += "*x";
    terms.e.settings.sol_siz = texts.e.settings.sol_siz = 400;
    compare(deep, 1 << 20);
}

}  // namespace
}  // namespace qv

namespace qv {
namespace {

// Products of sums whose integer coefficients lie around 2^31, 2^53, 2^64
// and 2^100, with cancelling parts, expanded by both routes (byte for byte
// the same) and checked by sympy: the expansion minus the input must expand
// to exactly 0.
struct BigCoefGen {
    std::mt19937_64 rng;

    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }

    std::string integer(int bits) {
        mpz_class v = 1;
        v <<= bits - 1;
        mpz_class r;
        mpz_urandomb_ui(r, bits - 2);
        return mpz_class(v + r).get_str();
    }
    std::string coef() {
        static const int sizes[] = {31, 53, 54, 64, 65, 100};
        if (pick(4) == 0) return std::to_string(1 + pick(9));
        return integer(sizes[pick(6)]);
    }
    void mpz_urandomb_ui(mpz_class& r, int bits) {
        r = 0;
        for (int b = 0; b < bits; b += 32) {
            r <<= 32;
            r += static_cast<unsigned long>(rng() & 0xFFFFFFFFu);
        }
        r >>= (bits + 31) / 32 * 32 - bits;
    }
    std::string sum() {
        static const char* const names[] = {"a", "b", "x", "y"};
        std::string s;
        const int n = 1 + pick(3);
        for (int i = 0; i < n; ++i) {
            s += pick(3) == 0 ? "-" : "+";
            s += coef();
            if (pick(4) != 0) s += std::string("*") + names[pick(4)];
        }
        return "(" + s + ")";
    }
    std::string product() {
        std::string p = sum();
        for (int i = pick(3); i > 0; --i)
            p += "*" + sum();
        return p;
    }
    // p - q where q is p with its factors in another order, plus a rest:
    // everything but the rest cancels
    std::string expr() {
        const std::string s1 = sum(), s2 = sum(), s3 = sum();
        switch (pick(3)) {
            case 0:
                return product();
            case 1:
                return s1 + "*" + s2 + "-" + s2 + "*" + s1 + "+" + product();
            default:
                return s1 + "*" + s2 + "*" + s3 + "-" + s3 + "*" + s1 + "*" + s2;
        }
    }
};

// The inputs whose expansion sympy finds wrong, as "input -> seq" lines; one
// line "no python3" when sympy could not be run.
std::vector<std::string> sympy_mismatches(
    const std::vector<std::pair<std::string, std::string>>& cases) {
    char path[] = "/tmp/qv_bigcoefXXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0) return {"no temporary file"};
    {
        std::string text;
        for (const auto& [in, out] : cases)
            text += in + "\t" + out + "\n";
        if (write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size()))
            return {"short write"};
        close(fd);
    }
    const std::string script =
        "import sys, sympy\n"
        "for line in open(sys.argv[1]):\n"
        "    a, b = line.rstrip('\\n').split('\\t')\n"
        "    if sympy.expand(sympy.sympify(a) - sympy.sympify(b)) != 0: print(a + ' -> ' + b)\n"
        "print('done')\n";
    const std::string command = "/usr/bin/python3 -c \"" + script + "\" " + path;
    std::vector<std::string> bad;
    bool done = false;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buf[1 << 16];
        while (std::fgets(buf, sizeof buf, p)) {
            std::string line(buf);
            if (!line.empty() && line.back() == '\n') line.pop_back();
            if (line == "done") {
                done = true;
            } else {
                bad.push_back(line);
            }
        }
        pclose(p);
    }
    std::remove(path);
    if (!done) bad.push_back("no python3");
    return bad;
}

TEST_F(ExpandRoutes, LargeIntegerCoefficientsAreExactBySympy) {
    BigCoefGen g{std::mt19937_64(20270104u)};
    std::vector<std::pair<std::string, std::string>> cases;
    for (int round = 0; round < 300; ++round) {
        const std::string input = g.expr();
        compare(input, 1 << 20);
        if (HasFatalFailure()) return;
        ASSERT_EQ(terms.code, SymCode{0}) << input;
        EXPECT_EQ(terms.text.find('E'), std::string::npos) << input << " -> " << terms.text;
        cases.emplace_back(input, terms.text);
    }
    EXPECT_EQ(sympy_mismatches(cases), std::vector<std::string>{});
}

}  // namespace
}  // namespace qv
