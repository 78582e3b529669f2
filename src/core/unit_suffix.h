// SPDX-License-Identifier: GPL-3.0-or-later
// cnvsu and calcss: unit suffixes (G M k m u n p f) and delimited numbers.
#pragma once

#include <string>
#include <string_view>

namespace qv {

// One number with an optional unit suffix (G M k m u n p f), or a number in the
// delimited display form ("1,234"), into a plain number text: 0 copied, 1 suffix
// converted, -1 not a well-formed number, -10 does not fit in size.
int cnvsu(std::string_view text, std::string& out, size_t size);

// A parameter value text: 2 a single number, 1 a product or quotient of two,
// negative when it is not a finite number.
int calcss(std::string_view text, std::string& out, size_t size);

}  // namespace qv
