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

// Equations with a fractional term in x on each side, such as
// 3*x/(c+2)+3*c = 3*x+4*x/b, are formed at the first attempt: no question,
// and the formed equation holds wherever the equation as typed holds.
TEST(FormingOracle, FractionalTermsInXFormWithoutAQuestion) {
    testing::FakeHost host;
    Engine e{host};
    std::mt19937 rng(20261224u);
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    const std::vector<std::string> params = {"a", "b", "c"};
    // a small coefficient: a number, a name, a product or a sum of them
    auto coef = [&] {
        const std::string n = std::to_string(1 + pick(9));
        const std::string v = params[static_cast<size_t>(pick(3))];
        switch (pick(4)) {
            case 0:
                return n;
            case 1:
                return v;
            case 2:
                return n + "*" + v;
            default:
                return "(" + v + (pick(2) ? "+" : "-") + n + ")";
        }
    };
    auto side = [&] {
        // k*x/d with the fraction in x, and a term free of x or in x
        std::string t = coef() + "*x/" + coef();
        if (pick(3) != 0) t += (pick(2) ? "+" : "-") + coef() + (pick(2) ? "*x" : "");
        return t;
    };
    Choose dialog;
    dialog.vars = {"x"};
    int compared = 0;
    for (int round = 0; round < 200; ++round) {
        std::vector<std::string> lines;
        for (const char* n : {"a", "b", "c", "x"}) {
            const double v = std::uniform_real_distribution<double>(0.5, 3.5)(rng);
            lines.push_back(std::string(n) + " = " + std::to_string(v));
        }
        e.params.set_lines(lines);
        const std::string p = side(), q = side();
        double pv = 0, qv = 0;
        if (!testing::value_of(e, p, pv) || !testing::value_of(e, q, qv)) continue;
        char num[40];
        std::snprintf(num, sizeof num, "%.15e", std::fabs(pv - qv));
        const std::string eq = p + " = " + q + (pv - qv < 0 ? "-" : "+") + num + ";";

        host.selection = eq;
        host.expression_lines.clear();
        host.effects.clear();
        forming(e, dialog);
        ASSERT_TRUE(host.boxes().empty()) << eq << ": " << host.boxes()[0].text;
        ASSERT_EQ(host.expression_lines.size(), 3u) << eq;
        std::string right = host.expression_lines[2];
        right.pop_back();
        double l = 0, ls = 0, r = 0, rs = 0;
        ASSERT_TRUE(testing::seq_value(e, host.expression_lines[0], l, ls)) << eq;
        ASSERT_TRUE(testing::seq_value(e, right, r, rs)) << eq;
        if (ls + rs > 0) {
            EXPECT_LT(std::fabs(l - r) / (ls + rs), 1e-9)
                << eq << "\n-> " << host.expression_lines[0] << " = " << right;
        }
        ++compared;
    }
    EXPECT_GT(compared, 150);
}

}  // namespace
}  // namespace qv
