// SPDX-License-Identifier: GPL-3.0-or-later
// Hot paths of the symbolic engine: an expansion and a Forming of ten equations.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <limits>

#include "support/fake_host.h"
#include "symbolic/commands.h"
#include "symbolic/expand.h"
#include "symbolic/normal_form.h"

namespace {

using qv::Engine;
using qv::testing::FakeHost;

constexpr const char* product_5x5x3 = "(a+b+c+d+e)*(a-b+c-d+e)*(x+y+z)";

// Ten equations with fractions, products and brackets, over x, y and z.
constexpr const char* ten_equations =
    "x/(a+b) = y/c+1;\n"
    "2*x+3*y-z = a*(b+c);\n"
    "(x+y)*(x-y) = a*b;\n"
    "x/a+y/b = 1;\n"
    "a*(x+1) = b*(y-2);\n"
    "(x+2*y)/(a-1) = z;\n"
    "x*(a+b+c)-y = (a-b)*z;\n"
    "(x-a)*(y-b) = c;\n"
    "z/(x+1) = a;\n"
    "3*x-2/(a+b) = y/2;";

void BM_expand_5x5x3(benchmark::State& state) {
    FakeHost host;
    Engine e(host);
    std::string t;
    for (auto _ : state) {
        t = product_5x5x3;
        const qv::SymCode r = qv::expand(e, t, 64 * 1024);
        benchmark::DoNotOptimize(r);
    }
    if (t.size() < 100) state.SkipWithError("no expansion");
}
BENCHMARK(BM_expand_5x5x3);

// (x+y+z+1) written out as a product of k factors: C(k+3, 3) terms.
void BM_expand_power(benchmark::State& state) {
    FakeHost host;
    Engine e(host);
    // (no sol_siz: expand gives its table the rows the product needs)
    std::string power = "(x+y+z+1)";
    for (int i = 1; i < state.range(0); ++i)
        power += "*(x+y+z+1)";
    std::string t;
    for (auto _ : state) {
        t = power;
        const qv::SymCode r = qv::expand(e, t, std::numeric_limits<int>::max());
        benchmark::DoNotOptimize(r);
    }
    const long k = state.range(0);
    const long terms = (k + 1) * (k + 2) * (k + 3) / 6;
    if (std::count(t.begin(), t.end(), '+') + std::count(t.begin(), t.end(), '-') != terms) {
        state.SkipWithError("wrong number of terms");
    }
    state.counters["terms"] = static_cast<double>(terms);
}
BENCHMARK(BM_expand_power)
    ->Arg(5)
    ->Arg(10)
    ->Arg(15)
    ->Arg(20)
    ->Arg(25)
    ->Arg(30)
    ->Arg(38)
    ->Arg(50)
    ->Arg(65)
    ->Arg(81)
    ->Unit(benchmark::kMillisecond);

// (x+y+z+1)*(1+x+y+z)*(x+y+z+1)*...: the same power, but no two factors
// side by side are written alike, so it is multiplied out factor by factor.
void BM_expand_alternate_factors(benchmark::State& state) {
    FakeHost host;
    Engine e(host);
    std::string product = "(x+y+z+1)";
    for (int i = 2; i <= state.range(0); ++i)
        product += i % 2 == 0 ? "*(1+x+y+z)" : "*(x+y+z+1)";
    std::string t;
    for (auto _ : state) {
        t = product;
        const qv::SymCode r = qv::expand(e, t, std::numeric_limits<int>::max());
        benchmark::DoNotOptimize(r);
    }
    const long k = state.range(0);
    const long terms = (k + 1) * (k + 2) * (k + 3) / 6;
    if (std::count(t.begin(), t.end(), '+') + std::count(t.begin(), t.end(), '-') != terms) {
        state.SkipWithError("wrong number of terms");
    }
    state.counters["terms"] = static_cast<double>(terms);
}
BENCHMARK(BM_expand_alternate_factors)
    ->Arg(20)
    ->Arg(38)
    ->Arg(50)
    ->Arg(81)
    ->Unit(benchmark::kMillisecond);

struct Choose : qv::VariableDialog {
    std::optional<std::vector<std::string>> choose(const std::vector<std::string>&) override {
        return std::vector<std::string>{"x", "y", "z"};
    }
};

void BM_forming_10_equations(benchmark::State& state) {
    FakeHost host;
    Engine e(host);
    host.selection = ten_equations;
    Choose dialog;
    for (auto _ : state) {
        host.expression_lines.clear();
        host.effects.clear();
        const qv::SymCode r = qv::forming(e, dialog);
        benchmark::DoNotOptimize(r);
    }
    if (host.expression_lines.size() != 30 || !host.boxes().empty()) {
        state.SkipWithError("Forming did not write ten equations");
    }
}
BENCHMARK(BM_forming_10_equations);

// flatseq and formseq of one equation with a bracketed denominator.
void BM_flatseq_formseq(benchmark::State& state) {
    FakeHost host;
    Engine e(host);
    const std::vector<std::string> vars = {"x"};
    std::string l, r;
    for (auto _ : state) {
        l = "x";
        r = "a/(b-1)+2";
        qv::flatseq(e, l, r, 256, vars);
        const qv::SymCode f = qv::formseq(e, l, r, vars, 1, 256);
        benchmark::DoNotOptimize(f);
    }
    if (l != "+x*b-x") state.SkipWithError("wrong normal form");
}
BENCHMARK(BM_flatseq_formseq);

}  // namespace
