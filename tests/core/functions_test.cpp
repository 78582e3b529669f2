// SPDX-License-Identifier: GPL-3.0-or-later
// rootn: the n-th roots by Newton's method.
#include "core/functions.h"

#include <gtest/gtest.h>

#include <cmath>

namespace qv {
namespace {

TEST(Rootn, Roots) {
    struct Case {
        double x, n, want;
    } cases[] = {
        {27, 3, 3},          {0, 5, 0},       {5, 0, 1},
        {-8, 3, -2},         {16, 2, 4},      {2, 2, std::sqrt(2.0)},
        {1e-9, 3, 1e-3},     {1e12, 4, 1000}, {7, 1, 7},
        {0.25, 0.5, 0.0625},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(rootn(c.x, c.n), c.want, 1e-12 * (1 + std::fabs(c.want))) << c.x;
}

}  // namespace
}  // namespace qv
