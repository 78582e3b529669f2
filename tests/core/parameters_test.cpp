// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/parameters.h"

#include <gtest/gtest.h>

#include <random>

#include "core/index_names.h"
#include "core/solv_calc.h"
#include "support/fake_host.h"

namespace qv {
namespace {

using Lines = std::vector<std::string>;

struct Parameters : ::testing::Test {
    testing::FakeHost host;
    Engine e{host};
};

TEST_F(Parameters, ValuesAreReadWithUnitsQuotientsAndNegation) {
    e.params.set_lines(
        {" x=  5", "r = 4.7k", "c = 2.2u", "q = 10/3", "h = 1k/2", "m = -3", "p = +2", "X = 7"});
    struct Case {
        const char* name;
        const char* value;
    } cases[] = {
        {"x", "5"},
        {"r", "4.7E+3"},
        {"c", "2.2E-6"},
        {"q", "3.3333333333333E0"},
        {"h", "5.0000000000000E2"},
        {"-m", "+3"},
        {"-x", "-5"},
        {"-p", "-2"},
        {"X", "7"},
    };
    for (const auto& c : cases) {
        std::string out;
        EXPECT_EQ(get_pv(e, c.name, out), static_cast<int>(std::string(c.value).size())) << c.name;
        EXPECT_EQ(out, c.value) << c.name;
    }
    EXPECT_TRUE(host.boxes().empty());
}

TEST_F(Parameters, LookupFailures) {
    e.params.set_lines({"x = 5", "e = ", "noeq", "bad = 1*2/3", "sum = a+1", "big = 3T"});
    struct Case {
        const char* name;
        int code;
        const char* box;
        const char* detail;
    } cases[] = {
        {"y", -2, "パラメータが見つかりません", "y"},
        {"X", -2, "パラメータが見つかりません", "X"},
        {"e", -1, "パラメータの値が定義されていません", "e"},
        {"noeq", -1, "パラメータの値が定義されていません", "noeq"},
        {"bad", -1, "不正な数値です", "1*2/3"},
        {"sum", -1, "不正な数値です", "a+1"},
        {"big", -1, "不正な数値です", "3T"},
        {"abcdefghijklmnopq", -1, "パラメータ名が不正です", "abcdefghijklmnopq"},
    };
    for (const auto& c : cases) {
        host.clear();
        std::string out = "kept";
        EXPECT_EQ(get_pv(e, c.name, out), c.code) << c.name;
        EXPECT_EQ(out, "kept") << c.name;
        const auto boxes = host.boxes();
        ASSERT_EQ(boxes.size(), 1u) << c.name;
        EXPECT_EQ(boxes[0].text, c.box) << c.name;
        EXPECT_EQ(host.status, c.detail) << c.name;
    }
}

TEST_F(Parameters, RepeatedReadsFollowEditsAndSize) {
    // Each read must see the line as it is now and the size asked for now,
    // also when the same line was read before.
    struct Case {
        const char* line;  // written over the area first, or nullptr
        const char* name;
        int size;
        int code;
        const char* value;  // nullptr: a fault is reported
    } cases[] = {
        {"x = 5", "x", value_buf, 1, "5"},
        {nullptr, "x", value_buf, 1, "5"},
        {nullptr, "-x", value_buf, 2, "-5"},
        {"x = 7k", "x", value_buf, 4, "7E+3"},
        {"x = 5", "x", value_buf, 1, "5"},
        {"x = 123456789012", "x", 8, -1, nullptr},
        {nullptr, "x", value_buf, 12, "123456789012"},
        {nullptr, "x", 8, -1, nullptr},
        {"x = 1*2/3", "x", value_buf, -1, nullptr},
        {nullptr, "x", value_buf, -1, nullptr},
        {"x = 2/4", "x", value_buf, 18, "5.0000000000000E-1"},
    };
    for (const auto& c : cases) {
        if (c.line) e.params.set_lines({c.line});
        host.clear();
        std::string out = "kept";
        EXPECT_EQ(get_pv(e, c.name, out, c.size), c.code) << c.name << " " << c.size;
        EXPECT_EQ(out, c.value ? c.value : "kept") << c.name << " " << c.size;
        EXPECT_EQ(host.boxes().size(), c.value ? 0u : 1u) << c.name << " " << c.size;
    }
}

TEST_F(Parameters, SearchIgnoresOneLeadingMinusAndCountsLines) {
    e.params.set_lines({"a = 1", "b = 2"});
    int index = -1;
    EXPECT_EQ(srch_para(e, "-b", index), 0);
    EXPECT_EQ(index, 1);
    EXPECT_NE(srch_para(e, "--b", index), 0);
    EXPECT_EQ(index, 2);
}

TEST_F(Parameters, AddWritesReplacesOrKeeps) {
    e.params.set_lines({"x = 5", "x = 6"});
    EXPECT_EQ(add_para(e, "x", ""), 0);
    EXPECT_EQ(e.params.lines(), (Lines{"x = 5", "x = 6"}));
    EXPECT_EQ(add_para(e, "y", ""), 2);
    EXPECT_EQ(add_para(e, "x", "7"), 0);  // the first line of a name wins
    EXPECT_EQ(add_para(e, "y", "1.0"), 2);
    EXPECT_EQ(e.params.lines(), (Lines{"x = 7", "x = 6", "y = 1.0"}));
}

TEST_F(Parameters, RegisteringUnknownNames) {
    std::string out;
    e.params.set_lines({"b = 2"});
    EXPECT_EQ(solv_calc(e, "a*b+SIN(c)+a", calc_build, out), 4);
    EXPECT_EQ(e.calc.name_count, 4);
    EXPECT_EQ(e.params.lines(), (Lines{"b = 2", "a = ", "c = "}));

    EXPECT_EQ(solv_calc(e, "abcdefghijklmnopq+1", calc_build, out), -1);
    ASSERT_EQ(host.boxes().size(), 1u);
    EXPECT_EQ(host.boxes()[0].text, "パラメータ名が長すぎます");
    EXPECT_EQ(host.status, "abcdefghijklmnopq");
}

TEST_F(Parameters, BatchStoreLimits) {
    Lines lines;
    for (int i = 0; i < 100; ++i)
        lines.push_back("p" + std::to_string(i) + " = " + std::to_string(i));
    e.params.set_lines(lines);
    e.settings.after = 1;
    ASSERT_EQ(batch_begin(e), 0);
    ASSERT_TRUE(batch_mode(e));

    std::string out;
    EXPECT_EQ(solv_calc(e, "p7 = p7*2", calc_silent, out), 7);
    EXPECT_EQ(e.params.lines()[7], "p7 = 7");  // the area waits for the end of the run
    EXPECT_EQ(add_para(e, "fresh", "1"), -10);
    ASSERT_EQ(host.boxes().size(), 1u);
    EXPECT_EQ(host.boxes()[0].text, "パラメータの個数が制限を越えました");

    batch_end(e);
    EXPECT_FALSE(batch_mode(e));
    EXPECT_EQ(e.params.lines()[7], "p7 = 1.4000E1");
    EXPECT_EQ(e.params.size(), 100u);
}

TEST_F(Parameters, BatchStoreRefusesARunThatDoesNotFit) {
    Lines lines(101, "a = 1");
    e.params.set_lines(lines);
    e.settings.after = 1;
    EXPECT_LT(batch_begin(e), 0);
    EXPECT_EQ(e.settings.after, 0);
    EXPECT_EQ(host.boxes().back().text, "パラメータがバッファーサイズを超えました");

    e.settings.after = 1;
    e.params.set_lines({"a = " + std::string(60, '1')});
    EXPECT_LT(batch_begin(e), 0);
    EXPECT_EQ(host.boxes().back().text, "パラメータバッファーに入りません");
    EXPECT_FALSE(e.batch.has_value());
}

TEST_F(Parameters, SortByNameOrValue) {
    const Lines start{"b = 9", "a = 10", "c = 1", "a = 2"};
    struct Case {
        int key, order;
        Lines want;
    } cases[] = {
        {0, 0, {"a = 10", "a = 2", "b = 9", "c = 1"}},
        {0, 1, {"c = 1", "b = 9", "a = 2", "a = 10"}},
        {1, 0, {"c = 1", "a = 10", "a = 2", "b = 9"}},
        {1, 1, {"b = 9", "a = 2", "a = 10", "c = 1"}},
    };
    for (const auto& c : cases) {
        e.params.set_lines(start);
        sort_params(e, c.key, c.order);
        EXPECT_EQ(e.params.lines(), c.want) << c.key << "/" << c.order;
    }
}

TEST_F(Parameters, IndexedNamesResolveToIntegers) {
    e.params.set_lines(
        {"i = 2.9", "j = 2", "k = -0.5", "a[2] = 7", "m[1][2] = 8", "one = 1", "big = 123456"});
    struct Case {
        const char* name;
        const char* resolved;
    } cases[] = {
        {"a[i]", "a[2]"},   {"a[k]", "a[-0]"},  {"m[one][j]", "m[1][2]"},
        {"a[i+1]", "a[3]"}, {"plain", "plain"}, {"a[big]", "a[123460]"},
    };
    e.settings.dgt_auto = 0;
    e.settings.digit = 9;
    e.settings.disp_form = 2;
    for (const auto& c : cases) {
        std::string out;
        EXPECT_EQ(calc_para(e, c.name, out), 0) << c.name;
        EXPECT_EQ(out, c.resolved) << c.name;
        EXPECT_EQ(e.settings.digit, 9);
        EXPECT_EQ(e.settings.disp_form, 2);
    }
    e.settings.dgt_auto = 1;
    std::string out;
    EXPECT_EQ(calc_para(e, "a[big]", out), 0);
    EXPECT_EQ(out, "a[123456]");
    EXPECT_EQ(get_pv(e, "m[one][j]", out), 1);
    EXPECT_EQ(out, "8");
    EXPECT_TRUE(host.boxes().empty());
}

TEST_F(Parameters, IndexedAssignmentAndFailures) {
    e.params.set_lines({"i = 2"});
    host.expr = "a[i+1] = 5";
    EXPECT_EQ(calc_cmd(e, calc_show), 1);
    EXPECT_EQ(e.params.lines(), (Lines{"i = 2", "a[3] = 5.0000E0"}));

    // An index that cannot be computed is reported by its calculation, then the name.
    host.clear();
    host.expr = "a[q]+1";
    e.settings.digit = 7;
    EXPECT_LT(calc_cmd(e, calc_show), 0);
    const auto boxes = host.boxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, "パラメータの値が定義されていません");
    EXPECT_EQ(boxes[1].text, "パラメータ名が不正です");
    EXPECT_EQ(e.settings.digit, 7);

