// SPDX-License-Identifier: GPL-3.0-or-later
// The entry points of quenvor-plot.so, the module that draws --plot-image
// with Qt: quenvor-cli loads it only for that option, so its other commands
// start without mapping and binding Qt's libraries.
#pragma once

#include <string>

#include "graph/graph_model.h"

namespace qv {

// The module's file name; it lives in plot_module_dir (relative to the folder
// of quenvor-cli, set by the build) and nowhere else.
inline constexpr char plot_module_file[] = "quenvor-plot.so";

// Symbol names looked up in the module.
inline constexpr char plot_module_version_symbol[] = "qv_plot_module_version";
inline constexpr char plot_module_draw_symbol[] = "qv_plot_module_draw";

// The version the module was built with: the two sides share ChartDesc as a
// C++ type, so a module of another build is refused.
using PlotModuleVersion = const char* (*)();
// Draws d into path (.png or .svg) as draw_chart_file does; false with a reason.
using PlotModuleDraw = bool (*)(const ChartDesc& d, const std::string& path, std::string& error);

}  // namespace qv
