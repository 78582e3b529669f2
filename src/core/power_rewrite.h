// SPDX-License-Identifier: GPL-3.0-or-later
// The ** operator rewritten into POW( before an expression is split.
#pragma once

#include <string>

#include "core/engine.h"

namespace qv {

// Rewrites every "base**exponent" of a blank-free text into "POW(base,exponent)",
// first occurrence first. Base and exponent are single operands: '**' binds
// tighter than every other operator. Returns 0, or -101 / -110 with the detail
// in e.msg.
int power_rewrite(Engine& e, std::string& text);

}  // namespace qv
