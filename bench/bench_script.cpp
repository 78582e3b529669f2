// SPDX-License-Identifier: GPL-3.0-or-later
// Hot paths of a run: one statement through the analysis, and a for() loop.
#include <benchmark/benchmark.h>

#include "core/engine.h"
#include "script/anlys_syn.h"
#include "script/qv_exe.h"

namespace {

// A host that keeps nothing: a long run must not grow with what it shows.
class QuietHost : public qv::Host {
  public:
    std::string text;
    void set_status_text(const std::string&) override {}
    void set_status_label(const std::string&) override {}
    qv::Answer message_box(const std::string&, const std::string&, qv::Buttons, qv::Icon,
                           qv::Answer a) override {
        ++boxes;
        return a;
    }
    void set_expr_box(const std::string&) override {}
    std::string expr_box() override { return ""; }
    void set_result_box(const std::string&) override {}
    // As the window and the command line: only the last texts are seen.
    bool shows_last_texts() const override { return true; }
    std::string expression_text() override { return text; }
    void append_expression_line(const std::string&) override {}
    std::string selected_text() override { return ""; }
    bool expression_modified() override { return false; }
    void set_expression_modified(bool) override {}
    int boxes = 0;
};

void BM_anlys_syn_assignment(benchmark::State& state) {
    QuietHost host;
    qv::Engine e(host);
    e.params.set_lines({"s = 0", "i = 12"});
    for (auto _ : state) {
        const qv::StmtCode r = qv::anlys_syn(e, " s = s + SIN(i*0.001)", qv::StmtMode::plain);
        benchmark::DoNotOptimize(r);
    }
    if (host.boxes) state.SkipWithError("the statement failed");
}
BENCHMARK(BM_anlys_syn_assignment);

// The whole run of the peer comparison: N passes of the loop body.
void BM_run_for_loop(benchmark::State& state) {
    QuietHost host;
    qv::Engine e(host);
    e.settings.digit = 14;
    host.text =
        "for(i=0; i<" + std::to_string(state.range(0)) + "; i=i+1){ s = s + SIN(i*0.001); }";
    for (auto _ : state) {
        e.params.set_lines({"s = 0"});
        e.run.run_mode = qv::RunMode::continuous;
        e.run.stop_req = 0;
        const qv::StmtCode r = qv::run_seq(e);
        benchmark::DoNotOptimize(r);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_run_for_loop)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
