// SPDX-License-Identifier: GPL-3.0-or-later
// The plot() statement.
#pragma once

#include <string>

#include "core/engine.h"

namespace qv {

// "plot(" X "," Y ["," colour ["," axis]] ")" at pos, blanked. Opens the plot
// kind of Y when it is new. 1, or -1 / -2.
int anl_plot(Engine& e, std::string& text, size_t pos, std::string& x, std::string& y, int& color,
             int& axis);

// Adds the point (X, Y) to the kind of Y: 1 added, 0 the user kept loaded
// data, negative on failure.
int exe_plot(Engine& e, const std::string& x, const std::string& y, int color, int axis);

}  // namespace qv
