// SPDX-License-Identifier: GPL-3.0-or-later
// The graph's description: title, one series per kind, colours, log axes and
// ranges, the click's kind lookup and the command-line axis options.
#include "graph/graph_model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <thread>

#include "graph/plot_buffers.h"
#include "script/run_control.h"
#include "support/fake_host.h"

namespace qv {
namespace {

PlotKind kind(std::string name, int color, int axis, std::vector<double> x, std::vector<double> y) {
    return PlotKind{std::move(name), color, axis, std::move(x), std::move(y)};
}

TEST(GraphModel, TitleNamesTheXAndEveryYInKindOrder) {
    PlotSnapshot s;
    s.plt_xname = "t";
    EXPECT_EQ(chart_title(s), "Ｘ軸 = t,  Ｙ軸 = ");
    s.kinds = {kind("a", 0, 0, {}, {}), kind("b", 1, 1, {}, {})};
    EXPECT_EQ(chart_title(s), "Ｘ軸 = t,  Ｙ軸 = a, b");
    EXPECT_EQ(axis_kind_names(s, 0), "a");
    s.kinds[1].axis = 0;
    EXPECT_EQ(axis_kind_names(s, 0), "a, b");
    EXPECT_EQ(axis_kind_names(s, 1), "");
}

TEST(GraphModel, EveryKindHasItsOwnSeriesInTheTablesColours) {
    PlotSnapshot s;
    // Two kinds share red; a third has an index outside the table.
    s.kinds = {kind("a", 0, 0, {1, 2}, {1, 2}), kind("b", 0, 1, {1}, {5}),
               kind("c", 7, 0, {3}, {3}), kind("d", 5, 0, {4}, {4})};
    const ChartDesc d = build_chart(s, AxisSettings{}, 100);
    ASSERT_EQ(d.series.size(), 4u);
    const std::vector<int> colors = {0, 0, 0, 5};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(d.series[i].kind, static_cast<int>(i));
        EXPECT_EQ(d.series[i].name, s.kinds[i].name);
        EXPECT_EQ(d.series[i].color, colors[i]) << i;
        EXPECT_EQ(d.series[i].point_size, default_point_size);
    }
    EXPECT_EQ(d.series[1].axis, 1);
    EXPECT_EQ(d.series[0].points.size(), 2u);
    EXPECT_TRUE(d.axis(AxisId::y2).used);
    EXPECT_EQ(color_table[2].value, 0xFF0000u);  // blue in 0x00BBGGRR
    EXPECT_EQ(color_index_of_value(0x800080), 5);
    EXPECT_EQ(color_index_of_value(0x123456), 0);
}

TEST(GraphModel, KindsBeyondGrfCntAreDrawnWithTheirFirstPoints) {
    PlotSnapshot s;
    s.kinds = {kind("a", 0, 0, {1, 2, 3}, {1, 2, 3}), kind("b", 1, 0, {1, 2}, {1, 2})};
    const ChartDesc d = build_chart(s, AxisSettings{}, 2);
    EXPECT_EQ(d.overflow_kinds, std::vector<int>{0});
    EXPECT_EQ(d.series[0].points.size(), 2u);
    EXPECT_EQ(d.series[0].points.back().x, 2.0);
}

TEST(GraphModel, PointsKeepTheirBufferIndexWhenXIsUnsorted) {
    PlotSnapshot s;
    s.kinds = {kind("a", 0, 0, {3, 1, 2}, {30, 10, 20})};
    const ChartDesc d = build_chart(s, AxisSettings{}, 100);
    const auto& pts = d.series[0].points;
    ASSERT_EQ(pts.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(pts[i].x, static_cast<double>(i + 1));
        EXPECT_EQ(pts[i].y, 10.0 * (i + 1));
        EXPECT_EQ(s.kinds[0].x[static_cast<size_t>(pts[i].index)], pts[i].x);
    }
}

// The points each series draws, as sorting and filtering copies of the points
// would give them: the first grf_cnt in ascending x (ties in buffer order),
// less those an axis cannot show.
std::vector<ChartPoint> expected_points(const PlotKind& k, int grf_cnt, bool xlog, bool ylog) {
    std::vector<ChartPoint> pts;
    for (size_t i = 0; i < k.x.size() && i < static_cast<size_t>(grf_cnt); ++i)
        pts.push_back({k.x[i], k.y[i], static_cast<int>(i)});
    std::stable_sort(pts.begin(), pts.end(),
                     [](const ChartPoint& a, const ChartPoint& b) { return a.x < b.x; });
    auto shown = [](double v, bool log) { return std::isfinite(v) && (!log || v > 0.0); };
    std::erase_if(pts, [&](const ChartPoint& p) { return !shown(p.x, xlog) || !shown(p.y, ylog); });
    return pts;
}

TEST(GraphModel, SeriesDrawTheKeptPointsInAscendingXLessWhatAnAxisCannotShow) {
    const double nan = std::nan(""), inf = HUGE_VAL;
    struct Case {
        const char* what;
        std::vector<double> x, y;
        int grf_cnt;
        bool xlog, ylog;
    };
    const std::vector<Case> cases = {
        {"ascending", {1, 2, 2, 3}, {4, 5, 6, 7}, 100, false, false},
        {"ascending, cut at grf_cnt", {1, 2, 3, 4}, {1, 2, 3, 4}, 3, false, false},
        {"ties keep their order", {2, 1, 2, 1, 2}, {1, 2, 3, 4, 5}, 100, false, false},
        {"descending", {5, 4, 3, 2, 1}, {1, 2, 3, 4, 5}, 100, false, false},
        {"one step back at the end", {1, 2, 3, 4, 0}, {1, 2, 3, 4, 5}, 100, false, false},
        {"unsorted, cut before the smallest", {3, 2, 9, 1}, {1, 2, 3, 4}, 3, false, false},
        {"log axes leave out", {-1, 0, 1, 10, 100}, {1, -2, 3, 0, 5}, 100, true, true},
        {"the first points left out", {0, 0, 1, 2}, {1, 2, 3, 4}, 100, true, false},
        {"the last point left out", {1, 2, 3, 4}, {1, 2, 3, -4}, 100, false, true},
        {"all left out", {1, 2}, {0, -1}, 100, false, true},
        {"non-finite values", {1, nan, 3, inf, 2, -inf}, {1, 2, nan, 4, 5, 6}, 100, false, false},
        {"no points", {}, {}, 100, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlotSnapshot s;
        s.kinds = {kind("a", 0, 0, c.x, c.y)};
        AxisSettings a;
        a.xlog = c.xlog ? 1 : 0;
        a.ylog0 = c.ylog ? 1 : 0;
        const ChartDesc d = build_chart(s, a, c.grf_cnt);
        const std::vector<ChartPoint> want = expected_points(s.kinds[0], c.grf_cnt, c.xlog, c.ylog);
        const ChartPoints& got = d.series[0].points;
        ASSERT_EQ(got.size(), want.size());
        size_t i = 0;
        for (const ChartPoint p : got) {
            EXPECT_EQ(p.index, want[i].index) << i;
            // NaN never equals itself: compare the bits.
            EXPECT_EQ(std::memcmp(&p.x, &want[i].x, sizeof p.x), 0) << i;
            EXPECT_EQ(std::memcmp(&p.y, &want[i].y, sizeof p.y), 0) << i;
            ++i;
        }
        const size_t kept = std::min(c.x.size(), static_cast<size_t>(c.grf_cnt));
        EXPECT_EQ(d.series[0].left_out, static_cast<int>(kept - want.size()));
    }
}

TEST(GraphModel, ADescriptionAndItsCopiesReadTheSnapshotsValuesInPlace) {
    PlotSnapshot s;
    s.kinds = {kind("a", 0, 0, {3, 1, 2}, {30, 10, 20}), kind("b", 1, 0, {1, 2}, {5, 6})};
    const double* xs = s.kinds[0].x.data();
    const double* ys = s.kinds[1].y.data();
    const ChartDesc d = build_chart(std::move(s), AxisSettings{}, 100);
    EXPECT_EQ(d.series[0].points.values()->x.data(), xs);
    EXPECT_EQ(d.series[1].points.values()->y.data(), ys);
    // Zooming and the window work on copies of the description.
    ChartDesc zoomed = d;
    ASSERT_TRUE(zoom_axis(zoomed, AxisId::x, 0.25, 0.75, AxisSettings{}));
    EXPECT_EQ(zoomed.series[0].points.values(), d.series[0].points.values());
    EXPECT_EQ(zoomed.series[0].points[0].x, 1.0);
    EXPECT_EQ(zoomed.series[0].points[0].index, 1);
}

TEST(GraphModel, LogAxesLeaveOutWhatTheyCannotShow) {
    PlotSnapshot s;
    s.kinds = {kind("a", 0, 0, {0, 1, 10, 100}, {1, 2, 3, 4}),
               kind("b", 2, 1, {1, 2, 3}, {-1, 0, 5})};
    AxisSettings a;
    a.xlog = 1;
    a.ylog1 = 1;
    const ChartDesc d = build_chart(s, a, 100);
    EXPECT_EQ(d.series[0].left_out, 1);  // x = 0
    EXPECT_EQ(d.series[1].left_out, 2);  // y = -1 and 0 on the log right axis
    EXPECT_EQ(d.left_out, 3);
    EXPECT_EQ(d.series[1].points.size(), 1u);
    const ChartAxis& x = d.axis(AxisId::x);
    EXPECT_TRUE(x.log);
    EXPECT_GT(x.min, 0.0);
    EXPECT_LE(x.min, 1.0);
    EXPECT_GE(x.max, 100.0);
}

TEST(GraphModel, ManualRangesAreAppliedAndUnusableOnesDrawnAutomatic) {
    PlotSnapshot s;
    s.kinds = {kind("a", 0, 0, {2, 50}, {-3, 7})};
    AxisSettings a;
    a.xlog = 1, a.xrm = 1, a.xmin = 1, a.xmax = 1000;
    a.yrm0 = 1, a.ymin0 = 5, a.ymax0 = 5;  // no width: automatic
    ChartDesc d = build_chart(s, a, 100);
    EXPECT_TRUE(d.axis(AxisId::x).manual);
    EXPECT_EQ(d.axis(AxisId::x).min, 1.0);
    EXPECT_EQ(d.axis(AxisId::x).max, 1000.0);
    const ChartAxis& y = d.axis(AxisId::y1);
    EXPECT_FALSE(y.manual);
    EXPECT_LE(y.min, -3.0);
    EXPECT_GE(y.max, 7.0);
    a.xmin = 0;  // a log axis cannot start at 0
    d = build_chart(s, a, 100);
    EXPECT_FALSE(d.axis(AxisId::x).manual);
}

TEST(GraphModel, AutomaticRangesHoldTheirPointsWithRoundEnds) {
    PlotSnapshot s;
    s.kinds = {kind("a", 0, 0, {0, 1, 2}, {0, 2, 4})};
    const ChartDesc d = build_chart(s, AxisSettings{}, 100);
    const ChartAxis& x = d.axis(AxisId::x);
    EXPECT_LT(x.min, 0.0);
    EXPECT_GT(x.max, 2.0);
    EXPECT_DOUBLE_EQ(x.step, 0.5);
    EXPECT_EQ(x.min, -0.1);  // a tenth of the step beyond the points
    EXPECT_EQ(x.max, 2.1);
    // An empty chart still has sensible axes.
    const ChartDesc empty = build_chart(PlotSnapshot{}, AxisSettings{}, 100);
    EXPECT_LT(empty.axis(AxisId::y1).min, empty.axis(AxisId::y1).max);
}

TEST(GraphModel, AClickFindsItsKindWhileTheBuffersStillHoldIt) {
    PlotSnapshot s;
    s.kinds = {kind("a", 0, 0, {1}, {1}), kind("b", 1, 0, {1}, {1})};
    const ChartDesc d = build_chart(s, AxisSettings{}, 100);
    EXPECT_EQ(clicked_kind(s, d.series[1]), 1);
    PlotSnapshot moved;
    moved.kinds = {kind("b", 1, 0, {1}, {1})};
    EXPECT_EQ(clicked_kind(moved, d.series[1]), 0);
    EXPECT_EQ(clicked_kind(PlotSnapshot{}, d.series[0]), std::nullopt);
}

TEST(GraphModel, ARightAxisOnAManualRangeStoresItBack) {
    PlotSnapshot s;
    s.kinds = {kind("a", 0, 1, {1, 2}, {1, 2})};
    AxisSettings a;
    a.yrm1 = 1, a.ymin1 = -5, a.ymax1 = 5;
    ChartDesc d = build_chart(s, a, 100);
    AxisSettings stored;
    store_right_range(d, stored);
    EXPECT_EQ(stored.yrm1, 1);
    EXPECT_EQ(stored.ymin1, -5.0);
    EXPECT_EQ(stored.ymax1, 5.0);
    d = build_chart(s, AxisSettings{}, 100);
    store_right_range(d, stored);
    EXPECT_EQ(stored.yrm1, 0);
    // The axis dialog takes an automatic range as the stored values.
    read_chart_ranges(d, stored);
    EXPECT_EQ(stored.ymax1, d.axis(AxisId::y2).max);
    EXPECT_EQ(stored.xmin, d.axis(AxisId::x).min);
}

TEST(GraphModel, AReplotTakesTheChosenColourAxisAndSize) {
    PlotSnapshot s;
    s.kinds = {kind("a", 0, 0, {1, 2}, {1, 2})};
    ChartDesc d = build_chart(s, AxisSettings{}, 100);
    replot_series(d, 0, s.kinds[0], 2, 1, 6, 100, AxisSettings{});
    EXPECT_EQ(d.series[0].color, 2);
    EXPECT_EQ(d.series[0].axis, 1);
    EXPECT_EQ(d.series[0].point_size, 6);
    EXPECT_TRUE(d.axis(AxisId::y2).used);
    EXPECT_FALSE(d.axis(AxisId::y1).used);
}

TEST(GraphModel, FloatToStrWritesTheShortestGeneralForm) {
    const std::pair<double, const char*> cases[] = {{1.25, "1.25"},
                                                    {0.0, "0"},
                                                    {-3.0, "-3"},
                                                    {1e-5, "1E-5"},
                                                    {1.5e20, "1.5E20"},
                                                    {0.1, "0.1"},
                                                    {123456789012345.0, "123456789012345"},
                                                    {1.0 / 3, "0.333333333333333"}};
    for (const auto& [v, text] : cases)
        EXPECT_EQ(float_to_str(v), text) << v;
}

TEST(AxisOption, SetsScaleAndRangeOfOneAxis) {
    AxisSettings a;
    EXPECT_EQ(apply_axis_option(a, "x=log,1,1000"), "");
    EXPECT_EQ(a.xlog, 1);
    EXPECT_EQ(a.xrm, 1);
    EXPECT_EQ(a.xmin, 1.0);
    EXPECT_EQ(a.xmax, 1000.0);
    EXPECT_EQ(apply_axis_option(a, "y2=lin,-1E+2,2.5"), "");
    EXPECT_EQ(a.yrm1, 1);
    EXPECT_EQ(a.ymin1, -100.0);
    EXPECT_EQ(apply_axis_option(a, "x=lin"), "");
    EXPECT_EQ(a.xlog, 0);
    EXPECT_EQ(a.xrm, 0);
    for (const char* bad : {"x", "z=log", "x=cubic", "x=log,1", "y1=lin,a,2", "x=log,1,2,3"})
        EXPECT_NE(apply_axis_option(a, bad), "") << bad;
}

// A window's snapshot taken while a run's worker adds points sees whole
// points only: every y it holds belongs to its x.
TEST(PlotSnapshotTest, NeverSeesAHalfWrittenPoint) {
    testing::FakeHost host;
    Engine e(host);
    e.settings.grf_cnt = 3000;
    plt_alloc(e);
    host.expression_lines = {"for(i = 1; i <= 3000; i = i + 1){", "  plot(i, i*2);",
                             "  plot(i, i*3);", "}"};
    RunControl run(e);
    ASSERT_TRUE(run.exe());
    std::atomic<bool> torn{false};
    size_t seen = 0;
    while (run.busy()) {
        const PlotSnapshot s = snapshot_plots(e);
        for (size_t k = 0; k < s.kinds.size(); ++k) {
            const double factor = s.kinds[k].name == "i*2" ? 2.0 : 3.0;
            if (s.kinds[k].x.size() != s.kinds[k].y.size()) torn = true;
            for (size_t p = 0; p < s.kinds[k].x.size(); ++p)
                if (s.kinds[k].y[p] != factor * s.kinds[k].x[p]) torn = true;
            seen = std::max(seen, s.kinds[k].x.size());
        }
    }
    run.wait();
    EXPECT_FALSE(torn);
    const PlotSnapshot end = snapshot_plots(e);
    ASSERT_EQ(end.kinds.size(), 2u);
    EXPECT_EQ(end.kinds[1].x.size(), 3000u);
}

}  // namespace
}  // namespace qv
