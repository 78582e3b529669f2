// SPDX-License-Identifier: GPL-3.0-or-later
// ftoa_f, del_zero and the short exponent form: doubles written as display texts.
#include "core/number_format.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "core/exact_round.h"

namespace qv {

namespace {

constexpr int max_digits = 14;
constexpr int min_size = 22;

// Significant digits of a value and the decimal exponent of the first one.
struct Digits {
    char d[24];
    int n = 0;
    int exponent = 0;
    std::string_view view() const { return {d, static_cast<size_t>(n)}; }
};

// Splits to_chars' scientific text "d.ddde+XX" (no '.' for a single digit).
void split_scientific(const char* p, const char* end, Digits& out) {
    // to_chars writes no terminator; its exponent always carries a sign.
    const char* e = static_cast<const char*>(std::memchr(p, 'e', static_cast<size_t>(end - p)));
    out.d[0] = *p;
    out.n = 1;
    if (e - p > 2) {  // "d.ddd": the digits after the point follow the first
        std::memcpy(out.d + 1, p + 2, static_cast<size_t>(e - p - 2));
        out.n = static_cast<int>(e - p - 1);
    }
    p = e + 1;
    const bool minus = *p++ == '-';
    int x = 0;
    for (; p < end; ++p)
        x = x * 10 + (*p - '0');
    out.exponent = minus ? -x : x;
}

// The largest distance between a normal double and its shortest text, in
// units of the last of `digits` digits, doubled for safety: 2^-53 * 10^digits.
const std::array<double, max_digits + 1> shortest_margin = [] {
    std::array<double, max_digits + 1> m{};
    double p = 1.0;
    for (auto& v : m) {
        v = 2.3e-16 * p;
        p *= 10.0;
    }
    return m;
}();

// Rounds the shortest text that reads back as the value to `digits` digits,
// when that gives the correctly rounded digits of the value itself: a normal
// double lies within 2^-53 (relative) of its shortest text, so unless the
// dropped digits come that close to a half, both round the same way. Much
// cheaper than rounding the exact binary value to a fixed precision.
bool round_shortest(double magnitude, int digits, Digits& out) {
    if (magnitude < std::numeric_limits<double>::min()) return false;  // subnormal: fewer bits
    char buf[40];
    const auto res = std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific);
    split_scientific(buf, res.ptr, out);
    if (out.n <= digits) {
        std::fill(out.d + out.n, out.d + digits, '0');
        out.n = digits;
        return true;
    }
    double f = 0.0, unit = 0.1;  // the dropped digits as a fraction of the last kept one
    for (int i = digits; i < out.n; ++i, unit /= 10)
        f += (out.d[i] - '0') * unit;
    if (std::fabs(f - 0.5) <= shortest_margin[static_cast<size_t>(digits)]) return false;
    out.n = digits;
    if (f > 0.5) {
        int i = digits;
        while (i > 0 && out.d[i - 1] == '9')
            out.d[--i] = '0';
        if (i == 0) {
            out.d[0] = '1';  // 9.99 -> 10.0: one digit more in front, the last one goes
            ++out.exponent;
        } else {
            ++out.d[i - 1];
        }
    }
    return true;
}

// The decimal digits of v into out (room for 20), returning how many: two at
// a time from a table, in 32-bit halves of eight digits.
int write_digits(uint64_t v, char* out) {
    static constexpr char pairs[] =
        "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
        "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
        "8081828384858687888990919293949596979899";
    char buf[20];
    char* p = buf + sizeof buf;
    auto eight = [&](uint32_t w) {
        for (int i = 0; i < 4; ++i) {
            const uint32_t r = w % 100;
            w /= 100;
            p -= 2;
            std::memcpy(p, pairs + 2 * r, 2);
        }
    };
    while (v >= 100000000) {
        eight(static_cast<uint32_t>(v % 100000000));
        v /= 100000000;
    }
    auto w = static_cast<uint32_t>(v);
    while (w >= 100) {
        const uint32_t r = w % 100;
        w /= 100;
        p -= 2;
        std::memcpy(p, pairs + 2 * r, 2);
    }
    if (w >= 10) {
        p -= 2;
        std::memcpy(p, pairs + 2 * w, 2);
    } else {
        *--p = static_cast<char>('0' + w);
    }
    const int n = static_cast<int>(buf + sizeof buf - p);
    std::memcpy(out, p, static_cast<size_t>(n));
    return n;
}

// The correctly rounded significant digits of a positive finite value.
// std::to_chars is used rather than printf so that a user locale with a
// decimal comma cannot change the text.
void decimal_digits(double magnitude, int digits, Digits& out) {
    double n = 0;
    int k = 0;
    if (round_digits_scaled(magnitude, digits, n, k)) {
        // The rounded digits as an integer; 10^digits where rounding carried.
        const int len = write_digits(static_cast<uint64_t>(n), out.d);
        out.n = digits;
        out.exponent = len - 1 - k;
        return;
    }
    if (round_shortest(magnitude, digits, out)) return;
    char buf[40];
    const auto res =
        std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific, digits - 1);
    // Rounding may have carried into a new leading digit, which the exponent
    // already reflects.
    split_scientific(buf, res.ptr, out);
}

