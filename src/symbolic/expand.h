// SPDX-License-Identifier: GPL-3.0-or-later
// Expansion of an expression into term form: expand, products and division.
#pragma once

#include <string>

#include "core/engine.h"
#include "core/resolution_table.h"

namespace qv {

// Expands an expression into a seq, in place, within a buffer of size bytes.
// 0 on success, a failure below (reported), or code_alloc_failure. On failure
// text is left as it was.
inline constexpr int expand_step_failed = -1;    // an operand too long, or a step failed
inline constexpr int expand_pair_too_long = -2;  // the two operands of a row
inline constexpr int expand_bad_operator = -3;
inline constexpr int expand_too_long = -10;     // the result does not fit size
inline constexpr int expand_unresolved = -110;  // the resolution of the text failed
// A malformed table or operand, a division by zero or a numeric overflow.
inline constexpr int expand_illegal = -120;
int expand(Engine& e, std::string& text, int size);

// expand with every row worked on texts (the route expand takes for whatever
// its term form does not cover); the same results, texts and messages.
int expand_by_text(Engine& e, std::string& text, int size);

// The lower-case call text of the function row k of an expanded table.
// Returns its length, or fncname_failed when it does not fit a buffer of size
// bytes (or k is no function row).
inline constexpr int fncname_failed = -1;
int fncname(const ResolutionTable& table, int k, std::string& out, int size);

// a = a x b, term by term. Returns a non-negative value, product_unsplit (a seq
// could not be split), product_too_long (does not fit size), or a result of
// sinvrt for a factor -1.
inline constexpr int product_unsplit = -1;
inline constexpr int product_too_long = -2;
int product(Engine& e, std::string& a, const std::string& b, int size);

// a = a / b. Returns a positive value, divid_unsplit (a seq could not be
// split, or b is empty), divid_too_long (the quotient does not fit, reported).
inline constexpr int divid_unsplit = -2;
inline constexpr int divid_too_long = -3;
int divid(Engine& e, std::string& a, const std::string& b, int size);

// Negates a seq in place. Returns the number of terms, sinvrt_no_term,
// sinvrt_too_long (longer than capacity allows, reported), code_alloc_failure.
inline constexpr int sinvrt_no_term = -1;
inline constexpr int sinvrt_too_long = -2;
int sinvrt(Engine& e, std::string& seq, int capacity);

// Removes zero factors, zero summands and what they annihilate from a raw
// expression text. Returns the new length, or a failure below (all
// reported).
inline constexpr int del0_bad_char = -1;  // also a zero divisor met by the last pass
inline constexpr int del0_bracket = -2;
inline constexpr int del0_zero_divide = -10;
int del0trm(Engine& e, std::string& text);

}  // namespace qv
