// SPDX-License-Identifier: GPL-3.0-or-later
// deliver_result: what a computed value becomes in 計算結果 and on its line,
// at once and deferred, held to the texts F3 showed for the same values.
#include "core/deliver_result.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/number_parse.h"
#include "core/parameters.h"
#include "support/fake_host.h"

namespace qv {
namespace {

using testing::Effect;

struct Form {
    DispForm form;
    int digit;
    int dgt_auto;
};
// The columns of the table below.
constexpr Form forms[] = {
    {DispForm::exponent, 5, 1},  {DispForm::exponent, 14, 1}, {DispForm::exponent, 2, 1},
    {DispForm::exponent, 16, 1}, {DispForm::exponent, 11, 1}, {DispForm::exponent, 12, 1},
    {DispForm::integer, 5, 1},   {DispForm::integer, 3, 0},   {DispForm::delimited, 5, 1},
    {DispForm::delimited, 4, 0},
};
constexpr size_t form_count = std::size(forms);

// For each value, the text F3 showed in 計算結果 and stored as "a[3] = text"
// under each form (quenvor-cli calc "a[3] = value"). "!text": refused, with
// "NUMBER OVER RANGE : text" as the detail; "~text": a calculation delivers
// the text, a sum() is refused, as its display form cannot write the value.
struct Row {
    double value;
    const char* texts[form_count];
};
const Row rows[] = {
    {0.66666666666667,
     {"6.6667E-1", "6.6666666666667E-1", "6.7E-1", "6.6666666666667E-1", "6.6666666667E-1",
      "6.66666666667E-1", "0.66666666666667", "0.667", "0.66666666666667", "0.6667"}},
    {1234.5678,
     {"1.2346E3", "1.2345678000000E3", "1.2E3", "1.2345678000000E3", "1.2345678000E3",
      "1.23456780000E3", "1234.5678", "1230", "1,234.5678", "1,235"}},
    {1234567.891,
     {"1.2346E6", "1.2345678910000E6", "1.2E6", "1.2345678910000E6", "1.2345678910E6",
      "1.23456789100E6", "1234567.891", "1230000", "1,234,567.891", "1,235,000"}},
    {-0.000012345678,
     {"-1.2346E-5", "-1.2345678000000E-5", "-1.2E-5", "-1.2345678000000E-5", "-1.2345678000E-5",
      "-1.23456780000E-5", "-0.000012345678", "-0.0000123", "-0.000012345678", "-0.00001235"}},
    {1.2345678901234E14,
     {"1.2346E14", "1.2345678901234E14", "1.2E14", "1.2345678901234E14", "1.2345678901E14",
      "1.23456789012E14", "123456789012340", "123000000000000", "123,456,789,012,340",
      "123,500,000,000,000"}},
    {1E21,
     {"1.0000E21", "1.0000000000000E21", "1.0E21", "1.0000000000000E21", "1.0000000000E21",
      "1.00000000000E21", "~1.0000000000000E21", "~1.00E21", "~1.0000000000000E21", "~1.000E21"}},
    {1E-25,
     {"1.0000E-25", "1.0000000000000E-25", "1.0E-25", "1.0000000000000E-25", "1.0000000000E-25",
      "1.00000000000E-25", "~1.0000000000000E-25", "~1.00E-25", "~1.0000000000000E-25",
      "~1.000E-25"}},
    {-2.5E51,
     {"-2.5000E51", "-2.5000000000000E51", "-2.5E51", "-2.5000000000000E51", "-2.5000000000E51",
      "-2.50000000000E51", "~-2.5000000000000E51", "~-2.50E51", "~-2.5000000000000E51",
      "~-2.500E51"}},
    {1.7976931348623E308,
     {"!1.7977E308", "1.7976931348623E308", "!1.8E308", "1.7976931348623E308", "!1.7976931349E308",
      "1.79769313486E308", "~1.7976931348623E308", "!1.80E308", "~1.7976931348623E308",
      "!1.798E308"}},
    {-1.7976931348623E308,
     {"!-1.7977E308", "-1.7976931348623E308", "!-1.8E308", "-1.7976931348623E308",
      "!-1.7976931349E308", "-1.79769313486E308", "~-1.7976931348623E308", "!-1.80E308",
      "~-1.7976931348623E308", "!-1.798E308"}},
    {-0.0, {"0.0", "0.0", "0.0", "0.0", "0.0", "0.0", "0", "0", "0", "0"}},
    {5.0,
     {"5.0000E0", "5.0000000000000E0", "5.0E0", "5.0000000000000E0", "5.0000000000E0",
      "5.00000000000E0", "5", "5", "5", "5"}},
};

void set_form(Engine& e, const Form& f) {
    e.settings.disp_form = f.form;
    e.settings.digit = f.digit;
    e.settings.dgt_auto = f.dgt_auto;
}

int result_boxes(const testing::FakeHost& h) {
    int n = 0;
    for (const Effect& x : h.effects)
        n += x.kind == Effect::ResultBox;
    return n;
}

// What the text route reads from a line no one noted a value beside.
bool read_as_text(const std::string& line, std::string_view name, double& v) {
    testing::FakeHost host;
    Engine e{host};
    e.params.set_lines({line});
    NumClass cls = num_other;
    return pv_number_resolved(e, name, v, cls);
}

struct Deliver : ::testing::Test {
    testing::FakeHost host;
    Engine e{host};
};

TEST_F(Deliver, ShowsStoresAndRefusesAsFThreeDid) {
    for (const Row& row : rows) {
        for (size_t f = 0; f < form_count; ++f) {
            const std::string cell = row.texts[f];
            const bool refused = cell[0] == '!';
            const std::string text = cell[0] == '!' || cell[0] == '~' ? cell.substr(1) : cell;
            const std::string what = text + " in column " + std::to_string(f);
            testing::FakeHost h;
            Engine en{h};
            set_form(en, forms[f]);
            en.params.set_lines({"z = 1"});
            en.calc.last_value = 42.0;
            std::string out;
            double shown = 0.0;
            ResultTo to;
            to.box = true;
            to.name = "a[3]";
            to.text = &out;
            to.shown = &shown;
            const CalcCode r = deliver_result(en, row.value, to);
            if (refused) {
                EXPECT_EQ(r, calcd_not_text) << what;
                EXPECT_EQ(en.msg, "NUMBER OVER RANGE : " + text) << what;
                EXPECT_EQ(result_boxes(h), 0) << what;
                EXPECT_TRUE(h.boxes().empty()) << what;  // the caller reports it
                EXPECT_EQ(en.params.lines(), std::vector<std::string>{"z = 1"}) << what;
                EXPECT_EQ(en.calc.last_value, 42.0) << what;
                EXPECT_TRUE(result_refused(en, row.value)) << what;
                continue;
            }
            // The name's line comes after z's: add_para's index.
            EXPECT_EQ(r, CalcCode{1}) << what;
            EXPECT_EQ(out, text) << what;
            EXPECT_EQ(h.result, text) << what;
            EXPECT_EQ(en.calc.last_result, text) << what;
            EXPECT_EQ(result_boxes(h), 1) << what;
            EXPECT_TRUE(std::bit_cast<uint64_t>(en.calc.last_value) ==
                        std::bit_cast<uint64_t>(row.value))
                << what;
            EXPECT_FALSE(result_refused(en, row.value)) << what;
            const std::string line = "a[3] = " + text;
            ASSERT_EQ(en.params.lines(), (std::vector<std::string>{"z = 1", line})) << what;
            // The value noted beside the line is the one its text reads as.
            double as_text = 0.0;
            ASSERT_TRUE(read_as_text(line, "a[3]", as_text)) << what;
            const double* noted = nullptr;
            en.params.read([&](const ParamTable& t) {
                noted = t.noted(1);
                return 0;
            });
            ASSERT_NE(noted, nullptr) << what;
            EXPECT_EQ(std::bit_cast<uint64_t>(*noted), std::bit_cast<uint64_t>(as_text)) << what;
            EXPECT_EQ(std::bit_cast<uint64_t>(shown), std::bit_cast<uint64_t>(as_text)) << what;
            EXPECT_EQ(std::bit_cast<uint64_t>(number_value(text)), std::bit_cast<uint64_t>(as_text))
                << what;

            // Without a text that anyone sees, only the value it reads as.
            testing::FakeHost quiet_host;
            Engine quiet{quiet_host};
            set_form(quiet, forms[f]);
            double alone = -1.0;
            ResultTo value_only;
            value_only.shown = &alone;
            EXPECT_EQ(deliver_result(quiet, row.value, value_only), result_delivered) << what;
            EXPECT_EQ(std::bit_cast<uint64_t>(alone), std::bit_cast<uint64_t>(as_text)) << what;
            EXPECT_TRUE(quiet_host.effects.empty()) << what;
            EXPECT_TRUE(quiet.params.lines().empty()) << what;
        }
    }
}

// A sum (sigma()) keeps to its display form: a value that form cannot write
// is refused without a text, where a calculation writes the exponent form.
TEST_F(Deliver, SumsKeepToTheirDisplayForm) {
    for (const Row& row : rows) {
        for (size_t f = 0; f < form_count; ++f) {
            const std::string cell = row.texts[f];
            const bool refused = cell[0] == '!' || cell[0] == '~';
            const std::string text = refused ? cell.substr(1) : cell;
            const std::string what = text + " in column " + std::to_string(f);
            testing::FakeHost h;
            Engine en{h};
            set_form(en, forms[f]);
            ResultTo to;
            to.box = true;
            to.name = "s";
            to.form_only = true;
            const CalcCode r = deliver_result(en, row.value, to);
            EXPECT_EQ(result_refused(en, row.value, true), refused) << what;
            if (refused) {
                EXPECT_EQ(r, calcd_not_text) << what;
                EXPECT_TRUE(en.params.lines().empty()) << what;
                EXPECT_EQ(result_boxes(h), 0) << what;
                // Only a text that lies past the largest double is named.
                EXPECT_EQ(en.msg, cell[0] == '!' && forms[f].form == DispForm::exponent
                                      ? "NUMBER OVER RANGE : " + text
                                      : "")
                    << what;
                continue;
            }
            EXPECT_EQ(r, result_delivered) << what;  // the first line
            EXPECT_EQ(h.result, text) << what;
            EXPECT_EQ(en.params.lines(), std::vector<std::string>{"s = " + text}) << what;
        }
    }
}

TEST_F(Deliver, ValuesThatAreNotFiniteAreRefused) {
    constexpr double inf = std::numeric_limits<double>::infinity();
    for (const double v : {inf, -inf, std::numeric_limits<double>::quiet_NaN()}) {
        for (const bool form_only : {false, true}) {
            testing::FakeHost h;
            Engine en{h};
            ResultTo to;
            to.box = true;
            to.name = "x";
            to.form_only = form_only;
            EXPECT_EQ(deliver_result(en, v, to), calcd_not_text) << v;
            EXPECT_TRUE(result_refused(en, v, form_only)) << v;
            EXPECT_EQ(en.msg, form_only ? "" : "NUMBER OVER RANGE : NaN") << v;
            EXPECT_TRUE(h.effects.empty()) << v;
            EXPECT_TRUE(en.params.lines().empty()) << v;
        }
    }
    // Only a value past 1e308 is looked at twice.
    EXPECT_FALSE(beyond_1e308(1e308));
    EXPECT_TRUE(beyond_1e308(-inf));
    EXPECT_FALSE(past_largest(1e308, 2));
    EXPECT_TRUE(past_largest(1.79e308, 2));
}

// A compiled loop holds the value and makes its texts when asked: 計算結果
// and the line then read exactly as deliver_result made them at once.
TEST_F(Deliver, DeferredTextsAreTheImmediateOnes) {
    for (const Row& row : rows) {
        for (size_t f = 0; f < form_count; ++f) {
            const std::string cell = row.texts[f];
            if (cell[0] == '!') continue;  // a loop hands such a value over
            const std::string text = cell[0] == '~' ? cell.substr(1) : cell;
            const std::string what = text + " in column " + std::to_string(f);
            testing::FakeHost h;
            Engine en{h};
            set_form(en, forms[f]);
            EXPECT_EQ(format_result(en, row.value), text) << what;

            HeldResult held;
            held.hold(1.0);
            held.hold(row.value);  // the last value held is shown
            EXPECT_EQ(result_boxes(h), 0) << what;
            held.show(en);
            held.show(en);  // once
            EXPECT_EQ(result_boxes(h), 1) << what;
            EXPECT_EQ(h.result, text) << what;
            EXPECT_EQ(en.calc.last_result, text) << what;

            std::string line = "a[3] = ", scratch;
            append_result(en, row.value, line, scratch);
            EXPECT_EQ(line, "a[3] = " + text) << what;

            const std::string name = "a[3]";
            const double stored = round_digits(row.value, shown_digits(en.settings));
            HeldLine lines[] = {
                held_result_line(en, name, row.value, stored, nullptr, nullptr, true)};
            EXPECT_EQ(lines[0].text, text) << what;
            write_held(en, lines, 1);
            EXPECT_TRUE(lines[0].written) << what;
            // The line as deliver_result stores it, with the same value noted.
            testing::FakeHost now_host;
            Engine now{now_host};
            set_form(now, forms[f]);
            ResultTo to;
            to.name = name;
            ASSERT_TRUE(ok(deliver_result(now, row.value, to))) << what;
            EXPECT_EQ(en.params.lines(), now.params.lines()) << what;
            const double* a = nullptr;
            const double* b = nullptr;
            en.params.read([&](const ParamTable& t) { return a = t.noted(0), 0; });
            now.params.read([&](const ParamTable& t) { return b = t.noted(0), 0; });
            ASSERT_TRUE(a && b) << what;
            EXPECT_EQ(std::bit_cast<uint64_t>(*a), std::bit_cast<uint64_t>(*b)) << what;
        }
    }
}

// A store the batch store refuses comes after 計算結果 showed the value, as
// add_para reports it.
TEST_F(Deliver, AStoreRefusedAfterTheValueWasShown) {
    std::vector<std::string> lines;
    for (int i = 0; i < 100; ++i)
        lines.push_back("p" + std::to_string(i) + " = " + std::to_string(i));
    e.params.set_lines(lines);
    e.settings.after = 1;
    ASSERT_TRUE(ok(batch_begin(e)));
    ResultTo to;
    to.box = true;
    to.name = "fresh";
    EXPECT_EQ(deliver_result(e, 2.0, to), carry_as<CalcCode>(param_store_full));
    EXPECT_EQ(host.result, "2.0000E0");
    ASSERT_EQ(host.boxes().size(), 1u);
    EXPECT_EQ(host.boxes()[0].text, "パラメータの個数が制限を越えました");
    batch_end(e);
}

// read()'s fields are stored as they stand; the value noted beside such a
// line is the one its text reads as, and a text that reads as no number has
// none noted and stays unreadable.
TEST_F(Deliver, TextsAreStoredAsTheyStand) {
    const char* fields[] = {"5",
                            "-3.25",
                            "1e3",
                            "+7",
                            "0.000001",
                            "12345678901234567",
                            "1.5E-300",
                            "4.7k",
                            ".5",
                            "1.",
                            "1234567890123456789012345",
                            "1e999"};
    for (const char* field : fields) {
        testing::FakeHost h;
        Engine en{h};
        ASSERT_EQ(deliver_text(en, "v", field), CalcCode{0}) << field;
        const std::string line = std::string("v = ") + field;
        ASSERT_EQ(en.params.lines(), std::vector<std::string>{line}) << field;
        double as_text = 0.0, read = 0.0;
        NumClass cls = num_other;
        const bool text_ok = read_as_text(line, "v", as_text);
        EXPECT_EQ(pv_number(en, "v", read, cls), text_ok) << field;
        const double* noted = nullptr;
        en.params.read([&](const ParamTable& t) { return noted = t.noted(0), 0; });
        EXPECT_EQ(noted != nullptr, text_ok) << field;
        if (text_ok)
            EXPECT_EQ(std::bit_cast<uint64_t>(read), std::bit_cast<uint64_t>(as_text)) << field;
        EXPECT_TRUE(h.effects.empty()) << field;
    }
}

}  // namespace
}  // namespace qv
