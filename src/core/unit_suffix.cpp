// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/unit_suffix.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "core/number_format.h"
#include "core/numdchk.h"
#include "core/number_parse.h"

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

}  // namespace

int cnvsu(std::string_view text, std::string& out, size_t size) {
    std::string decimal;
    const int cls = numdchk(text, &decimal);
    if (cls == num_integer || cls == num_real || cls == num_hex) {
        const std::string_view number = cls == num_hex ? std::string_view(decimal) : text;
        if (number.size() >= size) return -10;
        out = number;
        return 0;
    }
    if (cls != num_other) return -1;

    // The number part is taken as it stands; only the suffix is checked.
    const size_t len = std::min(text.find_first_not_of("+-.0123456789"), text.size());
    if (len + suffix_room >= size) return -10;
    if (len + 1 != text.size()) return -1;
    const char* exponent = suffix_exponent(text[len]);
    if (!exponent) return -1;
    out.assign(text.substr(0, len));
    out += exponent;
    return 1;
}

int calcss(std::string_view text, std::string& out, size_t size) {
    if (text.empty()) return -1;
    const size_t mul = text.find('*');
    const size_t div = text.find('/');
    if (mul != std::string_view::npos && div != std::string_view::npos) return -1;
    if (mul == std::string_view::npos && div == std::string_view::npos)
        return cnvsu(text, out, size) >= 0 ? 2 : -1;

    const size_t op = mul != std::string_view::npos ? mul : div;
    const size_t side_size = text.size() + suffix_room;
    std::string left, right;
    if (cnvsu(text.substr(0, op), left, side_size) < 0) return -1;
    if (cnvsu(text.substr(op + 1), right, side_size) < 0) return -1;
    const double a = atof(left);
    const double b = atof(right);
    const double value = op == mul ? a * b : a / b;
    const int out_size = static_cast<int>(std::min<size_t>(size, INT_MAX));
    return ftoa_f(value, out, 14, out_size, form_exponent, 0) + 1;
}

}  // namespace qv
