// SPDX-License-Identifier: GPL-3.0-or-later
// The 線形解放 command and the solver over normalised equations that it shares with ln_solv().
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/engine.h"
#include "core/result_codes.h"
#include "symbolic/commands.h"

namespace qv {

// One equation left = right; for the solver both sides are normalised: the
// left holds every term with a variable, the right the rest.
struct LinearEquation {
    std::string left, right;
};

// The element capacity E of the matrix: 2 x n x the longest left side.
int element_capacity(const std::vector<LinearEquation>& eqs, int n);

// Brings one equation into the solver's form over names: fractions cleared
// (no factor holding a variable cancelled), the terms of the variables on the
// left, the rest on the right with its integer constants summed. 0 or the
// failing step's code. The ln_solv command and the ln_solv() statement use it.
SymCode normalise_equation(Engine& e, LinearEquation& q, const std::vector<std::string>& names,
                           int size);

// normalise_equation for every equation, each side in a buffer of
// equation_room times length (the equations' text). A side that outgrows its
// buffer without a report (the term routines make none) is followed by
// "バッファーを拡大して再度計算しますか？" (caption "式整理"), as Forming asks
// it: OK normalises the equations again with buffers twice as large, Cancel
// leaves the code. 0 or the failing step's code.
SymCode normalise_enlarging(Engine& e, std::vector<LinearEquation>& eqs,
                            const std::vector<std::string>& names, size_t length);

// Solves the normalised equations for names (one equation per name, in the
// same order): set_a for every row with element capacity cap, then mtrxaslv,
// which appends the solution lines. Returns set_a's first negative code,
// seta_bad_term for a right side that still holds a variable ("Illegal Term :
// ln_solv"), else mtrxaslv's result. The ln_solv command and the ln_solv() statement end here.
LinCode solve_linear(Engine& e, const std::vector<LinearEquation>& eqs,
                     const std::vector<std::string>& names, int cap);

// solve_linear, and when a determinant outgrew its capacity (the solver has
// reported it) "バッファーを拡大して再度計算しますか？" (caption "式整理",
// OK and Cancel): OK solves again with a larger capacity, first what the
// texts need and then twice as much each time, from the variable that failed
// on (the lines of those before it stay). Cancel, or a capacity that cannot
// grow further, leaves the failure's code.
LinCode solve_linear_enlarging(Engine& e, const std::vector<LinearEquation>& eqs,
                               const std::vector<std::string>& names, int cap);

// Cuts the text (blanks and line breaks already removed) into exactly n
// equations "left=right;". 0 on success; otherwise shows
// "式と変数の個数が一致しません" or "等式ではありません" and returns cmd_refused.
SymCode split_equations(Engine& e, const std::string& text, int n,
                        std::vector<LinearEquation>& eqs);

// 線形解放: solves the selected equations for the variables chosen in the
// dialog and appends five lines per variable to the expression data. Returns
// 0 when done or nothing was to be done, else the failing step's code.
SymCode ln_solv(Engine& e, VariableDialog& dialog);

}  // namespace qv
