// SPDX-License-Identifier: GPL-3.0-or-later
// write()'s conversion of a value into the characters of its placeholder.
#pragma once

#include <cstddef>

#include "script/write_stmt.h"

namespace qv {

// The most characters format_exp writes: a sign, a digit, the point, the
// digits after it, "E", the exponent's sign and three digits.
inline constexpr size_t write_value_most = 1 + 1 + 1 + write_precision_max + 1 + 1 + 3;

// v as printf's "%.*E" writes it with precision digits after the point
// (0 .. write_precision_max), the same characters, into out (room for
// write_value_most); the count written. The digits are exact, as the C
// library's, but made without its multi-precision arithmetic.
size_t format_exp(double v, int precision, char* out);

}  // namespace qv
