// SPDX-License-Identifier: GPL-3.0-or-later
// quenvor's command line: --help and --version answer without a display, a
// bad command line is a usage error before any window is tried.
#include <gtest/gtest.h>

#include "cli_runner.h"

namespace qv::testing {
namespace {

// No display at all: a window could not open here.
CliResult run_window(const std::vector<std::string>& args) {
    CliCall call;
    call.program = QV_GUI_PATH;
    call.env = {"DISPLAY=", "WAYLAND_DISPLAY=", "QT_QPA_PLATFORM=xcb"};
    return run_program(call, args);
}

TEST(WindowArgs, HelpAndVersionNeedNoDisplay) {
    struct Case {
        std::vector<std::string> args;
        std::string out;
    } cases[] = {
        {{"--help"}, "[options] [file]"},
        {{"-h"}, "--version"},
        {{"--help-all"}, "[options] [file]"},
        {{"--version"}, "quenvor "},
        {{"-v"}, "quenvor "},
        // Qt's own options are taken with their values, not as the file.
        {{"-platform", "offscreen", "--version"}, "quenvor "},
    };
    for (const auto& c : cases) {
        const auto r = run_window(c.args);
        EXPECT_EQ(r.status, 0) << c.args[0] << r.err;
        EXPECT_NE(r.out.find(c.out), std::string::npos) << c.args[0] << ": " << r.out;
        EXPECT_TRUE(r.err.empty()) << r.err;
    }
    const auto version = run_window({"--version"}).out;
    EXPECT_EQ(version, "quenvor " + run_cli({"--version"}).out.substr(12));
}

TEST(WindowArgs, ABadCommandLineIsAUsageError) {
    struct Case {
        std::vector<std::string> args;
        std::string err;
    } cases[] = {
        {{"--bogus"}, "Unknown option 'bogus'"},
        {{"a.SEQ", "b.SEQ"}, "only one file can be read at start: a.SEQ b.SEQ"},
    };
    for (const auto& c : cases) {
        const auto r = run_window(c.args);
        EXPECT_EQ(r.status, 2) << c.args[0];
        EXPECT_NE(r.err.find("quenvor: " + c.err), std::string::npos) << r.err;
        EXPECT_TRUE(r.out.empty()) << r.out;
    }
}

}  // namespace
}  // namespace qv::testing
