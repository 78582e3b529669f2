// SPDX-License-Identifier: GPL-3.0-or-later
// The plot buffers: the points plot() collects, the output-data table shown
// over them, their emptying and the lock that keeps the worker and the window
// apart.
#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/engine.h"
#include "graph/output_table.h"

namespace qv {

// Names of plot kinds keep this many characters.
inline constexpr size_t plt_name_keep = 15;

// Where the plot data came from (plt_src).
inline constexpr int src_statements = 0;
inline constexpr int src_data_file = 1;
inline constexpr int src_overwritten = -1;

// A vector made with a size leaves its values unwritten: a kind's room is
// large and mostly unused, and its pages are left to the system until a
// point is written there. Only values below a kind's count are ever read.
template <class T>
struct UnsetAllocator : std::allocator<T> {
    template <class U>
    struct rebind {
        using other = UnsetAllocator<U>;
    };
    UnsetAllocator() = default;
    template <class U>
    UnsetAllocator(const UnsetAllocator<U>&) noexcept {}
    template <class U>
    void construct(U* at) noexcept(std::is_nothrow_default_constructible_v<U>) {
        ::new (static_cast<void*>(at)) U;
    }
    template <class U, class... Args>
    void construct(U* at, Args&&... args) {
        ::new (static_cast<void*>(at)) U(std::forward<Args>(args)...);
    }
};

// One kind's x or y values.
using PlotValues = std::vector<double, UnsetAllocator<double>>;

// The points collected by plot() statements: up to plt_siz kinds (one per Y
// name) of up to grf_cnt points each, sized when the buffers are made.
struct PlotBuffers {
    int plt_cnt = 0;                     // kinds in use; 0 .. plt_cnt-1 are valid
    std::vector<std::string> plt_yname;  // the Y text that opened each kind
    std::vector<int> plt_dcnt;           // points stored per kind
    std::vector<PlotValues> plt_x, plt_y;
    std::vector<int> plt_color;    // colour index 0 to 5
    std::vector<int> plt_axis;     // 0 left axis (Y1), 1 right axis (Y2)
    std::string plt_xname;         // X text of the last successful plot()
    int plt_data = 0;              // 1 when plot data exist
    int plt_src = src_statements;  // where the plot data came from
    std::string dat_fname;         // the data file the points came from

    // The grid of the output-data window as last filled or loaded; read()
    // without a file name reads it. Empty until the window showed data.
    std::optional<OutputTable> dat_table;

    // Held by whoever writes the buffers (plot(), the emptying, a click's
    // choice, a load of data) and by whoever reads them on another thread
    // than the writer (snapshot_plots, the table, plot() while a load may
    // come), so nobody sees them half written.
    mutable std::mutex lock;

    PlotBuffers(int kinds, int points);
    int kinds() const { return static_cast<int>(plt_dcnt.size()); }
    int points() const { return grf_cnt_; }

    // Makes every kind anew with these sizes: no kinds, no points.
    void resize(int kinds, int points);

    // The kind whose name is Y (compared on the characters a name keeps), or -1.
    int find_kind(std::string_view y) const;

  private:
    int grf_cnt_;
};

// The engine's plot buffers, made with the current plt_siz and grf_cnt when
// there are none yet.
PlotBuffers& plot_buffers(Engine& e);

using PlotLock = std::unique_lock<std::mutex>;

// The buffers held for this thread until the lock goes.
PlotLock lock_plots(Engine& e);

// One plot kind as it stood when a snapshot was taken.
struct PlotKind {
    std::string name;          // plt_yname
    int color = 0;             // plt_color
    int axis = 0;              // plt_axis
    std::vector<double> x, y;  // the plt_dcnt points stored
};

// A copy of the buffers for drawing and listing, taken under the lock.
struct PlotSnapshot {
    std::vector<PlotKind> kinds;  // plt_cnt kinds in kind order
    std::string plt_xname;
    std::string dat_fname;
    int plt_data = 0;
    int plt_src = 0;
};

PlotSnapshot snapshot_plots(Engine& e);

// A drawing marks the buffers as holding plot data (plt_data 1).
void mark_plot_data(Engine& e);

// Stores the colour and axis chosen for kind k, if k still holds the plot
// named name (a run or the clear command may have refilled the buffers since
// the drawing); false when it does not.
bool set_kind_style(Engine& e, int k, std::string_view name, int color, int axis);

// Makes the buffers anew with the current plt_siz and grf_cnt (start-up, an
// expression-data file read while no points are held).
void plt_alloc(Engine& e);

// A continuous run starts without plot kinds (unless plt_add keeps them):
// names, axes and the X name stay until kinds are opened again.
void plt_clear_run(Engine& e);

// The clear command (plt_dat_clr, TB_clr): no kinds, no points, no data source.
void plt_dat_clr(Engine& e);

}  // namespace qv
