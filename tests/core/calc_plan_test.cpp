// SPDX-License-Identifier: GPL-3.0-or-later
// A statement computed again runs as a plan over doubles: it must give what
// the text path gives for the same statement and parameters, failures and
// their reports included.
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "core/calc_plan.h"
#include "core/number_parse.h"
#include "core/numdchk.h"
#include "core/parameters.h"
#include "core/solv_calc.h"
#include "support/fake_host.h"

namespace qv {
namespace {

struct Outcome {
    CalcCode code{0};
    std::string out, msg;
    double last = 0;
    std::vector<std::string> lines;
    std::vector<std::string> effects;
};

Outcome take(Engine& e, testing::FakeHost& host, CalcCode code, const std::string& out) {
    Outcome o;
    o.code = code;
    o.out = out;
    o.msg = e.msg;
    o.last = e.calc.last_value;
    o.lines = e.params.lines();
    for (const auto& f : host.effects)
        o.effects.push_back(f.text + "|" + f.caption);
    return o;
}

// The statement computed once under `before` (building its table), then under
// `after` (as a plan), against a fresh engine computing it under `after`.
void expect_same(const std::string& stmt, const std::vector<std::string>& before,
                 const std::vector<std::string>& after, int digit = 14) {
    testing::FakeHost ha, hb;
    Engine a{ha}, b{hb};
    a.settings.digit = b.settings.digit = digit;
    a.params.set_lines(before);
    std::string out;
    solv_calc(a, stmt, calc_silent, out);
    a.params.set_lines(after);
    ha.effects.clear();
    a.msg = "earlier";
    out.clear();
    const CalcCode ra = solv_calc(a, stmt, calc_silent, out);
    const Outcome pa = take(a, ha, ra, out);

    b.params.set_lines(after);
    b.msg = "earlier";
    out.clear();
    const CalcCode rb = solv_calc(b, stmt, calc_silent, out);
    const Outcome pb = take(b, hb, rb, out);

    EXPECT_EQ(pa.code, pb.code) << stmt;
    EXPECT_EQ(pa.out, pb.out) << stmt;
    EXPECT_EQ(pa.msg, pb.msg) << stmt;
    EXPECT_EQ(pa.lines, pb.lines) << stmt;
    EXPECT_EQ(pa.effects, pb.effects) << stmt;
    if (ok(pa.code)) {
        EXPECT_EQ(std::memcmp(&pa.last, &pb.last, sizeof pa.last), 0)
            << stmt << ": " << pa.last << " against " << pb.last;
    }
}

TEST(CalcPlan, GivesWhatTheTextPathGives) {
    struct Case {
        const char* stmt;
        std::vector<std::string> before, after;
    } cases[] = {
        {"s = s + SIN(i*0.001)", {"s = 1", "i = 2"}, {"s = 1.3793429904830E2", "i = 99999"}},
        {"s = s + i*i/3 - 2*i + 1", {"s = 0", "i = 1"}, {"s = 1.1109944463660E14", "i = 7"}},
        {"c = c + 1", {"c = 0"}, {"c = 3.3334000000000E4"}},
        {"i%3", {"i = 4"}, {"i = 99998"}},
        {"1/3*3", {}, {}},
        {"x = -a*2", {"a = 1"}, {"a = -3"}},
        {"-a + b", {"a = 1", "b = 1"}, {"a = 4.7k", "b = 2.2u"}},
        {"r*c", {"r = 1", "c = 1"}, {"r = 1k/3", "c = 0x10"}},  // a hexadecimal value
        {"ABS(h)", {"h = 1"}, {"h = 0x10"}},
        {"a", {"a = 1"}, {"a = 1.23456789012345678"}},  // one operand: not rounded
        {"a + 1", {"a = 1"}, {"a = "}},
        {"a + 1", {"a = 1"}, {"b = 1"}},
        {"a + 1", {"a = 1"}, {"a = abc"}},
        {"a + 1", {"a = 1"}, {"a = 1*2/3"}},
        {"a + 1", {"a = 1"}, {"a = 1e400"}},
        {"1/a", {"a = 1"}, {"a = 0"}},
        {"7%a", {"a = 1"}, {"a = 0"}},
        {"a*1e300", {"a = 1"}, {"a = 1e300"}},
        {"SQRT(a)", {"a = 4"}, {"a = -1"}},
        {"LOG(a)+1", {"a = 4"}, {"a = 0"}},
        {"POW(a,b)", {"a = 2", "b = 3"}, {"a = 2", "b = 0.5"}},
        {"ROOTN(a,3)*2", {"a = 8"}, {"a = -27"}},
        {"EXP(a)", {"a = 1"}, {"a = -1000"}},  // an underflow is a value
        {"0x10+a", {"a = 1"}, {"a = 2"}},
        {"2^a", {"a = 1"}, {"a = 2"}},
        {"a*b", {"a = 1", "b = 2"}, {"a = 1e-200", "b = 1e-200"}},
        {"(a+b)*(a-b)/SIN(a)", {"a = 1", "b = 2"}, {"a = 0.5", "b = 1e-20"}},
        // Signs before operands and brackets.
        {"s = s + EXP(-i*1E-5)", {"s = 0", "i = 1"}, {"s = 2.5", "i = 77777"}},
        {"x = 2*(-i)", {"i = 1"}, {"i = -4.5"}},
        {"x = -(a+b)*3", {"a = 1", "b = 1"}, {"a = 0.1", "b = 0.2"}},
        {"x = -SQRT(a)", {"a = 4"}, {"a = -1"}},
        {"x = 1/(-a)", {"a = 4"}, {"a = 0"}},
    };
    for (const Case& c : cases) {
        expect_same(c.stmt, c.before, c.after);
        expect_same(c.stmt, c.before, c.after, 5);
    }
}

// A sign before an operand splits as an empty number and the operand: the
// plan reads the empty number as the text path does instead of giving up.
TEST(CalcPlan, SignsBeforeOperandsRunAsPlans) {
    for (const char* stmt : {"x = EXP(-i*1E-5)", "x = -i*2", "x = 2*(-i)", "x = -(i+1)/3"}) {
        testing::FakeHost host;
        Engine e{host};
        e.params.set_lines({"i = 3"});
        std::string out;
        ASSERT_TRUE(ok(solv_calc(e, stmt, calc_silent, out))) << stmt;
        const double want = e.calc.last_value;
        StmtCalc calc;
        ASSERT_TRUE(calc_plan_of(e, stmt, calc)) << stmt;
        double got = 0;
        ASSERT_TRUE(calc.plan->run(e, got)) << stmt;
        EXPECT_EQ(std::memcmp(&got, &want, sizeof got), 0) << stmt << ": " << got;
    }
}

TEST(CalcPlan, RandomExpressionsAndValues) {
    std::mt19937 gen(17);
    const char* ops = "+-*/%";
    const char* fns[] = {"SIN", "COS", "EXP", "SQRT", "ABS", "ATAN", "LOG10"};
    auto pick = [&](int n) { return static_cast<int>(gen() % static_cast<unsigned>(n)); };
    auto value = [&]() {
        std::uniform_real_distribution<double> m(-10, 10);
        char buf[40];
        std::snprintf(buf, sizeof buf, "%.*g", 1 + pick(17),
                      m(gen) * std::pow(10.0, pick(20) - 10));
        return std::string(buf);
    };
    for (int i = 0; i < 400; ++i) {
        std::string expr;
        const int terms = 2 + pick(5);
        for (int t = 0; t < terms; ++t) {
            if (t > 0) expr += ops[pick(5)];
            const int kind = pick(4);
            const std::string operand =
                pick(2) ? std::string(1, static_cast<char>('a' + pick(3))) : value();
            if (kind == 0) {
                expr += std::string(fns[pick(7)]) + "(" + operand + ")";
            } else if (kind == 1) {
                expr += "(" + operand + ops[pick(4)] + value() + ")";
            } else {
                expr += operand;
            }
        }
        const std::vector<std::string> before = {"a = 1", "b = 2", "c = 3"};
        const std::vector<std::string> after = {"a = " + value(), "b = " + value(),
                                                "c = " + value()};
        expect_same("y = " + expr, before, after);
    }
}

}  // namespace
}  // namespace qv

