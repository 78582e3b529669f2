// SPDX-License-Identifier: GPL-3.0-or-later
// The generic systems of five and six unknowns, a symbol for every coefficient
// and right side, and a banded 9 x 9 whose texts outgrow the first capacity,
// solved by the 線形解放 command and checked by substitution: at random
// integers for the symbols every appended fraction is evaluated exactly, and
// A x = b must hold exactly.
#include <cctype>
#include <cstdlib>
#include <map>
#include <numeric>
#include <random>

#include "linsolve/ln_solv.h"
#include "linsolve_fixture.h"

namespace qv::testing {
namespace {

using Values = std::map<std::string, long long>;

// An exact fraction; the values of these tests stay far inside 128 bits.
struct Fraction {
    __int128 num = 0, den = 1;

    static __int128 gcd(__int128 a, __int128 b) {
        if (a < 0) a = -a;
        if (b < 0) b = -b;
        while (b != 0) {
            const __int128 t = a % b;
            a = b;
            b = t;
        }
        return a;
    }
    Fraction reduced() const {
        Fraction f = *this;
        if (f.den < 0) {
            f.num = -f.num;
            f.den = -f.den;
        }
        const __int128 g = gcd(f.num, f.den);
        if (g > 1) {
            f.num /= g;
            f.den /= g;
        }
        return f;
    }
    Fraction operator+(const Fraction& o) const {
        return Fraction{num * o.den + o.num * den, den * o.den}.reduced();
    }
    Fraction operator*(long long k) const { return Fraction{num * k, den}.reduced(); }
    bool operator==(const Fraction& o) const {
        const Fraction a = reduced(), b = o.reduced();
        return a.num == b.num && a.den == b.den;
    }
};

// The exact value of a seq of integer coefficients and names joined by '*';
// false for any other text (a bracket, a quotient, a real coefficient).
bool seq_value(const std::string& seq, const Values& v, long long& out) {
    out = 0;
    size_t i = 0;
    while (i < seq.size()) {
        long long term = 1;
        if (seq[i] == '-') term = -1;
        if (seq[i] == '+' || seq[i] == '-') ++i;
        while (true) {
            const size_t start = i;
            while (i < seq.size() &&
                   (std::isalnum(static_cast<unsigned char>(seq[i])) != 0 || seq[i] == '_'))
                ++i;
            if (i == start) return false;
            const std::string factor = seq.substr(start, i - start);
            if (std::isdigit(static_cast<unsigned char>(factor[0])) != 0) {
                term *= std::stoll(factor);
            } else {
                const auto it = v.find(factor);
                if (it == v.end()) return false;
                term *= it->second;
            }
            if (i < seq.size() && seq[i] == '*') {
                ++i;
                continue;
            }
            break;
        }
        out += term;
        if (i < seq.size() && seq[i] != '+' && seq[i] != '-') return false;
    }
    return !seq.empty();
}

std::string sym(char kind, int i, int j = 0) {
    return std::string(1, kind) + std::to_string(i + 1) + (j > 0 ? std::to_string(j) : "");
}

// A system "a_i1*x1+...=b_i;" over the names of coef (an empty name: no term).
struct System {
    std::vector<std::vector<std::string>> coef;
    std::vector<std::string> rhs, vars;

