// SPDX-License-Identifier: GPL-3.0-or-later
// The linear solver: the whole 線形解放 command (collecting the dialog's names,
// normal form, Cramer's rule) and mtrxaslv alone, for n = 2 to 5 equations.
// At n = 5 the determinant capacity ends the work with a message; the figure
// is then the time to that message (the label says which).
#include <benchmark/benchmark.h>

#include "linsolve/linsolve.h"
#include "linsolve/ln_solv.h"
#include "support/fake_host.h"

namespace {

using qv::Engine;
using qv::StringMatrix;
using qv::testing::FakeHost;

// The systems bench/peers_linsolve.sh gives quenvor-cli, maxima and ginsh.
// Symbolic: a11*x1+a12*x2+... = b1. Integer: a_ij = (7i + 3j + i*i*j) mod 9 + 1
// (0-based i, j), right side i + 1; regular for n = 2 to 6.
int int_coef(int i, int j) {
    return (7 * i + 3 * j + i * i * j) % 9 + 1;
}

std::string system_text(int n, bool symbolic) {
    std::string s;
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            if (j) s += '+';
            s += symbolic ? "a" + std::to_string(i + 1) + std::to_string(j + 1)
                          : std::to_string(int_coef(i, j));
            s += "*x" + std::to_string(j + 1);
        }
        s += '=';
        s += symbolic ? "b" + std::to_string(i + 1) : std::to_string(i + 1);
        s += ";\n";
    }
    return s;
}

std::vector<std::string> variables(int n) {
    std::vector<std::string> v;
    for (int j = 0; j < n; ++j)
        v.push_back("x" + std::to_string(j + 1));
    return v;
}

struct CheckAll : qv::VariableDialog {
    std::vector<std::string> vars;
    std::optional<std::vector<std::string>> choose(const std::vector<std::string>&) override {
        return vars;
    }
};

void label(benchmark::State& state, const FakeHost& host, int n) {
    const auto boxes = host.boxes();
    if (!boxes.empty()) {
        state.SetLabel(boxes.front().text);
    } else if (host.expression_lines.size() == 5u * static_cast<size_t>(n)) {
        state.SetLabel("solved");
    } else {
        state.SkipWithError("no solution lines");
    }
}

void lnsolv(benchmark::State& state, bool symbolic) {
    const int n = static_cast<int>(state.range(0));
    FakeHost host;
    Engine e(host);
    host.selection = system_text(n, symbolic);
    CheckAll dialog;
    dialog.vars = variables(n);
    for (auto _ : state) {
        host.effects.clear();
        host.expression_lines.clear();
        e.params.clear();
        benchmark::DoNotOptimize(qv::ln_solv(e, dialog));
    }
    label(state, host, n);
}

void BM_lnsolv_symbolic(benchmark::State& state) {
    lnsolv(state, true);
}
void BM_lnsolv_integer(benchmark::State& state) {
    lnsolv(state, false);
}
BENCHMARK(BM_lnsolv_symbolic)->DenseRange(2, 6)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_lnsolv_integer)->DenseRange(2, 6)->Unit(benchmark::kMicrosecond);

// The solver alone on the matrix set_a makes of the symbolic system.
void BM_mtrxaslv_symbolic(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const size_t un = static_cast<size_t>(n);
    StringMatrix a(un, std::vector<std::string>(un));
    std::vector<std::string> b(un);
    for (size_t i = 0; i < un; ++i) {
        for (size_t j = 0; j < un; ++j)
            a[i][j] = "+a" + std::to_string(i + 1) + std::to_string(j + 1);
        b[i] = "+b" + std::to_string(i + 1);
    }
    const auto names = variables(n);
    FakeHost host;
    Engine e(host);
    for (auto _ : state) {
        host.effects.clear();
        host.expression_lines.clear();
        benchmark::DoNotOptimize(qv::mtrxaslv(e, a, n, b, names));
    }
    label(state, host, n);
}
BENCHMARK(BM_mtrxaslv_symbolic)->DenseRange(2, 6)->Unit(benchmark::kMicrosecond);

}  // namespace
