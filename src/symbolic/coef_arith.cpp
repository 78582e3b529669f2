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

}  // namespace

bool read_integer(std::string_view text, mpz_class& out) {
    size_t p = text.empty() || (text[0] != '+' && text[0] != '-') ? 0 : 1;
    if (p == text.size()) return false;
    for (size_t i = p; i < text.size(); ++i)
        if (text[i] < '0' || text[i] > '9') return false;
    // Up to 18 digits fit a long long: no string for GMP to parse.
    if (text.size() - p <= 18) {
        long long v = 0;
        for (size_t i = p; i < text.size(); ++i)
            v = v * 10 + (text[i] - '0');
        out = static_cast<signed long>(text[0] == '-' ? -v : v);
        return true;
    }
    const std::string digits(text.substr(p));
    out.set_str(digits, 10);
    if (text[0] == '-') out = -out;
    return true;
}

std::string integer_text(const mpz_class& v) {
    if (v.fits_slong_p()) return std::to_string(v.get_si());
    return v.get_str(10);
}

double integer_value(const mpz_class& v) {
    if (v.fits_slong_p()) return static_cast<double>(v.get_si());
    // get_d truncates; the text is read to the nearest double as atof does.
    return atof(v.get_str(10));
}

bool integer_arith(char op, std::string_view a, std::string_view b, std::string& out) {
    mpz_class x, y;
    if (!read_integer(a, x) || !read_integer(b, y)) return false;
    mpz_class v;
    switch (op) {
        case '+':
            v = x + y;
            break;
        case '-':
            v = x - y;
            break;
        case '*':
            v = x * y;
            break;
        case '/':
            if (y == 0 || !mpz_divisible_p(x.get_mpz_t(), y.get_mpz_t())) return false;
            mpz_divexact(v.get_mpz_t(), x.get_mpz_t(), y.get_mpz_t());
            break;
        default:
            return false;
    }
    out = integer_text(v);
    return true;
}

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
    if (ftoa_f(v, s, coef_digits, value_buf, DispForm::exponent, digits_given) != ftoa_ok)
        return {};
    const ShortNumber n = short_exponent_form(s);
    return n.mantissa + n.exponent;
}

CalcCode coef_md(Engine& e, std::string_view text, std::string& out) {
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

    // Integers: an exact quotient, written in full when it is an integer and
    // as a real otherwise (also where the real is integral in a double).
    bool integers = true;
    mpq_class q = 1;
    mpz_class k;
    for (const auto& x : f) {
        if (x.cls != num_integer || !read_integer(x.text, k)) {
            integers = false;
            break;
        }
        if (x.op == '*') {
            q *= k;
        } else if (k == 0) {
            integers = false;  // calc_md's division by zero below
            break;
        } else {
            q /= k;
        }
    }
    if (integers) {
        if (q.get_den() == 1) {
            out = integer_text(q.get_num());
            return md_integer;
        }
        out = coef_real_text(q.get_d());
        return out.empty() ? md_unwritable : md_fraction;
    }
    double v = atof(f[0].text);
    for (size_t i = 1; i < f.size(); ++i)
        v = f[i].op == '*' ? v * atof(f[i].text) : v / atof(f[i].text);
    out = coef_text(v);
    if (out.empty()) return md_unwritable;
    return numdchk(out) == num_integer ? md_integer : md_fraction;
}

}  // namespace qv
