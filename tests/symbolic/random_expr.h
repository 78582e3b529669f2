// SPDX-License-Identifier: GPL-3.0-or-later
// Random expressions over a few names for the numeric oracles.
#pragma once

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "core/engine.h"
#include "core/solv_calc.h"
#include "symbolic/term_form.h"

namespace qv::testing {

// The value of an expression through the calculation entry; false when it
// cannot be had (a division by zero among its constants).
inline bool value_of(Engine& e, const std::string& text, double& v) {
    std::string out;
    if (failed(solv_calc(e, text, calc_silent, out))) return false;
    v = e.calc.last_value;
    return true;
}

// A seq summed term by term (a long seq would need more rows than one
// resolution table has), with the sum of the terms' magnitudes.
inline bool seq_value(Engine& e, const std::string& seq, double& sum, double& size) {
    std::string work = seq;
    TermArray terms;
    if (count_of(getstrm(e, work, terms, term_count_for(work.size()), 1 << 20)) <= 0) return false;
    sum = size = 0;
    for (const auto& t : terms) {
        double v = 0;
        if (!value_of(e, t, v)) return false;
        sum += v;
        size += std::fabs(v);
    }
    return true;
}

// e and E are among the names on purpose: a lone e before a sign is a name.
inline const std::vector<std::string> pool = {"a", "b", "c", "e", "x", "y2", "E", "k_1"};

struct RandomExpr {
    std::mt19937 rng;
    std::vector<std::string> names;

    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }

    // Picks 3 to 5 names of the pool and gives each a value in [0.5, 3.5),
    // as parameter lines.
    std::vector<std::string> new_names() {
        std::vector<std::string> shuffled = pool;
        std::shuffle(shuffled.begin(), shuffled.end(), rng);
        names.assign(shuffled.begin(), shuffled.begin() + 3 + pick(3));
        std::vector<std::string> lines;
        for (const auto& n : names) {
            const double v = std::uniform_real_distribution<double>(0.5, 3.5)(rng);
            lines.push_back(n + " = " + std::to_string(v));
        }
        return lines;
    }

    // leaf -> name | call of a name | integer | decimal
    std::string leaf() {
        const std::string& name = names[static_cast<size_t>(pick(static_cast<int>(names.size())))];
        const int k = pick(20);
        if (k < 12) return name;
        if (k < 15) {
            static const char* const calls[] = {"exp", "sin", "COS"};
            return std::string(calls[pick(3)]) + "(" + name + ")";
        }
        if (k < 17) return std::to_string(pick(10)) + "." + std::to_string(1 + pick(999));
        return std::to_string(1 + pick(9));
    }

    // expr -> leaf | expr op expr | (expr op expr)
    std::string expr(int depth) {
        if (depth == 0 || pick(10) < 2) return leaf();
        static const char ops[] = "+-*/";
        std::string s = expr(depth - 1) + ops[pick(4)] + expr(depth - 1);
        return pick(2) ? "(" + s + ")" : s;
    }
};

}  // namespace qv::testing
