// SPDX-License-Identifier: GPL-3.0-or-later
// Runs quenvor-cli as a child process and collects its output and status.
#include "cli_runner.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace qv::testing {

namespace {
std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}
// Whether the process has a handler for SIGINT (the SigCgt mask of /proc).
bool catches_sigint(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(in, line)) {
        if (!line.starts_with("SigCgt:")) continue;
        const unsigned long long mask = std::stoull(line.substr(7), nullptr, 16);
        return (mask >> (SIGINT - 1)) & 1u;
    }
    return false;
}

}  // namespace

namespace {

CliResult spawn(const CliCall& call, const std::vector<std::string>& args, int interrupt_ms) {
    char out_name[] = "/tmp/qvcli-out-XXXXXX";
    char err_name[] = "/tmp/qvcli-err-XXXXXX";
    char in_name[] = "/tmp/qvcli-in-XXXXXX";
    const int out_fd = mkstemp(out_name);
    const int err_fd = mkstemp(err_name);
    const int in_fd = mkstemp(in_name);
    CliResult r;
    if (out_fd < 0 || err_fd < 0 || in_fd < 0) return r;
    if (::write(in_fd, call.input.data(), call.input.size()) !=
        static_cast<ssize_t>(call.input.size()))
        return r;
    ::lseek(in_fd, 0, SEEK_SET);
    unlink(in_name);

    std::vector<std::string> argv_s{call.program};
    argv_s.insert(argv_s.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : argv_s)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, in_fd, 0);
    posix_spawn_file_actions_adddup2(&fa, out_fd, 1);
    posix_spawn_file_actions_adddup2(&fa, err_fd, 2);
    if (!call.dir.empty()) posix_spawn_file_actions_addchdir_np(&fa, call.dir.c_str());
    // The added lines first: getenv() takes the first of equal names.
    std::vector<std::string> extra = call.env;
    std::vector<char*> envp;
    for (auto& e : extra)
        envp.push_back(e.data());
    for (char** e = environ; *e; ++e)
        envp.push_back(*e);
    envp.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), envp.data()) == 0) {
        if (interrupt_ms > 0) {
            // Only once the program catches SIGINT, so the signal never ends it
            // before it could handle it.
            for (int i = 0; i < 1000 && !catches_sigint(pid); ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            std::this_thread::sleep_for(std::chrono::milliseconds(interrupt_ms));
            kill(pid, SIGINT);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    posix_spawn_file_actions_destroy(&fa);
    close(in_fd);
    close(out_fd);
    close(err_fd);
    r.out = slurp(out_name);
    r.err = slurp(err_name);
    unlink(out_name);
    unlink(err_name);
    return r;
}

}  // namespace

CliResult run_cli(const std::vector<std::string>& args, int interrupt_ms) {
    return spawn(CliCall{}, args, interrupt_ms);
}

CliResult run_program(const CliCall& call, const std::vector<std::string>& args) {
    return spawn(call, args, 0);
}

CliResult run_cli_input(const std::vector<std::string>& args, const std::string& input) {
    CliCall call;
    call.input = input;
    return spawn(call, args, 0);
}

}  // namespace qv::testing
