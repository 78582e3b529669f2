// SPDX-License-Identifier: GPL-3.0-or-later
// Messages of quenvor-cli that name the system's reason for a failure.
#include "app/cli_messages.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>

#include "app/cli_session.h"
#include "script/seq_file.h"

namespace qv {

namespace {

std::string too_large() {
    return "larger than " + std::to_string(max_text_file_bytes >> 20) + " MiB";
}

}  // namespace

std::string read_failure(const std::string& path) {
    std::string reason;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat st {};
    if (fd < 0) {
        reason = std::strerror(errno);
    } else if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        reason = std::strerror(EISDIR);
    } else if (S_ISREG(st.st_mode) && static_cast<size_t>(st.st_size) > max_text_file_bytes) {
        reason = too_large();
    } else {
        char byte = 0;
        reason = ::read(fd, &byte, 1) < 0 ? std::strerror(errno) : "a read error";
    }
    if (fd >= 0) ::close(fd);
    return "cannot read " + path + ": " + reason;
}

std::string read_stdin_lines(std::vector<std::string>& lines) {
    std::string bytes;
    char buf[64 * 1024];
    for (;;) {
        const ssize_t n = ::read(STDIN_FILENO, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return std::string("cannot read standard input: ") + std::strerror(errno);
        if (n == 0) break;
        if (bytes.size() + static_cast<size_t>(n) > max_text_file_bytes)
            return "cannot read standard input: " + too_large();
        bytes.append(buf, static_cast<size_t>(n));
    }
    lines = text_lines(bytes);
    return "";
}

const char* const help_footer =
    R"text(Without a subcommand (or calc without EXPR), quenvor-cli reads one calculation
a line: on a terminal an interactive session with line editing and history
(:help lists its commands), from a pipe one result a line.

Exit status:
  0  no error was reported
  1  an error was reported, a command showed a failure, a run was cancelled
     (Ctrl-C, --timeout), or the output could not be written
  2  bad usage, or a file that cannot be read

Examples:
  quenvor-cli calc "x = 2*SIN(0.5)" "x*2"
  printf '2*3\nx = 4\nx*x\n' | quenvor-cli
  printf 'n = 10;\ns = n*(n + 1)/2;\n' | quenvor-cli run -

See quenvor-cli(1) for the settings fields, the JSON transcript and more examples.)text";

int finish_output(int status) {
    std::cout.flush();
    const bool bad = !std::cout.good() || std::fflush(stdout) != 0 || std::ferror(stdout);
    if (!bad) return status;
    const int err = errno;
    std::fprintf(stderr, "quenvor-cli: cannot write to standard output: %s\n",
                 err ? std::strerror(err) : "a write error");
    return status == exit_ok ? exit_reported : status;
}

}  // namespace qv
