// SPDX-License-Identifier: GPL-3.0-or-later
// quenvor-cli's graph: the chart a drawing of the plot buffers shows, as the
// transcript's graph object and as an image file.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "app/cli_session.h"
#include "graph/graph_model.h"

namespace qv {

// The drawing of the session's plot buffers under its axis settings.
ChartDesc cli_chart(CliSession& s);

// The transcript's graph object: title, axes, series as drawn.
nlohmann::json graph_json(const ChartDesc& d);

// A name ending in .png or .svg (any case).
bool image_path_ok(const std::string& path);

// Draws the chart into path (.png or .svg) as the graph window draws it;
// returns an error text, or "" when the file was written.
std::string write_plot_image(CliSession& s, const std::string& path);

}  // namespace qv
