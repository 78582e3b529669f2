// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "core/engine.h"

namespace qv {

// Names of plot kinds keep this many characters.
inline constexpr size_t plt_name_keep = 15;

// The points collected by plot() statements: up to plt_siz kinds (one per Y
// name) of up to grf_cnt points each, sized when the buffers are made.
struct PlotBuffers {
    int plt_cnt = 0;                     // kinds in use; 0 .. plt_cnt-1 are valid
    std::vector<std::string> plt_yname;  // the Y text that opened each kind
    std::vector<int> plt_dcnt;           // points stored per kind
    std::vector<std::vector<double>> plt_x, plt_y;
    std::vector<int> plt_color;  // colour index 0 to 5
    std::vector<int> plt_axis;   // 0 left axis (Y1), 1 right axis (Y2)
    std::string plt_xname;       // X text of the last successful plot()
    int plt_data = 0;            // 1 when plot data exist
    int plt_src = 0;        // 0 plot statements, 1 a loaded data file, -1 loaded data overwritten
    std::string dat_fname;  // the data file the points came from

    // Held by whoever writes the buffers (plot(), the emptying, a click's
    // choice) and by snapshot_plots, so a window never reads them half
    // written while a run's worker fills them.
    mutable std::mutex lock;

    PlotBuffers(int kinds, int points);
    int kinds() const { return static_cast<int>(plt_dcnt.size()); }
    int points() const { return grf_cnt_; }

    // The kind whose name is Y (compared on the characters a name keeps), or -1.
    int find_kind(std::string_view y) const;

  private:
    int grf_cnt_;
};

// The engine's plot buffers, made with the current plt_siz and grf_cnt when
// there are none yet.
PlotBuffers& plot_buffers(Engine& e);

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
