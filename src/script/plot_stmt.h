// SPDX-License-Identifier: GPL-3.0-or-later
// The plot() statement.
#pragma once

#include <string>

#include "core/engine.h"

namespace qv {

// "plot(" X "," Y ["," colour ["," axis]] ")" at pos, blanked. Opens the plot
// kind of Y when it is new. plot_parsed, or anl_inside_word, plot_unpaired, or
// a reported failure: plot_name_too_long (X or Y), plot_kinds_full.
inline constexpr int plot_parsed = 1;
inline constexpr int plot_unpaired = -2;
inline constexpr int plot_name_too_long = -1;
inline constexpr int plot_kinds_full = -2;
int anl_plot(Engine& e, std::string& text, size_t pos, std::string& x, std::string& y, int& color,
             int& axis);

// The kind anl_plot opens for Y when it is new: plot_parsed, or
// plot_kinds_full (reported). A statement run again from its analysis opens it
// again, as its parse would.
int open_plot_kind(Engine& e, const std::string& y);

// The buffers' state a point of the kind of Y needs, where exe_plot would
// show a box or report (data from a file to overwrite, no kind, no room):
// the kind, or -1.
int plot_kind_ready(Engine& e, const std::string& y);

// A point whose X and Y were computed (at their stored digits) added as
// exe_plot adds it, once plot_kind_ready gave kind k. False when the buffers
// changed since, without an effect.
bool add_plot_point(Engine& e, int k, const std::string& x, const std::string& y, double xv,
                    double yv, int color, int axis);

// Adds the point (X, Y) to the kind of Y: plot_added, plot_kept (the user kept
// the loaded data), or a failure.
inline constexpr int plot_added = 1;
inline constexpr int plot_kept = 0;
inline constexpr int plot_x_uncomputed = -1;
inline constexpr int plot_y_uncomputed = -2;
inline constexpr int plot_no_kind = -2;     // the kind of Y went (reported)
inline constexpr int plot_kind_full = -10;  // no room for another point (reported)
int exe_plot(Engine& e, const std::string& x, const std::string& y, int color, int axis);

}  // namespace qv
