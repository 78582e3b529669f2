// SPDX-License-Identifier: GPL-3.0-or-later
// expand must not change the value of an expression: random expressions are
// evaluated as written and as expanded, both through the calculation entry.
// Its term form must write what the text route writes, byte for byte, with
// the same results and messages.
#include <gmpxx.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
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

// A temporary file holding text, removed with its holder.
struct TempFile {
    std::string path;
    bool ok = false;
    explicit TempFile(const std::string& text) {
        char name[] = "/tmp/qv_oracleXXXXXX";
        const int fd = mkstemp(name);
        if (fd < 0) return;
        path = name;
        ok = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
        close(fd);
    }
    ~TempFile() {
        if (!path.empty()) std::remove(path.c_str());
    }
};

// The inputs whose expansion a python3 script finds wrong, as the lines it
// prints ("input -> seq"); one line "no python3" when it could not be run.
// The script reads "input<TAB>seq" lines from the file it is given.
std::vector<std::string> python_mismatches(
    const std::string& script, const std::vector<std::pair<std::string, std::string>>& cases) {
    std::string text;
    for (const auto& [in, out] : cases)
        text += in + "\t" + out + "\n";
    const TempFile code(script), data(text);
    if (!code.ok || !data.ok) return {"no temporary file"};
    const std::string command = "/usr/bin/python3 " + code.path + " " + data.path;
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
    if (!done) bad.push_back("no python3");
    return bad;
}

// sympy: the expansion minus the input expands to exactly 0. A seq of
// products of names and integers is summed term by term (sympify of one
// long sum runs out of stack).
std::vector<std::string> sympy_mismatches(
    const std::vector<std::pair<std::string, std::string>>& cases) {
    return python_mismatches(R"(import re, sys, sympy
def seq(b):
    if '(' in b or 'E' in b: return sympy.sympify(b)
    return sympy.Add(*[sympy.sympify(t) for t in re.findall('[+-]?[^+-]+', b)])
for line in open(sys.argv[1]):
    a, b = line.rstrip('\n').split('\t')
    if sympy.expand(sympy.sympify(a) - seq(b)) != 0: print(a + ' -> ' + b)
print('done')
)",
                             cases);
}

// Polynomials with python3's exact integers, much faster than sympy: the
// input multiplied out as written and the seq summed term by term have the
// same monomials and coefficients. For inputs of +, -, *, brackets, names and
// integers, seqs of products of names and integers.
std::vector<std::string> exact_mismatches(
    const std::vector<std::pair<std::string, std::string>>& cases) {
    return python_mismatches(R"(import re, sys
class P:
    def __init__(s, d): s.d = d
    @staticmethod
    def of(v): return v if isinstance(v, P) else P({(): v} if v else {})
    def __add__(s, o):
        d = dict(s.d)
        for k, v in P.of(o).d.items(): d[k] = d.get(k, 0) + v
        return P({k: v for k, v in d.items() if v})
    __radd__ = __add__
    def __neg__(s): return P({k: -v for k, v in s.d.items()})
    def __pos__(s): return s
    def __sub__(s, o): return s + (-P.of(o))
    def __rsub__(s, o): return P.of(o) + (-s)
    def __mul__(s, o):
        d = {}
        for k1, v1 in s.d.items():
            for k2, v2 in P.of(o).d.items():
                k = tuple(sorted(k1 + k2))
                d[k] = d.get(k, 0) + v1 * v2
        return P({k: v for k, v in d.items() if v})
    __rmul__ = __mul__
for line in open(sys.argv[1]):
    a, b = line.rstrip('\n').split('\t')
    names = {n: P({(n,): 1}) for n in re.findall('[A-Za-z_][A-Za-z_0-9]*', a + b)}
    want = P.of(eval(a, {}, names))
    got = P({})
    for t in re.findall('[+-]?[^+-]+', b):
        got = got + eval(t, {}, names)
    if got.d != want.d: print(a + ' -> ' + b)
print('done')
)",
                             cases);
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

