// SPDX-License-Identifier: GPL-3.0-or-later
// The plot buffers: sizes from the settings of their time, kinds by their kept name.
#include "graph/plot_buffers.h"

#include <gtest/gtest.h>

#include "support/fake_host.h"

namespace qv {
namespace {

TEST(PlotBuffers, MadeWithTheSettingsOfTheirTime) {
    testing::FakeHost host;
    Engine e(host);
    e.settings.plt_siz = 6;
    e.settings.grf_cnt = 150;
    PlotBuffers& p = plot_buffers(e);
    EXPECT_EQ(p.kinds(), 6);
    EXPECT_EQ(p.points(), 150);
    EXPECT_EQ(&plot_buffers(e), &p);

    // Later changes of the settings do not touch buffers already made.
    e.settings.plt_siz = 4;
    EXPECT_EQ(plot_buffers(e).kinds(), 6);
    p.plt_cnt = 2;
    p.plt_yname[0] = "y";
    plt_alloc(e);
    EXPECT_EQ(plot_buffers(e).kinds(), 4);
    EXPECT_EQ(plot_buffers(e).plt_cnt, 0);
    EXPECT_EQ(plot_buffers(e).plt_yname[0], "");
}

TEST(PlotBuffers, KindsAreFoundByTheirKeptName) {
    PlotBuffers p(4, 100);
    p.plt_yname[0] = "abcdefghijklmno";
    p.plt_yname[1] = "v";
    p.plt_cnt = 1;
    EXPECT_EQ(p.find_kind("abcdefghijklmnoXYZ"), 0);
    EXPECT_EQ(p.find_kind("abcdefghijklmn"), -1);
    EXPECT_EQ(p.find_kind("v"), -1);  // beyond plt_cnt
    p.plt_cnt = 2;
    EXPECT_EQ(p.find_kind("v"), 1);
}

}  // namespace
}  // namespace qv
