// SPDX-License-Identifier: GPL-3.0-or-later
// Systems with integer coefficients of any size, solved by the command and
// checked by substituting the solution back into every equation in exact
// fractions (GMP): a wrong digit anywhere shows. Regular systems built with a
// determinant of 1 from large entries must be solved; dependent ones must say
// so.
#include <gmpxx.h>

#include <random>

#include "linsolve/ln_solv.h"
#include "linsolve_fixture.h"

namespace qv::testing {
namespace {

const std::vector<std::string> variables = {"x", "y", "z", "u", "v", "w"};
const char* const dependent_message = "式が足りません（独立でない式があります）";

using Matrix = std::vector<std::vector<mpz_class>>;

struct Random {
    std::mt19937_64 rng;
    gmp_randclass gmp{gmp_randinit_default};

    explicit Random(unsigned long seed) : rng(seed) { gmp.seed(seed); }
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }

    // An integer of about bits bits, of either sign, sometimes small.
    mpz_class integer(int bits) {
        if (pick(6) == 0) return pick(7) - 3;
        mpz_class v = gmp.get_z_bits(bits);
        return pick(2) ? mpz_class(-v) : v;
    }
};

// The determinant by fraction-exact elimination.
mpq_class determinant(const Matrix& m) {
    const size_t n = m.size();
    std::vector<std::vector<mpq_class>> a(n, std::vector<mpq_class>(n));
    for (size_t i = 0; i < n; ++i)
        for (size_t j = 0; j < n; ++j)
            a[i][j] = m[i][j];
    mpq_class det = 1;
    for (size_t c = 0; c < n; ++c) {
        size_t p = c;
        while (p < n && a[p][c] == 0)
            ++p;
        if (p == n) return 0;
        if (p != c) {
            std::swap(a[p], a[c]);
            det = -det;
        }
        det *= a[c][c];
        for (size_t r = c + 1; r < n; ++r) {
            const mpq_class f = a[r][c] / a[c][c];
            for (size_t k = c; k < n; ++k)
                a[r][k] -= f * a[c][k];
        }
    }
    return det;
}

// The value of a seq of integer terms (each a product or quotient of
// integers), exactly; false for anything else.
bool exact_value(const std::string& seq, mpq_class& out) {
    out = 0;
    size_t i = 0;
    while (i < seq.size()) {
        int sign = 1;
        if (seq[i] == '+' || seq[i] == '-') sign = seq[i++] == '-' ? -1 : 1;
        mpq_class term = 1;
        char op = '*';
        while (true) {
            const size_t start = i;
            while (i < seq.size() && std::isdigit(static_cast<unsigned char>(seq[i])))
                ++i;
            if (i == start) return false;
            const mpz_class k(seq.substr(start, i - start));
            if (op == '*') {
                term *= k;
            } else {
                if (k == 0) return false;
                term /= k;
            }
            if (i < seq.size() && (seq[i] == '*' || seq[i] == '/')) {
                op = seq[i++];
                continue;
            }
            break;
        }
        out += sign * term;
        if (i < seq.size() && seq[i] != '+' && seq[i] != '-') return false;
    }
    return !seq.empty();
}

class ExactOracle : public LinsolveTest {
  protected:
    // Solves a x = b by the command and substitutes its answer exactly.
    void check(const Matrix& a, const std::vector<mpz_class>& b) {
        const size_t n = a.size();
        std::string text;
        for (size_t i = 0; i < n; ++i) {
            std::string left;
            for (size_t j = 0; j < n; ++j) {
                if (a[i][j] == 0) continue;
                if (!left.empty() || a[i][j] < 0) left += a[i][j] < 0 ? "-" : "+";
                left += mpz_class(abs(a[i][j])).get_str() + "*" + variables[j];
            }
            text += (left.empty() ? "0" : left) + "=" + b[i].get_str() + ";\n";
        }
        SCOPED_TRACE(text);
        const bool regular = determinant(a) != 0;
        std::vector<bool> occurs(n, false);
        for (const auto& row : a)
            for (size_t j = 0; j < n; ++j)
                occurs[j] = occurs[j] || row[j] != 0;
        // a variable that occurs nowhere is not offered by the dialog
        if (std::find(occurs.begin(), occurs.end(), false) != occurs.end()) return;

        host.expression_lines.clear();
        host.effects.clear();
        host.selection = text;
        dialog.check = std::vector<std::string>(variables.begin(), variables.begin() + n);
        ASSERT_EQ(ln_solv(e, dialog), SymCode{0});
        if (!regular) {
            EXPECT_EQ(box_texts(), std::vector<std::string>{dependent_message})
                << (host.expression_lines.size() > 3 ? host.expression_lines[3] : "");
            EXPECT_TRUE(host.expression_lines.empty());
            return;
        }
        ASSERT_TRUE(box_texts().empty()) << box_texts()[0];
        const auto& lines = host.expression_lines;
        ASSERT_EQ(lines.size(), 5 * n);
        std::vector<mpq_class> x(n);
        for (size_t k = 0; k < lines.size(); k += 5) {
            const std::string name = lines[k].substr(0, lines[k].find(' '));
            const auto at = std::find(variables.begin(), variables.end(), name);
            ASSERT_NE(at, variables.end()) << lines[k];
            mpq_class num, den;
            ASSERT_TRUE(exact_value(lines[k + 1], num)) << lines[k + 1];
            ASSERT_TRUE(exact_value(lines[k + 3], den)) << lines[k + 3];
            ASSERT_NE(den, 0) << lines[k + 3];
            x[static_cast<size_t>(at - variables.begin())] = num / den;
        }
        for (size_t i = 0; i < n; ++i) {
            mpq_class left = 0;
            for (size_t j = 0; j < n; ++j)
                left += a[i][j] * x[j];
            EXPECT_EQ(left, b[i]) << "equation " << i;
        }
    }
};

TEST_F(ExactOracle, RandomSystemsWithLargeIntegers) {
    Random r(20270104);
    for (int bits : {31, 53, 64, 100}) {
        for (size_t n = 2; n <= 6; ++n) {
            for (int round = 0; round < (n <= 3 ? 6 : n <= 5 ? 3 : 1); ++round) {
                Matrix a(n, std::vector<mpz_class>(n));
                std::vector<mpz_class> b(n);
                for (size_t i = 0; i < n; ++i) {
                    for (auto& el : a[i])
                        el = r.integer(bits);
                    b[i] = r.integer(bits);
                }
                check(a, b);
                if (HasFatalFailure()) return;
            }
        }
    }
}

// Unimodular matrices with entries far beyond 2^53: the determinant is 1,
// which coefficients rounded to 14 digits lose entirely. A row made the sum
// of two others gives a dependent system with the same entries.
TEST_F(ExactOracle, DeterminantOneAndDependentRowsOfLargeEntries) {
    Random r(7);
    for (int bits : {27, 53, 64, 100}) {
        for (size_t n = 2; n <= 5; ++n) {
            // an upper triangle of ones with large entries above, mixed by
            // adding multiples of rows to each other: det stays 1
            Matrix a(n, std::vector<mpz_class>(n));
            for (size_t i = 0; i < n; ++i) {
                a[i][i] = 1;
                for (size_t j = i + 1; j < n; ++j)
                    a[i][j] = r.integer(bits / 2);
            }
            for (size_t i = 1; i < n; ++i) {
                const mpz_class f = r.integer(bits / 2);
                for (size_t j = 0; j < n; ++j)
                    a[i][j] += f * a[i - 1][j];
            }
            std::vector<mpz_class> b(n);
            for (auto& v : b)
                v = r.integer(bits);
            ASSERT_EQ(determinant(a), 1);
            check(a, b);
            if (HasFatalFailure()) return;

            if (n < 3) continue;
            a[n - 1] = a[0];
            for (size_t j = 0; j < n; ++j)
                a[n - 1][j] += a[1][j];
            check(a, b);
            if (HasFatalFailure()) return;
        }
    }
}

TEST_F(ExactOracle, TheSystemOfDeterminantOne) {
    check({{100000001, 100000000}, {100000002, 100000001}}, {1, 2});
    EXPECT_EQ(host.expression_lines.size(), 10u);
}

}  // namespace
}  // namespace qv::testing
