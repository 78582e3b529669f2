// SPDX-License-Identifier: GPL-3.0-or-later
// The ln_solv() statement: the equations of its block solved for the listed
// variables, the solutions appended to the expression data.
#pragma once

#include <string>

#include "core/engine.h"

namespace qv {

struct LnSolvArgs {
    std::string vars;       // "x,y", blanks removed
    std::string equations;  // the block body, blanks removed
};

// ln_solv -> "ln_solv(" var {"," var} ")" "{" { left "=" right ";" } "}" at
// pos, blanked. 1, or -1 (keyword inside a word), -2 ('{' before ')', no ')').
int anl_ln_solv(Engine& e, std::string& text, size_t pos, const std::string& body,
                LnSolvArgs& args);

// Solves the system with the solver of the 線形解放 command: five lines per
// variable appended to the expression data; no parameter changes. 0, or -1
// count mismatch, -2 an equation cannot be brought into form, -3 the system
// cannot be solved, -100 memory.
int exe_ln_solv(Engine& e, const LnSolvArgs& args);

}  // namespace qv
