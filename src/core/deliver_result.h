// SPDX-License-Identifier: GPL-3.0-or-later
// A computed value on its way to where it is seen and kept: its refusal, its
// text in the user's display form and digits, 計算結果 and the parameter line,
// at once or, for a compiled loop, the value now and the text when asked.
#pragma once

#include <cmath>
#include <string>
#include <string_view>

#include "core/calcd.h"
#include "core/engine.h"
#include "core/exact_round.h"
#include "core/number_format.h"
#include "core/parameters.h"
#include "core/result_codes.h"

namespace qv {

// The digit count of a result text in the current display form: the value a
// result text reads back as is round_digits(value, shown_digits(s)).
int shown_digits(const Settings& s);

// The result text of a value in the user's display form, as a calculation
// shows and stores it. A value the integer forms cannot hold (1E21, 1E-25)
// is written in the exponent form with the digits the integer form would have
// shown, so that the text still reads back as the value; only a value that is
// not finite has no text ("NaN").
std::string format_result(const Engine& e, double v);
// format_result into out, whose storage is reused.
void format_result_into(const Engine& e, double v, std::string& out);
// format_result's text appended to out: the exponent form written in place
// (inline: a compiled loop writes an array's elements this way), scratch
// holding the other forms' text on the way.
void append_formatted(const Engine& e, double v, std::string& out, std::string& scratch);
inline void append_result(const Engine& e, double v, std::string& out, std::string& scratch) {
    if (e.settings.disp_form == DispForm::exponent && std::isfinite(v)) {
        append_exponent_form(v, e.settings.digit, out);
        return;
    }
    append_formatted(e, v, out, scratch);
}

// A value no result text holds: infinite, or its text at `digits` lies past
// the largest double (1.7977E308 at five digits) and would read back as no
// number. deliver_result refuses a NaN too, which no evaluation delivers.
// Every other value pays one compare (beyond_1e308); a caller that asks it of
// every value it computes (a compiled loop) writes the two steps out, so that
// it reads its digits only past the compare.
[[gnu::always_inline]] inline bool beyond_1e308(double v) {
    return std::fabs(v) > 1.0e308;
}
[[gnu::cold]] bool text_past_largest(double v, int digits);
[[gnu::always_inline]] inline bool past_largest(double v, int digits) {
    return beyond_1e308(v) && text_past_largest(v, digits);
}

// Where deliver_result takes a value.
struct ResultTo {
    bool box = false;             // 計算結果 shows it, and it is the last result text
    std::string_view name{};      // the parameter it is stored to ("" for none)
    ParamSlot* where = nullptr;   // name's line, kept as add_para keeps it
    std::string* text = nullptr;  // receives the result text
    double* shown = nullptr;      // receives the value the result text reads back as
    // A sum is refused where the display form itself cannot write it (an
    // integer form and 1E21), instead of being written in the exponent form.
    bool form_only = false;
};

// No name to store the value to: it was delivered.
inline constexpr CalcCode result_delivered{0};

// Delivers a computed value: refuses one past_largest (or, with form_only,
// one the display form cannot write), else keeps it as the last value, shows
// its text in 計算結果 (box) and stores "name = text" with the value it reads
// back as noted beside it, so that no one reads the text back. The text is
// made only where it goes somewhere (box, name or text); shown alone gets
// the value without a text.
// Returns calcd_not_text for a refused value, with e.msg "NUMBER OVER RANGE :
// text" when the text lies past the largest double (nothing reported, shown
// or stored), else add_para's result with a name (the line, or its reported
// failure, after the box was shown), else result_delivered.
CalcCode deliver_result(Engine& e, double value, const ResultTo& to);

// deliver_result's refusal alone, for a caller that hands the value to a
// route that reports it.
bool result_refused(const Engine& e, double value, bool form_only = false);

// A value given as its text, such as a field read() took from a file, stored
// as it stands: "name = text", with the number the line reads back as noted
// beside it where the text reads as one. add_para's result.
CalcCode deliver_text(Engine& e, std::string_view name, std::string_view text);

// The result text shown now: in 計算結果 and as the last result.
void show_result_text(Engine& e, std::string text);

// A result delivered without its text yet (a compiled loop's): the value
// now, 計算結果 when the window's frame or the end asks, with the text
// deliver_result would have shown.
class HeldResult {
  public:
    [[gnu::always_inline]] void hold(double v) {
        value_ = v;
        pending_ = true;
    }
    void drop() { pending_ = false; }
    // Shows the value held last, once.
    void show(Engine& e);

  private:
    double value_ = 0.0;
    bool pending_ = false;
};

// The line of a parameter whose value a compiled loop held: its text made
// from the value computed (raw) as deliver_result makes it, stored being
// what that text reads back as (write_held notes it beside the line).
HeldLine held_result_line(const Engine& e, const std::string& name, double raw, double stored,
                          ParamSlot* where, const std::string* over, bool append = false);

}  // namespace qv
