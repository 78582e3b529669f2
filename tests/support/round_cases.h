// SPDX-License-Identifier: GPL-3.0-or-later
// Doubles that test rounding to significant digits hardest, and the check of
// round_digits and ftoa_f against the text round trip, shared by the test and
// the bench.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "core/exact_round.h"
#include "core/number_format.h"
#include "core/number_parse.h"

namespace qv::round_cases {

// The i-th case: a value and a digit count (1..15). Kinds take turns: any bit
// pattern; decimal ties and their neighbours (n + 1/2 at a scale, one ulp
// either side); subnormals; the largest finite values; powers of ten and
// their neighbours; small integers and everyday magnitudes.
struct Case {
    double value;
    int digits;
};

class Generator {
  public:
    explicit Generator(uint64_t seed) : gen_(seed) {}

    Case next() {
        const int digits = 1 + static_cast<int>(count_++ % 15);
        return {value(digits), digits};
    }

  private:
    double from_bits(uint64_t b) {
        double v;
        std::memcpy(&v, &b, sizeof v);
        return v;
    }
    double value(int digits) {
        const uint64_t b = gen_();
        const int sign = (b >> 63) ? -1 : 1;
        switch (kind_++ % 7) {
            case 0:
                return from_bits(b);  // any double, NaN and infinities included
            case 1: {
                // (n + 1/2) * 10^s with n of `digits` digits: a decimal tie at
                // this digit count, exact when the scale allows.
                const double lo = std::pow(10.0, digits - 1);
                const double n = lo + static_cast<double>(b % static_cast<uint64_t>(9 * lo));
                const int s = static_cast<int>((b >> 40) % 60) - 30;
                double v = (n + 0.5) * std::pow(10.0, s);
                const int step = static_cast<int>((b >> 20) % 3) - 1;
                if (step < 0) v = std::nextafter(v, 0.0);
                if (step > 0) v = std::nextafter(v, INFINITY);
                return sign * v;
            }
            case 2:
                return from_bits(b & 0x800FFFFFFFFFFFFFull);  // subnormal (or zero)
            case 3:
                return sign * from_bits(0x7FEFFFFFFFFFFFFFull - (b % 100000));  // near the largest
            case 4: {
                double v = std::pow(10.0, static_cast<int>(b % 640) - 320);
                for (int i = static_cast<int>((b >> 20) % 5); i > 0; --i)
                    v = (b >> 30) & 1 ? std::nextafter(v, 0.0) : std::nextafter(v, INFINITY);
                return sign * v;
            }
            case 5:
                return sign * static_cast<double>(b % 2000001);
            default: {
                // The magnitudes of everyday work, 1e-20 to 1e20, with all bits.
                const double m = 1.0 + static_cast<double>(b >> 12) * 0x1p-52;
                return sign * std::ldexp(m, static_cast<int>((b >> 3) % 133) - 66);
            }
        }
    }
    std::mt19937_64 gen_;
    uint64_t count_ = 0, kind_ = 0;
};

inline bool same_bits(double x, double y) {
    if (std::isnan(x) || std::isnan(y)) return std::isnan(x) && std::isnan(y);
    uint64_t a, b;
    std::memcpy(&a, &x, sizeof a);
    std::memcpy(&b, &y, sizeof b);
    return a == b;  // a zero's sign counts too
}

// Whether round_digits (and the plans' inline round_digits_14 and
// round_finite_14) gives what the
// library's text gives, and whether the engine's own text (ftoa_f's exponent
// form, up to 14 digits) reads back as the same value.
inline bool agrees(const Case& c) {
    const double text = round_digits_by_text(c.value, c.digits);
    if (!same_bits(round_digits(c.value, c.digits), text)) return false;
    if (c.digits == 14 && !same_bits(round_digits_14(c.value), text)) return false;
    if (c.digits == 14) {
        double step = 0.0;
        const bool finite = round_finite_14(c.value, step);
        if (finite != std::isfinite(c.value) || (finite && !same_bits(step, text))) return false;
    }
    if (c.digits > 14 || !std::isfinite(c.value)) return true;
    std::string own;
    ftoa_f(c.value, own, c.digits, 23, DispForm::exponent, 0);
    return same_bits(atof(own), text);
}

}  // namespace qv::round_cases
