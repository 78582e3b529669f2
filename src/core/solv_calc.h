// SPDX-License-Identifier: GPL-3.0-or-later
// solv_calc and calc_cmd: a single calculation "[name =] expression".
#pragma once

#include <string>
#include <string_view>

#include "core/engine.h"

namespace qv {

// Modes of solv_calc.
enum CalcMode : int {
    calc_build = 0,   // build and register only
    calc_show = 1,    // compute, show in Edit_Val, keep as the last result
    calc_silent = 2,  // compute for the caller
};

// Failures of the output parameter "name =", reported; the other failures are
// the codes of the routines it calls (solved, reg_para, calcd, add_para).
inline constexpr int solv_bad_output = -1;         // too long, empty or not a plain name
inline constexpr int solv_output_unresolved = -2;  // its index cannot be resolved

// Computes "[name =] expression". On success returns the row count (no output
// parameter, or calc_build) or the output parameter's line index; out receives
// the result text in calc_show and calc_silent. Failures return a negative
// code and leave out, Edit_Val and the parameters as they were.
int solv_calc(Engine& e, std::string_view statement, CalcMode mode, std::string& out);

// solv_calc in calc_silent where the caller needs the value of the result text
// rather than the text: shown receives what reading that text gives.
int solv_calc_value(Engine& e, std::string_view statement, double& shown);

// The calculation command: computes the text of Edit_Seq up to its first ';'.
int calc_cmd(Engine& e, CalcMode mode);

// Enter in Edit_Seq: registers the names first; an expression without names is
// computed at once. Returns true when the focus goes back to Edit_Seq, false
// when it stays in the parameter area for the user to fill in values.
bool expr_box_enter(Engine& e);

// After the settings dialog: the last result again in the current display form.
void reformat_last_result(Engine& e);

}  // namespace qv
