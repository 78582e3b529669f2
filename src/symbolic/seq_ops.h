// SPDX-License-Identifier: GPL-3.0-or-later
// Products, quotients and negation of seqs, term by term.
#pragma once

#include <string>

#include "core/engine.h"
#include "core/result_codes.h"

namespace qv {

// a = a x b, term by term. Returns a non-negative value, product_unsplit (a seq
// could not be split), product_too_long (does not fit size), or a result of
// sinvrt for a factor -1.
inline constexpr SymCode product_unsplit{-1};
inline constexpr SymCode product_too_long{-2};
SymCode product(Engine& e, std::string& a, const std::string& b, int size);

// a = a / b. Returns a positive value, divid_unsplit (a seq could not be
// split, or b is empty), divid_too_long (the quotient does not fit, reported).
inline constexpr SymCode divid_unsplit{-2};
inline constexpr SymCode divid_too_long{-3};
SymCode divid(Engine& e, std::string& a, const std::string& b, int size);

// Negates a seq in place. Returns the number of terms, sinvrt_no_term,
// sinvrt_too_long (longer than capacity allows, reported), code_alloc_failure.
inline constexpr SymCode sinvrt_no_term{-1};
inline constexpr SymCode sinvrt_too_long{-2};
SymCode sinvrt(Engine& e, std::string& seq, int capacity);

}  // namespace qv
