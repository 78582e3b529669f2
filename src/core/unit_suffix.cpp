// SPDX-License-Identifier: GPL-3.0-or-later
// cnvsu and calcss: numbers with unit suffixes or delimiters into plain numbers.
#include "core/unit_suffix.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "core/number_format.h"
#include "core/number_parse.h"
#include "core/numdchk.h"

namespace qv {

namespace {

// Exponent text of a unit suffix, or nullptr for any other character.
const char* suffix_exponent(char c) {
    switch (c) {
        case 'G':
            return "E+9";
        case 'M':
            return "E+6";
        case 'k':
            return "E+3";
        case 'm':
            return "E-3";
        case 'u':
            return "E-6";
        case 'n':
            return "E-9";
        case 'p':
            return "E-12";
        case 'f':
            return "E-15";
        default:
            return nullptr;
    }
}

// The longest exponent text a suffix turns into.
constexpr size_t suffix_room = 4;

bool digit_at(std::string_view t, size_t i) {
    return i < t.size() && t[i] >= '0' && t[i] <= '9';
}

size_t skip_digits(std::string_view t, size_t i) {
    while (digit_at(t, i))
        ++i;
    return i;
}

// number -> [sign] (digits ["." {digit}] | "." digits) [("e"|"E") [sign] digits]
// The shape of a value's number, as the expression parser reads a literal
// (with a sign in front): "1.2.3", "1..2", "--5", "-" and "" are none.
bool plain_number(std::string_view t, bool exponent_allowed) {
    size_t i = t.empty() || (t[0] != '+' && t[0] != '-') ? 0 : 1;
    const size_t int_end = skip_digits(t, i);
    bool digits = int_end > i;
    i = int_end;
    if (i < t.size() && t[i] == '.') {
        const size_t frac_end = skip_digits(t, i + 1);
        digits = digits || frac_end > i + 1;
        i = frac_end;
    }
    if (!digits) return false;
    if (exponent_allowed && i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
        if (!digit_at(t, i)) return false;
        i = skip_digits(t, i);
    }
    return i == t.size();
}

// delimited -> [sign] digit [digit [digit]] {"," digit digit digit} ["." {digit}]
// The integer form with delimiters ("-1,234,567.891"); plain receives the
// text without its commas.
bool delimited_number(std::string_view t, std::string& plain) {
    size_t i = t.empty() || (t[0] != '+' && t[0] != '-') ? 0 : 1;
    const size_t first = skip_digits(t, i);
    if (first == i || first - i > 3 || t[i] == '0') return false;
    size_t groups = 0;
    i = first;
    while (i < t.size() && t[i] == ',') {
        if (skip_digits(t, i + 1) != i + 4) return false;
        i += 4;
        ++groups;
    }
    if (groups == 0) return false;
    if (i < t.size() && t[i] == '.') i = skip_digits(t, i + 1);
    if (i != t.size()) return false;
    plain.clear();
    for (char c : t)
        if (c != ',') plain += c;
    return true;
}

// calcss's code for the code of ftoa_f that wrote the product or quotient:
// ftoa_ok is ss_combined, and every failure keeps its distance from it.
CalcCode combined_code(CalcCode written) {
    return CalcCode{code_number(written) - code_number(ftoa_ok) + code_number(ss_combined)};
}

}  // namespace

CalcCode cnvsu(std::string_view text, std::string& out, size_t size) {
    std::string decimal;
    const NumClass cls = numdchk(text, &decimal);
    if (cls == num_integer || cls == num_real || cls == num_hex) {
        if (cls != num_hex && !plain_number(text, true)) return su_not_number;
        const std::string_view number = cls == num_hex ? std::string_view(decimal) : text;
        if (number.size() >= size) return su_too_long;
        out = number;
        return su_copied;
    }
    if (cls != num_other) return su_not_number;

    // A result stored in the delimited form reads as its value.
    if (delimited_number(text, decimal)) {
        if (decimal.size() >= size) return su_too_long;
        out = std::move(decimal);
        return su_copied;
    }

    const size_t len = std::min(text.find_first_not_of("+-.0123456789"), text.size());
    if (len + suffix_room >= size) return su_too_long;
    if (len + 1 != text.size()) return su_not_number;
    const char* exponent = suffix_exponent(text[len]);
    if (!exponent || !plain_number(text.substr(0, len), false)) return su_not_number;
    out.assign(text.substr(0, len));
    out += exponent;
    return su_converted;
}

CalcCode calcss(std::string_view text, std::string& out, size_t size) {
    if (text.empty()) return ss_not_number;
    const size_t mul = text.find('*');
    const size_t div = text.find('/');
    if (mul != std::string_view::npos && div != std::string_view::npos) return ss_not_number;
    // A number too large for a double ("1e400") is no value either.
    if (mul == std::string_view::npos && div == std::string_view::npos)
        return ok(cnvsu(text, out, size)) && std::isfinite(atof(out)) ? ss_single : ss_not_number;

    const size_t op = mul != std::string_view::npos ? mul : div;
    const size_t side_size = text.size() + suffix_room;
    std::string left, right;
    if (failed(cnvsu(text.substr(0, op), left, side_size))) return ss_not_number;
    if (failed(cnvsu(text.substr(op + 1), right, side_size))) return ss_not_number;
    const double a = atof(left);
    const double b = atof(right);
    const double value = op == mul ? a * b : a / b;
    const int out_size = static_cast<int>(std::min<size_t>(size, INT_MAX));
    return combined_code(ftoa_f(value, out, 14, out_size, DispForm::exponent, digits_given));
}

}  // namespace qv
