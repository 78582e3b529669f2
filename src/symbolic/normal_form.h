// SPDX-License-Identifier: GPL-3.0-or-later
// The normal form of an equation: fractions cleared, chosen variables on the left.
#pragma once

#include <string>
#include <vector>

#include "core/engine.h"
#include "core/result_codes.h"

namespace qv {

// The buffer that Forming and the linear solver give each side of an
// equation, in lengths of the selection: clearing the fractions multiplies
// the sides, so that formed sides are often several times as long.
inline constexpr long long equation_room = 16;

// Expands a seq and clears its own denominators. 0 (dlist empty) when it has
// none, otherwise the result of fproduct; expand's negative code; ratseq_failed
// when the divisor list or the product fails.
inline constexpr SymCode ratseq_failed{-1};
SymCode ratseq(Engine& e, std::string& seq, int size, std::string& dlist, int dsize);

// Multiplies every term by the divisors of dlist ("d1&d2&"). Returns the new
// length, fprod_unsplit, fprod_product_failed, fprod_too_long (the result does
// not fit), or code_alloc_failure.
inline constexpr SymCode fprod_unsplit{-1};
inline constexpr SymCode fprod_product_failed{-2};
inline constexpr SymCode fprod_too_long{-10};
SymCode fproduct(Engine& e, std::string& seq, int size, const std::string& dlist);

// Cancels the factors common to every term of both sides, except those that
// hold one of the names in keep. delcomv_removed, delcomv_none, delcomv_failed
// (a side could not be analysed).
inline constexpr SymCode delcomv_removed{1};
inline constexpr SymCode delcomv_none{0};
inline constexpr SymCode delcomv_failed{-1};
SymCode delcomv(Engine& e, std::string& left, std::string& right,
                const std::vector<std::string>& keep = {});

// Clears the fractions of the equation left = right (each side in a buffer of
// size bytes). Factors common to both sides are cancelled unless they hold one
// of vars, the chosen variables: the equation keeps every solution. 0 on
// success, else the failing step's code (flatseq_failed for its own steps).
inline constexpr SymCode flatseq_failed{-1};
SymCode flatseq(Engine& e, std::string& left, std::string& right, int size,
                const std::vector<std::string>& vars);

// Moves every term with one of the variables to the left side, all others to
// the right. 0 on success, formseq_failed when it cannot be done or the user
// declines to go on, or code_alloc_failure. size is the caller's buffer of
// each side.
inline constexpr SymCode formseq_failed{-1};
SymCode formseq(Engine& e, std::string& left, std::string& right,
                const std::vector<std::string>& names, int count, int size);

}  // namespace qv
