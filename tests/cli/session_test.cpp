// SPDX-License-Identifier: GPL-3.0-or-later
// quenvor-cli without a subcommand: lines from a pipe, and a terminal session
// driven through a pseudo-terminal.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "cli_runner.h"

namespace qv::testing {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const std::string for_sum = QV_FIXTURES "/for_sum.SEQ";

// Each line of input is one calculation or command; each result is one line
// of stdout, the messages are on stderr.
TEST(CliLines, PipeGivesOneResultALine) {
    struct Case {
        std::vector<std::string> args;
        std::string input, out;
        int status;
        std::string err;  // a text stderr must hold
    } cases[] = {
        {{}, "2*3\nx = 4\n\n  x*x  \n", "6.0000E0\n4.0000E0\n1.6000E1\n", 0, ""},
        {{"calc"}, "a = 2\r\na*5\r\n", "2.0000E0\n1.0000E1\n", 0, ""},
        // a last line without its line end is read too
        {{}, "1+1", "2.0000E0\n", 0, ""},
        // a failed line is reported and the next lines are still computed
        {{}, "1/0\n2+2\n", "4.0000E0\n", 1, "0 DIVIDE ERROR"},
        {{}, "y+1\n:params\n", "y = \n", 1, "パラメータの値が定義されていません"},
        {{"--param", "r = 4.7k"}, "r*2\n:params\n:clear\n:params\n", "9.4000E3\nr = 4.7k\n", 0, ""},
        {{}, ":set digit=8\n2/3\n", "6.6666667E-1\n", 0, ""},
        {{}, ":set digit=x\n", "", 1, "--set digit=x: the value must be a whole number"},
        {{}, ":expand (a+b)*(a-b)\n", "+a*a-b*b\n", 0, ""},
        {{}, ":frob\n1\n", "1.0000E0\n", 1, ":frob is no command"},
        {{}, "1\n:quit\n2\n", "1.0000E0\n", 0, ""},
        {{}, ":run " + for_sum + "\ns*2\n", "正常終了\ns = 5.50E1\ni = 1.10E1\n1.10E2\n", 0, ""},
        {{}, ":run /no/such.SEQ\n", "", 1, "cannot read /no/such.SEQ: No such file or directory"},
        {{}, "", "", 0, ""},
    };
    for (const auto& c : cases) {
        const auto r = run_cli_input(c.args, c.input);
        EXPECT_EQ(r.status, c.status) << c.input << r.err;
        EXPECT_EQ(r.out, c.out) << c.input;
        EXPECT_NE(r.err.find(c.err), std::string::npos) << c.input << ": " << r.err;
    }
}

TEST(CliLines, JsonTranscriptHasOneResultALine) {
    const auto r = run_cli_input({"--json"}, "x = 3\n1/0\nx+1\n");
    EXPECT_EQ(r.status, 1) << r.err;
    const json t = json::parse(r.out);
    EXPECT_EQ(t["results"], json::array({"3.0000E0", nullptr, "4.0000E0"}));
    EXPECT_EQ(t["codes"], json::array({0, -5, 1}));
    EXPECT_EQ(t["parameters"], json::array({"x = 3.0000E0"}));
}

// A terminal on the other side of a pseudo-terminal: what is typed goes in,
// what the session shows comes out. Every step waits for the session's next
// prompt, so nothing is typed before the session reads it.
class Terminal {
  public:
    explicit Terminal(const fs::path& state) {
        pid_ = forkpty(&fd_, nullptr, nullptr, nullptr);
        if (pid_ == 0) {
            ::setenv("XDG_STATE_HOME", state.c_str(), 1);
            ::setenv("INPUTRC", "/dev/null", 1);
            ::setenv("TERM", "dumb", 1);
            ::execl(QV_CLI_PATH, QV_CLI_PATH, static_cast<char*>(nullptr));
            ::_exit(127);
        }
    }
    ~Terminal() {
        if (fd_ >= 0) ::close(fd_);
        if (pid_ > 0 && status_ < 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    bool started() const { return pid_ > 0; }

    // Types text and reads what the session shows up to its next prompt.
    std::string type(const std::string& text) {
        const size_t from = shown_.size();
        if (!text.empty() && ::write(fd_, text.data(), text.size()) < 0) return "(write failed)";
        const size_t prompts = count_prompts() + 1;
        while (count_prompts() < prompts && read_some()) {
        }
        return shown_.substr(from);
    }
    // Reads the first prompt.
    std::string start() { return type(""); }

    // Ctrl-D and the rest of the output; the exit status.
    int end(std::string& rest) {
        const size_t from = shown_.size();
        const char eot = 4;
        if (::write(fd_, &eot, 1) != 1) return -1;
        while (read_some()) {
        }
        rest = shown_.substr(from);
        int st = 0;
        ::waitpid(pid_, &st, 0);
        status_ = WIFEXITED(st) ? WEXITSTATUS(st) : 128;
        return status_;
    }

  private:
    size_t count_prompts() const {
        size_t n = 0;
        for (size_t at = 0; (at = shown_.find("qv> ", at)) != std::string::npos; at += 4)
            ++n;
        return n;
    }
    // False at the end of the output. The wait has a generous bound only so
    // that a session that hangs fails the test instead of stopping it.
    bool read_some() {
        pollfd p{fd_, POLLIN, 0};
        if (::poll(&p, 1, 20'000) <= 0) return false;
        char buf[4096];
        const ssize_t n = ::read(fd_, buf, sizeof buf);
        if (n <= 0) return false;  // EIO once the session has closed the terminal
        shown_.append(buf, static_cast<size_t>(n));
        return true;
    }

    int fd_ = -1;
    pid_t pid_ = -1;
    int status_ = -1;
    std::string shown_;
};

std::string read_file(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(CliLines, TerminalSessionEditsAndKeepsHistory) {
    const fs::path state = fs::temp_directory_path() / ("qv-session-" + std::to_string(::getpid()));
    fs::remove_all(state);
    {
        Terminal t(state);
        ASSERT_TRUE(t.started());
        EXPECT_NE(t.start().find(":help"), std::string::npos);
        EXPECT_NE(t.type("x = 2\r").find("2.0000E0\r\n"), std::string::npos);
        EXPECT_NE(t.type("x*3\r").find("6.0000E0\r\n"), std::string::npos);
        // Ctrl-C drops the text typed so far; the next line is computed alone.
        EXPECT_EQ(t.type("1+\x03").find("E0"), std::string::npos);
        EXPECT_NE(t.type("5\r").find("5.0000E0\r\n"), std::string::npos);
        // Editing: two lines back (up arrow), its end erased and retyped.
        EXPECT_NE(t.type("\x1b[A\x1b[A\b4\r").find("8.0000E0\r\n"), std::string::npos);
        // A failure is shown and the session goes on.
        EXPECT_NE(t.type("1/0\r").find("0 DIVIDE ERROR"), std::string::npos);
        EXPECT_NE(t.type("x\r").find("2.0000E0\r\n"), std::string::npos);
        std::string rest;
        EXPECT_EQ(t.end(rest), 0) << rest;
    }
    const fs::path history = state / "quenvor" / "cli_history";
    EXPECT_EQ(read_file(history), "x = 2\nx*3\n5\nx*4\n1/0\nx\n");
    EXPECT_EQ(fs::status(history).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    {
        // The next session finds the lines of the last one.
        Terminal t(state);
        ASSERT_TRUE(t.started());
        t.start();
        EXPECT_NE(t.type("x = 7\r").find("7.0000E0"), std::string::npos);
        // Three lines back is the last session's 1/0 (without the history
        // the oldest line, x = 7, would be computed again).
        EXPECT_NE(t.type("\x1b[A\x1b[A\x1b[A\r").find("0 DIVIDE ERROR"), std::string::npos);
        std::string rest;
        EXPECT_EQ(t.end(rest), 0);
    }
    fs::remove_all(state);
}

// GNU readline is loaded for a session on a terminal only: the loader's
// record of the libraries it loads (LD_DEBUG) names it for none of these.
TEST(CliLines, OnlyATerminalSessionLoadsReadline) {
    CliCall traced;
    traced.input = "1+1\n";
    traced.env = {"LD_DEBUG=libs"};
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"calc", "1"}, {"run", for_sum}, {"expand", "a"}, {}}) {
        const auto r = run_program(traced, args);
        EXPECT_EQ(r.status, 0) << (args.empty() ? "lines" : args[0]);
        EXPECT_EQ(r.err.find("libreadline"), std::string::npos)
            << (args.empty() ? "lines" : args[0]);
    }
}

}  // namespace
}  // namespace qv::testing
