// SPDX-License-Identifier: GPL-3.0-or-later
// Multinomial terms in nested runs: at level l the exponent of t_l goes down
// from what the levels before left over, the rest standing on t_{l+1}. One
// t_l becoming a t_{l+1} multiplies the coefficient by a_l c_{l+1} and
// divides it by (a_{l+1} + 1) c_l, exactly.
#include "symbolic/expand_power.h"

#include <bit>
#include <cstdint>

namespace qv {

namespace {

// Coefficients of magnitude 1: the multinomial coefficient in limbs kept on
// the stack of levels, machine words while it fits one, and its sign.
class UnitPower {
  public:
    UnitPower(const std::vector<mpz_class>& coefs, int e, PowerSink& sink)
        : n_(static_cast<int>(coefs.size())), sink_(sink), exponents_(coefs.size(), 0) {
        // n^e, times a factor of at most 256 before its division
        const int bits = e * std::bit_width(static_cast<unsigned>(n_)) + 9;
        room_ = static_cast<size_t>(bits / GMP_NUMB_BITS + 2);
        limbs_.assign(room_ * coefs.size(), 0);
        for (int i = 0; i + 1 < n_; ++i)
            flip_.push_back(sgn(coefs[static_cast<size_t>(i)]) !=
                            sgn(coefs[static_cast<size_t>(i + 1)]));
        limbs_[0] = 1;
        level(0, e, 1, sgn(coefs[0]) < 0 && e % 2 == 1);
    }

  private:
    mp_limb_t* at(int l) { return limbs_.data() + static_cast<size_t>(l) * room_; }

    // v * mul / div, exact; the new limb count.
    static mp_size_t scale(mp_limb_t* v, mp_size_t size, unsigned mul, unsigned div) {
        if (uint64_t p = 0; size == 1 && !__builtin_mul_overflow(v[0], uint64_t{mul}, &p)) {
            v[0] = p / div;
            return 1;
        }
        if (const mp_limb_t carry = mpn_mul_1(v, v, size, mul); carry != 0) v[size++] = carry;
        mpn_divexact_1(v, v, size, div);
        while (v[size - 1] == 0)
            --size;
        return size;
    }

    void level(int l, int rest, mp_size_t size, bool negative) {
        mp_limb_t* v = at(l);
        const size_t i = static_cast<size_t>(l);
        for (int a = rest;; --a) {
            exponents_[i] = a;
            if (l + 2 == n_) {
                exponents_[i + 1] = rest - a;
                sink_.term({exponents_.data(), v, negative ? -size : size});
            } else {
                std::copy(v, v + size, at(l + 1));
                exponents_[i + 1] = 0;
                level(l + 1, rest - a, size, negative);
            }
            if (a == 0) break;
            size = scale(v, size, static_cast<unsigned>(a), static_cast<unsigned>(rest - a + 1));
            if (flip_[i]) negative = !negative;
        }
    }

    const int n_;
    PowerSink& sink_;
    std::vector<int> exponents_;
    std::vector<bool> flip_;
    size_t room_ = 0;
    std::vector<mp_limb_t> limbs_;
};

// Any nonzero integer coefficients, in GMP.
class GeneralPower {
  public:
    GeneralPower(const std::vector<mpz_class>& coefs, int e, PowerSink& sink)
        : c_(coefs), sink_(sink), exponents_(coefs.size(), 0), values_(coefs.size()) {
        mpz_pow_ui(values_[0].get_mpz_t(), c_[0].get_mpz_t(), static_cast<unsigned long>(e));
        level(0, e);
    }

  private:
    void level(int l, int rest) {
        const size_t i = static_cast<size_t>(l);
        mpz_class& v = values_[i];
        for (int a = rest;; --a) {
            exponents_[i] = a;
            if (i + 2 == c_.size()) {
                exponents_[i + 1] = rest - a;
                sink_.term({exponents_.data(), v.get_mpz_t()->_mp_d, v.get_mpz_t()->_mp_size});
            } else {
                values_[i + 1] = v;
                exponents_[i + 1] = 0;
                level(l + 1, rest - a);
            }
            if (a == 0) break;
            mpz_mul_ui(v.get_mpz_t(), v.get_mpz_t(), static_cast<unsigned long>(a));
            mpz_mul(v.get_mpz_t(), v.get_mpz_t(), c_[i + 1].get_mpz_t());
            mpz_divexact_ui(v.get_mpz_t(), v.get_mpz_t(), static_cast<unsigned long>(rest - a + 1));
            mpz_divexact(v.get_mpz_t(), v.get_mpz_t(), c_[i].get_mpz_t());
        }
    }

    const std::vector<mpz_class>& c_;
    PowerSink& sink_;
    std::vector<int> exponents_;
    std::vector<mpz_class> values_;
};

}  // namespace

void multinomial_terms(const std::vector<mpz_class>& coefs, int e, PowerSink& sink) {
    if (coefs.empty() || e < 1) return;
    if (coefs.size() == 1) {
        mpz_class v;
        mpz_pow_ui(v.get_mpz_t(), coefs[0].get_mpz_t(), static_cast<unsigned long>(e));
        sink.term({&e, v.get_mpz_t()->_mp_d, v.get_mpz_t()->_mp_size});
        return;
    }
    bool units = true;
    for (const mpz_class& c : coefs)
        units = units && mpz_cmpabs_ui(c.get_mpz_t(), 1) == 0;
    if (units) {
        const UnitPower run(coefs, e, sink);
    } else {
        const GeneralPower run(coefs, e, sink);
    }
}

}  // namespace qv
