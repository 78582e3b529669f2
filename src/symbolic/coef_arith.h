// SPDX-License-Identifier: GPL-3.0-or-later
// Numeric coefficients of the symbolic engine: integers are exact at any size
// (GMP), reals carry the 14 significant digits of intermediate values (the
// user's `digit` is for shown results only). A mix of both is a real.
#pragma once

#include <gmpxx.h>

#include <string>
#include <string_view>

#include "core/engine.h"
#include "core/result_codes.h"

namespace qv {

inline constexpr int coef_digits = 14;

// The text of a coefficient value: an integer in decimal while it is exact in
// a double, else the 14-digit exponent form without trailing zeros ("1.5",
// "1.234567E-1", "1E20"). Empty for a value no text can hold (inf, NaN).
std::string coef_text(double v);

// The 14-digit exponent form of coef_text alone, for any finite value (also
// an integral one: 13 is "1.3E1" here). Empty for inf and NaN.
std::string coef_real_text(double v);

// An integer text (an optional sign, decimal digits) read exactly. False for
// anything else.
bool read_integer(std::string_view text, mpz_class& out);

// The decimal text of an integer, in full.
std::string integer_text(const mpz_class& v);

// The decimal digits of the magnitude held in n > 0 normalised limbs, as
// mpz_get_str writes them but without a NUL, from at on; returns their end.
// A few limbs are cut into runs of 19 digits without GMP's conversion.
char* magnitude_digits(char* at, const mp_limb_t* limbs, mp_size_t n);

// The double nearest to an integer, as its text reads with atof.
double integer_value(const mpz_class& v);

// a op b for + - * of two integer texts, exactly, and for / when the
// quotient is an integer. False (out untouched) for anything else, which is
// computed on doubles.
bool integer_arith(char op, std::string_view a, std::string_view b, std::string& out);

// A chain of numeric factors joined by '*' and '/' as a coefficient text, as
// calc_md computes it but without rounding to `digit` (integers exactly,
// a quotient with a remainder as a real), with the results of
// calc_md: md_integer, md_fraction (a real), md_invalid (reported by calc_md),
// md_unwritable.
CalcCode coef_md(Engine& e, std::string_view text, std::string& out);

}  // namespace qv