// The term form of input in a buffer of size bytes, set up as expand sets it
// up, with products of equal factors raised as powers or multiplied out.
struct TermFormRun {
    bool taken = false;
    std::string text;
    int raised = 0;
};

TermFormRun term_form(Engine& e, const std::string& input, int size, bool powers) {
    const size_t len = input.size(), buf = static_cast<size_t>(size);
    const size_t slot =
        std::max({2 * len + 6, size_t{29}, static_cast<size_t>(e.settings.pn_buf) + 1, buf});
    const size_t need =
        2 + static_cast<size_t>(std::count_if(input.begin(), input.end(), [](char c) {
            return std::string_view("+-*/^%&|<>~,(").find(c) != std::string_view::npos;
        }));
    ResolutionTable table(static_cast<int>(std::max(need, static_cast<size_t>(e.settings.sol_siz))),
                          slot);
    const int rows = count_of(solved(e, input, table));
    TermRoute route;
    route.powers = powers;
    TermFormRun r;
    const ExpandLimits limits{slot, static_cast<size_t>(term_count_for(std::max(len, buf))), buf};
    r.taken = rows > 0 && expand_terms(table, rows, limits, r.text, &route);
    r.raised = route.powers_raised;
    return r;
}

std::string times(const std::string& factor, int k) {
    std::string p = factor;
    for (int i = 1; i < k; ++i)
        p += "*" + factor;
    return p;
}

struct PowerRoutes : ExpandRoutes {
    // Raised as powers and multiplied out, the term form writes the same
    // and declines the same inputs; with_texts, expand also writes what the
    // text route writes, with its codes and boxes. Returns the powers raised.
    int check(const std::string& input, int size, bool with_texts) {
        const TermFormRun raised = term_form(terms.e, input, size, true);
        const TermFormRun stepwise = term_form(terms.e, input, size, false);
        EXPECT_EQ(stepwise.raised, 0);
        EXPECT_EQ(raised.taken, stepwise.taken) << input << " in " << size;
        if (raised.taken) {
            EXPECT_EQ(raised.text, stepwise.text) << input << " in " << size;
        }
        if (with_texts) compare(input, size);
        return raised.raised;
    }
};

