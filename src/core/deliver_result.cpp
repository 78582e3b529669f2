// SPDX-License-Identifier: GPL-3.0-or-later
// deliver_result and its deferred form: one route from a computed value to
// 計算結果 and the parameter line.
#include "core/deliver_result.h"

#include <algorithm>
#include <utility>

#include "core/error_report.h"
#include "core/number_format.h"
#include "core/number_parse.h"
#include "core/text_util.h"
#include "core/unit_suffix.h"

namespace qv {

int shown_digits(const Settings& s) {
    if (s.disp_form != DispForm::exponent && s.dgt_auto) return 14;
    return std::clamp(s.digit, 1, 14);
}

std::string format_result(const Engine& e, double v) {
    std::string out;
    format_result_into(e, v, out);
    return out;
}

void format_result_into(const Engine& e, double v, std::string& out) {
    const Settings& s = e.settings;
    if (ftoa_f(v, out, s.digit, value_buf, s.disp_form, s.dgt_auto) == ftoa_ok) return;
    const int digits = s.disp_form != DispForm::exponent && s.dgt_auto ? 14 : s.digit;
    if (ftoa_f(v, out, digits, value_buf, DispForm::exponent, digits_given) != ftoa_ok) out = "NaN";
}

void append_formatted(const Engine& e, double v, std::string& out, std::string& scratch) {
    format_result_into(e, v, scratch);
    out += scratch;
}

bool text_past_largest(double v, int digits) {
    return !std::isfinite(round_digits(v, digits));
}

namespace {

bool no_text(double value, int digits) {
    return std::isnan(value) || past_largest(value, digits);
}

// The text of the display form alone (a sum's): false where it cannot write
// the value.
bool form_text(const Engine& e, double value, std::string& text) {
    const Settings& s = e.settings;
    return ftoa_f(value, text, s.digit, value_buf, s.disp_form, s.dgt_auto) == ftoa_ok;
}

}  // namespace

bool result_refused(const Engine& e, double value, bool form_only) {
    if (no_text(value, shown_digits(e.settings))) return true;
    std::string text;
    return form_only && !form_text(e, value, text);
}

CalcCode deliver_result(Engine& e, double value, const ResultTo& to) {
    const int digits = shown_digits(e.settings);
    std::string text;
    const bool wanted = to.box || !to.name.empty() || to.text;
    // (A value that is not finite has no text in the display form either.)
    if (to.form_only && !form_text(e, value, text)) return calcd_not_text;
    if (no_text(value, digits)) {
        if (!to.form_only) format_result_into(e, value, text);
        set_msg(e, "NUMBER OVER RANGE : " + text);
        return calcd_not_text;
    }
    e.calc.last_value = value;
    if (!wanted) {
        if (to.shown) *to.shown = round_digits(value, digits);
        return result_delivered;
    }
    if (!to.form_only) format_result_into(e, value, text);
    if (to.shown) *to.shown = number_value(text);
    if (to.box) show_result_text(e, text);
    CalcCode r = result_delivered;
    if (!to.name.empty()) {
        // Every display form writes the digits round_digits keeps, so the line
        // reads back as that value; one digit's exponent form ("2.E51") is no
        // number text and is left to be read.
        const double stored = round_digits(value, digits);
        r = add_para(e, to.name, text, digits > 1 ? &stored : nullptr, to.where);
    }
    if (to.text) *to.text = std::move(text);
    return r;
}

CalcCode deliver_text(Engine& e, std::string_view name, std::string_view text) {
    // As the line's value is read: without blanks, calcss, then atof of the
    // number it gives.
    std::string number;
    if (std::none_of(text.begin(), text.end(), is_blank) &&
        ss_gave_number(calcss(text, number, value_buf))) {
        const double value = atof(number);
        return add_para(e, name, text, &value);
    }
    return add_para(e, name, text);
}

void show_result_text(Engine& e, std::string text) {
    e.host.set_result_box(text);
    e.calc.last_result = std::move(text);
}

void HeldResult::show(Engine& e) {
    if (!pending_) return;
    show_result_text(e, format_result(e, value_));
    pending_ = false;
}

HeldLine held_result_line(const Engine& e, const std::string& name, double raw, double stored,
                          ParamSlot* where, const std::string* over, bool append) {
    return {&name, format_result(e, raw), stored, where, over, append, false};
}

}  // namespace qv
