// SPDX-License-Identifier: GPL-3.0-or-later
// ftoa_f, del_zero, the short exponent form and the display forms.
#pragma once

#include <string>

#include "core/result_codes.h"
#include "core/settings.h"

namespace qv {

// ftoa_f's dgt_auto, as the setting of that name: the integer forms use the
// digits given, or 14.
inline constexpr int digits_given = 0;
inline constexpr int digits_auto = 1;

// Results of ftoa_f; on failure out holds the special text.
inline constexpr CalcCode ftoa_ok{0};
inline constexpr CalcCode ftoa_nan{-1};       // "NAN"
inline constexpr CalcCode ftoa_infinity{-2};  // "INFINITY"
inline constexpr CalcCode ftoa_small_buffer{-10};
inline constexpr CalcCode ftoa_too_long{-20};  // "TOO LONG" or "DELIMITTER ERROR"

// Writes value as text in a display form; size plays the part of the caller's
// buffer (at least 22 bytes with its NUL), so the text stays below size.
CalcCode ftoa_f(double value, std::string& out, int digits, int size, DispForm disp_form,
                int dgt_auto);

// ftoa_f's text of a finite value in the exponent form, appended to out (a
// caller building a longer text writes it in place).
void append_exponent_form(double value, int digits, std::string& out);

// If text holds a '.', removes trailing zeros and then a '.' left last.
void del_zero(std::string& text);

// An exponent-form text of ftoa_f in its shortest form: the mantissa with
// del_zero applied, and the exponent ("E-5"; empty for E0 and for a text
// without one).
struct ShortNumber {
    std::string mantissa;
    std::string exponent;
};
ShortNumber short_exponent_form(const std::string& text);

}  // namespace qv
