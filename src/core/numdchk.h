// SPDX-License-Identifier: GPL-3.0-or-later
// numdchk: number classes of a text.
#pragma once

#include <string>
#include <string_view>

namespace qv {

// Classes of a number text.
inline constexpr int num_hex = 3;        // 0x / 0X and hexadecimal digits
inline constexpr int num_real = 2;       // digits with '.' and/or an exponent
inline constexpr int num_integer = 1;    // digits with an optional leading sign
inline constexpr int num_other = 0;      // some other character (a name, a unit suffix)
inline constexpr int num_bad_sign = -1;  // signs and digits, a sign not first
inline constexpr int num_bad_real = -2;  // only + - 0-9 . e E, but no real

// The classes the evaluator computes with: decimal integers and reals.
inline bool is_numeric_class(int c) {
    return c == num_integer || c == num_real;
}

// Classifies text as a number. For a hexadecimal text the decimal value is
// written to *out when out is given (it may be the text itself).
int numdchk(std::string_view text, std::string* out = nullptr);

}  // namespace qv
