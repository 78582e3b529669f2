// SPDX-License-Identifier: GPL-3.0-or-later
// The term form of symbolic texts: splitting terms, combining and cancelling them.
#pragma once

#include <gmpxx.h>

#include <string>
#include <vector>

#include "core/engine.h"
#include "core/result_codes.h"

namespace qv {

// A seq is a sum of signed terms written as one text (+3*a*b-2*x/(a+b)+5); a
// term array holds its terms. The sizes the routines are given bound the
// length of the texts they may write, with room for an end mark: a text of n
// characters fits a size of n + 1.
using TermArray = std::vector<std::string>;
using StringMatrix = std::vector<std::vector<std::string>>;

// A failure because a text did not fit its buffer: marked, so that a command
// can tell it from failures a larger buffer would only repeat. Returns code.
inline SymCode out_of_room(Engine& e, SymCode code) {
    e.symbolic.out_of_room = true;
    return code;
}

// Number of term buffers every splitting routine allots for a seq of len bytes.
inline int term_count_for(size_t len) {
    return static_cast<int>(len / 2) + 1;
}

// Splits a seq into its terms (blanks are removed from text first). Returns the
// number of terms, 0 for an empty text, strm_too_many (more than n terms),
// strm_too_long (a term too long for a buffer of s bytes), or
// code_alloc_failure. A single unsigned term gets a '+'.
inline constexpr SymCode strm_too_many{-2};
inline constexpr SymCode strm_too_long{-3};
SymCode getstrm(Engine& e, std::string& text, TermArray& strm, int n, int s);

// getstrm with the term buffers a seq of its length needs, each long enough
// for any of its terms (and at least the symbolic buffer length): the split
// fails only for a text that is no seq.
SymCode split_seq(Engine& e, std::string& seq, TermArray& strm);

// The numeric coefficient of a term. Returns cnum_number when the whole term is
// a number (term is replaced by its value), cnum_integer (ival, exact), cnum_real
// (dval); rest receives the term after the coefficient with its '*' or '/'
// first. cnum_too_long: a part longer than size allows, cnum_invalid: an
// invalid coefficient (both reported).
inline constexpr SymCode cnum_number{0};
inline constexpr SymCode cnum_integer{1};
inline constexpr SymCode cnum_real{2};
inline constexpr SymCode cnum_too_long{-1};
inline constexpr SymCode cnum_invalid{-2};
SymCode getcnum(Engine& e, std::string& term, std::string& num, std::string& rest, int size,
                mpz_class& ival, double& dval);

// Combines like terms; integer coefficients are summed exactly at any size, real ones
// written with 14 significant digits. Returns the new length, comtrm_unsplit
// (a split or coefficient failure), comtrm_term_too_long (a combined term),
// comtrm_too_long (the joined seq, for size).
inline constexpr SymCode comtrm_unsplit{-2};
inline constexpr SymCode comtrm_term_too_long{-3};
inline constexpr SymCode comtrm_too_long{-4};
SymCode comtrm(Engine& e, std::string& seq, int size);

// Removes unit coefficients and unit factors; returns the new length.
int del1fac(std::string& seq);

// Cancels equal terms of opposite sign and drops terms with a zero factor,
// joining the rest into out. Returns its length, canc_zero_in_bracket
// (reported), canc_too_long (out, for size).
inline constexpr SymCode canc_zero_in_bracket{-2};
inline constexpr SymCode canc_too_long{-3};
SymCode canctrm(Engine& e, std::string& out, int size, TermArray& strm, int n);

// Sums the integer constant terms into one constant written last. 0 on
// success; icalc_over (with its own box) when the seq cannot be split or does
// not fit.
inline constexpr SymCode icalc_over{-1};
SymCode icalcseq(Engine& e, std::string& seq, int size);

// Sorts the factors of every term in byte order, leaving the sorted terms in
// strm. Returns the number of terms, srtfac_unsplit, srtfac_too_many (factors).
inline constexpr SymCode srtfac_unsplit{-1};
inline constexpr SymCode srtfac_too_many{-2};
SymCode srtfac(Engine& e, std::string& seq, TermArray& strm, int n, int s);

// The factors common to every term, as "*f1*f2...". Returns the list's length
// (0 when there is none) or cmv_unsplit when the seq cannot be split.
inline constexpr SymCode cmv_unsplit{-1};
SymCode getcmv(Engine& e, std::string& seq, std::string& out);

// The common denominator as a divisor list "d1&d2&...&". 0 on success (empty
// list when there is no divisor), dvd_failed: a split failure or a list too
// long for size.
inline constexpr SymCode dvd_failed{-1};
SymCode getdvd(Engine& e, std::string& seq, std::string& out, int size);

}  // namespace qv
