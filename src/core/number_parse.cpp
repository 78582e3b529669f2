// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/number_parse.h"

#include <charconv>
#include <climits>
#include <cmath>

namespace qv {

namespace {

size_t skip_space(std::string_view t) {
    size_t i = 0;
    while (i < t.size() && (t[i] == ' ' || t[i] == '\t' || t[i] == '\n' || t[i] == '\r' ||
                            t[i] == '\f' || t[i] == '\v'))
        ++i;
    return i;
}

}  // namespace

double atof(std::string_view text) {
    size_t i = skip_space(text);
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    std::string_view rest = text.substr(i);
    double v = 0.0;
    if (rest.size() > 2 && rest[0] == '0' && (rest[1] == 'x' || rest[1] == 'X')) {
        const auto r =
            std::from_chars(rest.data() + 2, rest.data() + rest.size(), v, std::chars_format::hex);
        if (r.ec == std::errc::invalid_argument) v = 0.0;  // "0x" alone reads as 0
    } else {
        const auto r = std::from_chars(rest.data(), rest.data() + rest.size(), v);
        if (r.ec == std::errc::result_out_of_range) {
            // from_chars leaves v alone on overflow; atof gives inf or 0
            const auto e = rest.find_first_of("eE");
            const bool tiny =
                e != std::string_view::npos && e + 1 < rest.size() && rest[e + 1] == '-';
            v = tiny ? 0.0 : HUGE_VAL;
        } else if (r.ec != std::errc()) {
            v = 0.0;
        }
    }
    return negative ? -v : v;
}

long atol(std::string_view text) {
    size_t i = skip_space(text);
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    long v = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        const int d = text[i] - '0';
        if (v > (LONG_MAX - d) / 10) return negative ? LONG_MIN : LONG_MAX;
        v = v * 10 + d;
    }
    return negative ? -v : v;
}

}  // namespace qv
