// SPDX-License-Identifier: GPL-3.0-or-later
// Rounding a double to a count of significant decimal digits without a text.
#pragma once

#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <utility>

namespace qv {

// The value that reading value's text of `digits` significant digits in the
// exponent form gives (ftoa_f, then atof): digits is clamped to 1..15, zero
// loses its sign, a value that is not finite comes back unchanged.
double round_digits(double value, int digits);

// The digits of a positive finite magnitude rounded to `digits` (1..15) as an
// integer n with magnitude ~ n * 10^-k: n has `digits` digits, or is
// 10^digits where rounding carried. False where only the text route can tell
// (an exact half of the scaled value, a scale beyond 10^22).
bool round_digits_scaled(double magnitude, int digits, double& n, int& k);

// The same through a text of the C++ library's correctly rounded digits
// (std::to_chars), read back: the route the fast path falls back to.
double round_digits_by_text(double value, int digits);

namespace round_detail {

inline constexpr int max_exact_power = 22;  // the largest power of ten a double holds exactly

[[gnu::visibility("hidden")]] inline constexpr std::array<double, max_exact_power + 1> powers = [] {
    std::array<double, max_exact_power + 1> p{};
    double v = 1.0;
    for (auto& x : p) {
        x = v;
        v *= 10.0;
    }
    return p;
}();

// Per biased binary exponent: floor(log10) of the binade's least magnitude,
// and the power of ten above it from which the binade's magnitudes have one
// more decimal digit (not exact past 10^22: the scaled value's range check
// catches a wrong guess). Zero, subnormals, infinities and NaN have a decade
// no scale reaches.
struct Decade {
    double next;
    int dec;
};
[[gnu::visibility("hidden")]] extern const std::array<Decade, 2048> decades;

// The scale route of round_digits for a finite non-zero `magnitude`, |value|,
// where it can tell: false for round_digits' general route.
[[gnu::always_inline]] inline bool scaled(double value, double magnitude, int digits, double& out) {
    const Decade& d = decades[std::bit_cast<uint64_t>(magnitude) >> 52];
    const int k = digits - 1 - d.dec - (magnitude >= d.next ? 1 : 0);
    if (k > max_exact_power || k < -max_exact_power) return false;
    const double p = powers[static_cast<size_t>(k >= 0 ? k : -k)];
    const double m = k >= 0 ? magnitude * p : magnitude / p;
    if (!(m >= powers[static_cast<size_t>(digits - 1)] && m < powers[static_cast<size_t>(digits)]))
        return false;
    // Adding and taking away 2^52 rounds to an integer, halves to even, for
    // 0 <= m < 2^52; an exact half is the text route's to tell.
    constexpr double shift = 0x1p52;
    const double n = (m + shift) - shift;
    if (std::fabs(m - n) == 0.5) return false;
    const double r = k >= 0 ? n / p : n * p;
    out = std::signbit(value) ? -r : r;
    return true;
}

// scaled at 14 digits with the scale 10^K known when compiling: the
// product's operands do not wait for a table, and the sign rides along
// (adding and taking away 1.5 * 2^52 rounds any |m| < 2^51 to an integer,
// halves to even, as RN of n / 10^K is the negated RN of -n / 10^K). A
// magnitude of 10^14 or more (K < 0) is scaled by multiplying with the
// nearest double to 10^K instead of dividing: m is then within 0.0111 of the
// exact product (the factor's error) plus half its spacing, at most 2^-7, so
// an m farther than 1/32 from a half names the nearest integer all the same.
template <int K>
[[gnu::always_inline]] inline bool scaled_14(double value, double& out) {
    constexpr double p = powers[static_cast<size_t>(K >= 0 ? K : -K)];
    constexpr double inverse = 1.0 / p;
    const double m = K >= 0 ? value * p : value * inverse;
    const double am = std::fabs(m);
    if (!(am >= 1.0E13 && am < 1.0E14)) return false;
    constexpr double shift = 0x1.8p52;
    const double n = (m + shift) - shift;
    if constexpr (K >= 0) {
        if (std::fabs(m - n) == 0.5) return false;
    } else {
        if (std::fabs(m - n) > 0.5 - 1.0 / 32) return false;
    }
    out = K >= 0 ? n / p : n * p;
    return true;
}

// One scaled_14 for each scale from 10^-22 to 10^22, chosen by k: a jump
// whose target the processor predicts, so that the value does not wait for
// the scale.
template <size_t... I>
[[gnu::always_inline]] inline bool scaled_14_at(int k, double value, double& out,
                                                std::index_sequence<I...>) {
    bool ok = false;
    ((k == static_cast<int>(I) - max_exact_power
          ? (ok = scaled_14<static_cast<int>(I) - max_exact_power>(value, out), true)
          : false) ||
     ...);
    return ok;
}

}  // namespace round_detail

// round_digits(value, 14), for every intermediate value of a plan: inline,
// without a call but where the text route or a rare scale must tell.
[[gnu::always_inline]] inline double round_digits_14(double value) {
    const double a = std::fabs(value);
    // An integer below 10^14 is its own text (NaN compares false).
    if (a < 1.0E14 && a == static_cast<double>(static_cast<int64_t>(a)))
        return a == 0.0 ? 0.0 : value;
    const round_detail::Decade& d = round_detail::decades[std::bit_cast<uint64_t>(a) >> 52];
    const int k = 13 - d.dec - (a >= d.next ? 1 : 0);
    double r;
    if (round_detail::scaled_14_at(
            k, value, r, std::make_index_sequence<2 * round_detail::max_exact_power + 1>()))
        return r;
    return round_digits(value, 14);
}

// round_digits_14 of a step's value, false where the value is not finite: the
// finiteness test waits for the rare route, as an infinity or NaN is neither
// an integer nor in reach of a scale.
[[gnu::always_inline]] inline bool round_finite_14(double value, double& out) {
    const double a = std::fabs(value);
    if (a < 1.0E14 && a == static_cast<double>(static_cast<int64_t>(a))) {
        out = a == 0.0 ? 0.0 : value;
        return true;
    }
    const round_detail::Decade& d = round_detail::decades[std::bit_cast<uint64_t>(a) >> 52];
    const int k = 13 - d.dec - (a >= d.next ? 1 : 0);
    if (round_detail::scaled_14_at(
            k, value, out, std::make_index_sequence<2 * round_detail::max_exact_power + 1>()))
        return true;
    if (!std::isfinite(value)) return false;
    out = round_digits(value, 14);
    return true;
}

}  // namespace qv
