// SPDX-License-Identifier: GPL-3.0-or-later
// Numeric coefficients of the symbolic engine: integers are exact while they
// fit a double's 53 bits, reals carry the 14 significant digits of
// intermediate values (the user's `digit` is for shown results only).
#pragma once

#include <string>
#include <string_view>

#include "core/engine.h"

namespace qv {

inline constexpr int coef_digits = 14;

// The text of a coefficient value: an integer in decimal while it is exact in
// a double, else the 14-digit exponent form without trailing zeros ("1.5",
// "1.234567E-1", "1E20"). Empty for a value no text can hold (inf, NaN).
std::string coef_text(double v);

// The 14-digit exponent form of coef_text alone, for any finite value (also
// an integral one: 13 is "1.3E1" here). Empty for inf and NaN.
std::string coef_real_text(double v);

// A chain of numeric factors joined by '*' and '/' as a coefficient text, as
// calc_md computes it but without rounding to `digit`, with the results of
// calc_md: md_integer, md_fraction (a real), md_invalid (reported by calc_md),
// md_unwritable.
int coef_md(Engine& e, std::string_view text, std::string& out);

}  // namespace qv
