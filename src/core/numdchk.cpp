// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/numdchk.h"

#include <cstdint>
#include <cstdio>

#include "core/text_util.h"

namespace qv {

namespace {

int hex_value(char c) {
    if (is_digit(c)) return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool all_hex(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s)
        if (hex_value(c) < 0) return false;
    return true;
}

// Two's complement of as many hexadecimal digits as written: 0xFF is -1.
std::string hex_to_decimal(std::string_view digits) {
    const bool negative = hex_value(digits[0]) >= 8;
    if (digits.size() <= 16) {
        uint64_t v = 0;
        for (char c : digits) {
            const int d = hex_value(c);
            v = v * 16 + static_cast<uint64_t>(negative ? 15 - d : d);
        }
        return negative ? "-" + std::to_string(v + 1) : std::to_string(v);
    }
    double v = 0;
    for (char c : digits) {
        const int d = hex_value(c);
        v = v * 16 + (negative ? 15 - d : d);
    }
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.17g", negative ? -(v + 1) : v);
    return buf;
}

bool only_chars(std::string_view s, std::string_view allowed) {
    return s.find_first_not_of(allowed) == std::string_view::npos;
}

int classify_real(std::string_view s) {
    int signs = 0, dots = 0, exps = 0;
    int first_sign = -1, second_sign = -1, last_dot = -1, last_exp = -1;
    const int n = static_cast<int>(s.size());
    for (int i = 0; i < n; ++i) {
        const char c = s[i];
        if (c == '+' || c == '-') {
            ++signs;
            if (first_sign < 0) {
                first_sign = i;
            } else if (second_sign < 0) {
                second_sign = i;
            }
        } else if (c == '.') {
            ++dots;
            last_dot = i;
        } else if (c == 'e' || c == 'E') {
            ++exps;
            last_exp = i;
        }
    }
    if (signs > 3 || dots > 2 || exps > 2) return num_bad_real;

    if (exps == 0) {
        return (signs <= 1 && (first_sign < 0 || first_sign <= last_dot)) ? num_real : num_bad_real;
    }
    const bool mantissa_ok =
        last_exp != 0 && last_exp != n - 1 && (last_dot < 0 || last_dot <= last_exp - 2);
    if (!mantissa_ok) return num_bad_real;

    auto exponent_sign_ok = [&](int pos) { return pos > last_exp && pos != n - 1; };
    if (signs == 0) return num_real;
    if (signs == 1)
        return (first_sign == 0 || exponent_sign_ok(first_sign)) ? num_real : num_bad_real;
    return (first_sign == 0 && exponent_sign_ok(second_sign)) ? num_real : num_bad_real;
}

}  // namespace

int numdchk(std::string_view text, std::string* out) {
    std::string s(text);
    delsp_f(s);

    if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X') &&
        all_hex(std::string_view(s).substr(2))) {
        std::string value = hex_to_decimal(std::string_view(s).substr(2));
        if (out) *out = std::move(value);
        return num_hex;
    }
    if (only_chars(s, "+-0123456789")) {
        const size_t plus = s.find('+');
        const size_t minus = s.find('-');
        const bool ok =
            (plus == std::string::npos || plus == 0) && (minus == std::string::npos || minus == 0);
        return ok ? num_integer : num_bad_sign;
    }
    if (only_chars(s, "+-0123456789.eE")) return classify_real(s);
    return num_other;
}

}  // namespace qv
