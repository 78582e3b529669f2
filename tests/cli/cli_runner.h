// SPDX-License-Identifier: GPL-3.0-or-later
// run_cli: quenvor-cli as a child process, for the end-to-end tests.
#pragma once

#include <string>
#include <vector>

namespace qv::testing {

struct CliResult {
    int status = -1;  // exit status of quenvor-cli
    std::string out;  // what it wrote to stdout
    std::string err;
};

// Runs quenvor-cli with args (no shell involved) and collects its output.
// With interrupt_ms, SIGINT is sent to it that many milliseconds after it has
// begun to catch SIGINT.
CliResult run_cli(const std::vector<std::string>& args, int interrupt_ms = 0);

}  // namespace qv::testing
