// SPDX-License-Identifier: GPL-3.0-or-later
// expand must not change the value of an expression: random expressions are
// evaluated as written and as expanded, both through the calculation entry.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "core/solv_calc.h"
#include "support/fake_host.h"
#include "symbolic/expand.h"
#include "symbolic/term_form.h"

namespace qv {
namespace {

// e and E are among the names on purpose: a lone e before a sign is a name.
const std::vector<std::string> pool = {"a", "b", "c", "e", "x", "y2", "E", "k_1"};

struct Gen {
    std::mt19937 rng;
    std::vector<std::string> names;

    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }

    std::string leaf() {
        if (pick(10) < 7) return names[static_cast<size_t>(pick(static_cast<int>(names.size())))];
        return std::to_string(1 + pick(9));
    }

    // expr -> leaf | expr op expr | (expr op expr)
    std::string expr(int depth) {
        if (depth == 0 || pick(10) < 2) return leaf();
        static const char ops[] = "+-*/";
        std::string s = expr(depth - 1) + ops[pick(4)] + expr(depth - 1);
        return pick(2) ? "(" + s + ")" : s;
    }
};

struct ExpandOracle : ::testing::Test {
    testing::FakeHost host;
    Engine e{host};

    // The value through the calculation entry; false when it cannot be had
    // (a division by zero among the constants of the input).
    bool value(const std::string& text, double& v) {
        std::string out;
        if (solv_calc(e, text, calc_silent, out) < 0) return false;
        v = e.calc.last_value;
        return true;
    }
};

TEST_F(ExpandOracle, ExpansionKeepsTheValue) {
    // Coefficients are written with the significant digits of the settings;
    // the comparison is made at full precision.
    e.settings.digit = 14;
    Gen g{std::mt19937(20240611u), {}};
    int compared = 0;
    for (int round = 0; round < 400; ++round) {
        g.names.clear();
        std::vector<std::string> shuffled = pool;
        std::shuffle(shuffled.begin(), shuffled.end(), g.rng);
        g.names.assign(shuffled.begin(), shuffled.begin() + 3 + g.pick(3));
        std::vector<std::string> lines;
        for (const auto& n : g.names) {
            const double v = std::uniform_real_distribution<double>(0.5, 3.5)(g.rng);
            lines.push_back(n + " = " + std::to_string(v));
        }
        e.params.set_lines(lines);

        const std::string text = g.expr(4);
        double direct = 0;
        if (!value(text, direct)) continue;
        host.clear();

        std::string seq = text;
        ASSERT_EQ(expand(e, seq, 64 * 1024), 0) << text << " " << host.status;
        // The seq is summed term by term, so that a long expansion is not
        // limited by the rows of one resolution table.
        std::string work = seq;
        TermArray terms;
        ASSERT_GT(getstrm(e, work, terms, term_count_for(work.size()), 64 * 1024), 0) << seq;
        double sum = 0, size = 0;
        for (const auto& t : terms) {
            double v = 0;
            ASSERT_TRUE(value(t, v)) << text << " -> " << seq << " at " << t;
            sum += v;
            size += std::fabs(v);
        }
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

}  // namespace
}  // namespace qv
