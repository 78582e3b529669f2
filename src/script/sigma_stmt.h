// SPDX-License-Identifier: GPL-3.0-or-later
// The sigma() statement: a sum over a counted loop assigned to a parameter.
#pragma once

#include <memory>
#include <string>

#include "core/engine.h"
#include "core/result_codes.h"

namespace qv {

// exe_sigma: a pause or cancel came while the summand ran.
inline constexpr StmtCode sigma_interrupted{-9};

struct SigmaArgs {
    std::string name;  // the output parameter ("" without "name =")
    std::string var, init, end, step;
    std::string summand;
};

// sigma -> name "=" "sigma(" var "," init "," end "," step "," summand ")" at
// pos; the keyword and everything after it are blanked, and the "name =" with
// them. sigma_parsed, or anl_inside_word, sigma_unpaired, sigma_few_args
// (fewer than five arguments, or no variable or summand).
inline constexpr StmtCode sigma_parsed{0};
inline constexpr StmtCode sigma_unpaired{-2};
inline constexpr StmtCode sigma_few_args{-3};
StmtCode anl_sigma(Engine& e, std::string& text, size_t pos, SigmaArgs& args);

// Runs init, then while the end condition holds the summand as a statement
// (its value added to the sum) and var = var step; assigns the sum, formatted
// as a result, to the name. The result of that assignment (add_para: 0 or
// more, or its failure), or a failure below, or sigma_interrupted.
inline constexpr StmtCode sigma_bad_name{-1};     // the output parameter (reported)
inline constexpr StmtCode sigma_no_sign{-2};      // a step without its sign (reported)
inline constexpr StmtCode sigma_bad_init{-3};     // the initial condition
inline constexpr StmtCode sigma_loop_failed{-4};  // the end condition, the summand or the step
inline constexpr StmtCode sigma_unformatted{-5};  // the sum cannot be formatted
// keep, when given, holds the summand's analysis and the compiled form of the
// loop from one run of the statement to the next, for the same arguments.
// A pause in the summand leaves an in_sigma frame (script/suspend.h).
struct SigmaLoop;
StmtCode exe_sigma(Engine& e, const SigmaArgs& args, std::shared_ptr<SigmaLoop>* keep = nullptr);

// A sigma() that a pause left in its summand: its loop, the output name as it
// was resolved when the statement began, and the sum of the passes before.
struct SigmaAt {
    std::shared_ptr<SigmaLoop> loop;
    std::string name;
    double sum = 0.0;
};

// Goes on from the frame at.level of a paused run, an in_sigma frame: the
// summand from its start or inside it, then the passes after it, as a run
// that was never paused. The result as exe_sigma.
struct ResumeAt;
StmtCode resume_sigma(Engine& e, const ResumeAt& at);

// The loop a sigma() statement keeps: the summand as its one body statement.
struct ForLoop;
const ForLoop& sigma_loop(const SigmaLoop& sl);

// The rest of a sigma() statement already run with its plan, from where the
// compiled passes of a loop around it left its loop, with the sum so far; a
// pause there leaves the frame resume_sigma goes on from. Result as exe_sigma.
struct StmtPlan;
struct NestedTakeover;
StmtCode sigma_taken(Engine& e, const StmtPlan& plan, const NestedTakeover& at);

}  // namespace qv
