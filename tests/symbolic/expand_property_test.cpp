// SPDX-License-Identifier: GPL-3.0-or-later
// expand must not change the value of an expression: random expressions are
// evaluated as written and as expanded, both through the calculation entry.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "random_expr.h"
#include "support/fake_host.h"
#include "symbolic/expand.h"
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
        ASSERT_EQ(expand(e, seq, 64 * 1024), 0) << text << " " << host.status;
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

}  // namespace
}  // namespace qv
