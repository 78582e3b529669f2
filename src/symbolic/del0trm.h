// SPDX-License-Identifier: GPL-3.0-or-later
// Zero removal on raw expression texts: del0trm.
#pragma once

#include <string>

#include "core/engine.h"
#include "core/result_codes.h"

namespace qv {

// Removes zero factors, zero summands and what they annihilate from a raw
// expression text. Returns the new length, or a failure below (all
// reported).
inline constexpr SymCode del0_bad_char{-1};  // also a zero divisor met by the last pass
inline constexpr SymCode del0_bracket{-2};
inline constexpr SymCode del0_zero_divide{-10};
SymCode del0trm(Engine& e, std::string& text);

}  // namespace qv
