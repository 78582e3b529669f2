// SPDX-License-Identifier: GPL-3.0-or-later
// plot() on the worker and a load of data on the window's thread at the same
// time; built under ThreadSanitizer with the run-control tests.
#include <gtest/gtest.h>

#include <cmath>

#include "graph/data_file.h"
#include "graph/plot_buffers.h"
#include "script/run_control.h"
#include "support/fake_host.h"

namespace qv {
namespace {

TEST(PlotLock, LoadsDuringARunNeverMeetPlot) {
    testing::FakeHost host;
    host.keep_effects = false;
    Engine e{host};
    e.settings.grf_cnt = 5000;
    e.settings.plt_add = 1;  // loaded data are added to, not asked about
    plt_alloc(e);
    DataFile f;
    ASSERT_EQ(parse_data_file("i,y\n-1,-1\n", DataSep::Comma, 100, f), DataCheck::Ok);

    host.expression_lines = {"for(i=0; i<2000; i=i+1){ y = i*i; plot(i, y); }"};
    RunControl rc{e, {[](bool) {}, {}}};
    ASSERT_TRUE(rc.exe());
    int loads = 0;
    while (rc.busy() && loads < 200) {
        ASSERT_EQ(load_data_file(e, f, "d.csv"), DataCheck::Ok);
        const OutputTable t = shown_table(e);
        ASSERT_GE(t.rows(), 1);
        ++loads;
    }
    EXPECT_EQ(rc.wait(), seq_done);
    const PlotBuffers& p = plot_buffers(e);
    ASSERT_EQ(p.plt_cnt, 1);
    EXPECT_EQ(p.plt_yname[0], "y");
    EXPECT_GE(p.plt_dcnt[0], 1);
    EXPECT_LE(p.plt_dcnt[0], 2001);
    // Every point holds a pair plot() or the file made: y = x * x (stored with
    // five digits) or (-1, -1).
    for (int i = 0; i < p.plt_dcnt[0]; ++i) {
        const double x = p.plt_x[0][static_cast<size_t>(i)];
        const double y = p.plt_y[0][static_cast<size_t>(i)];
        EXPECT_TRUE(std::abs(y - x * x) <= 1e-4 * x * x || (x == -1 && y == -1))
            << i << ": " << x << ", " << y;
    }
}

}  // namespace
}  // namespace qv
