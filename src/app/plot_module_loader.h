// SPDX-License-Identifier: GPL-3.0-or-later
// Finds and loads quenvor-plot.so beside quenvor-cli's own file, for
// --plot-image only.
#pragma once

#include <string>

#include "graph/graph_model.h"

namespace qv {

// The module's path: plot_module_dir below the folder of the running
// program's file (/proc/self/exe, never argv[0], PATH or the current
// folder); "" when that file cannot be named.
std::string plot_module_path();

// Loads the module and draws d into path; an error text, or "" when the
// file was written.
std::string draw_with_plot_module(const ChartDesc& d, const std::string& path);

}  // namespace qv
