// SPDX-License-Identifier: GPL-3.0-or-later
// The ** operator rewritten into POW( before an expression is split.
#pragma once

#include <string>

#include "core/engine.h"
#include "core/result_codes.h"

namespace qv {

// Rewrites every "base**exponent" of a blank-free text into "POW(base,exponent)",
// first occurrence first. Base and exponent are single operands: '**' binds
// tighter than every other operator. Returns 0, or a failure below with the
// detail in e.msg.
inline constexpr SolvedCode power_invalid{-101};  // a base or exponent that cannot be one
inline constexpr SolvedCode power_illegal{-110};  // a base that is no bracket, name or number
SolvedCode power_rewrite(Engine& e, std::string& text);

}  // namespace qv
