// SPDX-License-Identifier: GPL-3.0-or-later
// The default settings, one record per engine.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/engine.h"
#include "support/fake_host.h"

namespace qv {
namespace {

TEST(Settings, FreshEngineStartsWithTheDefaults) {
    testing::FakeHost host;
    Engine e(host);
    const Settings& s = e.settings;
    EXPECT_EQ(s.digit, 5);
    EXPECT_EQ(s.disp_form, 0);
    EXPECT_EQ(s.dgt_auto, 1);
    EXPECT_EQ(s.rd_buf, 300);
    EXPECT_EQ(s.sol_siz, 128);
    EXPECT_EQ(s.pn_buf, 17);
    EXPECT_EQ(s.grf_cnt, 100);
    EXPECT_EQ(s.redfnc_bf, 100);
    EXPECT_EQ(s.algbf_lng, 32);
    EXPECT_EQ(s.plt_siz, 4);
    EXPECT_EQ(s.pbf_siz, 100);
    EXPECT_EQ(s.ovwrite, 0);
    EXPECT_EQ(s.after, 0);
    EXPECT_EQ(s.conf, 1);
    EXPECT_EQ(s.plt_add, 0);
    EXPECT_EQ(s.path, std::filesystem::current_path().string());
    EXPECT_EQ(e.line_no, 0);
    EXPECT_TRUE(e.msg.empty());
}

TEST(Settings, EnginesSideBySideKeepTheirOwnRecords) {
    testing::FakeHost h1, h2;
    Engine a(h1), b(h2);
    a.settings.digit = 9;
    a.msg = "detail";
    EXPECT_EQ(b.settings.digit, 5);
    EXPECT_TRUE(b.msg.empty());
}

}  // namespace
}  // namespace qv
