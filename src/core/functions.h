// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "core/engine.h"
#include "core/resolution_table.h"

namespace qv {

// Computes the function call of function row fnrow from its argument rows and
// writes the value with digits significant digits. Returns 0, -1 (an argument
// could not be read), -2 (math error, reported), -3 (value not writable),
// -10 (more than five arguments).
int fncval(Engine& e, int fnrow, std::string& out, int size, int digits,
           const ResolutionTable& table);

// The n-th root of x by Newton's method; -1.0 for x < 0, -2.0 when it does not
// settle. Those two are results, not errors.
double rootn(double x, double n);

}  // namespace qv
