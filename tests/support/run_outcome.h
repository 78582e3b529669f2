// SPDX-License-Identifier: GPL-3.0-or-later
// The whole observable state a run leaves: for comparing two routes of one run.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "core/engine.h"
#include "core/result_codes.h"
#include "graph/plot_buffers.h"
#include "support/fake_host.h"

namespace qv::testing {

struct RunOutcome {
    std::vector<StmtCode> codes;  // of each run_seq (one, or one a step)
    std::vector<std::string> state;

    bool operator==(const RunOutcome&) const = default;
};

// The effects a host saw: every one, or for a host that shows the last texts
// all but the status and box texts, which count as their last ones.
inline std::vector<std::string> seen_effects(const FakeHost& host) {
    std::vector<std::string> out;
    for (const Effect& f : host.effects) {
        const bool text =
            f.kind == Effect::Status || f.kind == Effect::ExprBox || f.kind == Effect::ResultBox;
        if (host.last_texts && text) continue;
        out.push_back(std::to_string(static_cast<int>(f.kind)) + ":" + f.text + "|" + f.caption);
    }
    return out;
}

inline std::string bits(double v) {
    unsigned long long u = 0;
    std::memcpy(&u, &v, sizeof v);
    return std::to_string(u);
}

// The plot kinds with their points, values to the bit, and what the buffers
// keep of the last plot().
inline std::vector<std::string> plot_points(const Engine& e) {
    std::vector<std::string> s;
    if (!e.plots) return s;
    const PlotBuffers& p = *e.plots;
    s.push_back("plots " + std::to_string(p.plt_cnt) + " x " + p.plt_xname + " data " +
                std::to_string(p.plt_data) + " src " + std::to_string(p.plt_src) + " file " +
                p.dat_fname);
    for (int k = 0; k < p.plt_cnt; ++k) {
        const size_t kk = static_cast<size_t>(k);
        std::string pts = "plot " + p.plt_yname[kk] + " " + std::to_string(p.plt_dcnt[kk]) +
                          " colour " + std::to_string(p.plt_color[kk]) + " axis " +
                          std::to_string(p.plt_axis[kk]);
        for (int i = 0; i < p.plt_dcnt[kk]; ++i)
            pts += " " + bits(p.plt_x[kk][static_cast<size_t>(i)]) + "," +
                   bits(p.plt_y[kk][static_cast<size_t>(i)]);
        s.push_back(pts);
    }
    return s;
}

// Appends what a run left in e and host to o: values to the bit.
inline void note_state(Engine& e, const FakeHost& host, RunOutcome& o) {
    auto& s = o.state;
    s.push_back("msg " + e.msg);
    s.push_back("status " + host.status + " | label " + host.label);
    s.push_back("expr " + host.expr + " | result " + host.result);
    s.push_back("last " + e.calc.last_result + " " + bits(e.calc.last_value));
    s.push_back("line " + std::to_string(e.line_no) + " rd " + std::to_string(e.run.rd_pos) +
                " mode " + std::to_string(static_cast<int>(e.run.run_mode.load())));
    for (const std::string& l : e.params.lines())
        s.push_back("param " + l);
    for (const std::string& f : seen_effects(host))
        s.push_back("effect " + f);
    for (std::string& l : plot_points(e))
        s.push_back(std::move(l));
}

}  // namespace qv::testing
