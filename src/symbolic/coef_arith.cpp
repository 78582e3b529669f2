// SPDX-License-Identifier: GPL-3.0-or-later
// Exact integer and 14-digit real arithmetic of numeric coefficients.
#include "symbolic/coef_arith.h"

#include <cmath>
#include <vector>

#include "core/calcd.h"
#include "core/number_format.h"
#include "core/number_parse.h"
#include "core/numdchk.h"
#include "core/parameters.h"

namespace qv {

namespace {

// 2^53: every integer below it is exact in a double.
constexpr double exact_most = 9007199254740992.0;
constexpr long long exact_most_int = 9007199254740992LL;

}  // namespace

std::string coef_text(double v) {
    if (!std::isfinite(v)) return {};
    if (v == std::trunc(v) && std::fabs(v) < exact_most) {
        return std::to_string(static_cast<long long>(v));
    }
    return coef_real_text(v);
}

std::string coef_real_text(double v) {
    if (!std::isfinite(v)) return {};
    std::string s;
    if (ftoa_f(v, s, coef_digits, value_buf, form_exponent, digits_given) != ftoa_ok) return {};
    const ShortNumber n = short_exponent_form(s);
    return n.mantissa + n.exponent;
}

int coef_md(Engine& e, std::string_view text, std::string& out) {
    struct Factor {
        char op;
        std::string_view text;
        int cls;
    };
    std::vector<Factor> f;
    size_t start = 0;
    char op = '*';
    while (true) {
        const size_t p = text.find_first_of("*/", start);
        const std::string_view t =
            text.substr(start, p == std::string_view::npos ? std::string_view::npos : p - start);
        const int cls = numdchk(t);
        // Anything but plain numbers is left to calc_md and its messages.
        if (cls != num_integer && cls != num_real) return calc_md(e, text, out);
        f.push_back({op, t, cls});
        if (p == std::string_view::npos) break;
        op = text[p];
        start = p + 1;
    }
    if (f.size() == 1) {
        // A lone literal keeps its text.
        out.assign(text);
        return f[0].cls == num_integer ? md_integer : md_fraction;
    }

    // Integers: exact while every step stays within 53 bits and every
    // division leaves no remainder.
    bool exact = true;
    long long iv = 1;
    for (const auto& x : f) {
        if (!exact) break;
        const std::string_view digits = x.text.substr(x.text[0] == '+' || x.text[0] == '-');
        if (x.cls != num_integer || digits.size() > 15) {
            exact = false;
            break;
        }
        const long long k = atol(x.text);
        if (x.op == '*') {
            long long r = 0;
            exact = !__builtin_mul_overflow(iv, k, &r) && r < exact_most_int && r > -exact_most_int;
            iv = r;
        } else {
            exact = k != 0 && iv % k == 0;
            if (exact) iv /= k;
        }
    }
    if (exact) {
        out = std::to_string(iv);
        return md_integer;
    }
    double v = atof(f[0].text);
    for (size_t i = 1; i < f.size(); ++i)
        v = f[i].op == '*' ? v * atof(f[i].text) : v / atof(f[i].text);
    out = coef_text(v);
    if (out.empty()) return md_unwritable;
    return numdchk(out) == num_integer ? md_integer : md_fraction;
}

}  // namespace qv
