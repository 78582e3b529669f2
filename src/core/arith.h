// SPDX-License-Identifier: GPL-3.0-or-later
// The binary operations of the evaluator on doubles, one switch for every route.
#pragma once

#include <cmath>
#include <cstdint>

namespace qv {

enum class ArithResult { ok, zero_divide, unknown_operator };

// a % b: integers below 2^53 have the remainder of their integer division,
// exactly what fmod gives, without its cost (NaN for b = 0, as fmod).
[[gnu::always_inline]] inline double arith_remainder(double a, double b) {
    if (b != 0.0 && std::fabs(a) < 0x1p53 && std::fabs(b) < 0x1p53 &&
        a == static_cast<double>(static_cast<int64_t>(a)) &&
        b == static_cast<double>(static_cast<int64_t>(b)))
        return static_cast<double>(static_cast<int64_t>(a) % static_cast<int64_t>(b));
    return std::fmod(a, b);
}

// v = a op b for + - * / %. The value may be infinite or NaN; each caller
// reports that in its own words. A zero remainder's sign is not kept, as no
// zero text carries one.
[[gnu::always_inline]] inline ArithResult apply_arith(char op, double a, double b, double& v) {
    switch (op) {
        case '+':
            v = a + b;
            return ArithResult::ok;
        case '-':
            v = a - b;
            return ArithResult::ok;
        case '*':
            v = a * b;
            return ArithResult::ok;
        case '/':
            if (b == 0.0) return ArithResult::zero_divide;
            v = a / b;
            return ArithResult::ok;
        case '%':
            v = arith_remainder(a, b);
            return ArithResult::ok;
        default:
            return ArithResult::unknown_operator;
    }
}

}  // namespace qv
