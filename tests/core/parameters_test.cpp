// SPDX-License-Identifier: GPL-3.0-or-later
// Parameter lookup, values, registration and the batch store.
#include "core/parameters.h"
#include "core/index_map.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <random>

#include "core/exact_round.h"
#include "core/index_map.h"
#include "core/index_names.h"
#include "core/number_format.h"
#include "core/number_parse.h"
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
        EXPECT_EQ(get_pv(e, c.name, out), CalcCode{static_cast<int>(std::string(c.value).size())})
            << c.name;
        EXPECT_EQ(out, c.value) << c.name;
    }
    EXPECT_TRUE(host.boxes().empty());
}

TEST_F(Parameters, LookupFailures) {
    e.params.set_lines({"x = 5", "e = ", "noeq", "bad = 1*2/3", "sum = a+1", "big = 3T"});
    struct Case {
        const char* name;
        CalcCode code;
        const char* box;
        const char* detail;
    } cases[] = {
        {"y", pv_not_found, "パラメータが見つかりません", "y"},
        {"X", pv_not_found, "パラメータが見つかりません", "X"},
        {"e", pv_unreadable, "パラメータの値が定義されていません", "e"},
        {"noeq", pv_unreadable, "パラメータの値が定義されていません", "noeq"},
        {"bad", pv_unreadable, "不正な数値です", "1*2/3"},
        {"sum", pv_unreadable, "不正な数値です", "a+1"},
        {"big", pv_unreadable, "不正な数値です", "3T"},
        {"abcdefghijklmnopq", pv_unreadable, "パラメータ名が不正です", "abcdefghijklmnopq"},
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

// A result stored in any display form reads back as its value, the
// delimited form's commas included; other texts with commas are no numbers.
TEST_F(Parameters, ValuesInTheDelimitedFormReadAsTheirValues) {
    struct Case {
        const char* value;
        const char* read;  // nullptr: refused
    } cases[] = {
        {"1,234", "1234"},
        {"-1,234,600", "-1234600"},
        {"+12,346", "+12346"},
        {"-1,234,567.891", "-1234567.891"},
        {"100,000,000,000,000,000", "100000000000000000"},
        {"999,999.5", "999999.5"},
        {"1,23", nullptr},
        {"1,2345", nullptr},
        {",123", nullptr},
        {"1,,234", nullptr},
        {"1,234,", nullptr},
        {"1234,567", nullptr},
        {"0,123", nullptr},
        {"1,234.5.6", nullptr},
        {"1,234e3", nullptr},
        {"1,234k", nullptr},
        {"1.234,567", nullptr},
        {"--1,234", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        e.params.set_lines({std::string("x = ") + c.value});
        host.clear();
        std::string out = "kept";
        const CalcCode r = get_pv(e, "x", out);
        if (c.read) {
            EXPECT_EQ(r, CalcCode{static_cast<int>(std::string(c.read).size())});
            EXPECT_EQ(out, c.read);
            EXPECT_TRUE(host.boxes().empty());
        } else {
            EXPECT_EQ(r, pv_unreadable);
            EXPECT_EQ(out, "kept");
            ASSERT_EQ(host.boxes().size(), 1u);
            EXPECT_EQ(host.boxes()[0].text, "不正な数値です");
            EXPECT_EQ(host.status, c.value);
        }
    }
}

// Every value the calculation stores, in every display form and digit count,
// is read again as the value rounded to the digits shown.
TEST_F(Parameters, StoredResultsReadBackInEveryForm) {
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> mantissa(1.0, 10.0);
    std::uniform_int_distribution<int> exponent(-30, 30);
    for (int i = 0; i < 3000; ++i) {
        const double v = (i % 2 ? -1 : 1) * mantissa(rng) * std::pow(10.0, exponent(rng));
        e.settings.disp_form = static_cast<DispForm>(i % 3);
        e.settings.dgt_auto = (i / 3) % 2;
        e.settings.digit = 2 + (i / 6) % 13;
        std::string text;
        ftoa_f(v, text, 14, value_buf, DispForm::exponent, 0);
        std::string shown, read;
        ASSERT_TRUE(ok(solv_calc(e, "x = " + text, calc_silent, shown))) << text;
        ASSERT_GT(count_of(get_pv(e, "x", read)), 0) << shown;
        const int digits = e.settings.disp_form != DispForm::exponent && e.settings.dgt_auto
                               ? 14
                               : e.settings.digit;
        std::string rounded;
        ftoa_f(atof(text), rounded, digits, value_buf, DispForm::exponent, 0);
        EXPECT_EQ(atof(read), atof(rounded))
            << shown << " form " << static_cast<int>(e.settings.disp_form);
    }
    EXPECT_TRUE(host.boxes().empty());
}

// Texts the expression parser refuses as numbers are refused as values.
TEST_F(Parameters, MalformedValuesAreRefused) {
    const char* const refused[] = {
        "1.2.3", "1..2", "--5", "++5",  "+-5", "-",       "+",     ".",  "3k*", "1.2.3k",
        "k",     "-k",   ".k",  "1e",   "1e+", "e5",      "1.e5",  "*5", "5/",  "1.2.3*2",
        "2*--3", "1-2",  "5-",  "1e5k", "k5",  "1.2e3.4", "1e2e3", "0x", "2*",  "/2",
    };
    for (const char* value : refused) {
        SCOPED_TRACE(value);
        e.params.set_lines({std::string("x = ") + value});
        host.clear();
        std::string out = "kept";
        EXPECT_TRUE(failed(get_pv(e, "x", out)));
        EXPECT_EQ(out, "kept");
        ASSERT_EQ(host.boxes().size(), 1u);
        EXPECT_EQ(host.boxes()[0].text, "不正な数値です");
        EXPECT_EQ(host.status, value);
    }
    // and the well-formed ones around them are read
    struct Case {
        const char* value;
        const char* read;
    } accepted[] = {
        {"5.", "5."},
        {".5", ".5"},
        {"+5", "+5"},
        {"-.5", "-.5"},
        {"1e5", "1e5"},
        {"1E-5", "1E-5"},
        {"-1.5e+3", "-1.5e+3"},
        {"2.5k", "2.5E+3"},
        {"-.5m", "-.5E-3"},
        {"5.k", "5.E+3"},
        {"2*-3", "-6.0000000000000E0"},
        {"0x1F", "31"},
    };
    for (const auto& c : accepted) {
        SCOPED_TRACE(c.value);
        e.params.set_lines({std::string("x = ") + c.value});
        host.clear();
        std::string out;
        EXPECT_GT(count_of(get_pv(e, "x", out)), 0);
        EXPECT_EQ(out, c.read);
        EXPECT_TRUE(host.boxes().empty());
    }
}

// An index is a finite number's integer part: no two values alias through a
// text that is not one, and -0 is 0.
TEST_F(Parameters, IndexNamesOfLargeSmallAndNegativeZeroValues) {
    struct Case {
        const char* index;
        const char* resolved;  // nullptr: refused
    } cases[] = {
        {"1e-8", "a[0]"},
        {"-1e-8", "a[0]"},
        {"-0", "a[0]"},
        {"-0.5", "a[0]"},
        {"0-0.0001", "a[0]"},
        {"1e-300*1e-10", "a[0]"},
        {"-2.5", "a[-2]"},
        {"1e15", "a[1000000000000000]"},
        {"1234567.8*1", "a[1234600]"},
        {"1e20*1", "a[100000000000000000000]"},
        {"1e300", nullptr},
        {"1e400", nullptr},
        {"1e300*1e300", nullptr},
        {"big", nullptr},
    };
    e.settings.pn_buf = 40;
    e.settings.dgt_auto = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        e.params.set_lines({"big = 1e999"});
        host.clear();
        std::string out = "kept";
        const CalcCode r = calc_para(e, std::string("a[") + c.index + "]", out);
        if (c.resolved) {
            EXPECT_EQ(r, index_resolved);
            EXPECT_EQ(out, c.resolved);
            EXPECT_TRUE(host.boxes().empty());
        } else {
            EXPECT_TRUE(failed(r));
            EXPECT_EQ(out, "kept");
        }
    }
    // Used in a calculation, a refused index is reported as an invalid name.
    e.params.set_lines({"a[0] = 3"});
    host.clear();
    host.expr = "y = a[1e-8] + a[-0]";
    EXPECT_TRUE(ok(calc_cmd(e, calc_show)));
    EXPECT_EQ(host.result, "6.0000E0");
    host.clear();
    host.expr = "a[1e400] = 1";
    EXPECT_TRUE(failed(calc_cmd(e, calc_show)));
    ASSERT_FALSE(host.boxes().empty());
    EXPECT_EQ(host.boxes().back().text, "パラメータ名が不正です");
    EXPECT_EQ(e.params.lines(), (Lines{"a[0] = 3", "y = 6.0000E0"}));
}

TEST_F(Parameters, RepeatedReadsFollowEditsAndSize) {
    // Each read must see the line as it is now and the size asked for now,
    // also when the same line was read before.
    struct Case {
        const char* line;  // written over the area first, or nullptr
        const char* name;
        int size;
        CalcCode code;
        const char* value;  // nullptr: a fault is reported
    } cases[] = {
        {"x = 5", "x", value_buf, CalcCode{1}, "5"},
        {nullptr, "x", value_buf, CalcCode{1}, "5"},
        {nullptr, "-x", value_buf, CalcCode{2}, "-5"},
        {"x = 7k", "x", value_buf, CalcCode{4}, "7E+3"},
        {"x = 5", "x", value_buf, CalcCode{1}, "5"},
        {"x = 123456789012", "x", 8, pv_unreadable, nullptr},
        {nullptr, "x", value_buf, CalcCode{12}, "123456789012"},
        {nullptr, "x", 8, pv_unreadable, nullptr},
        {"x = 1*2/3", "x", value_buf, pv_unreadable, nullptr},
        {nullptr, "x", value_buf, pv_unreadable, nullptr},
        {"x = 2/4", "x", value_buf, CalcCode{18}, "5.0000000000000E-1"},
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

// A stored value is noted with its line, so the next read needs no text; the
// note goes with the line whenever the line is written again without one
// (by a registration, the window or a plain add), more than four lines on.
TEST_F(Parameters, NotedValuesGoWithTheirLines) {
    std::vector<double> stored;
    for (int k = 0; k < 8; ++k) {
        const double v = 1.0 / (k + 3);
        stored.push_back(round_digits(v, 5));
        add_para(e, "v" + std::to_string(k), "-9.9999E9", &stored.back());  // a false note
    }
    auto read = [&](const std::string& name) {
        double v = 0;
        NumClass cls = num_other;
        EXPECT_TRUE(pv_number(e, name, v, cls)) << name;
        return v;
    };
    // The note is what the line is read as (here on purpose not its text).
    for (int k = 0; k < 8; ++k)
        EXPECT_EQ(read("v" + std::to_string(k)), stored[static_cast<size_t>(k)]) << k;
    EXPECT_EQ(read("-v2"), 9.9999E9);  // a negated read takes the text
    add_para(e, "v1", "4.0", nullptr);
    EXPECT_EQ(read("v1"), 4.0);
    e.params.write([](ParamTable& t) { t.replace(3, "v3 = 6.0"); });
    EXPECT_EQ(read("v3"), 6.0);
    e.params.set_lines(e.params.lines());
    EXPECT_EQ(read("v0"), -9.9999E9);
    EXPECT_EQ(read("v7"), -9.9999E9);
}

TEST_F(Parameters, SearchIgnoresOneLeadingMinusAndCountsLines) {
    e.params.set_lines({"a = 1", "b = 2"});
    const ParaPlace found = srch_para(e, "-b");
    EXPECT_TRUE(found.found);
    EXPECT_EQ(found.index, 1);
    const ParaPlace missing = srch_para(e, "--b");
    EXPECT_FALSE(missing.found);
    EXPECT_EQ(missing.index, 2);
}

TEST_F(Parameters, AddWritesReplacesOrKeeps) {
    e.params.set_lines({"x = 5", "x = 6"});
    EXPECT_EQ(add_para(e, "x", ""), CalcCode{0});
    EXPECT_EQ(e.params.lines(), (Lines{"x = 5", "x = 6"}));
    EXPECT_EQ(add_para(e, "y", ""), CalcCode{2});
    EXPECT_EQ(add_para(e, "x", "7"), CalcCode{0});  // the first line of a name wins
    EXPECT_EQ(add_para(e, "y", "1.0"), CalcCode{2});
    EXPECT_EQ(e.params.lines(), (Lines{"x = 7", "x = 6", "y = 1.0"}));
}

TEST_F(Parameters, RegisteringUnknownNames) {
    std::string out;
    e.params.set_lines({"b = 2"});
    EXPECT_EQ(solv_calc(e, "a*b+SIN(c)+a", calc_build, out), CalcCode{4});
    EXPECT_EQ(e.calc.name_count, 4);
    EXPECT_EQ(e.params.lines(), (Lines{"b = 2", "a = ", "c = "}));

    EXPECT_EQ(solv_calc(e, "abcdefghijklmnopq+1", calc_build, out), reg_name_too_long);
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
    ASSERT_EQ(batch_begin(e), CalcCode{0});
    ASSERT_TRUE(batch_mode(e));

    std::string out;
    EXPECT_EQ(solv_calc(e, "p7 = p7*2", calc_silent, out), CalcCode{7});
    EXPECT_EQ(e.params.lines()[7], "p7 = 7");  // the area waits for the end of the run
    EXPECT_EQ(add_para(e, "fresh", "1"), param_store_full);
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
    EXPECT_EQ(batch_begin(e), batch_too_many);
    EXPECT_EQ(e.settings.after, 0);
    EXPECT_EQ(host.boxes().back().text, "パラメータがバッファーサイズを超えました");

    e.settings.after = 1;
    e.params.set_lines({"a = " + std::string(60, '1')});
    EXPECT_EQ(batch_begin(e), batch_line_too_long);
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
        {"a[i]", "a[2]"},   {"a[k]", "a[0]"},   {"m[one][j]", "m[1][2]"},
        {"a[i+1]", "a[3]"}, {"plain", "plain"}, {"a[big]", "a[123460]"},
    };
    e.settings.dgt_auto = 0;
    e.settings.digit = 9;
    e.settings.disp_form = DispForm::delimited;
    for (const auto& c : cases) {
        std::string out;
        EXPECT_EQ(calc_para(e, c.name, out), index_resolved) << c.name;
        EXPECT_EQ(out, c.resolved) << c.name;
        EXPECT_EQ(e.settings.digit, 9);
        EXPECT_EQ(e.settings.disp_form, DispForm::delimited);
    }
    e.settings.dgt_auto = 1;
    std::string out;
    EXPECT_EQ(calc_para(e, "a[big]", out), index_resolved);
    EXPECT_EQ(out, "a[123456]");
    EXPECT_EQ(get_pv(e, "m[one][j]", out), CalcCode{1});
    EXPECT_EQ(out, "8");
    EXPECT_TRUE(host.boxes().empty());
}

TEST_F(Parameters, IndexedAssignmentAndFailures) {
    e.params.set_lines({"i = 2"});
    host.expr = "a[i+1] = 5";
    EXPECT_EQ(calc_cmd(e, calc_show), CalcCode{1});
    EXPECT_EQ(e.params.lines(), (Lines{"i = 2", "a[3] = 5.0000E0"}));

    // An index that cannot be computed is reported by its calculation, then the name.
    host.clear();
    host.expr = "a[q]+1";
    e.settings.digit = 7;
    EXPECT_TRUE(failed(calc_cmd(e, calc_show)));
    const auto boxes = host.boxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, "パラメータの値が定義されていません");
    EXPECT_EQ(boxes[1].text, "パラメータ名が不正です");
    EXPECT_EQ(e.settings.digit, 7);

    // A resolved name must stay within the name buffer.
    std::string out;
    e.params.set_lines({"i = 2"});
    EXPECT_EQ(calc_para(e, "abcdefghijklm[i]", out), index_unusable);
}

// The name index must agree with a plain first-match scan whatever the edits,
// for plain names and for element names (by name and by base and index),
// whether appended as lines or as elements.
TEST(ParamTable, IndexAgreesWithAScanUnderEdits) {
    std::mt19937 rng(7);
    ParamTable t;
    Lines shadow;
    auto scan = [&](const std::string& name) {
        for (size_t i = 0; i < shadow.size(); ++i)
            if (param_line_name(shadow[i]) == name) return static_cast<int>(i);
        return -1;
    };
    // Elements in their shortest texts, rising, falling and far apart, and
    // names that only look like elements.
    const char* names[] = {"a",        "b",       "c",        "a[1]",
                           "x y",      "a[-3]",   "a[05]",    "a[-0]",
                           "a[0]",     "a[ 2 ]",  "a[2000]",  "a[-2000]",
                           "b[7]",     "a[1]b",   "a[]",      "a[123456789012345678901]",
                           "[4]",      "m[1][2]", "m[-1][2]", "m[01][2]",
                           "m[1][02]", "a[1][2]"};
    const size_t count = std::size(names);
    for (int step = 0; step < 6000; ++step) {
        const std::string name = names[rng() % count];
        const std::string line = name + (rng() % 2 ? " = 1" : "=");
        switch (rng() % 7) {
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
            case 5: {
                // An element appended as a worker appends it, of an array or
                // of a row.
                const int64_t k = static_cast<int64_t>(rng() % 9) - 4 + (rng() % 2 ? 3000 : 0);
                const std::string base = rng() % 3 ? "a" : "m[1]";
                const std::string el = base + "[" + std::to_string(k) + "] = 2";
                t.append_element(el, base, k);
                shadow.push_back(el);
                break;
            }
            default:
                break;
        }
        for (size_t n = 0; n < count; ++n) {
            const std::string key = param_line_name(names[n]);
            ASSERT_EQ(t.find(key), scan(key)) << step << " " << key;
        }
        for (int64_t k = -5; k < 3005; k += (k > 5 && k < 2995 ? 500 : 1)) {
            const std::string key = "a[" + std::to_string(k) + "]";
            ASSERT_EQ(t.find_element("a", k), scan(key)) << step << " " << key;
            ASSERT_EQ(t.find(key), scan(key)) << step << " " << key;
            const std::string row = "m[1][" + std::to_string(k) + "]";
            ASSERT_EQ(t.find_element("m[1]", k), scan(row)) << step << " " << row;
            ASSERT_EQ(t.find(row), scan(row)) << step << " " << row;
        }
    }
}

// Which names are elements: base[k] with k in its shortest integer text.
TEST(ParamTable, ElementNames) {
    struct Case {
        const char* name;
        bool element;
        const char* base;
        int64_t index;
    };
    const Case cases[] = {
        {"a[0]", true, "a", 0},
        {"abc[-17]", true, "abc", -17},
        {"a.b[999999999999999999]", true, "a.b", 999999999999999999},
        {"a[-999999999999999999]", true, "a", -999999999999999999},
        {"a[1000000000000000000]", false, "", 0},
        {"a[-0]", false, "", 0},
        {"a[007]", false, "", 0},
        {"a[+7]", false, "", 0},
        {"a[1.5]", false, "", 0},
        {"a[]", false, "", 0},
        {"[3]", false, "", 0},
        {"m[1][2]", true, "m[1]", 2},
        {"m[-3][0][17]", true, "m[-3][0]", 17},
        {"m[01][2]", false, "", 0},
        {"m[1][02]", false, "", 0},
        {"m[1]x[2]", false, "", 0},
        {"m[1][]", false, "", 0},
        {"m[][2]", false, "", 0},
        {"m[1[2]]", false, "", 0},
        {"a]b[2]", false, "", 0},
        {"a[2]x", false, "", 0},
        {"a", false, "", 0},
    };
    for (const Case& c : cases) {
        ElementName el;
        ASSERT_EQ(element_name(c.name, el), c.element) << c.name;
        if (!c.element) continue;
        EXPECT_EQ(el.base, c.base) << c.name;
        EXPECT_EQ(el.index, c.index) << c.name;
    }
}

// IndexMap against a map of first positions, for fills that rise, fall, jump
// far and come back, and after it is emptied.
TEST(IndexMap, AgreesWithAMapOfFirstPositions) {
    std::mt19937 rng(3);
    IndexMap m;
    std::map<int64_t, size_t> oracle;
    int64_t at = 0;
    for (int step = 0; step < 20000; ++step) {
        switch (rng() % 6) {
            case 0:
                ++at;
                break;
            case 1:
                --at;
                break;
            case 2:
                at += static_cast<int64_t>(rng() % 5000) - 2500;
                break;
            case 3:
                if (rng() % 50 == 0) at = static_cast<int64_t>(rng()) * 1000003 - (1LL << 40);
                break;
            case 4:
                if (rng() % 400 == 0) {
                    m.clear();
                    oracle.clear();
                }
                break;
            default:
                break;
        }
        const size_t v = static_cast<size_t>(step);
        m.add(at, v);
        oracle.emplace(at, v);
        for (int64_t k : {at - 2, at - 1, at, at + 1, at + 1000}) {
            const auto it = oracle.find(k);
            ASSERT_EQ(m.find(k), it == oracle.end() ? -1 : static_cast<int>(it->second))
                << step << " " << k;
        }
    }
}

}  // namespace
}  // namespace qv