    // A resolved name must stay within the name buffer.
    std::string out;
    e.params.set_lines({"i = 2"});
    EXPECT_EQ(calc_para(e, "abcdefghijklm[i]", out), -2);
}

// The name index must agree with a plain first-match scan whatever the edits.
TEST(ParamTable, IndexAgreesWithAScanUnderEdits) {
    std::mt19937 rng(7);
    ParamTable t;
    Lines shadow;
    auto scan = [&](const std::string& name) {
        for (size_t i = 0; i < shadow.size(); ++i)
            if (param_line_name(shadow[i]) == name) return static_cast<int>(i);
        return -1;
    };
    const char* names[] = {"a", "b", "c", "a[1]", "x y"};
    for (int step = 0; step < 3000; ++step) {
        const std::string name = names[rng() % 5];
        const std::string line = name + (rng() % 2 ? " = 1" : "=");
        switch (rng() % 6) {
            case 0:
            case 1:
                t.append(line);
                shadow.push_back(line);
                break;
            case 2:
                if (!shadow.empty()) {
                    const size_t i = rng() % shadow.size();
                    t.replace(i, line);
                    shadow[i] = line;
                }
                break;
            case 3:
                if (rng() % 20 == 0) {
                    t.clear();
                    shadow.clear();
                }
                break;
            case 4: {
                Lines copy = shadow;
                if (!copy.empty())
                    copy.erase(copy.begin() + static_cast<long>(rng() % copy.size()));
                t.set_lines(copy);
                shadow = copy;
                break;
            }
            default:
                break;
        }
        for (const char* n : {"a", "b", "c", "a[1]", "xy"})
            ASSERT_EQ(t.find(n), scan(n)) << step;
    }
}

}  // namespace
}  // namespace qv
