// SPDX-License-Identifier: GPL-3.0-or-later
// cnvsu and calcss: unit suffixes (G M k m u n p f) and delimited numbers.
#pragma once

#include <string>
#include <string_view>

#include "core/result_codes.h"

namespace qv {

// One number with an optional unit suffix (G M k m u n p f), or a number in the
// delimited display form ("1,234"), into a plain number text: su_copied,
// su_converted (a suffix), su_not_number, su_too_long (does not fit in size).
inline constexpr CalcCode su_copied{0};
inline constexpr CalcCode su_converted{1};
inline constexpr CalcCode su_not_number{-1};
inline constexpr CalcCode su_too_long{-10};
CalcCode cnvsu(std::string_view text, std::string& out, size_t size);

// A parameter value text: ss_single number, or ss_combined: a product or
// quotient of two, written by ftoa_f; ss_not_number when it is not a finite
// number. When ftoa_f cannot write the product or quotient its code is passed
// on shifted by one, as ss_combined is ftoa_ok shifted (ftoa_nan gives 0).
inline constexpr CalcCode ss_single{2};
inline constexpr CalcCode ss_combined{1};
inline constexpr CalcCode ss_not_number{-1};
CalcCode calcss(std::string_view text, std::string& out, size_t size);
// Whether calcss gave a number: ss_single or ss_combined (a quotient written
// as "NAN" gives 0, no number).
constexpr bool ss_gave_number(CalcCode r) {
    return r == ss_single || r == ss_combined;
}

}  // namespace qv
