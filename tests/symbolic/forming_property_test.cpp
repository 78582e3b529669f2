// SPDX-License-Identifier: GPL-3.0-or-later
// Forming must keep the solutions of an equation: an equation made true at
// random values of its names stays true there in its normal form.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "random_expr.h"
#include "support/fake_host.h"
#include "symbolic/commands.h"

namespace qv {
namespace {

struct Choose : VariableDialog {
    std::vector<std::string> vars;
    std::optional<std::vector<std::string>> choose(const std::vector<std::string>& c) override {
        std::vector<std::string> out;
        for (const auto& v : vars)
            if (std::find(c.begin(), c.end(), v) != c.end()) out.push_back(v);
        return out;
    }
};

// Agrees to larger buffers a few times, declines more repetitions: a side
// too long for the caller's buffer fails every repetition of formseq alike.
struct EnlargingHost : testing::FakeHost {
    int enlarge = 0;
    Answer message_box(const std::string& text, const std::string& caption, Buttons buttons,
                       Icon icon, Answer def) override {
        const bool more = text == "バッファーを拡大して再度計算しますか？" && enlarge-- > 0;
        answers.assign(1, more ? Answer::Ok : Answer::Cancel);
        return FakeHost::message_box(text, caption, buttons, icon, def);
    }
};

TEST(FormingOracle, NormalFormKeepsTheSolution) {
    EnlargingHost host;
    Engine e{host};
    e.settings.digit = 14;
    testing::RandomExpr g{std::mt19937(7u), {}};
    Choose dialog;
    int compared = 0;
    for (int round = 0; round < 300; ++round) {
        e.params.set_lines(g.new_names());
        const std::string p = g.expr(3), q = g.expr(3);
        double pv = 0, qv = 0;
        if (!testing::value_of(e, p, pv) || !testing::value_of(e, q, qv)) continue;
        // p = q + c holds at these values (c is 0 when p and q differ by
        // rounding only)
        double c = pv - qv;
        if (std::fabs(c) <= 1e-12 * (std::fabs(pv) + std::fabs(qv))) c = 0;
        char num[40];
        std::snprintf(num, sizeof num, "%.15e", std::fabs(c));
        const std::string eq = p + " = " + q + (c < 0 ? "-" : "+") + num + ";";

        dialog.vars = {g.names[static_cast<size_t>(g.pick(static_cast<int>(g.names.size())))]};
        host.selection = eq;
        host.expression_lines.clear();
        host.effects.clear();
        host.enlarge = 8;
        forming(e, dialog);
        // A nested fraction is refused with a box, not wrong.
        if (host.expression_lines.size() != 3) continue;
        std::string right = host.expression_lines[2];
        right.pop_back();  // the ';'
        double l = 0, ls = 0, r = 0, rs = 0;
        ASSERT_TRUE(testing::seq_value(e, host.expression_lines[0], l, ls)) << eq;
        ASSERT_TRUE(testing::seq_value(e, right, r, rs)) << eq;
        const double scale = ls + rs;
        if (scale > 0) {
            EXPECT_LT(std::fabs(l - r) / scale, 1e-9)
                << eq << "\n-> " << host.expression_lines[0] << " = " << right;
        }
        ++compared;
    }
    EXPECT_GT(compared, 150);
}

}  // namespace
}  // namespace qv
