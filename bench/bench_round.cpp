// SPDX-License-Identifier: GPL-3.0-or-later
// round_digits against the text round trip on many doubles (default 10^8):
//   build/bench/bench_round [count] [seed]
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "support/round_cases.h"

int main(int argc, char** argv) {
    const unsigned long long count = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 100000000ull;
    const unsigned long long seed = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 1;
    qv::round_cases::Generator gen(seed);
    unsigned long long failures = 0;
    const auto t0 = std::chrono::steady_clock::now();
    for (unsigned long long i = 0; i < count; ++i) {
        const qv::round_cases::Case c = gen.next();
        if (!qv::round_cases::agrees(c) && ++failures <= 10)
            std::printf("differs: %a with %d digits\n", c.value, c.digits);
    }
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    std::printf("%llu doubles (seed %llu), %llu differ from the text round trip, %.1f s\n", count,
                seed, failures, s);
    return failures == 0 ? 0 : 1;
}
