// SPDX-License-Identifier: GPL-3.0-or-later
// The lnsolv subcommand of quenvor-cli and its options.
#pragma once

#include <CLI/CLI.hpp>
#include <string>

#include "app/cli_session.h"

namespace qv {

// quenvor-cli lnsolv [--vars x,y] SELECTION: the 線形解放 command over the
// expression data SELECTION, wholly selected.
struct LinsolveCommand {
    CLI::App* app = nullptr;
    std::string vars;       // the names checked in the selection dialog
    std::string selection;  // equations, each ended by ';'
};

void add_linsolve_command(CLI::App& app, LinsolveCommand& c);

// Runs the command. Returns an exit status, or usage_failed after writing a
// usage error to usage.
int run_linsolve(CliSession& s, const LinsolveCommand& c, bool echo, std::string& usage);

}  // namespace qv
