// SPDX-License-Identifier: GPL-3.0-or-later
// The determinant solver: a system of n linear equations in n variables solved
// by Cramer's rule, both determinants written out by cofactor expansion as
// nested text and then brought into term form by the symbolic engine.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/engine.h"
#include "core/result_codes.h"
#include "symbolic/term_form.h"

namespace qv {

// Fills row r of the coefficient matrix a (n x n, elements empty beforehand)
// from one normalised left side: element (r, j) receives the signed
// coefficients of names[j], "0" when the variable does not occur. A variable
// counts only as a whole factor of a term. cap is the element capacity E; it
// is raised to what the left side's coefficients need. Returns n, 0 for an
// empty left side (row untouched), or a failure below (all reported).
inline constexpr LinCode seta_elem_over{-1};  // "m_lng over"
inline constexpr LinCode seta_too_many{-2};   // "STRM_SIZ Over": too many terms
inline constexpr LinCode seta_too_long{-3};   // "SEQ_LNG Over": a term too long
// "Illegal Term": a term that is not a coefficient free of the variables
// times one variable.
inline constexpr LinCode seta_bad_term{-4};
LinCode set_a(Engine& e, const std::string& left, const std::vector<std::string>& names, int n,
              StringMatrix& a, int cap, int r);

// The n x n corner of from into to (both at least n x n), for a minor's work copy.
LinCode copy_mtrx(const StringMatrix& from, StringMatrix& to, int n);
// Empties column c of the n x n matrix m: 0, or delcolm_bad_column (reported)
// for a column outside the matrix.
inline constexpr LinCode delcolm_bad_column{-1};
LinCode delcolm(Engine& e, StringMatrix& m, int n, int c);

// The determinant capacity L: at least (S / 2 + 1) x n x n x 6, S the summed
// length of row 0 of a, and enough for the written-out cofactor expansion and
// the fully expanded products of every row of a and of the right sides b, so
// that no system fails for a capacity sized from its first row only. Computed
// in 64 bits; a first attempt is cut at det_capacity_most, so that a system
// whose texts run to many megabytes is solved only after the user agreed to
// enlarge the buffers (det_capacity_needed, then twice that each time).
inline constexpr int64_t det_capacity_most = int64_t{1} << 22;
// The longest determinant text: the symbolic engine's lengths are ints, and
// its buffers are twice a text and more.
inline constexpr int64_t det_text_most = int64_t{INT32_MAX / 4};
int64_t det_capacity(const StringMatrix& a, int n, const std::vector<std::string>& b);
// The same bound without the first attempt's cut, up to det_text_most.
int64_t det_capacity_needed(const StringMatrix& a, int n, const std::vector<std::string>& b);
// The capacity of the attempt after one that ran out at capacity l.
int64_t det_capacity_enlarged(int64_t l, int64_t needed);

// An element that is the number zero ("0", "+0", "0.0"; not "0.5" or "0*a"):
// it has no product in an expansion.
bool zero_element(const std::string& el);

// The expansion of the minor that marker stands for, along row d of work (whose
// struck columns are empty), into out. Returns the length written or
// sdet_too_long when it reaches the capacity cap (reported).
inline constexpr LinCode sdet_too_long{-1};
LinCode sdet(Engine& e, const StringMatrix& work, int n, int d, const std::string& marker,
             std::string& out, int64_t cap);

// One expansion pass over the determinant text det of capacity l: every minor
// marker of m's minors is replaced by its expansion one row further down.
// Returns the new length, a failure below (reported) or code_alloc_failure.
inline constexpr LinCode smtrix_markers_over{-1};  // "DOL_SIZ Over": too many minor markers
// "dollng Over": a marker too long; or a marker naming no column, or a minor
// that cannot be expanded.
inline constexpr LinCode smtrix_bad_marker{-2};
inline constexpr LinCode smtrix_too_long{-3};  // "detbf detlng Over": the text reaches l
LinCode smtrix(Engine& e, const StringMatrix& m, int n, std::string& det, int64_t l);

// Cramer's rule over a (n x n) and the right sides b: appends five lines per
// variable to the expression data (name "  =", numerator, "/", denominator,
// ";"). mtrx_done after a solution for n >= 2, after the dependent-equations
// message and for n <= 0; mtrx_single for n = 1; a failure below (reported);
// code_alloc_failure. Elements are held at their own length, so a right side
// longer than the element capacity of a takes a longer element in the
// numerator matrix.
inline constexpr LinCode mtrx_done{0};
inline constexpr LinCode mtrx_single{1};
// The first level of a determinant too long; also the cancelling of the
// common factors of a solution failed.
inline constexpr LinCode mtrx_too_long{-1};
inline constexpr LinCode mtrx_uncancelled{-1};
inline constexpr LinCode mtrx_unwritten{-2};   // an empty element, or an expansion pass failed
inline constexpr LinCode mtrx_zeros_left{-3};  // del0trm failed on a determinant
inline constexpr LinCode mtrx_unexpanded{-4};  // a determinant could not be multiplied out
LinCode mtrxaslv(Engine& e, const StringMatrix& a, int n, const std::vector<std::string>& b,
                 const std::vector<std::string>& names);

// One attempt of mtrxaslv at a given capacity, for the callers that offer to
// enlarge it: the lines of the variables before first were appended by an
// earlier attempt and are not appended again.
struct SolveAttempt {
    int64_t capacity = 0;  // the determinant capacity L; 0: det_capacity()
    size_t first = 0;      // the first variable whose lines are appended
    // set by mtrxaslv
    int64_t used = 0;               // the capacity this attempt had
    int64_t needed = 0;             // det_capacity_needed() of the system
    size_t failed = 0;              // the variable whose determinants failed
    bool capacity_reached = false;  // it failed because a text outgrew L
};
LinCode mtrxaslv(Engine& e, const StringMatrix& a, int n, const std::vector<std::string>& b,
                 const std::vector<std::string>& names, SolveAttempt& attempt);

}  // namespace qv
