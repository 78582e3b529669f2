// SPDX-License-Identifier: GPL-3.0-or-later
// The output-data table, its number texts and column statistics.
#include "graph/output_table.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>

#include "graph/graph_model.h"
#include "graph/plot_buffers.h"

namespace qv {
namespace {

using Rows = std::vector<std::vector<std::string>>;

TEST(FloatToStr, ShortestGeneralFormOfFifteenDigits) {
    struct Case {
        double v;
        const char* text;
    } cases[] = {
        {0, "0"},
        {1, "1"},
        {-2.25, "-2.25"},
        {100, "100"},
        {0.1, "0.1"},
        {1.0 / 3, "0.333333333333333"},
        {2.0 / 3, "0.666666666666667"},
        {123456.789, "123456.789"},
        {0.0001, "0.0001"},
        {0.00001, "1E-5"},
        {-1.25e-7, "-1.25E-7"},
        {1e14, "100000000000000"},
        {1e15, "1E15"},
        {1.5e20, "1.5E20"},
        {999999999999999.9, "1E15"},  // rounded to 15 digits first
        {INFINITY, "INF"},
        {NAN, "NAN"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(float_to_str(c.v), c.text) << c.v;
}

TEST(FloatToStr, ReadsBackAsTheValueRoundedToFifteenDigits) {
    // The C library's %.15g rounds the same way: both texts give one double.
    std::mt19937_64 gen(13);
    std::uniform_real_distribution<double> mantissa(-10, 10);
    std::uniform_int_distribution<int> exponent(-30, 30);
    for (int i = 0; i < 20000; ++i) {
        const double v = mantissa(gen) * std::pow(10.0, exponent(gen));
        char want[40];
        std::snprintf(want, sizeof want, "%.15g", v);
        const std::string got = float_to_str(v);
        ASSERT_EQ(std::stod(got), std::stod(want)) << got << " / " << want;
        // Positional exactly from 1E-4 up to below 1E15.
        const double a = std::abs(std::stod(want));
        EXPECT_EQ(got.find('E') == std::string::npos, a == 0 || (a >= 1e-4 && a < 1e15)) << got;
    }
}

struct Table : ::testing::Test {
    PlotBuffers p{4, 100};
    void kind(const std::string& name, std::vector<std::pair<double, double>> pts) {
        const size_t k = static_cast<size_t>(p.plt_cnt++);
        p.plt_yname[k] = name;
        for (const auto& [x, y] : pts) {
            const size_t i = static_cast<size_t>(p.plt_dcnt[k]++);
            p.plt_x[k][i] = x;
            p.plt_y[k][i] = y;
        }
    }
};

TEST_F(Table, KindsSharingTheirXValues) {
    p.plt_xname = "t";
    kind("a", {{0.5, 1}, {1, 4}});
    kind("b", {{0.5, -1}, {1, 2.5}});
    const OutputTable t = fill_table(p);
    EXPECT_EQ(t.cells,
              (Rows{{"", "t", "a", "b"}, {"1", "0.5", "1", "-1"}, {"2", "1", "4", "2.5"}}));
    EXPECT_EQ(dcnt_text(t), "3");
}

TEST_F(Table, UnequalCountsLeaveEmptyCellsAndDropNothing) {
    p.plt_xname = "i";
    kind("a", {{1, 10}});
    kind("b", {{1, 20}, {2, 40}, {3, 60}});
    EXPECT_EQ(fill_table(p).cells, (Rows{{"", "i", "a", "b"},
                                         {"1", "1", "10", "20"},
                                         {"2", "2", "", "40"},
                                         {"3", "3", "", "60"}}));
}

TEST_F(Table, DifferentXValuesGetAnXColumnPerKind) {
    p.plt_xname = "x";
    kind("a", {{1, 10}, {2, 20}});
    kind("b", {{5, 1}});
    const OutputTable t = fill_table(p);
    EXPECT_EQ(
        t.cells,
        (Rows{{"", "x", "a", "x", "b"}, {"1", "1", "10", "5", "1"}, {"2", "2", "20", "", ""}}));
    EXPECT_EQ(column_stats(t, 3).max, "5.0000000E+00[1]");

    // Kinds that differ beyond the points of the first kind also get their own x.
    p.plt_cnt = 0;
    p.plt_dcnt.assign(4, 0);
    kind("a", {{1, 10}});
    kind("b", {{1, 20}, {2, 40}});
    kind("c", {{1, 30}, {3, 90}});
    EXPECT_EQ(fill_table(p).cells, (Rows{{"", "x", "a", "x", "b", "x", "c"},
                                         {"1", "1", "10", "1", "20", "1", "30"},
                                         {"2", "", "", "2", "40", "3", "90"}}));
}

TEST_F(Table, NoKinds) {
    const OutputTable t = fill_table(p);
    EXPECT_EQ(t.cells, (Rows{{"", ""}}));
    EXPECT_EQ(dcnt_text(t), "0");
    EXPECT_EQ(column_stats(t, 1).max, "");
}

TEST_F(Table, ColumnStatisticsKeepTheFirstExtreme) {
    p.plt_xname = "n";
    kind("y", {{1, 3}, {2, 1.25}, {3, 3}, {4, 1.25}, {5, -0.5e-3}});
    const OutputTable t = fill_table(p);
    const ColumnStats x = column_stats(t, 1);
    EXPECT_EQ(x.name, "n");
    EXPECT_EQ(x.max, "5.0000000E+00[5]");
    EXPECT_EQ(x.min, "1.0000000E+00[1]");
    const ColumnStats y = column_stats(t, 2);
    EXPECT_EQ(y.name, "y");
    EXPECT_EQ(y.max, "3.0000000E+00[1]");
    EXPECT_EQ(y.min, "-5.0000000E-04[5]");
    // The row-number column stands for the x column; a click beyond the last
    // column shows the last.
    EXPECT_EQ(clicked_column(t, 0), 1);
    EXPECT_EQ(clicked_column(t, 2), 2);
    EXPECT_EQ(clicked_column(t, 9), 2);
}

}  // namespace
}  // namespace qv
