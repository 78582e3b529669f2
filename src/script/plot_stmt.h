// SPDX-License-Identifier: GPL-3.0-or-later
// The plot() statement.
#pragma once

#include <string>

#include "core/engine.h"
#include "core/result_codes.h"

namespace qv {

// "plot(" X "," Y ["," colour ["," axis]] ")" at pos, blanked. Opens the plot
// kind of Y when it is new. plot_parsed, or anl_inside_word, plot_unpaired, or
// a reported failure: plot_name_too_long (X or Y), plot_kinds_full.
inline constexpr StmtCode plot_parsed{1};
inline constexpr StmtCode plot_unpaired{-2};
inline constexpr StmtCode plot_name_too_long{-1};
inline constexpr StmtCode plot_kinds_full{-2};
StmtCode anl_plot(Engine& e, std::string& text, size_t pos, std::string& x, std::string& y,
                  int& color, int& axis);

// The kind anl_plot opens for Y when it is new: plot_parsed, or
// plot_kinds_full (reported). A statement run again from its analysis opens it
// again, as its parse would.
StmtCode open_plot_kind(Engine& e, const std::string& y);

// The kind of Y and the points it can still take (room), where exe_plot
// would show no box and report nothing (no data from a file to overwrite,
// the kind there with room): the kind, or -1.
int plot_kind_room(Engine& e, const std::string& y, int& room);

// A point whose X and Y a compiled loop computed (at their stored digits)
// for the kind plot_kind_room gave, with its statement's texts and style.
struct PlotPoint {
    int kind = -1;
    double x = 0.0, y = 0.0;
    const std::string* x_text = nullptr;
    const std::string* y_text = nullptr;
    int color = 0, axis = 0;
};

// Adds the points in their order under one lock, each as exe_plot adds it.
// A point the buffers no longer take (made anew, loaded or filled since its
// kind was looked up) is left out. The count added.
size_t add_plot_points(Engine& e, const PlotPoint* points, size_t n);

// Adds the point (X, Y) to the kind of Y: plot_added, plot_kept (the user kept
// the loaded data), or a failure.
inline constexpr StmtCode plot_added{1};
inline constexpr StmtCode plot_kept{0};
inline constexpr StmtCode plot_x_uncomputed{-1};
inline constexpr StmtCode plot_y_uncomputed{-2};
inline constexpr StmtCode plot_no_kind{-2};     // the kind of Y went (reported)
inline constexpr StmtCode plot_kind_full{-10};  // no room for another point (reported)
StmtCode exe_plot(Engine& e, const std::string& x, const std::string& y, int color, int axis);

}  // namespace qv
