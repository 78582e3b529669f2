// SPDX-License-Identifier: GPL-3.0-or-later
// The symbolic subcommands of quenvor-cli and their options.
#pragma once

#include <CLI/CLI.hpp>
#include <string>

#include "app/cli_session.h"

namespace qv {

// The symbolic subcommands of quenvor-cli: expand, forming and subst.
struct SymbolicCommands {
    CLI::App* expand = nullptr;
    CLI::App* forming = nullptr;
    CLI::App* subst = nullptr;
    std::string expr;       // expand EXPR
    std::string vars;       // --vars x,y: the names checked in the selection dialog
    std::string selection;  // the expression data, wholly selected
    std::string copy;       // subst --copy EXPR

    bool parsed() const;
};

void add_symbolic_commands(CLI::App& app, SymbolicCommands& c);

// Runs the subcommand that was given. Returns an exit status, or usage_failed
// after writing a usage error to usage.
int run_symbolic(CliSession& s, const SymbolicCommands& c, bool echo, std::string& usage);

}  // namespace qv
