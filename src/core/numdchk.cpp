// SPDX-License-Identifier: GPL-3.0-or-later
// numdchk: the class of a number text, and hexadecimal texts as two's complement.
#include "core/numdchk.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <ostream>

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

// Character classes of a number text, looked up rather than searched: this
// check runs for every operand of every evaluation.
enum CharClass : unsigned char { cc_other, cc_integer, cc_real, cc_blank };

// One bit per class, so a text's classes gather with one OR per character.
enum ClassBit : unsigned char { bit_integer = 1, bit_real = 2, bit_blank = 4, bit_other = 8 };

constexpr std::array<unsigned char, 256> class_bits = [] {
    std::array<unsigned char, 256> t{};
    t.fill(bit_other);
    for (unsigned char c : std::string_view("+-0123456789"))
        t[c] = bit_integer;
    for (unsigned char c : std::string_view(".eE"))
        t[c] = bit_real;
    t[' '] = t['\t'] = bit_blank;
    return t;
}();

// The widest class of the characters of s: cc_blank when there is a blank
// anywhere, cc_integer when all are "+-0123456789", cc_real when all are those
// or ".eE", else cc_other.
unsigned char widest_class(std::string_view s) {
    unsigned char bits = 0;
    for (char c : s)
        bits |= class_bits[static_cast<unsigned char>(c)];
    if (bits & bit_blank) return cc_blank;
    if (bits & bit_other) return cc_other;
    return (bits & bit_real) ? cc_real : cc_integer;
}

NumClass classify_real(std::string_view s) {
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

NumClass numdchk(std::string_view text, std::string* out) {
    std::string blank_free;
    std::string_view s = text;
    unsigned char widest = widest_class(s);
    if (widest == cc_blank) {
        blank_free.assign(text);
        delsp_f(blank_free);
        s = blank_free;
        widest = widest_class(s);
    }

    if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X') && all_hex(s.substr(2))) {
        std::string value = hex_to_decimal(s.substr(2));
        if (out) *out = std::move(value);
        return num_hex;
    }
    if (widest == cc_integer) {
        const size_t plus = s.find('+');
        const size_t minus = s.find('-');
        const bool ok =
            (plus == std::string::npos || plus == 0) && (minus == std::string::npos || minus == 0);
        return ok ? num_integer : num_bad_sign;
    }
    if (widest == cc_real) return classify_real(s);
    return num_other;
}

std::ostream& operator<<(std::ostream& os, NumClass c) {
    return os << static_cast<int>(c);
}

}  // namespace qv
