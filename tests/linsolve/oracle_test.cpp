// SPDX-License-Identifier: GPL-3.0-or-later
// Cramer's rule on text against plain elimination: random systems with
// integer, decimal and symbolic coefficients (calls of symbols among them),
// spread over both sides of each equation, are solved by the command; the
// appended numerator and denominator are then evaluated by the engine at
// random values of the symbols.
#include <cmath>
#include <map>
#include <random>
#include <sstream>

#include "core/solv_calc.h"
#include "linsolve/ln_solv.h"
#include "linsolve_fixture.h"
#include "symbolic/term_form.h"

namespace qv::testing {
namespace {

const std::vector<std::string> symbols = {"a", "b", "c", "d"};
const std::vector<std::string> variables = {"x", "y", "z", "u", "v"};

using Values = std::map<std::string, long double>;

// One random coefficient as text, with its value at given symbol values.
struct Coef {
    std::string text;  // without sign
    std::vector<std::string> factors;
    long double k = 1;
    bool bracket = false;  // (s + k)
    int call = -1;         // k * exp(s), sin(s) or cos(s)
    long double value(const Values& v) const {
        if (bracket) return v.at(factors[0]) + k;
        if (call >= 0) {
            const long double s = v.at(factors[0]);
            return k * (call == 0 ? std::exp(s) : call == 1 ? std::sin(s) : std::cos(s));
        }
        long double x = k;
        for (const auto& f : factors)
            x *= v.at(f);
        return x;
    }
};

Coef random_coef(std::mt19937& rng) {
    std::uniform_int_distribution<int> kind(0, 6), num(1, 6), sym(0, 3);
    Coef c;
    const std::string s = symbols[static_cast<size_t>(sym(rng))];
    const std::string t = symbols[static_cast<size_t>(sym(rng))];
    switch (kind(rng)) {
        case 0:
            c.k = num(rng);
            c.text = std::to_string(static_cast<int>(c.k));
            break;
        case 1:
            c.factors = {s};
            c.text = s;
            break;
        case 2:
            c.k = num(rng);
            c.factors = {s};
            c.text = std::to_string(static_cast<int>(c.k)) + "*" + s;
            break;
        case 3:
            c.factors = {s, t};
            c.text = s + "*" + t;
            break;
        case 4: {
            const int k = num(rng);
            c.k = k;
            c.factors = {s};
            c.bracket = true;
            c.text = "(" + s + "+" + std::to_string(k) + ")";
            break;
        }
        case 5: {
            // a call of a symbol, with or without a number in front
            static const char* const calls[] = {"exp", "sin", "COS"};
            c.call = num(rng) % 3;
            c.factors = {s};
            const int k = num(rng);
            c.k = k;
            c.text = (k > 1 ? std::to_string(k) + "*" : "") + calls[c.call] + "(" + s + ")";
            break;
        }
        default: {
            // a decimal, alone or with a symbol
            const int k = num(rng);
            c.k = k + 0.125L * num(rng);
            char text[32];
            std::snprintf(text, sizeof text, "%.3f", static_cast<double>(c.k));
            c.text = text;
            if (num(rng) % 2) {
                c.factors = {s};
                c.text += "*" + s;
            }
            break;
        }
    }
    return c;
}

struct Term {
    int sign;
    bool left;
    Coef coef;
    int var;  // -1: a constant term
};

struct System {
    int n;
    std::vector<std::vector<Term>> eqs;
    std::string text;
};

// Every variable occurs somewhere, so that the dialog lists it.
System random_system(std::mt19937& rng, int n) {
    std::uniform_int_distribution<int> coin(0, 1), skip(0, 4);
    System s{n, {}, {}};
    std::vector<char> seen(static_cast<size_t>(n), 0);
    for (int i = 0; i < n; ++i) {
        std::vector<Term> terms;
        for (int j = 0; j < n; ++j) {
            if (skip(rng) == 0) continue;  // the variable does not occur
            terms.push_back({coin(rng) ? 1 : -1, skip(rng) != 0, random_coef(rng), j});
            seen[static_cast<size_t>(j)] = 1;
        }
        if (skip(rng) != 0)
            terms.push_back({coin(rng) ? 1 : -1, coin(rng) == 0, random_coef(rng), -1});
        std::string side[2];
        for (const auto& t : terms) {
            std::string& out = side[t.left ? 0 : 1];
            if (!out.empty() || t.sign < 0) out += t.sign < 0 ? "-" : "+";
            out += t.coef.text;
            if (t.var >= 0) out += "*" + variables[static_cast<size_t>(t.var)];
        }
        s.text +=
            (side[0].empty() ? "0" : side[0]) + "=" + (side[1].empty() ? "0" : side[1]) + ";\n";
        s.eqs.push_back(std::move(terms));
    }
    if (std::find(seen.begin(), seen.end(), 0) != seen.end()) return random_system(rng, n);
    return s;
}

// Solves A x = b by elimination with partial pivoting; false when singular.
bool eliminate(std::vector<std::vector<long double>> a, std::vector<long double> b,
               std::vector<long double>& x) {
    const size_t n = b.size();
    for (size_t c = 0; c < n; ++c) {
        size_t p = c;
        for (size_t r = c + 1; r < n; ++r)
            if (std::fabs(a[r][c]) > std::fabs(a[p][c])) p = r;
        if (std::fabs(a[p][c]) < 1e-12L) return false;
        std::swap(a[p], a[c]);
        std::swap(b[p], b[c]);
        for (size_t r = c + 1; r < n; ++r) {
            const long double f = a[r][c] / a[c][c];
            for (size_t k = c; k < n; ++k)
                a[r][k] -= f * a[c][k];
            b[r] -= f * b[c];
        }
    }
    x.assign(n, 0);
    for (size_t r = n; r-- > 0;) {
        long double v = b[r];
        for (size_t k = r + 1; k < n; ++k)
            v -= a[r][k] * x[k];
        x[r] = v / a[r][r];
    }
    return true;
}

class Oracle : public LinsolveTest {
  protected:
    // The value of an appended seq, term by term through the calculation
    // entry (a long determinant does not fit one resolution table).
    double evaluate(std::string seq) {
        TermArray terms;
        const int s = static_cast<int>(seq.size()) + 2;
        const SymCode n = getstrm(e, seq, terms, term_count_for(seq.size()), s);
        EXPECT_GT(count_of(n), 0) << seq;
        double sum = 0;
        for (const auto& t : terms) {
            std::string out;
            EXPECT_TRUE(ok(solv_calc(e, t, calc_silent, out))) << t;
            sum += e.calc.last_value;  // the shown text has only `digit` digits
        }
        return sum;
    }

