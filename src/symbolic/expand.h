// SPDX-License-Identifier: GPL-3.0-or-later
// Expansion of an expression into term form: expand, and the call texts of its table.
#pragma once

#include <string>

#include "core/engine.h"
#include "core/resolution_table.h"
#include "core/result_codes.h"

namespace qv {

// Expands an expression into a seq, in place, within a buffer of size bytes.
// 0 on success, a failure below (reported), or code_alloc_failure. On failure
// text is left as it was.
inline constexpr SymCode expand_step_failed{-1};    // an operand too long, or a step failed
inline constexpr SymCode expand_pair_too_long{-2};  // the two operands of a row
inline constexpr SymCode expand_bad_operator{-3};
inline constexpr SymCode expand_too_long{-10};     // the result does not fit size
inline constexpr SymCode expand_unresolved{-110};  // the resolution of the text failed
// A malformed table or operand, a division by zero or a numeric overflow.
inline constexpr SymCode expand_illegal{-120};
SymCode expand(Engine& e, std::string& text, int size);

// The failures of expand that its callers hand up unchanged instead of
// putting their own code in their place: the two failures of the table and a
// reported one.
constexpr bool expand_passes_up(SymCode r) {
    return r == expand_unresolved || r == expand_illegal || already_reported(r);
}

// expand with every row worked on texts (the route expand takes for whatever
// its term form does not cover); the same results, texts and messages.
SymCode expand_by_text(Engine& e, std::string& text, int size);

// The lower-case call text of the function row k of an expanded table.
// Returns its length, or fncname_failed when it does not fit a buffer of size
// bytes (or k is no function row).
inline constexpr SymCode fncname_failed{-1};
SymCode fncname(const ResolutionTable& table, int k, std::string& out, int size);

}  // namespace qv
