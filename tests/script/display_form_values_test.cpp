// SPDX-License-Identifier: GPL-3.0-or-later
// if() and plot() read computed values back from their shown texts: in every
// display form those texts must give the values again.
#include "graph/plot_buffers.h"
#include "script_fixture.h"

namespace qv {
namespace {

using testing::ScriptTest;

using DisplayFormValues = ScriptTest;

TEST_F(DisplayFormValues, ConditionsAndPlotPointsSeeTheValues) {
    struct Case {
        DispForm form;
        int automatic;
    } cases[] = {{DispForm::exponent, 0}, {DispForm::exponent, 1},  {DispForm::integer, 0},
                 {DispForm::integer, 1},  {DispForm::delimited, 0}, {DispForm::delimited, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.form)) + "/" + std::to_string(c.automatic));
        e.settings.disp_form = c.form;
        e.settings.dgt_auto = c.automatic;
        e.params.set_lines({});
        host.clear();
        ASSERT_EQ(run({"x = 1234;", "gt = 0;", "eq = 0;", "if(1234 > 999) gt = 1;",
                       "if(x == 1) eq = 1;", "lt = 0;", "if(-1234567 < -1234566) lt = 1;",
                       "plot(1, x);", "big = 1e25;", "if(big > 1e24) huge = 1;"}),
                  seq_done);
        const auto one = [&](const char* name) {
            const std::string v = value(name);
            return v == "1" || v == "1.0000E0" || v == "1.0000000000000E0";
        };
        EXPECT_TRUE(one("gt")) << value("gt");
        EXPECT_FALSE(one("eq")) << value("eq");
        // Values equal in the digits shown compare equal: 14 digits only in the
        // integer forms with the automatic digit count.
        EXPECT_EQ(one("lt"), c.form != DispForm::exponent && c.automatic == 1) << value("lt");
        EXPECT_TRUE(one("huge")) << value("huge");
        PlotBuffers& p = plot_buffers(e);
        ASSERT_EQ(p.plt_cnt, 1);
        ASSERT_EQ(p.plt_dcnt[0], 1);
        EXPECT_EQ(p.plt_x[0][0], 1.0);
        EXPECT_EQ(p.plt_y[0][0], 1234.0);
    }
}

}  // namespace
}  // namespace qv
