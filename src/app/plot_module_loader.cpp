// SPDX-License-Identifier: GPL-3.0-or-later
// Loading quenvor-plot.so: its place, its version and its drawing entry.
#include "app/plot_module_loader.h"

#include <dlfcn.h>

#include <cstring>
#include <filesystem>
#include <system_error>

#include "app/plot_module.h"
#include "quenvor/version.h"

namespace qv {

std::string plot_module_path() {
    std::error_code ec;
    // The kernel's name of the program file: symbolic links resolved, not
    // something the caller of the program chose.
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec || !exe.is_absolute()) return "";
    return (exe.parent_path() / QV_PLOT_MODULE_DIR / plot_module_file).lexically_normal().string();
}

std::string draw_with_plot_module(const ChartDesc& d, const std::string& path) {
    const std::string module = plot_module_path();
    if (module.empty()) return "the program's own folder is unknown";
    // An absolute path: dlopen searches no folder for it. RTLD_LOCAL keeps
    // Qt's symbols and the module's out of the program's scope.
    void* handle = dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = dlerror();
        return "cannot load " + module + ": " + (why ? why : "unknown reason");
    }
    // The module stays loaded to the end: Qt's objects and exit handlers live in it.
    auto version = reinterpret_cast<PlotModuleVersion>(dlsym(handle, plot_module_version_symbol));
    auto draw = reinterpret_cast<PlotModuleDraw>(dlsym(handle, plot_module_draw_symbol));
    if (!version || !draw) return module + " is not Quenvor's drawing module";
    if (std::strcmp(version(), QV_VERSION) != 0) {
        return module + " is of version " + version() + ", not " + QV_VERSION;
    }
    std::string error;
    if (!draw(d, path, error)) return error;
    return "";
}

}  // namespace qv
