// SPDX-License-Identifier: GPL-3.0-or-later
// Ticks and labels of the graph's axes, without a chart: round steps, any
// magnitude, log ranges, the hard bound; zoom and the note on manual ranges.
#include "graph/axis_ticks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <set>

#include "graph/graph_model.h"

namespace qv {
namespace {

std::vector<std::string> labels(bool log, double min, double max, int room) {
    std::vector<std::string> out;
    for (const AxisTick& t : axis_ticks(log, min, max, room))
        out.push_back(t.label);
    return out;
}

using L = std::vector<std::string>;

TEST(AxisTicks, RoundStepsAndOneStylePerAxis) {
    const struct {
        bool log;
        double min, max;
        int room;
        L want;
    } cases[] = {
        // As many as the room allows, on 1, 2 or 5 times a power of ten.
        {false, -0.1, 2.1, 8, {"0.0", "0.5", "1.0", "1.5", "2.0"}},
        {false,
         -0.1,
         2.1,
         12,
         {"0.0", "0.2", "0.4", "0.6", "0.8", "1.0", "1.2", "1.4", "1.6", "1.8", "2.0"}},
        {false, 0, 16.5, 9, {"0", "2", "4", "6", "8", "10", "12", "14", "16"}},
        {false, 0, 16.5, 8, {"0", "5", "10", "15"}},
        {false, 997, 1003, 8, {"997", "998", "999", "1000", "1001", "1002", "1003"}},
        // Tiny, huge and narrow ranges away from zero.
        {false,
         1e-15,
         2e-15,
         8,
         {"1.0e-15", "1.2e-15", "1.4e-15", "1.6e-15", "1.8e-15", "2.0e-15"}},
        {false, 0, 1e-15, 6, {"0", "2.0e-16", "4.0e-16", "6.0e-16", "8.0e-16", "1.0e-15"}},
        {false,
         1e-300,
         2e-300,
         6,
         {"1.0e-300", "1.2e-300", "1.4e-300", "1.6e-300", "1.8e-300", "2.0e-300"}},
        {false, -1e308, 1e308, 5, {"-1.0e308", "-5.0e307", "0", "5.0e307", "1.0e308"}},
        {false, 3e6, 5e6, 3, {"3e6", "4e6", "5e6"}},
        {false,
         1,
         1.0000000001,
         6,
         {"1.00000000000", "1.00000000002", "1.00000000004", "1.00000000006", "1.00000000008",
          "1.00000000010"}},
        // Log: decades over several, every few over many, round values within one.
        {true, 1, 1000, 4, {"1", "10", "100", "1000"}},
        {true, 1, 1000, 10, {"1", "2", "5", "10", "20", "50", "100", "200", "500", "1000"}},
        {true, 1e-5, 1e-3, 3, {"1e-5", "1e-4", "1e-3"}},
        {true, 1e-4, 1, 5, {"0.0001", "0.001", "0.01", "0.1", "1"}},
        {true, 1e-300, 1e300, 8, {"1e-300", "1e-200", "1e-100", "1e0", "1e100", "1e200", "1e300"}},
        {true, 0.959, 4.17, 8, {"1", "2", "3", "4"}},
        {true, 1.1, 1.9, 8, {"1.2", "1.4", "1.6", "1.8"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(labels(c.log, c.min, c.max, c.room), c.want)
            << c.min << ".." << c.max << " " << c.room;
}

TEST(AxisTicks, UnusableRangesGetNoTicks) {
    const double nan = std::nan(""), inf = INFINITY;
    const struct {
        bool log;
        double min, max;
    } cases[] = {{false, 1, 1}, {false, 2, 1},  {false, nan, 1},       {false, 0, inf},
                 {true, 0, 10}, {true, -1, 10}, {false, 1, 1 + 1e-16}, {true, 1, 1}};
    for (const auto& c : cases) {
        EXPECT_FALSE(usable_axis_range(c.log, c.min, c.max)) << c.min << ".." << c.max;
        EXPECT_TRUE(axis_ticks(c.log, c.min, c.max, 8).empty()) << c.min << ".." << c.max;
    }
}

// Over ranges of every magnitude and width: never more ticks than the room
// (and tick_limit), inside the range, increasing, with distinct labels.
TEST(AxisTicks, TheBoundHoldsForAnyUsableRange) {
    std::mt19937_64 rng(7);
    std::uniform_real_distribution<double> exp10(-307, 307), width(-15, 3), unit(-1, 1);
    int checked = 0;
    for (int i = 0; i < 20000; ++i) {
        const bool log = i % 3 == 0;
        const double a = std::pow(10.0, exp10(rng)) * (log ? 1 : unit(rng));
        const double b = log ? a * std::pow(10.0, std::fabs(exp10(rng)) / 10 + 1e-9)
                             : a + std::fabs(a) * std::pow(10.0, width(rng)) + 1e-300;
        if (!usable_axis_range(log, a, b)) continue;
        const int room = 2 + i % 20;
        const auto t = axis_ticks(log, a, b, room);
        ASSERT_LE(static_cast<int>(t.size()), room + 1) << a << ".." << b;
        std::set<std::string> seen;
        for (size_t k = 0; k < t.size(); ++k) {
            ASSERT_GE(t[k].value, a - (b - a) * 1e-6 - std::fabs(a) * 1e-15) << a << ".." << b;
            ASSERT_LE(t[k].value, b + (b - a) * 1e-6 + std::fabs(b) * 1e-15) << a << ".." << b;
            if (k > 0) ASSERT_GT(t[k].value, t[k - 1].value) << a << ".." << b;
            ASSERT_TRUE(seen.insert(t[k].label).second) << t[k].label;
        }
        ++checked;
    }
    EXPECT_GT(checked, 15000);
    EXPECT_LE(static_cast<int>(axis_ticks(false, 0, 1, 100000).size()), tick_limit + 1);
}

TEST(AxisTicks, PlacesOnTheAxisAndBack) {
    EXPECT_DOUBLE_EQ(axis_unit(false, -1e308, 1e308, 0), 0.5);
    EXPECT_DOUBLE_EQ(axis_unit(true, 1, 1000, 10), 1.0 / 3);
    EXPECT_DOUBLE_EQ(axis_unit(false, 1e-15, 2e-15, 1.5e-15), 0.5);
    EXPECT_DOUBLE_EQ(axis_value(true, 1e-300, 1e300, 0.5), 1.0);
    EXPECT_DOUBLE_EQ(axis_value(false, 1e-300, 2e-300, axis_unit(false, 1e-300, 2e-300, 1.3e-300)),
                     1.3e-300);
}

PlotKind kind(std::vector<double> x, std::vector<double> y, int axis = 0) {
    return PlotKind{"a", 0, axis, std::move(x), std::move(y)};
}

// Automatic ranges of tiny data get room around the points and labels; an
// automatic log range follows data within a few decades.
TEST(AxisTicks, AutomaticRangesFitTheData) {
    PlotSnapshot s;
    s.kinds = {kind({1, 2, 3, 4}, {1e-14, 2e-14, 3e-14, 4e-14})};
    AxisSettings a;
    ChartDesc d = build_chart(s, a, 100);
    const ChartAxis& y = d.axis(AxisId::y1);
    EXPECT_LT(y.min, 1e-14);
    EXPECT_GT(y.max, 4e-14);
    EXPECT_GE(y.ticks.size(), 3u);
    EXPECT_NE(y.ticks.front().label.find("e-14"), std::string::npos);

    a.xlog = 1;
    d = build_chart(s, a, 100);
    const ChartAxis& x = d.axis(AxisId::x);
    EXPECT_GT(x.min, 0.9);
    EXPECT_LT(x.max, 4.5);
    std::vector<std::string> xl;
    for (const AxisTick& t : x.ticks)
        xl.push_back(t.label);
    EXPECT_EQ(xl, (L{"1", "2", "3", "4"}));

    s.kinds = {kind({0.01, 1, 500}, {1, 2, 3})};
    d = build_chart(s, a, 100);
    EXPECT_EQ(d.axis(AxisId::x).min, 0.001);  // whole decades over several
    EXPECT_EQ(d.axis(AxisId::x).max, 1000.0);
}

TEST(AxisTicks, UnusableManualRangesAreNotedAndKept) {
    PlotSnapshot s;
    s.kinds = {kind({1, 2}, {1, 2}, 1)};
    AxisSettings a;
    a.xrm = 1, a.xmin = 5, a.xmax = 1;
    a.ylog1 = 1, a.yrm1 = 1, a.ymin1 = 0, a.ymax1 = 10;
    ChartDesc d = build_chart(s, a, 100);
    EXPECT_TRUE(d.axis(AxisId::x).refused);
    EXPECT_FALSE(d.axis(AxisId::y1).refused);
    EXPECT_TRUE(d.axis(AxisId::y2).refused);
    EXPECT_EQ(range_note(d), "手動範囲が不正なため自動設定で描きました: Ｘ軸、Ｙ２軸");
    EXPECT_EQ(a.xmin, 5.0);  // the setting stays
    a.xrm = 0, a.yrm1 = 0;
    EXPECT_EQ(range_note(build_chart(s, a, 100)), "");
}

TEST(AxisTicks, ZoomPanAndReset) {
    PlotSnapshot s;
    s.kinds = {kind({0, 10}, {0, 10})};
    AxisSettings a;
    a.xrm = 1, a.xmin = 0, a.xmax = 10;
    ChartDesc d = build_chart(s, a, 100);
    ASSERT_TRUE(zoom_axis(d, AxisId::x, 0.2, 0.5, a));
    EXPECT_TRUE(d.axis(AxisId::x).zoomed);
    EXPECT_DOUBLE_EQ(d.axis(AxisId::x).min, 2);
    EXPECT_DOUBLE_EQ(d.axis(AxisId::x).max, 5);
    ASSERT_TRUE(zoom_axis(d, AxisId::x, 0.5, 1.5, a));  // pan by half the view
    EXPECT_DOUBLE_EQ(d.axis(AxisId::x).min, 3.5);
    EXPECT_DOUBLE_EQ(d.axis(AxisId::x).max, 6.5);
    // Closer than double precision can draw: refused, nothing changes.
    EXPECT_FALSE(zoom_axis(d, AxisId::x, 0.5, 0.5 + 1e-17, a));
    EXPECT_DOUBLE_EQ(d.axis(AxisId::x).min, 3.5);
    reset_view(d, a);
    EXPECT_FALSE(d.axis(AxisId::x).zoomed);
    EXPECT_EQ(d.axis(AxisId::x).max, 10.0);
    // A zoomed right axis counts as a manual one when a click stores it back.
    s.kinds[0].axis = 1;
    d = build_chart(s, AxisSettings{}, 100);
    ASSERT_TRUE(zoom_axis(d, AxisId::y2, 0, 0.5, a));
    AxisSettings stored;
    store_right_range(d, stored);
    EXPECT_EQ(stored.yrm1, 1);
    EXPECT_EQ(stored.ymax1, d.axis(AxisId::y2).max);
}

TEST(AxisTicks, ImageSizeOption) {
    int w = 0, h = 0, dpi = -1;
    EXPECT_TRUE(parse_image_size("800x600", w, h, dpi));
    EXPECT_EQ(w, 800);
    EXPECT_EQ(h, 600);
    EXPECT_EQ(dpi, 0);
    EXPECT_TRUE(parse_image_size("1600X1200@300", w, h, dpi));
    EXPECT_EQ(dpi, 300);
    for (const char* bad : {"", "800", "800x", "49x600", "800x10001", "800x600@", "800x600@29",
                            "800x600@2401", " 800x600", "8e2x600"})
        EXPECT_FALSE(parse_image_size(bad, w, h, dpi)) << bad;
}

}  // namespace
}  // namespace qv
