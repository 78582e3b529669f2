// SPDX-License-Identifier: GPL-3.0-or-later
// A stand-in for quenvor-plot.so: the text it writes tells that it was the
// module loaded; QV_FAKE_PLOT_VERSION makes it claim another version.
#include <cstdlib>
#include <fstream>

#include "app/plot_module.h"
#include "quenvor/version.h"

extern "C" {

__attribute__((visibility("default"))) const char* qv_plot_module_version() {
    const char* v = std::getenv("QV_FAKE_PLOT_VERSION");
    return v ? v : QV_VERSION;
}

__attribute__((visibility("default"))) bool qv_plot_module_draw(const qv::ChartDesc&,
                                                                const std::string& path,
                                                                std::string&) {
    std::ofstream(path) << "fake module\n";
    return true;
}

}  // extern "C"
