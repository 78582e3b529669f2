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
CliResult run_cli(const std::vector<std::string>& args);
// The same, with Ctrl-C (SIGINT) sent at once; it reaches the program once
// the program catches it (it starts with the signal blocked).
CliResult run_cli_interrupted(const std::vector<std::string>& args);

// Where and how a program is started: its file, the folder it starts in
// ("" for the caller's), NAME=VALUE lines added to the environment and what
// it reads on stdin (a file, never the test's own terminal).
struct CliCall {
    std::string program = QV_CLI_PATH;
    std::string dir;
    std::string input;
    std::vector<std::string> env;
};
CliResult run_program(const CliCall& call, const std::vector<std::string>& args);

// quenvor-cli reading input on stdin.
CliResult run_cli_input(const std::vector<std::string>& args, const std::string& input);

}  // namespace qv::testing
