// SPDX-License-Identifier: GPL-3.0-or-later
// The decimal digits of integer coefficients against GMP's own conversion.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "symbolic/coef_arith.h"

namespace qv {
namespace {

std::string digits_of(const mpz_class& v) {
    const mpz_srcptr z = v.get_mpz_t();
    std::string out(mpz_sizeinbase(z, 10) + 2, '\0');
    char* end = magnitude_digits(out.data(), z->_mp_d, mpz_size(z));
    out.resize(static_cast<size_t>(end - out.data()));
    return out;
}

TEST(CoefArith, MagnitudeDigitsAreThoseOfGmp) {
    std::vector<mpz_class> values;
    // edges of the runs of 19 digits and of the limbs, the conversion left
    // to GMP past eight limbs
    for (int digits : {1, 18, 19, 20, 38, 39, 40, 57, 95, 152, 153, 154, 172, 400}) {
        mpz_class p;
        mpz_ui_pow_ui(p.get_mpz_t(), 10, static_cast<unsigned long>(digits));
        for (int d : {-1, 0, 1})
            values.push_back(p + d);
    }
    for (int bits : {63, 64, 65, 127, 128, 129, 192, 320, 511, 512, 513, 700}) {
        mpz_class p = 1;
        p <<= bits;
        for (int d : {-1, 0, 1})
            values.push_back(p + d);
    }
    values.push_back(1);
    values.push_back(mpz_class("10000000000000000000000000000000000000000000000000000000000001"));
    std::mt19937_64 rng(20270104u);
    gmp_randclass random(gmp_randinit_default);
    random.seed(static_cast<unsigned long>(rng()));
    for (int round = 0; round < 2000; ++round)
        values.push_back(random.get_z_bits(1 + static_cast<unsigned long>(rng() % 640)) + 1);
    for (const mpz_class& v : values)
        ASSERT_EQ(digits_of(v), v.get_str(10));
}

}  // namespace
}  // namespace qv
