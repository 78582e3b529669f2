// SPDX-License-Identifier: GPL-3.0-or-later
// Rounding a double to a count of significant decimal digits without a text.
#pragma once

namespace qv {

// The value that reading value's text of `digits` significant digits in the
// exponent form gives (ftoa_f, then atof): digits is clamped to 1..15, zero
// loses its sign, a value that is not finite comes back unchanged.
double round_digits(double value, int digits);

// The same through the text itself: the reference the fast path falls back to.
double round_digits_by_text(double value, int digits);

}  // namespace qv
