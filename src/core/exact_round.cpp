// SPDX-License-Identifier: GPL-3.0-or-later
// Rounding to significant digits with one scaling by an exact power of ten.
#include "core/exact_round.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "core/number_parse.h"

namespace qv {

namespace {

constexpr int max_digits = 15;
using round_detail::max_exact_power;
using round_detail::powers;

// The text route: the library's correctly rounded digits, read back.
double through_text(double value, int digits) {
    char buf[40];
    const auto res =
        std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, digits - 1);
    return atof(std::string_view(buf, static_cast<size_t>(res.ptr - buf)));
}

}  // namespace

namespace round_detail {

// floor(log10(2^e)) = floor(e * log10(2)), which e * 78913 / 2^18 gives for
// every exponent of a double; the power above is built by multiplication
// (exact up to 10^22, near enough beyond).
constexpr std::array<Decade, 2048> decades = [] {
    std::array<Decade, 2048> t{};
    constexpr int unreachable = 1 << 20;
    for (int biased = 0; biased < 2048; ++biased) {
        Decade& d = t[static_cast<size_t>(biased)];
        if (biased == 0 || biased == 2047) {
            d = {0.0, unreachable};
            continue;
        }
        const int e = biased - 1023;
        d.dec = (e * 78913) >> 18;
        double next = 1.0;
        const int p = d.dec + 1;
        for (int i = 0; i < (p >= 0 ? p : -p); ++i)
            next = p >= 0 ? next * 10.0 : next / 10.0;
        d.next = next;
    }
    return t;
}();

}  // namespace round_detail

double round_digits_by_text(double value, int digits) {
    digits = std::clamp(digits, 1, max_digits);
    if (!std::isfinite(value)) return value;
    if (value == 0) return 0.0;
    return through_text(value, digits);
}

// With x = |value| * 10^k exactly (k of either sign) and 10^(digits-1) <= x < 10^digits, the
// digits of the text are the integer n nearest to x, and its value is
// n / 10^k (or n * 10^-k), which one correctly rounded division (or
// multiplication) of two exact doubles gives, as reading the text does.
// m, the correctly rounded product or quotient, is within half a unit of x, and that unit is at
// most 1/8 below 2^50 > 10^15; so when m lies strictly inside (n - 1/2, n + 1/2), x does too,
// because n +- 1/2 are doubles of m's spacing. Only an m exactly halfway (a
// possible tie of x) and values whose scale needs a power beyond 10^22
// (subnormals, the largest and smallest magnitudes) take the text route.
bool round_digits_scaled(double magnitude, int digits, double& n, int& k) {
    uint64_t bits;
    std::memcpy(&bits, &magnitude, sizeof bits);
    const int bin = static_cast<int>(bits >> 52) - 1023;  // a normal magnitude's exponent
    // floor(log10(magnitude)) or one less: log10(2) is a little above 0.30102999.
    const int dec = (bin * 78913) >> 18;
    k = digits - 1 - dec;
    const double lo = powers[static_cast<size_t>(digits - 1)];
    const double hi = powers[static_cast<size_t>(digits)];
    for (int step = 0; step < 3; ++step) {
        if (k > max_exact_power || k < -max_exact_power) return false;
        const double m = k >= 0 ? magnitude * powers[static_cast<size_t>(k)]
                                : magnitude / powers[static_cast<size_t>(-k)];
        if (m < lo) {
            ++k;
            continue;
        }
        if (m >= hi) {
            --k;
            continue;
        }
        // Adding and taking away 2^52 rounds to an integer, halves to even,
        // for 0 <= m < 2^52.
        constexpr double shift = 0x1p52;
        n = (m + shift) - shift;
        return std::fabs(m - n) != 0.5;
    }
    return false;
}

double round_digits(double value, int digits) {
    digits = std::clamp(digits, 1, max_digits);
    if (!std::isfinite(value)) return value;
    if (value == 0) return 0.0;
    const double a = std::fabs(value);
    // An integer of at most `digits` digits is its own text: loop counters
    // and counts take no scaling.
    if (a < powers[static_cast<size_t>(digits)] &&
        a == static_cast<double>(static_cast<int64_t>(a)))
        return value;
    double r = 0.0;
    if (round_detail::scaled(value, a, digits, r)) return r;
    // An integer below 2^53 (a sum of integers, often at a tie) is rounded in
    // integers, as its text is: to the nearest multiple of the power of ten
    // below its last kept digit, halves to the even multiple.
    if (a < 0x1p53 && a == static_cast<double>(static_cast<int64_t>(a))) {
        size_t width = static_cast<size_t>(digits);
        while (a >= powers[width])
            ++width;
        const auto q = static_cast<int64_t>(powers[width - static_cast<size_t>(digits)]);
        const auto i = static_cast<int64_t>(a);
        const int64_t rest = i % q, half = q / 2;
        int64_t n = i - rest;
        if (rest > half || (rest == half && (n / q) % 2 != 0)) n += q;
        const auto m = static_cast<double>(n);
        return std::signbit(value) ? -m : m;
    }
    double n = 0;
    int k = 0;
    if (!round_digits_scaled(a, digits, n, k)) return through_text(value, digits);
    r = k >= 0 ? n / powers[static_cast<size_t>(k)] : n * powers[static_cast<size_t>(-k)];
    return std::signbit(value) ? -r : r;
}

}  // namespace qv
