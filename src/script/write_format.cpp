// SPDX-License-Identifier: GPL-3.0-or-later
// format_exp: "%.*E" through std::to_chars.
#include "script/write_format.h"

#include <charconv>
#include <cmath>

namespace qv {

size_t format_exp(double v, int precision, char* out) {
    const auto r =
        std::to_chars(out, out + write_value_most, v, std::chars_format::scientific, precision);
    // to_chars gives printf's digits and exponent in lower case: "e" among the
    // last five characters of a number, else "inf" or "nan"; "%E" writes them
    // in upper case.
    char* c = r.ptr;
    if (std::isfinite(v)) {
        while (*--c != 'e') {
        }
        *c = 'E';
    } else {
        for (c = out; c != r.ptr; ++c)
            if (*c >= 'a' && *c <= 'z') *c = static_cast<char>(*c - 'a' + 'A');
    }
    return static_cast<size_t>(r.ptr - out);
}

}  // namespace qv