namespace qv {
namespace {

// The value a condition compares is what its result text reads back as, in
// every display form and digit count: solv_calc_value gives it without the text.
TEST(CalcPlan, ShownValueIsTheValueOfTheResultText) {
    std::mt19937_64 gen(5);
    testing::FakeHost host;
    Engine e{host};
    int compared = 0;
    for (int i = 0; i < 30000; ++i) {
        const uint64_t b = gen();
        double v;
        std::memcpy(&v, &b, sizeof v);
        if (i % 3 == 0) v = std::ldexp(1.0 + (b >> 12) * 0x1p-52, static_cast<int>(b % 160) - 80);
        if (!std::isfinite(v)) continue;
        char buf[40];
        std::snprintf(buf, sizeof buf, "%.15g", v);  // at most 22 characters
        e.params.set_lines({std::string("a = ") + buf});
        e.settings.digit = static_cast<int>(gen() % 17);
        e.settings.disp_form = static_cast<DispForm>(gen() % 3);
        e.settings.dgt_auto = static_cast<int>(gen() % 2);
        const char* expr = i % 2 ? "a*1" : "a+0";
        std::string out;
        double shown = 0;
        const CalcCode r1 = solv_calc(e, expr, calc_silent, out);
        const CalcCode r2 = solv_calc_value(e, expr, shown);
        ASSERT_EQ(r1, r2) << buf;
        if (failed(r1)) continue;
        const double text = number_value(out);
        EXPECT_EQ(std::memcmp(&text, &shown, sizeof text), 0)
            << buf << " as " << out << " (digit " << e.settings.digit << ", form "
            << static_cast<int>(e.settings.disp_form) << ", auto " << e.settings.dgt_auto << ")";
        ++compared;
    }
    EXPECT_GT(compared, 20000);
}

}  // namespace
}  // namespace qv

