// SPDX-License-Identifier: GPL-3.0-or-later
// calcd and calc_md: computing a resolution table.
#pragma once

#include <string>
#include <string_view>

#include "core/engine.h"
#include "core/resolution_table.h"
#include "core/result_codes.h"

namespace qv {

// Results of calcd besides 0 (and the codes of fncval for a function row).
// All but calcd_zero_divide are reported where they arise.
inline constexpr CalcCode calcd_malformed{-1};     // a row of the table is malformed
inline constexpr CalcCode calcd_param_unread{-2};  // a parameter could not be read
inline constexpr CalcCode calcd_bad_operand{-3};   // bad operand or operator
inline constexpr CalcCode calcd_not_text{-4};      // a value not writable as text
// Division by zero, not reported: "0 DIVIDE ERROR" waits in the message buffer.
inline constexpr CalcCode calcd_zero_divide{-5};

// Computes a resolution table from its last row back to the root. Returns 0 or
// one of the codes above.
CalcCode calcd(Engine& e, double& result, ResolutionTable& table, int rows);

// Results of calc_md.
inline constexpr CalcCode md_integer{0};      // an integer text
inline constexpr CalcCode md_fraction{1};     // a fraction or exponent
inline constexpr CalcCode md_invalid{-1};     // an invalid factor (reported)
inline constexpr CalcCode md_unwritable{-2};  // the value is not writable as text

// A chain of numeric factors joined by '*' and '/' as a shortened number text:
// one of the md_ results.
CalcCode calc_md(Engine& e, std::string_view text, std::string& out);

}  // namespace qv
