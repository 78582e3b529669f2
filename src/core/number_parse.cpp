// SPDX-License-Identifier: GPL-3.0-or-later
// A locale-free atof, and number_value, which reads a shown result back.
#include "core/number_parse.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <string>

namespace qv {

namespace {

size_t skip_space(std::string_view t) {
    size_t i = 0;
    while (i < t.size() && (t[i] == ' ' || t[i] == '\t' || t[i] == '\n' || t[i] == '\r' ||
                            t[i] == '\f' || t[i] == '\v'))
        ++i;
    return i;
}

// Exact powers of ten: every one up to 1e22 is a double.
constexpr double exact_tens[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                 1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

bool is_digit_at(std::string_view t, size_t i) {
    return i < t.size() && static_cast<unsigned char>(t[i] - '0') < 10;
}

// The number texts of a calculation ("5.0000000000000E-1") have at most 15
// significant digits and small exponents. Then the digits as an integer and
// the power of ten are both exact doubles, and one correctly rounded
// multiplication or division gives the correctly rounded value, as a full
// conversion would. False for anything else (hexadecimal, inf, nan, more
// digits, large exponents).
bool exact_decimal(std::string_view t, double& v) {
    uint64_t m = 0;
    size_t i = 0;
    // Leading zeros are not significant; nor are zeros after the point while
    // no other digit has come.
    while (i < t.size() && t[i] == '0')
        ++i;
    const size_t first = i;
    for (; is_digit_at(t, i); ++i)
        m = m * 10 + static_cast<uint64_t>(t[i] - '0');
    int digits = static_cast<int>(i - first);
    bool any = i > 0;
    int scale = 0;
    if (i < t.size() && t[i] == '.') {
        const size_t frac = ++i;
        if (digits == 0) {
            while (i < t.size() && t[i] == '0')
                ++i;
        }
        const size_t sig = i;
        for (; is_digit_at(t, i); ++i)
            m = m * 10 + static_cast<uint64_t>(t[i] - '0');
        digits += static_cast<int>(i - sig);
        scale = -static_cast<int>(i - frac);
        any = any || i > frac;
    }
    if (!any || digits > 15) return false;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        size_t j = i + 1;
        bool minus = false;
        if (j < t.size() && (t[j] == '+' || t[j] == '-')) minus = t[j++] == '-';
        if (j < t.size() && t[j] >= '0' && t[j] <= '9') {
            int x = 0;
            for (; j < t.size() && t[j] >= '0' && t[j] <= '9'; ++j) {
                if (x > 1000) return false;
                x = x * 10 + (t[j] - '0');
            }
            scale += minus ? -x : x;
            i = j;
        }
    }
    if (i < t.size() &&
        (t[i] == 'x' || t[i] == 'X' || t[i] == 'n' || t[i] == 'N' || t[i] == 'i' || t[i] == 'I'))
        return false;  // a hexadecimal, inf or nan text goes the full way
    if (m == 0) {
        v = 0.0;
        return true;
    }
    if (scale < -22 || scale > 22) return false;
    const double d = static_cast<double>(m);
    v = scale < 0 ? d / exact_tens[-scale] : d * exact_tens[scale];
    return true;
}

}  // namespace

double atof(std::string_view text) {
    size_t i = skip_space(text);
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    std::string_view rest = text.substr(i);
    double v = 0.0;
    if (exact_decimal(rest, v)) return negative ? -v : v;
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

double number_value(std::string_view text) {
    if (text.find(',') == std::string_view::npos) return atof(text);
    std::string plain;
    plain.reserve(text.size());
    for (char c : text)
        if (c != ',') plain += c;
    return atof(plain);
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
