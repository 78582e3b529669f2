// SPDX-License-Identifier: GPL-3.0-or-later
// The graph of quenvor-cli: transcript object and image file.
#include "app/cli_plot.h"

#include <cctype>

#include "graph/plot_buffers.h"
#ifdef QV_CLI_CHART
#include "app/plot_module_loader.h"
#endif

namespace qv {

ChartDesc cli_chart(CliSession& s) {
    ChartDesc d = build_chart(snapshot_plots(s.engine), s.axes, s.engine.settings.grf_cnt);
    d.image_width = s.plot_width;
    d.image_height = s.plot_height;
    d.image_dpi = s.plot_dpi;
    return d;
}

nlohmann::json graph_json(const ChartDesc& d) {
    using nlohmann::json;
    json axes = json::array();
    for (AxisId id : all_axes) {
        const ChartAxis& a = d.axis(id);
        json ticks = json::array();
        for (const AxisTick& t : a.ticks)
            ticks.push_back(t.label);
        axes.push_back({{"name", axis_name(id)},
                        {"log", a.log},
                        {"manual", a.manual},
                        {"refused", a.refused},
                        {"min", a.min},
                        {"max", a.max},
                        {"ticks", ticks}});
    }
    json series = json::array();
    for (const ChartSeries& s : d.series) {
        json points = json::array();
        for (const ChartPoint& p : s.points)
            points.push_back({p.x, p.y});
        series.push_back({{"kind", s.kind},
                          {"name", s.name},
                          {"colour", s.color},
                          {"axis", s.axis},
                          {"point_size", s.point_size},
                          {"points", points},
                          {"left_out", s.left_out}});
    }
    return {{"title", d.title},
            {"axes", axes},
            {"series", series},
            {"overflow", d.overflow_kinds},
            {"left_out", d.left_out}};
}

bool image_path_ok(const std::string& path) {
    if (path.size() < 4) return false;
    std::string ext = path.substr(path.size() - 4);
    for (char& c : ext)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext == ".png" || ext == ".svg";
}

std::string write_plot_image(CliSession& s, const std::string& path) {
#ifdef QV_CLI_CHART
    // Qt is loaded here, with the drawing module, and by no other command.
    if (auto error = draw_with_plot_module(cli_chart(s), path); !error.empty())
        return "cannot write " + path + ": " + error;
    return "";
#else
    (void)s;
    return "cannot write " + path + ": this quenvor-cli was built without Qt";
#endif
}

}  // namespace qv
