// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/number_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace qv {

namespace {

constexpr int max_digits = 14;
constexpr int min_size = 22;

// The correctly rounded significant digits of a positive finite value and the
// decimal exponent of the first one. std::to_chars is used rather than printf
// so that a user locale with a decimal comma cannot change the text.
void decimal_digits(double magnitude, int digits, std::string& out, int& exponent) {
    char buf[40];
    const auto res =
        std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific, digits - 1);
    // buf holds "d.ddde+XX" (no '.' for a single digit); rounding may have
    // carried into a new leading digit, which the exponent already reflects.
    const char* p = buf;
    out.clear();
    for (; p < res.ptr && *p != 'e'; ++p)
        if (*p != '.') out.push_back(*p);
    // to_chars writes no terminator; its exponent always carries a sign.
    ++p;
    const bool minus = *p++ == '-';
    int x = 0;
    std::from_chars(p, res.ptr, x);
    exponent = minus ? -x : x;
}

int fail(std::string& out, const char* text) {
    out = text;
    return ftoa_too_long;
}

// Inserts ',' between groups of three integer digits; text is unsigned or led by '-'.
int delimit(std::string& text, int size, std::string& out) {
    const size_t first = text[0] == '-' ? 1 : 0;
    const size_t int_end = std::min(text.find('.'), text.size());
    const int n = static_cast<int>(int_end - first);
    const int groups = n % 3 == 0 ? n / 3 - 1 : n / 3;
    if (groups < 1) {
        out = std::move(text);
        return ftoa_ok;
    }
    if (static_cast<int>(text.size()) + groups >= size) return fail(out, "DELIMITTER ERROR");
    std::string result(text, 0, first);
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) result.push_back(',');
        result.push_back(text[first + i]);
    }
    result.append(text, int_end);
    out = std::move(result);
    return ftoa_ok;
}

}  // namespace

int ftoa_f(double value, std::string& out, int digits, int size, int disp_form, int dgt_auto) {
    if (size < min_size) return ftoa_small_buffer;
    digits = std::clamp(digits, 1, max_digits);
    const bool exponent_form = disp_form == form_exponent;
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

    std::string d;
    int e = 0;
    decimal_digits(std::fabs(value), digits, d, e);

    if (exponent_form) {
        out.clear();
        if (negative) out.push_back('-');
        out.push_back(d[0]);
        out.push_back('.');
        out.append(d, 1);
        out.push_back('E');
        out.append(std::to_string(e));
        return ftoa_ok;
    }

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
    if (static_cast<int>(text.size()) >= size) return fail(out, "TOO LONG");
    if (negative) {
        if (static_cast<int>(text.size()) + 1 >= size) return fail(out, "TOO LONG");
        text.insert(text.begin(), '-');
    }
    del_zero(text);
    // Values below 1 are never delimited.
    if (disp_form != form_delimited || e < 0) {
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

}  // namespace qv
