// SPDX-License-Identifier: GPL-3.0-or-later
// multinomial_terms against powers multiplied out factor by factor in exact
// integers: the same coefficients, in the order of first appearance.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "symbolic/expand_power.h"

namespace qv {
namespace {

using Exponents = std::vector<int>;

struct Collect final : PowerSink {
    size_t n = 0;
    std::vector<std::pair<Exponents, mpz_class>> terms;
    void term(const PowerTerm& t) override {
        mpz_t view;
        mpz_roinit_n(view, t.limbs, t.size);
        terms.emplace_back(Exponents(t.exponents, t.exponents + n), mpz_class(view));
    }
};

// (c_0 t_0 + ... )^e multiplied out one factor after the other, each term
// of the product of the one before with every term of the factor in turn,
// like terms summed where the first of them stands.
std::vector<std::pair<Exponents, mpz_class>> stepwise(const std::vector<mpz_class>& c, int e) {
    const size_t n = c.size();
    std::vector<std::pair<Exponents, mpz_class>> p = {{Exponents(n, 0), 1}};
    for (int step = 0; step < e; ++step) {
        std::vector<std::pair<Exponents, mpz_class>> next;
        std::map<Exponents, size_t> at;
        for (const auto& [x, v] : p) {
            for (size_t i = 0; i < n; ++i) {
                Exponents y = x;
                ++y[i];
                const mpz_class w = v * c[i];
                if (const auto it = at.find(y); it != at.end()) {
                    next[it->second].second += w;
                } else {
                    at.emplace(y, next.size());
                    next.emplace_back(y, w);
                }
            }
        }
        p = std::move(next);
    }
    return p;
}

TEST(MultinomialTerms, AreTheProductMultipliedOut) {
    const mpz_class big("-340282366920938463463374607431768211457");  // -(2^128 + 1)
    const mpz_class word("18446744073709551615");                     // 2^64 - 1
    struct Case {
        std::vector<mpz_class> coefs;
        std::vector<int> powers;
    } cases[] = {
        {{1, 1}, {1, 2, 7, 64, 70}},
        {{1, 1, 1, 1}, {1, 3, 12, 30}},
        // past 64 bits from the middle of the row on: machine words give way
        // to limbs and back
        {{1, 1, 1}, {50}},
        {{1, 1, 1, 1, 1}, {14}},
        {{1, -1, 1}, {5, 33}},
        {{-1, -1, -1, -1, -1, -1, -1}, {9}},
        {{2, -3, 1}, {1, 6, 25}},
        {{7}, {1, 13}},
        {{-1}, {5}},
        {{word, 1, -word}, {4, 9}},
        {{big, 3, -2, 1}, {5}},
        {{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, {3}},
    };
    for (const auto& [coefs, powers] : cases) {
        for (int e : powers) {
            Collect got;
            got.n = coefs.size();
            multinomial_terms(coefs, e, got);
            const auto want = stepwise(coefs, e);
            ASSERT_EQ(got.terms.size(), want.size()) << coefs.size() << " terms, power " << e;
            for (size_t j = 0; j < want.size(); ++j) {
                ASSERT_EQ(got.terms[j].first, want[j].first) << "term " << j << ", power " << e;
                ASSERT_EQ(got.terms[j].second, want[j].second) << "term " << j << ", power " << e;
            }
        }
    }
}

}  // namespace
}  // namespace qv