    void set_values(const Values& v) {
        std::vector<std::string> lines;
        for (const auto& [name, value] : v) {
            std::ostringstream os;
            os << name << " = " << static_cast<long long>(value);
            lines.push_back(os.str());
        }
        e.params.set_lines(lines);
    }

    void check(const System& s, std::mt19937& rng) {
        SCOPED_TRACE(s.text);
        host.expression_lines.clear();
        host.effects.clear();
        host.selection = s.text;
        dialog.check = std::vector<std::string>(variables.begin(), variables.begin() + s.n);
        ASSERT_EQ(ln_solv(e, dialog), SymCode{0});

        const auto& lines = host.expression_lines;
        const bool dependent =
            box_texts() == std::vector<std::string>{"式が足りません（独立でない式があります）"};
        ASSERT_TRUE(dependent || box_texts().empty()) << box_texts()[0];
        ASSERT_EQ(lines.size(), dependent ? 0u : 5u * static_cast<size_t>(s.n));

        std::uniform_int_distribution<int> value(-9, 8);
        int compared = 0;
        for (int sample = 0; sample < 8 && compared < 3; ++sample) {
            Values v;
            for (const auto& sym : symbols) {
                const int k = value(rng);
                v[sym] = k >= 0 ? k + 1 : k;  // never 0
            }
            std::vector<std::vector<long double>> a(static_cast<size_t>(s.n),
                                                    std::vector<long double>(s.n, 0));
            std::vector<long double> b(static_cast<size_t>(s.n), 0);
            for (size_t i = 0; i < s.eqs.size(); ++i) {
                for (const auto& t : s.eqs[i]) {
                    const long double c = t.sign * t.coef.value(v);
                    if (t.var >= 0) {
                        a[i][static_cast<size_t>(t.var)] += t.left ? c : -c;
                    } else {
                        b[i] += t.left ? -c : c;
                    }
                }
            }
            std::vector<long double> x;
            if (!eliminate(a, b, x)) continue;
            ASSERT_FALSE(dependent) << "the system is regular at these values";
            ++compared;
            set_values(v);
            for (size_t j = 0; j < lines.size(); j += 5) {
                const std::string name = lines[j].substr(0, lines[j].find(' '));
                const auto var = std::find(variables.begin(), variables.end(), name);
                ASSERT_NE(var, variables.end()) << lines[j];
                EXPECT_EQ(lines[j + 2], "/");
                EXPECT_EQ(lines[j + 4], ";");
                const double num = evaluate(lines[j + 1]);
                const double den = evaluate(lines[j + 3]);
                const long double want = x[static_cast<size_t>(var - variables.begin())];
                const long double got = static_cast<long double>(num) / den;
                EXPECT_LE(std::fabs(got - want), 1e-9L * std::max(std::fabs(want), 1e-3L))
                    << name << " = " << lines[j + 1] << " / " << lines[j + 3];
            }
        }
        EXPECT_TRUE(dependent || compared > 0) << "no regular values found";
    }
};

TEST_F(Oracle, RandomSystemsMatchElimination) {
    std::mt19937 rng(20240611);
    // five equations need more rows than one resolution table holds
    for (int n : {2, 3, 4, 5}) {
        for (int round = 0; round < (n == 2 ? 150 : n == 3 ? 80 : n == 4 ? 20 : 6); ++round) {
            check(random_system(rng, n), rng);
            if (HasFatalFailure()) return;
        }
    }
}

}  // namespace
}  // namespace qv::testing