TEST_F(PowerRoutes, EqualFactorsWriteWhatTheirProductWrites) {
    const std::string w64 = "18446744073709551617", w100 = "1267650600228229401496703205376";
    struct Case {
        std::string input;
        bool raised;  // whether a power is raised at all
    };
    const std::vector<Case> cases = {
        {times("(x+y+z+1)", 2), true},
        {times("(x+y+z+1)", 12), true},
        {times("(z+y+x+1)", 7), true},
        {times("(1+x+y+z)", 7), true},
        {times("(x+y)", 9), true},
        {times("(x+1)", 40), true},
        {times("(x-y+2)", 15), true},
        {times("(-x-y-1)", 7), true},
        {times("(-a+b-c)", 6), true},
        {times("(3*x-5*y-7)", 9), true},
        {times("(-2*a+b)", 8), true},
        {times("(4294967296*x-" + w64 + "*y+" + w100 + ")", 6), true},
        {times("(" + w64 + "*a-" + w64 + ")", 4), true},
        {times("(x+x+y+1)", 5), true},    // the factor is 2*x+y+1
        {times("(a*b+c+1)", 6), true},    // a name of its own in a*b
        {times("(a*b+a*c+1)", 6), true},  // b and c, a shared
        {times("(a*a*b+c)", 5), true},
        {times("(a+b+c+d+e+f+g+h+i+j+k+l+m+n+o+p)", 3), true},  // the hash table
        {times("(a+b+c+d+e+f+g+h+i+j+k+l+m+n+o+p+1)", 2), true},
        // other bracketings: powers of powers
        {"((a+b+1)*(a+b+1))*((a+b+1)*(a+b+1))", true},
        {"(a+b+1)*((a+b+1)*(a+b+1))", true},
        {"(" + times("(x-2*y+1)", 3) + ")*(" + times("(x-2*y+1)", 4) + ")*(x-2*y+1)", true},
        // beside other factors and sums
        {times("(x+1)", 3) + "*(y+2)", true},
        {"(y+2)*(" + times("(x+1)", 3) + ")", true},
        {"(y+2)*" + times("(x+1)", 3), false},  // ((y+2)*(x+1))*(x+1)*(x+1)
        {"(x+1)*(y+1)*(x+1)*(y+1)", false},
        {times("(x+1)", 2) + "*" + times("(x-1)", 2), true},
        {times("(x+1)", 2) + "+" + times("(x+1)", 3), true},
        {times("(x+1)", 2) + "-" + times("(x+1)", 2), true},
        {"-" + times("(x+1)", 3), true},
        {"-(" + times("(x-y)", 3) + ")", true},
        {"2*(" + times("(x+1)", 3) + ")", true},
        {"2*" + times("(x+1)", 3), false},
        {times("(x+1)", 3) + "*2", true},
        {times("(a+b)", 3) + "*(b+a)", true},  // b+a is another factor
        {times("(x+1)", 4) + "-(x*x+2*x+1)*(x*x+2*x+1)", true},
        {"(" + times("(x+y+1)", 3) + ")*(" + times("(x+y+1)", 2) + "+1)", true},
        // factors whose powers are multiplied out
        {times("(1.5*x+y)", 4), false},
        {times("(x+2+3)", 4), false},    // two constants stay apart
        {times("(x*y+x+y)", 4), false},  // x*y has no name of its own
        {times("(x+y+x*y*z)", 3), false},
        {times("(2*x)", 5), false},
        {times("(x+y-x)", 4), false},
        {"(x+1)*(x+2)*(x+3)", false},
    };
    std::vector<std::pair<std::string, std::string>> exact;
    for (const auto& [input, raised] : cases) {
        const int n = check(input, 1 << 24, true);
        if (HasFatalFailure()) return;
        EXPECT_EQ(n > 0, raised) << input;
        if (raised) exact.emplace_back(input, terms.text);
    }
    EXPECT_EQ(sympy_mismatches(exact), std::vector<std::string>{});
}

TEST_F(PowerRoutes, BoundsOfTheStepsHoldForPowers) {
    // Buffers that a step, the result or the terms' count overruns, and
    // degrees past a lane: the term form declines or takes them as the
    // product multiplied out does, with the text route's codes and boxes.
    const std::vector<std::pair<std::string, bool>> inputs = {
        {times("(x+y+z+1)", 6), true},
        {times("(x-y+2)", 12), true},
        {times("(12345678901234567890*a+b)", 5), true},
        {"(" + times("(x+1)", 3) + ")*(" + times("(x+1)", 3) + ")", true},
        // degree 258 and 260: both ways decline
        {times("(x*x*x+1)", 86), false},
        {"(" + times("(x*x*x*x*x+1)", 26) + ")*(" + times("(x*x*x*x*x+1)", 26) + ")", false},
    };
    for (const auto& [input, raised] : inputs) {
        for (int size : {1 << 22, 20000, 4096, 1500, 600, 300, 40}) {
            const int n = check(input, size, true);
            if (HasFatalFailure()) return;
            if (size == 1 << 22) {
                EXPECT_EQ(n > 0, raised) << input;
            }
        }
    }
}

