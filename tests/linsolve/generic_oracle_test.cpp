// SPDX-License-Identifier: GPL-3.0-or-later
// The generic systems of five and six unknowns, a symbol for every coefficient
// and right side, solved by the 線形解放 command and checked by substitution:
// at random integers for the symbols every appended fraction is evaluated
// exactly, and A x = b must hold exactly.
#include <cctype>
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
            while (i < seq.size() && (std::isalnum(static_cast<unsigned char>(seq[i])) != 0))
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

class GenericSystem : public LinsolveTest, public ::testing::WithParamInterface<int> {};

TEST_P(GenericSystem, SolutionsSatisfyTheEquationsExactly) {
    const int n = GetParam();
    std::string text;
    std::vector<std::string> vars;
    for (int i = 0; i < n; ++i) {
        vars.push_back(sym('x', i));
        for (int j = 0; j < n; ++j)
            text += (j > 0 ? "+" : "") + sym('a', i, j + 1) + "*" + sym('x', j);
        text += "=" + sym('b', i) + ";\n";
    }
    host.selection = text;
    dialog.check = vars;
    ASSERT_EQ(ln_solv(e, dialog), 0);
    ASSERT_EQ(box_texts(), std::vector<std::string>{});
    const auto& lines = host.expression_lines;
    ASSERT_EQ(lines.size(), 5u * static_cast<size_t>(n));

    // Each unknown once, in order, as name, numerator, "/", denominator, ";".
    for (int j = 0; j < n; ++j) {
        const size_t l = 5 * static_cast<size_t>(j);
        EXPECT_EQ(lines[l], vars[static_cast<size_t>(j)] + "  =");
        EXPECT_EQ(lines[l + 2], "/");
        EXPECT_EQ(lines[l + 4], ";");
    }

    std::mt19937 rng(20261224u + static_cast<unsigned>(n));
    std::uniform_int_distribution<int> value(-9, 9);
    int checked = 0;
    for (int sample = 0; sample < 40 && checked < 6; ++sample) {
        Values v;
        std::vector<std::vector<long long>> a(static_cast<size_t>(n),
                                              std::vector<long long>(static_cast<size_t>(n)));
        std::vector<long long> b(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) {
            for (int j = 0; j < n; ++j)
                v[sym('a', i, j + 1)] = a[i][j] = value(rng);
            v[sym('b', i)] = b[i] = value(rng);
        }
        std::vector<Fraction> x;
        bool regular = true;
        for (int j = 0; j < n && regular; ++j) {
            const size_t l = 5 * static_cast<size_t>(j);
            long long num = 0, den = 0;
            ASSERT_TRUE(seq_value(lines[l + 1], v, num)) << lines[l + 1];
            ASSERT_TRUE(seq_value(lines[l + 3], v, den)) << lines[l + 3];
            regular = den != 0;
            x.push_back(Fraction{num, den});
        }
        if (!regular) continue;  // a singular draw
        ++checked;
        for (int i = 0; i < n; ++i) {
            Fraction lhs;
            for (int j = 0; j < n; ++j)
                lhs = lhs + x[static_cast<size_t>(j)] * a[i][j];
            EXPECT_TRUE(lhs == (Fraction{b[i], 1}))
                << "equation " << i + 1 << ", sample " << sample;
        }
    }
    EXPECT_EQ(checked, 6);
}

INSTANTIATE_TEST_SUITE_P(FiveAndSix, GenericSystem, ::testing::Values(5, 6));

}  // namespace
}  // namespace qv::testing
