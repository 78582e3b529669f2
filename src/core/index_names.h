// SPDX-License-Identifier: GPL-3.0-or-later
// calc_para: names with index expressions resolved.
#pragma once

#include <string>
#include <string_view>

#include "core/engine.h"
#include "core/result_codes.h"

namespace qv {

// Resolves the index expressions of a name such as a[i+1] or m[i][j] into their
// integer values (a[3], m[1][2], and a[0] for -0.5); a name without '[' is
// copied. Returns index_resolved, the failing code of an index calculation
// (solv_calc), or index_unusable: a value that is not finite, or the name grows
// past pn_buf.
inline constexpr CalcCode index_resolved{0};
inline constexpr int index_digits = 5;  // the digits an index is computed to
inline constexpr CalcCode index_unusable{-2};
CalcCode calc_para(Engine& e, std::string_view text, std::string& out);

// One index of calc_para: the integer text of v as the integer form writes it
// at `digit` digits, for a name text of text_size characters. index_resolved
// or index_unusable.
CalcCode index_text(Engine& e, double v, int digit, size_t text_size, std::string& value);

}  // namespace qv
