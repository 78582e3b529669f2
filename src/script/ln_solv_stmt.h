// SPDX-License-Identifier: GPL-3.0-or-later
// The ln_solv() statement: the equations of its block solved for the listed
// variables, the solutions appended to the expression data.
#pragma once

#include <string>

#include "core/engine.h"
#include "core/result_codes.h"

namespace qv {

struct LnSolvArgs {
    std::string vars;       // "x,y", blanks removed
    std::string equations;  // the block body, blanks removed
};

// ln_solv -> "ln_solv(" var {"," var} ")" "{" { left "=" right ";" } "}" at
// pos, blanked. ln_solv_parsed, or anl_inside_word, ln_solv_unpaired ('{'
// before ')', no ')').
inline constexpr StmtCode ln_solv_parsed{1};
inline constexpr StmtCode ln_solv_unpaired{-2};
StmtCode anl_ln_solv(Engine& e, std::string& text, size_t pos, const std::string& body,
                     LnSolvArgs& args);

// Solves the system with the solver of the 線形解放 command: five lines per
// variable appended to the expression data; no parameter changes.
// ln_solv_done, or a failure below, or code_alloc_failure.
inline constexpr StmtCode ln_solv_done{0};
inline constexpr StmtCode ln_solv_unmatched{-1};     // not one equation per variable
inline constexpr StmtCode ln_solv_bad_equation{-2};  // not brought into the linear form
inline constexpr StmtCode ln_solv_unsolved{-3};
StmtCode exe_ln_solv(Engine& e, const LnSolvArgs& args);

}  // namespace qv
