// SPDX-License-Identifier: GPL-3.0-or-later
// The sigma() statement: a sum over a counted loop assigned to a parameter.
#pragma once

#include <string>

#include "core/engine.h"

namespace qv {

// exe_sigma: a pause or cancel came while the summand ran.
inline constexpr int sigma_interrupted = -9;

struct SigmaArgs {
    std::string name;  // the output parameter ("" without "name =")
    std::string var, init, end, step;
    std::string summand;
};

// sigma -> name "=" "sigma(" var "," init "," end "," step "," summand ")" at
// pos; the keyword and everything after it are blanked, and the "name =" with
// them. 0, or -1 (keyword inside a word), -2 (unpaired brackets), -3 (fewer
// than five arguments).
int anl_sigma(Engine& e, std::string& text, size_t pos, SigmaArgs& args);

// Runs init, then while the end condition holds the summand as a statement
// (its value added to the sum) and var = var step; assigns the sum, formatted
// as a result, to the name. The result of that assignment (0 or more), -1 bad
// name, -2 step without sign, -3 init failed, -4 the loop failed, -5 the sum
// cannot be formatted, or sigma_interrupted.
int exe_sigma(Engine& e, const SigmaArgs& args);

}  // namespace qv