namespace qv {
namespace {

// A stored result is read back without reading its line: the value noted when
// it is written must be what get_pv's text of the line gives.
TEST(CalcPlan, StoredValueIsTheValueOfItsLine) {
    std::mt19937_64 gen(9);
    testing::FakeHost host;
    Engine e{host};
    for (int i = 0; i < 20000; ++i) {
        const uint64_t b = gen();
        const double v = std::ldexp(1.0 + (b >> 12) * 0x1p-52, static_cast<int>(b % 400) - 200);
        char buf[40];
        std::snprintf(buf, sizeof buf, "%.15g", (b & 1) ? -v : v);
        e.params.set_lines({std::string("a = ") + buf});
        e.settings.digit = 1 + static_cast<int>(gen() % 16);
        std::string out;
        ASSERT_TRUE(ok(solv_calc(e, "x = a*3", calc_silent, out))) << buf;
        double read = 0;
        NumClass cls = num_other;
        const bool fast = pv_number(e, "x", read, cls);
        std::string text;
        // One digit is written "2.E51", which is no number for get_pv.
        if (failed(get_pv(e, "x", text))) {
            EXPECT_FALSE(fast) << out;
            continue;
        }
        ASSERT_TRUE(fast) << out;
        const double expected = atof(text);
        EXPECT_EQ(std::memcmp(&read, &expected, sizeof read), 0) << text;
        EXPECT_EQ(cls, num_real);
    }
}

}  // namespace
}  // namespace qv

namespace qv {
namespace {

// The plan keeps each name's line and the registration of its names while
// the parameter area keeps its layout: every kind of edit between two
// computations must give what a fresh engine gives on the edited area.
TEST(CalcPlan, EditsOfTheParameterAreaBetweenComputations) {
    using Edit = void (*)(ParamTable&);
    struct Case {
        const char* what;
        Edit edit;
    } cases[] = {
        {"replace under the same name", [](ParamTable& t) { t.replace(0, "a = 5"); }},
        {"replace by another name", [](ParamTable& t) { t.replace(0, "c = 5"); }},
        {"replace the second name", [](ParamTable& t) { t.replace(1, "a = 7"); }},
        {"append a name again", [](ParamTable& t) { t.append("a = 9"); }},
        {"append another name", [](ParamTable& t) { t.append("c = 9"); }},
        {"clear", [](ParamTable& t) { t.clear(); }},
        {"reorder",
         [](ParamTable& t) {
             t.set_lines({"b = 3", "a = 4"});
         }},
        {"empty value", [](ParamTable& t) { t.replace(1, "b ="); }},
        {"move the output",
         [](ParamTable& t) {
             t.set_lines({"y = 0", "b = 3", "a = 4"});
         }},
        {"replace the output", [](ParamTable& t) { t.replace(2, "z = 1"); }},
        {"output twice",
         [](ParamTable& t) {
             t.set_lines({"a = 1", "y = 0", "b = 3", "y = 5"});
         }},
    };
    for (const Case& c : cases) {
        testing::FakeHost ha, hb;
        Engine a{ha}, b{hb};
        a.params.set_lines({"a = 1", "b = 2"});
        std::string out;
        ASSERT_TRUE(ok(solv_calc(a, "y = a*10 + b", calc_silent, out)));
        ASSERT_TRUE(ok(solv_calc(a, "y = a*10 + b", calc_silent, out)));
        a.params.write(c.edit);
        ha.effects.clear();
        std::vector<std::string> lines = a.params.lines();
        b.params.set_lines(lines);
        std::string oa, ob;
        EXPECT_EQ(solv_calc(a, "y = a*10 + b", calc_silent, oa),
                  solv_calc(b, "y = a*10 + b", calc_silent, ob))
            << c.what;
        EXPECT_EQ(oa, ob) << c.what;
        EXPECT_EQ(a.params.lines(), b.params.lines()) << c.what;
        EXPECT_EQ(a.msg, b.msg) << c.what;
        EXPECT_EQ(ha.boxes().size(), hb.boxes().size()) << c.what;
    }
}

}  // namespace
}  // namespace qv

namespace qv {
namespace {

// Statements are found again by their text as passed in; more texts than the
// table cache keeps (it starts afresh at 1,024) must still each give their own value.
TEST(CalcPlan, ManyStatementTextsEachKeepTheirOwnValue) {
    testing::FakeHost host;
    Engine e{host};
    e.params.set_lines({"a = 1"});
    for (int round = 0; round < 3; ++round) {
        for (int k = 0; k < 1500; k += 1 + round) {
            const std::string blanks(static_cast<size_t>(k % 3), ' ');
            const std::string expr = blanks + "a + " + std::to_string(k);
            const std::string stmt = "y =" + expr;
            std::string out;
            double shown = 0;
            ASSERT_TRUE(ok(solv_calc_value(e, expr, shown))) << expr;
            EXPECT_EQ(shown, 1.0 + k) << stmt;
            ASSERT_TRUE(ok(solv_calc(e, stmt, calc_silent, out))) << stmt;
            EXPECT_EQ(number_value(out), 1.0 + k) << stmt;
        }
    }
}

}  // namespace
}  // namespace qv
