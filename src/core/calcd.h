// SPDX-License-Identifier: GPL-3.0-or-later
// calcd and calc_md: computing a resolution table.
#pragma once

#include <string>
#include <string_view>

#include "core/engine.h"
#include "core/resolution_table.h"

namespace qv {

// Computes a resolution table from its last row back to the root. Returns 0,
// -1 malformed table, -2 a parameter could not be read, -3 bad operand or
// operator, -4 a value not writable as text, -5 division by zero (not reported:
// "0 DIVIDE ERROR" waits in the message buffer).
int calcd(Engine& e, double& result, ResolutionTable& table, int rows);

// A chain of numeric factors joined by '*' and '/' as a shortened number text:
// 0 an integer text, 1 a fraction or exponent, -1 invalid factor, -2 not writable.
int calc_md(Engine& e, std::string_view text, std::string& out);

}  // namespace qv
