// SPDX-License-Identifier: GPL-3.0-or-later
// Number texts into doubles, independent of the process locale.
#pragma once

#include <string_view>

namespace qv {

// The value of the number at the start of text, as the C library's atof reads it
// (blanks, a sign, a decimal or 0x-hexadecimal number, inf, nan; 0 when there is
// none) but independent of the process locale.
double atof(std::string_view text);

// The value of a result text in any display form: the commas of the integer
// form with delimiters ("1,234") are skipped, the rest is read as atof reads it.
double number_value(std::string_view text);

// The integer at the start of text, as atol reads it (saturating).
long atol(std::string_view text);

}  // namespace qv
