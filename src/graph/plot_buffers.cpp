// SPDX-License-Identifier: GPL-3.0-or-later
// The plot buffers, their sizes, snapshots and emptying.
#include "graph/plot_buffers.h"

#include <algorithm>
#include <memory>

namespace qv {

namespace {

void destroy(PlotBuffers* p) {
    std::default_delete<PlotBuffers>()(p);
}

// The buffers are made on first use, which may come from the worker or from
// the window's thread: the making is done once, under this lock.
std::mutex& making() {
    static std::mutex m;
    return m;
}

void make(Engine& e) {
    auto made = std::make_unique<PlotBuffers>(e.settings.plt_siz, e.settings.grf_cnt);
    e.plots = std::unique_ptr<PlotBuffers, void (*)(PlotBuffers*)>(made.release(), &destroy);
}

std::string_view kept(std::string_view name) {
    return name.substr(0, std::min(name.size(), plt_name_keep));
}

}  // namespace

PlotBuffers::PlotBuffers(int kinds, int points) : grf_cnt_(0) {
    resize(kinds, points);
}

void PlotBuffers::resize(int kinds, int points) {
    const size_t k = static_cast<size_t>(std::max(kinds, 0));
    grf_cnt_ = std::max(points, 0);
    plt_cnt = 0;
    plt_yname.assign(k, std::string());
    plt_dcnt.assign(k, 0);
    // Each made on its own: a copy would write every value.
    for (auto* values : {&plt_x, &plt_y}) {
        values->clear();
        values->reserve(k);
        for (size_t i = 0; i < k; ++i)
            values->emplace_back(static_cast<size_t>(grf_cnt_));
    }
    plt_color.assign(k, 0);
    plt_axis.assign(k, 0);
}

int PlotBuffers::find_kind(std::string_view y) const {
    for (int k = 0; k < plt_cnt; ++k)
        if (plt_yname[static_cast<size_t>(k)] == kept(y)) return k;
    return -1;
}

PlotBuffers& plot_buffers(Engine& e) {
    const std::lock_guard once(making());
    if (!e.plots) make(e);
    return *e.plots;
}

PlotLock lock_plots(Engine& e) {
    return PlotLock(plot_buffers(e).lock);
}

void plt_alloc(Engine& e) {
    PlotBuffers& p = plot_buffers(e);
    // Made anew in place, so a lock taken on the buffers stays valid.
    const PlotLock held(p.lock);
    p.resize(e.settings.plt_siz, e.settings.grf_cnt);
    p.plt_xname.clear();
    p.plt_data = 0;
    p.plt_src = src_statements;
    p.dat_fname.clear();
    p.dat_table.reset();
}

PlotSnapshot snapshot_plots(Engine& e) {
    const PlotBuffers& p = plot_buffers(e);
    std::lock_guard hold(p.lock);
    PlotSnapshot s;
    s.plt_xname = p.plt_xname;
    s.dat_fname = p.dat_fname;
    s.plt_data = p.plt_data;
    s.plt_src = p.plt_src;
    const int kinds = std::clamp(p.plt_cnt, 0, p.kinds());
    s.kinds.reserve(static_cast<size_t>(kinds));
    for (size_t k = 0; k < static_cast<size_t>(kinds); ++k) {
        PlotKind kind;
        kind.name = p.plt_yname[k];
        kind.color = p.plt_color[k];
        kind.axis = p.plt_axis[k];
        // Never beyond the size the buffers were made with.
        const auto n = static_cast<std::ptrdiff_t>(std::clamp<size_t>(
            static_cast<size_t>(std::max(p.plt_dcnt[k], 0)), 0, p.plt_x[k].size()));
        kind.x.assign(p.plt_x[k].begin(), p.plt_x[k].begin() + n);
        kind.y.assign(p.plt_y[k].begin(), p.plt_y[k].begin() + n);
        s.kinds.push_back(std::move(kind));
    }
    return s;
}

void mark_plot_data(Engine& e) {
    PlotBuffers& p = plot_buffers(e);
    std::lock_guard hold(p.lock);
    p.plt_data = 1;
}

bool set_kind_style(Engine& e, int k, std::string_view name, int color, int axis) {
    PlotBuffers& p = plot_buffers(e);
    std::lock_guard hold(p.lock);
    if (k < 0 || k >= p.plt_cnt || p.plt_yname[static_cast<size_t>(k)] != name) return false;
    p.plt_color[static_cast<size_t>(k)] = color;
    p.plt_axis[static_cast<size_t>(k)] = axis;
    return true;
}

void plt_clear_run(Engine& e) {
    PlotBuffers& p = plot_buffers(e);
    std::lock_guard hold(p.lock);
    p.plt_cnt = 0;
    std::fill(p.plt_dcnt.begin(), p.plt_dcnt.end(), 0);
    std::fill(p.plt_color.begin(), p.plt_color.end(), 0);
}

void plt_dat_clr(Engine& e) {
    PlotBuffers& p = plot_buffers(e);
    std::lock_guard hold(p.lock);
    p.dat_fname.clear();
    p.plt_xname.clear();
    p.plt_cnt = 0;
    std::fill(p.plt_dcnt.begin(), p.plt_dcnt.end(), 0);
    p.plt_data = 0;
    p.plt_src = src_statements;
}

}  // namespace qv
