// SPDX-License-Identifier: GPL-3.0-or-later
// The terms of a power of a sum by the multinomial theorem, each coefficient
// from its neighbour by one multiply and one exact divide.
#pragma once

#include <gmpxx.h>

#include <vector>

namespace qv {

// One term of (c_0 t_0 + ... + c_{n-1} t_{n-1})^e: the exponent of each t_i
// and the coefficient, its limbs with their signed count as GMP has it.
struct PowerTerm {
    const int* exponents;
    const mp_limb_t* limbs;
    mp_size_t size;
};

class PowerSink {
  public:
    virtual void term(const PowerTerm& t) = 0;

  protected:
    ~PowerSink() = default;
};

// Hands every term of (c_0 t_0 + ... + c_{n-1} t_{n-1})^e to sink, for
// nonzero integers c_i, n >= 1 and e >= 1, in the order a product of e such
// factors writes them when each factor's terms stay apart: descending
// powers of t_0, then of t_1, and so on.
void multinomial_terms(const std::vector<mpz_class>& coefs, int e, PowerSink& sink);

}  // namespace qv
