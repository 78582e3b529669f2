// SPDX-License-Identifier: GPL-3.0-or-later
// solv_calc and calc_cmd: a single calculation "[name =] expression".
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/deliver_result.h"
#include "core/engine.h"
#include "core/result_codes.h"

namespace qv {

// Modes of solv_calc.
enum CalcMode : int {
    calc_build = 0,   // build and register only
    calc_show = 1,    // compute, show in Edit_Val, keep as the last result
    calc_silent = 2,  // compute for the caller
};

// Failures of the output parameter "name =", reported; the other failures are
// the codes of the routines it calls (solved, reg_para, calcd, add_para).
inline constexpr CalcCode solv_bad_output{-1};         // too long, empty or not a plain name
inline constexpr CalcCode solv_output_unresolved{-2};  // its index cannot be resolved

// Computes "[name =] expression". On success returns the row count (no output
// parameter, or calc_build) or the output parameter's line index; out receives
// the result text in calc_show and calc_silent. Failures return a negative
// code and leave out, Edit_Val and the parameters as they were.
CalcCode solv_calc(Engine& e, std::string_view statement, CalcMode mode, std::string& out);

// solv_calc in calc_silent where the caller needs the value of the result text
// rather than the text: shown receives what reading that text gives.
CalcCode solv_calc_value(Engine& e, std::string_view statement, double& shown);

// What a statement computed before under the current settings compiled to,
// as solv_calc runs it again: its plan, whether it stores into an output
// parameter (named as written, without an index) and its row count.
class CalcPlan;
struct StmtCalc {
    std::shared_ptr<CalcPlan> plan;
    bool has_name = false;
    std::string name;
    int rows = 0;
    // The table has indexed names: plan reads their names with the index
    // texts as written (name then holds its index text too); whoever runs it
    // resolves them (script/fast_loop.h).
    bool indexed = false;
};
// False when the statement has no plan (not computed yet, a build that
// reported something, other settings).
bool calc_plan_of(Engine& e, std::string_view statement, StmtCalc& calc);

// The calculation command: computes the text of Edit_Seq up to its first ';'.
CalcCode calc_cmd(Engine& e, CalcMode mode);

// Registers the names of Edit_Seq's expression and lists those whose line in
// the parameter area has no value yet, in the area's order; false when the
// expression cannot be built (reported).
bool expr_box_open_names(Engine& e, std::vector<std::string>& open);

// Enter in Edit_Seq: registers the names first; an expression whose names all
// have values is computed at once. Returns true when it was computed, false
// when the user goes on in the parameter area to fill in values.
bool expr_box_enter(Engine& e);

// After the settings dialog: the last result again in the current display form.
void reformat_last_result(Engine& e);

}  // namespace qv
