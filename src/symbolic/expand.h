// SPDX-License-Identifier: GPL-3.0-or-later
// Expansion of an expression into term form: expand, products and division.
#pragma once

#include <string>

#include "core/engine.h"
#include "core/resolution_table.h"

namespace qv {

// Expands an expression into a seq, in place, within a buffer of size bytes.
// 0 on success; -1, -2, -3, -10, -110, -120 reported failures; -100 memory.
// On failure text is left as it was.
int expand(Engine& e, std::string& text, int size);

// The lower-case call text of the function row k of an expanded table.
// Returns its length, or -1 when it does not fit a buffer of size bytes.
int fncname(const ResolutionTable& table, int k, std::string& out, int size);

// a = a x b, term by term. Returns a non-negative value, -1 a seq could not be
// split, -2 the product does not fit size.
int product(Engine& e, std::string& a, const std::string& b, int size);

// a = a / b. Returns a positive value, -2 a seq could not be split, -3 the
// quotient does not fit (reported).
int divid(Engine& e, std::string& a, const std::string& b, int size);

// Negates a seq in place. Returns the number of terms, -1 no term, -2 longer
// than capacity allows (reported), -100 memory.
int sinvrt(Engine& e, std::string& seq, int capacity);

// Removes zero factors, zero summands and what they annihilate from a raw
// expression text. Returns the new length, -1 illegal character, -2 bracket
// error, -10 division by zero (all reported).
int del0trm(Engine& e, std::string& text);

}  // namespace qv
