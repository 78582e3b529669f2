// SPDX-License-Identifier: GPL-3.0-or-later
// quenvor-cli without a subcommand: one calculation a line, typed at a
// terminal with editing and history, or read from a pipe.
#pragma once

#include <functional>
#include <string>

#include "app/cli_session.h"

namespace qv {

// What the session asks of the program around it.
struct LineCalls {
    // Reads FILE as expression data and runs it as the run subcommand does;
    // false when it could not be read or the run failed.
    std::function<bool(const std::string& file)> run_file;
};

// Reads lines until the end of input or :quit. Each line is a single
// calculation (F3); a line starting with ':' is a command (:help lists them).
// On a terminal lines are edited and kept in the history file, a failure is
// printed and the session goes on, and the status is 0; from a pipe each
// result is one line of stdout, messages go to stderr, and the status is 1
// when a line failed.
int read_lines(CliSession& s, const LineCalls& calls, bool echo);

}  // namespace qv