// Random factors (names shared or not, constants, coefficients around 1,
// 2^31, 2^64 and 2^100 of either sign, now and then a real) raised by
// products of one to eight of them in random bracketings, beside other
// factors and sums.
struct PowerGen {
    std::mt19937_64 rng;

    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }

    std::string coef() {
        static const char* const values[] = {"2",
                                             "3",
                                             "12",
                                             "2147483647",
                                             "2147483659",
                                             "18446744073709551557",
                                             "18446744073709551629",
                                             "1267650600228229401496703205653",
                                             "1.5",
                                             "2.5E-1"};
        return values[pick(pick(6) == 0 ? 10 : 8)];
    }
    std::string term() {
        static const char* const names[] = {"a", "b", "x", "y", "a"};
        std::string t;
        if (pick(3) == 0) t = coef() + "*";
        for (int i = 1 + (pick(4) == 0); i > 0; --i)
            t += std::string(names[pick(5)]) + "*";
        t.pop_back();
        return t;
    }
    std::string factor() {
        std::string s = "(";
        for (int i = 1 + pick(4); i > 0; --i) {
            if (s.size() > 1 || pick(4) == 0) s += pick(3) == 0 ? "-" : "+";
            s += pick(5) == 0 ? coef() : term();
        }
        if (pick(2) == 0) s += pick(3) == 0 ? "-1" : "+" + coef();
        return s + ")";
    }
    // f multiplied k times, bracketed at random
    std::string power(const std::string& f, int k) {
        if (k == 1) return f;
        const int left = 1 + pick(k - 1);
        const std::string l = power(f, left), r = power(f, k - left);
        return (left > 1 && pick(2) ? "(" + l + ")" : l) + "*" +
               (k - left > 1 && pick(2) ? "(" + r + ")" : r);
    }
    std::string expr() {
        const std::string p = power(factor(), 1 + pick(8));
        switch (pick(5)) {
            case 0:
                return p + "*" + factor();
            case 1:
                return factor() + "-" + p;
            case 2:
                return p + "*" + power(factor(), 1 + pick(3));
            default:
                return p;
        }
    }
};

TEST_F(PowerRoutes, RandomPowersWriteWhatTheirProductWrites) {
    PowerGen g{std::mt19937_64(20270104u)};
    std::vector<std::pair<std::string, std::string>> exact;
    int raised = 0;
    const int rounds = 1000;
    for (int round = 0; round < rounds; ++round) {
        const std::string input = g.expr();
        const int sizes[] = {1 << 22, 1 << 22, 1 << 22, 4096, 300};
        const int size = sizes[g.pick(5)];
        raised += check(input, size, true) > 0;
        if (HasFatalFailure()) return;
        if (size == 1 << 22 && terms.code == SymCode{0} &&
            terms.text.find('E') == std::string::npos && input.find('.') == std::string::npos &&
            input.find('E') == std::string::npos)
            exact.emplace_back(input, terms.text);
    }
    // Both ways must have had their share.
    EXPECT_GT(raised, rounds / 5);
    EXPECT_LT(raised, rounds * 4 / 5);
    EXPECT_GT(exact.size(), size_t{rounds / 2});
    EXPECT_EQ(exact_mismatches(exact), std::vector<std::string>{});
}

TEST_F(PowerRoutes, LongPowersAgainstTheirProduct) {
    // past what the text route takes in a test's time: the term form
    // raised and multiplied out, and every coefficient of the large one
    // against sympy
    for (const auto& [factor, k] : std::vector<std::pair<std::string, int>>{
             {"(x+y+z+1)", 50}, {"(x-2*y+3*z-4)", 30}, {"(-a-b-c-d-e-f-1)", 12}, {"(x+1)", 99}}) {
        check(times(factor, k), std::numeric_limits<int>::max(), false);
        if (HasFatalFailure()) return;
    }
    const std::string input = times("(x-2*y+3*z-4)", 30);
    const TermFormRun r = term_form(terms.e, input, std::numeric_limits<int>::max(), true);
    ASSERT_TRUE(r.taken);
    EXPECT_EQ(r.raised, 1);
    EXPECT_EQ(exact_mismatches({{input, r.text}}), std::vector<std::string>{});
    // the oracle sees a wrong coefficient and a missing term
    EXPECT_EQ(exact_mismatches({{"(x+1)*(x+1)", "+x*x+x+1"}, {"(x-y)*(x+y)", "+x*x"}}).size(), 2u);
}

}  // namespace
}  // namespace qv
