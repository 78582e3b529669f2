// SPDX-License-Identifier: GPL-3.0-or-later
// The term form of symbolic texts: splitting terms, combining and cancelling them.
#pragma once

#include <string>
#include <vector>

#include "core/engine.h"

namespace qv {

// A seq is a sum of signed terms written as one text (+3*a*b-2*x/(a+b)+5); a
// term array holds its terms. The sizes the routines are given bound the
// length of the texts they may write, with room for an end mark: a text of n
// characters fits a size of n + 1.
using TermArray = std::vector<std::string>;
using StringMatrix = std::vector<std::vector<std::string>>;

// Number of term buffers every splitting routine allots for a seq of len bytes.
inline int term_count_for(size_t len) {
    return static_cast<int>(len / 2) + 1;
}

// Splits a seq into its terms (blanks are removed from text first). Returns the
// number of terms, 0 for an empty text, -2 more than n terms, -3 a term too long
// for a buffer of s bytes. A single unsigned term gets a '+'.
int getstrm(Engine& e, std::string& text, TermArray& strm, int n, int s);

// The numeric coefficient of a term. Returns 0 when the whole term is a number
// (term is replaced by its value), 1 integer coefficient (ival), 2 real (dval);
// rest receives the term after the coefficient with its '*' or '/' first.
// -1 a part longer than size allows, -2 an invalid coefficient (reported).
int getcnum(Engine& e, std::string& term, std::string& num, std::string& rest, int size,
            long long& ival, double& dval);

// Combines like terms; integer coefficients are summed exactly, real ones
// written with 14 significant digits. Returns the new length, -2 split or coefficient failure,
// -3 a combined term too long, -4 the joined seq too long for size.
int comtrm(Engine& e, std::string& seq, int size);

// Removes unit coefficients and unit factors; returns the new length.
int del1fac(std::string& seq);

// Cancels equal terms of opposite sign and drops terms with a zero factor,
// joining the rest into out. Returns its length, -2 a zero inside a bracket
// (reported), -3 out too long for size.
int canctrm(Engine& e, std::string& out, int size, TermArray& strm, int n);

// Sums the integer constant terms into one constant written last. 0 on
// success; -1 (with its own box) when the seq cannot be split or does not fit.
int icalcseq(Engine& e, std::string& seq, int size);

// Sorts the factors of every term in byte order, leaving the sorted terms in
// strm. Returns the number of terms, -1 split failure, -2 too many factors.
int srtfac(Engine& e, std::string& seq, TermArray& strm, int n, int s);

// The factors common to every term, as "*f1*f2...". Returns the list's length
// (0 when there is none) or -1 when the seq cannot be split.
int getcmv(Engine& e, std::string& seq, std::string& out);

// The common denominator as a divisor list "d1&d2&...&". 0 on success (empty
// list when there is no divisor), -1 split failure or a list too long for size.
int getdvd(Engine& e, std::string& seq, std::string& out, int size);

// Helpers of the determinant solver and the output-data window.
int copy_mtrx(const StringMatrix& from, StringMatrix& to, int n);
int delcolm(Engine& e, StringMatrix& m, int n, int c);
int sqz_blank(std::string& text);

}  // namespace qv
