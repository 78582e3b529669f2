// SPDX-License-Identifier: GPL-3.0-or-later
// quenvor-plot.so: the graph window's chart drawn into a file for
// quenvor-cli --plot-image. Only these two symbols are exported.
#include "app/plot_module.h"

#include <exception>
#include <type_traits>

#include "quenvor/version.h"
#include "ui/graph_chart.h"

extern "C" {

__attribute__((visibility("default"))) const char* qv_plot_module_version() {
    return QV_VERSION;
}

__attribute__((visibility("default"))) bool qv_plot_module_draw(const qv::ChartDesc& d,
                                                                const std::string& path,
                                                                std::string& error) {
    // No exception leaves the module: the program calls it as a C function.
    try {
        return qv::draw_chart_file(d, path, error);
    } catch (const std::exception& e) {
        error = e.what();
    } catch (...) {
        error = "the drawing failed";
    }
    return false;
}

}  // extern "C"

// The loader takes the entries by these types.
static_assert(std::is_same_v<decltype(&qv_plot_module_version), qv::PlotModuleVersion>);
static_assert(std::is_same_v<decltype(&qv_plot_module_draw), qv::PlotModuleDraw>);