    std::string text() const {
        std::string t;
        for (size_t i = 0; i < coef.size(); ++i) {
            bool first = true;
            for (size_t j = 0; j < coef.size(); ++j) {
                if (coef[i][j].empty()) continue;
                t += (first ? "" : "+") + coef[i][j] + "*" + vars[j];
                first = false;
            }
            t += "=" + rhs[i] + ";\n";
        }
        return t;
    }
};

// The five lines of each unknown, in order, and at six regular draws of
// integers from -9 to 9 for the symbols A x = b in exact fractions.
void check_by_substitution(const System& s, const std::vector<std::string>& lines, unsigned seed) {
    const size_t n = s.vars.size();
    ASSERT_EQ(lines.size(), 5 * n);
    for (size_t j = 0; j < n; ++j) {
        EXPECT_EQ(lines[5 * j], s.vars[j] + "  =");
        EXPECT_EQ(lines[5 * j + 2], "/");
        EXPECT_EQ(lines[5 * j + 4], ";");
    }
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> value(-9, 9);
    int checked = 0;
    for (int sample = 0; sample < 40 && checked < 6; ++sample) {
        Values v;
        std::vector<std::vector<long long>> a(n, std::vector<long long>(n));
        std::vector<long long> b(n);
        for (size_t i = 0; i < n; ++i) {
            for (size_t j = 0; j < n; ++j)
                if (!s.coef[i][j].empty()) v[s.coef[i][j]] = a[i][j] = value(rng);
            v[s.rhs[i]] = b[i] = value(rng);
        }
        std::vector<Fraction> x;
        bool regular = true;
        for (size_t j = 0; j < n && regular; ++j) {
            long long num = 0, den = 0;
            ASSERT_TRUE(seq_value(lines[5 * j + 1], v, num)) << lines[5 * j + 1].substr(0, 200);
            ASSERT_TRUE(seq_value(lines[5 * j + 3], v, den)) << lines[5 * j + 3].substr(0, 200);
            regular = den != 0;
            x.push_back(Fraction{num, den});
        }
        if (!regular) continue;  // a singular draw
        ++checked;
        for (size_t i = 0; i < n; ++i) {
            Fraction lhs;
            for (size_t j = 0; j < n; ++j)
                lhs = lhs + x[j] * a[i][j];
            EXPECT_TRUE(lhs == (Fraction{b[i], 1}))
                << "equation " << i + 1 << ", sample " << sample;
        }
    }
    EXPECT_EQ(checked, 6);
}

// n x n (n <= 9), the coefficients aij with |i - j| <= width, each name
// followed by pad
System banded(int n, int width, const std::string& pad = "") {
    System s;
    const size_t un = static_cast<size_t>(n);
    s.coef.assign(un, std::vector<std::string>(un));
    for (int i = 0; i < n; ++i) {
        s.vars.push_back(sym('x', i));
        s.rhs.push_back(sym('b', i));
        for (int j = 0; j < n; ++j)
            if (std::abs(i - j) <= width)
                s.coef[static_cast<size_t>(i)][static_cast<size_t>(j)] = sym('a', i, j + 1) + pad;
    }
    return s;
}

class GenericSystem : public LinsolveTest, public ::testing::WithParamInterface<int> {};

TEST_P(GenericSystem, SolutionsSatisfyTheEquationsExactly) {
    const int n = GetParam();
    const System s = banded(n, n);
    host.selection = s.text();
    dialog.check = s.vars;
    ASSERT_EQ(ln_solv(e, dialog), SymCode{0});
    ASSERT_EQ(box_texts(), std::vector<std::string>{});
    check_by_substitution(s, host.expression_lines, 20261224u + static_cast<unsigned>(n));
}

INSTANTIATE_TEST_SUITE_P(FiveAndSix, GenericSystem, ::testing::Values(5, 6));

}  // namespace
}  // namespace qv::testing

namespace qv::testing {
namespace {

// A banded 9 x 9 whose determinants run to several megabytes: the first
// capacity ends it, and the enlarged one that the user agrees to solves it.
class LargeSystem : public LinsolveTest {
  protected:
    System s = banded(9, 2, std::string(360, 'z'));
    void SetUp() override {
        e.settings.pn_buf = 400;  // the long names
        host.selection = s.text();
        dialog.check = s.vars;
    }
};

TEST_F(LargeSystem, SolvedAfterTheBuffersAreEnlarged) {
    host.answers = {Answer::Ok};
    ASSERT_EQ(ln_solv(e, dialog), SymCode{0});
    ASSERT_EQ(host.boxes().size(), 2u);
    EXPECT_EQ(host.boxes()[0].caption, "ＱＶエラーメッセージ");
    EXPECT_EQ(host.boxes()[1].text, "バッファーを拡大して再度計算しますか？");
    EXPECT_EQ(host.boxes()[1].caption, "式整理");
    EXPECT_EQ(host.boxes()[1].buttons, Buttons::OkCancel);
    check_by_substitution(s, host.expression_lines, 9u);
}

TEST_F(LargeSystem, RefusingTheLargerBuffersEndsTheCommand) {
    host.answers = {Answer::Cancel};
    EXPECT_TRUE(failed(ln_solv(e, dialog)));
    EXPECT_EQ(box_texts(), (std::vector<std::string>{"leng over : expand",
                                                     "バッファーを拡大して再度計算しますか？"}));
    EXPECT_TRUE(host.expression_lines.empty());
}

}  // namespace
}  // namespace qv::testing
