// SPDX-License-Identifier: GPL-3.0-or-later
// Exact integer and 14-digit real arithmetic of numeric coefficients.
#include "symbolic/coef_arith.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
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

namespace {

constexpr uint64_t run = 10000000000000000000ULL;  // 10^19, its top bit set
using u128 = unsigned __int128;
// floor((2^128 - 1) / 10^19) - 2^64: the reciprocal of Moeller and Granlund's
// division by an invariant integer
constexpr uint64_t run_inverse = static_cast<uint64_t>(~u128{0} / run);

// (high * 2^64 + low) / 10^19 for high < 10^19: the quotient, and the
// remainder in high.
inline uint64_t divide_by_run(uint64_t& high, uint64_t low) {
    u128 q = static_cast<u128>(run_inverse) * high;
    q += (static_cast<u128>(high) << 64) | low;
    uint64_t q1 = static_cast<uint64_t>(q >> 64) + 1;
    const auto q0 = static_cast<uint64_t>(q);
    uint64_t r = low - q1 * run;
    // one step back about every other time: without a branch
    const uint64_t back = 0 - static_cast<uint64_t>(r > q0);
    q1 += back;
    r += back & run;
    if (r >= run) [[unlikely]] {
        ++q1;
        r -= run;
    }
    high = r;
    return q1;
}

}  // namespace

char* magnitude_digits(char* at, const mp_limb_t* limbs, mp_size_t n) {
    constexpr mp_size_t few = 8;
    static_assert(GMP_NUMB_BITS == 64 && sizeof(mp_limb_t) == sizeof(uint64_t));
    if (n > few) {
        mpz_t v;
        mpz_roinit_n(v, limbs, n);
        mpz_get_str(at, 10, v);
        return at + std::strlen(at);
    }
    // the runs of 19 digits from the lowest up, and what is left above them
    uint64_t q[few];
    std::copy(limbs, limbs + n, q);
    uint64_t runs[few + 1];
    size_t k = 0;
    for (; n > 1; n -= q[n - 1] == 0) {
        uint64_t r = 0;
        for (mp_size_t i = n; i-- > 0;)
            q[i] = divide_by_run(r, q[i]);
        runs[k++] = r;
    }
    uint64_t top = q[0];
    if (top >= run) {
        runs[k++] = top % run;
        top /= run;
    }
    at = std::to_chars(at, at + 20, top).ptr;
    static constexpr char pairs[] =
        "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
        "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
        "8081828384858687888990919293949596979899";
    while (k > 0) {
        // nine digits and ten, side by side
        const uint64_t r = runs[--k];
        uint64_t high = r / 10000000000ULL, low = r % 10000000000ULL;
        at[0] = static_cast<char>('0' + high / 100000000);
        high %= 100000000;
        for (int j = 3; j >= 0; --j) {
            std::memcpy(at + 1 + 2 * j, pairs + 2 * (high % 100), 2);
            std::memcpy(at + 11 + 2 * j, pairs + 2 * (low % 100), 2);
            high /= 100;
            low /= 100;
        }
        std::memcpy(at + 9, pairs + 2 * low, 2);
        at += 19;
    }
    return at;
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
        NumClass cls;
    };
    std::vector<Factor> f;
    size_t start = 0;
    char op = '*';
    while (true) {
        const size_t p = text.find_first_of("*/", start);
        const std::string_view t =
            text.substr(start, p == std::string_view::npos ? std::string_view::npos : p - start);
        const NumClass cls = numdchk(t);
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
