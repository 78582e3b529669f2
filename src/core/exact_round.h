// SPDX-License-Identifier: GPL-3.0-or-later
// Rounding a double to a count of significant decimal digits without a text.
#pragma once

#include <cmath>
#include <cstdint>

namespace qv {

// The value that reading value's text of `digits` significant digits in the
// exponent form gives (ftoa_f, then atof): digits is clamped to 1..15, zero
// loses its sign, a value that is not finite comes back unchanged.
double round_digits(double value, int digits);

// round_digits(value, 14) for the steps of a flat plan: a non-zero integer
// below 10^14 is its own 14-digit text, answered without a call.
inline double round_digits_14(double value) {
    const double a = std::fabs(value);
    if (a < 1.0E14 && a >= 1.0 && a == static_cast<double>(static_cast<int64_t>(a))) return value;
    return round_digits(value, 14);
}

// The digits of a positive finite magnitude rounded to `digits` (1..15) as an
// integer n with magnitude ~ n * 10^-k: n has `digits` digits, or is
// 10^digits where rounding carried. False where only the text route can tell
// (an exact half of the scaled value, a scale beyond 10^22).
bool round_digits_scaled(double magnitude, int digits, double& n, int& k);

// The same through a text of the C++ library's correctly rounded digits
// (std::to_chars), read back: the route the fast path falls back to.
double round_digits_by_text(double value, int digits);

}  // namespace qv
