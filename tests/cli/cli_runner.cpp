// SPDX-License-Identifier: GPL-3.0-or-later
// Runs quenvor-cli as a child process and collects its output and status.
#include "cli_runner.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <fstream>
#include <sstream>

extern char** environ;

namespace qv::testing {

namespace {
std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

CliResult spawn(const CliCall& call, const std::vector<std::string>& args, bool interrupt) {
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
    // An interrupted program starts with SIGINT blocked and gets it at once:
    // the signal waits until the program unblocks it with its handler in
    // place, so it lands in the run whenever the program gets there.
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    if (interrupt) {
        sigset_t only_int;
        sigemptyset(&only_int);
        sigaddset(&only_int, SIGINT);
        posix_spawnattr_setsigmask(&attr, &only_int);
        posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK);
    }
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], &fa, &attr, argv.data(), envp.data()) == 0) {
        if (interrupt) kill(pid, SIGINT);
        int status = 0;
        waitpid(pid, &status, 0);
        r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    posix_spawn_file_actions_destroy(&fa);
    posix_spawnattr_destroy(&attr);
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

CliResult run_cli(const std::vector<std::string>& args) {
    return spawn(CliCall{}, args, false);
}

CliResult run_cli_interrupted(const std::vector<std::string>& args) {
    return spawn(CliCall{}, args, true);
}

CliResult run_program(const CliCall& call, const std::vector<std::string>& args) {
    return spawn(call, args, false);
}

CliResult run_cli_input(const std::vector<std::string>& args, const std::string& input) {
    CliCall call;
    call.input = input;
    return spawn(call, args, false);
}

}  // namespace qv::testing