// A field that cannot hold the result gets this text in its place.
CalcCode too_long_text(std::string& out, const char* text) {
    out = text;
    return ftoa_too_long;
}

// Inserts ',' between groups of three integer digits; text is unsigned or led by '-'.
CalcCode delimit(std::string& text, int size, std::string& out) {
    const size_t first = text[0] == '-' ? 1 : 0;
    const size_t int_end = std::min(text.find('.'), text.size());
    const int n = static_cast<int>(int_end - first);
    const int groups = n % 3 == 0 ? n / 3 - 1 : n / 3;
    if (groups < 1) {
        out = std::move(text);
        return ftoa_ok;
    }
    if (static_cast<int>(text.size()) + groups >= size)
        return too_long_text(out, "DELIMITTER ERROR");
    std::string result(text, 0, first);
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) result.push_back(',');
        result.push_back(text[first + i]);
    }
    result.append(text, int_end);
    out = std::move(result);
    return ftoa_ok;
}

void append_exponent(bool negative, const Digits& dg, std::string& out) {
    char buf[48];
    char* p = buf;
    if (negative) *p++ = '-';
    *p++ = dg.d[0];
    *p++ = '.';
    p = std::copy(dg.d + 1, dg.d + dg.n, p);
    *p++ = 'E';
    p = std::to_chars(p, buf + sizeof buf, dg.exponent).ptr;
    out.append(buf, p);
}

}  // namespace

void append_exponent_form(double value, int digits, std::string& out) {
    if (value == 0) {
        out += "0.0";
        return;
    }
    Digits dg;
    decimal_digits(std::fabs(value), std::clamp(digits, 1, max_digits), dg);
    append_exponent(std::signbit(value), dg, out);
}

CalcCode ftoa_f(double value, std::string& out, int digits, int size, DispForm disp_form,
                int dgt_auto) {
    if (size < min_size) return ftoa_small_buffer;
    digits = std::clamp(digits, 1, max_digits);
    const bool exponent_form = disp_form == DispForm::exponent;
    if (!exponent_form && dgt_auto) digits = max_digits;

    if (std::isinf(value)) {
        out = "INFINITY";
        return ftoa_infinity;
    }
    if (std::isnan(value)) {
        out = "NAN";
        return ftoa_nan;
    }
    // Also -0.0: a zero never carries a sign.
    if (value == 0) {
        out = exponent_form ? "0.0" : "0";
        return ftoa_ok;
    }
    const bool negative = std::signbit(value);

    Digits dg;
    decimal_digits(std::fabs(value), digits, dg);
    const int e = dg.exponent;

    if (exponent_form) {
        out.clear();
        append_exponent(negative, dg, out);
        return ftoa_ok;
    }
    const std::string_view d = dg.view();

    // The length limits apply to the text as built, before trailing zeros go:
    // it and then the sign must still leave room for the terminator in size.
    std::string text;
    if (e < 0) {
        text = "0.";
        text.append(static_cast<size_t>(-1 - e), '0');
        text += d;
    } else {
        const size_t int_digits = static_cast<size_t>(e) + 1;
        if (d.size() > int_digits) {
            text.assign(d, 0, int_digits);
            text.push_back('.');
            text.append(d, int_digits);
        } else {
            text = d;
            text.append(int_digits - d.size(), '0');
            text.push_back('.');
        }
    }
    if (static_cast<int>(text.size()) >= size) return too_long_text(out, "TOO LONG");
    if (negative) {
        if (static_cast<int>(text.size()) + 1 >= size) return too_long_text(out, "TOO LONG");
        text.insert(text.begin(), '-');
    }
    del_zero(text);
    // Values below 1 are never delimited.
    if (disp_form != DispForm::delimited || e < 0) {
        out = std::move(text);
        return ftoa_ok;
    }
    return delimit(text, size, out);
}

void del_zero(std::string& text) {
    if (text.find('.') == std::string::npos) return;
    const size_t last = text.find_last_not_of('0');
    text.erase(last == std::string::npos ? 0 : last + 1);
    if (!text.empty() && text.back() == '.') text.pop_back();
}

ShortNumber short_exponent_form(const std::string& text) {
    const size_t epos = text.find('E');
    ShortNumber n{text.substr(0, epos), epos == std::string::npos ? "" : text.substr(epos)};
    if (n.exponent == "E0") n.exponent.clear();
    del_zero(n.mantissa);
    return n;
}

}  // namespace qv
