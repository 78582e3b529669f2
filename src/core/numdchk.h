// SPDX-License-Identifier: GPL-3.0-or-later
// numdchk: number classes of a text.
#pragma once

#include <iosfwd>
#include <string>
#include <string_view>

namespace qv {

// Classes of a number text, no result codes: the two that are no number lie
// below num_other, the numbers above it.
enum class NumClass : int {
    num_bad_real = -2,  // only + - 0-9 . e E, but no real
    num_bad_sign = -1,  // signs and digits, a sign not first
    num_other = 0,      // some other character (a name, a unit suffix)
    num_integer = 1,    // digits with an optional leading sign
    num_real = 2,       // digits with '.' and/or an exponent
    num_hex = 3,        // 0x / 0X and hexadecimal digits
};
using enum NumClass;

// The classes the evaluator computes with: decimal integers and reals.
inline bool is_numeric_class(NumClass c) {
    return c == num_integer || c == num_real;
}

// Classifies text as a number. For a hexadecimal text the decimal value is
// written to *out when out is given (it may be the text itself).
NumClass numdchk(std::string_view text, std::string* out = nullptr);

// A class written as its number (for test reports).
std::ostream& operator<<(std::ostream& os, NumClass c);

}  // namespace qv
