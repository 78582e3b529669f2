// SPDX-License-Identifier: GPL-3.0-or-later
// The determinant solver: a system of n linear equations in n variables solved
// by Cramer's rule, both determinants written out by cofactor expansion as
// nested text and then brought into term form by the symbolic engine.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/engine.h"
#include "symbolic/term_form.h"

namespace qv {

// Fills row r of the coefficient matrix a (n x n, elements empty beforehand)
// from one normalised left side: element (r, j) receives the signed
// coefficients of names[j], "0" when the variable does not occur. A variable
// counts only as a whole factor of a term. cap is the element capacity E; it
// is raised to what the left side's coefficients need. Returns n, 0 for an
// empty left side (row untouched), -1 "m_lng over", -2 "STRM_SIZ Over",
// -3 "SEQ_LNG Over", -4 "Illegal Term" (a term that is not a coefficient
// free of the variables times one variable) (all reported).
int set_a(Engine& e, const std::string& left, const std::vector<std::string>& names, int n,
          StringMatrix& a, int cap, int r);

// The determinant capacity L: at least (S / 2 + 1) x n x n x 6, S the summed
// length of row 0 of a, and enough for the written-out cofactor expansion and
// the fully expanded products of every row of a and of the right sides b, so
// that no system fails for a capacity sized from its first row only. Computed
// in 64 bits and cut at det_capacity_most.
inline constexpr int64_t det_capacity_most = int64_t{1} << 22;
int64_t det_capacity(const StringMatrix& a, int n, const std::vector<std::string>& b);

// An element that is the number zero ("0", "+0", "0.0"; not "0.5" or "0*a"):
// it has no product in an expansion.
bool zero_element(const std::string& el);

// The expansion of the minor that marker stands for, along row d of work (whose
// struck columns are empty), into out. Returns the length written or -1 when
// it reaches the capacity cap (reported).
int sdet(Engine& e, const StringMatrix& work, int n, int d, const std::string& marker,
         std::string& out, int64_t cap);

// One expansion pass over the determinant text det of capacity l: every minor
// marker of m's minors is replaced by its expansion one row further down.
// Returns the new length, -1, -2, -3 (reported) or -100 (memory).
int smtrix(Engine& e, const StringMatrix& m, int n, std::string& det, int64_t l);

// Cramer's rule over a (n x n) and the right sides b: appends five lines per
// variable to the expression data (name "  =", numerator, "/", denominator,
// ";"). 0 after a solution for n >= 2 and after the dependent-equations
// message, 1 for n = 1, 0 for n <= 0, -1 to -4 on a reported failure, -100
// memory. Elements are held at their own length, so a right side longer than
// the element capacity of a takes a longer element in the numerator matrix.
int mtrxaslv(Engine& e, const StringMatrix& a, int n, const std::vector<std::string>& b,
             const std::vector<std::string>& names);

}  // namespace qv
