// SPDX-License-Identifier: GPL-3.0-or-later
// Hot paths of the expression core: one calculation, one parameter lookup.
#include <benchmark/benchmark.h>

#include "core/parameters.h"
#include "core/solv_calc.h"
#include "support/fake_host.h"

namespace {

using qv::Engine;
using qv::testing::FakeHost;

// A 60-character expression over six parameters.
constexpr const char* expr60 = "y = (a+b*c)/(d-e)+SIN(f)*2.5-a*b/(c+1.5)+SQRT(d*e)+f*f-12.25";

void BM_solv_calc_60_chars_6_params(benchmark::State& state) {
    FakeHost host;
    Engine e(host);
    e.params.set_lines({"a = 1.5", "b = 2.25", "c = 3k", "d = 7", "e = 2", "f = 0.5"});
    std::string out;
    for (auto _ : state) {
        const qv::CalcCode r = qv::solv_calc(e, expr60, qv::calc_silent, out);
        benchmark::DoNotOptimize(r);
    }
    if (out.empty()) state.SkipWithError("no result");
}
BENCHMARK(BM_solv_calc_60_chars_6_params);

// Looks up the parameter on the last line of an area of N lines.
void BM_get_pv_last_of_n_lines(benchmark::State& state) {
    FakeHost host;
    Engine e(host);
    const int n = static_cast<int>(state.range(0));
    std::vector<std::string> lines;
    lines.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        lines.push_back("p" + std::to_string(i) + " = " + std::to_string(i));
    e.params.set_lines(std::move(lines));
    const std::string name = "p" + std::to_string(n - 1);
    std::string out;
    for (auto _ : state) {
        const qv::CalcCode r = qv::get_pv(e, name, out);
        benchmark::DoNotOptimize(r);
    }
    if (out != std::to_string(n - 1)) state.SkipWithError("wrong value");
}
BENCHMARK(BM_get_pv_last_of_n_lines)->Arg(10)->Arg(1000)->Arg(100000);

// An assignment into the same area: writing must not grow with N either.
void BM_assign_into_n_lines(benchmark::State& state) {
    FakeHost host;
    Engine e(host);
    const int n = static_cast<int>(state.range(0));
    std::vector<std::string> lines;
    for (int i = 0; i < n; ++i)
        lines.push_back("p" + std::to_string(i) + " = " + std::to_string(i));
    e.params.set_lines(std::move(lines));
    const std::string stmt = "p" + std::to_string(n - 1) + " = p0+1";
    std::string out;
    for (auto _ : state) {
        const qv::CalcCode r = qv::solv_calc(e, stmt, qv::calc_silent, out);
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_assign_into_n_lines)->Arg(10)->Arg(1000)->Arg(100000);

}  // namespace
