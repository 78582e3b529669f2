// SPDX-License-Identifier: GPL-3.0-or-later
// quenvor-cli's output after a run, its messages and its transcript's form.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

#include "cli_runner.h"

namespace qv::testing {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const std::string for_sum = QV_FIXTURES "/for_sum.SEQ";

// A folder of its own for the files a test writes.
struct Scratch {
    fs::path dir = fs::temp_directory_path() / ("qv-messages-" + std::to_string(::getpid()));
    Scratch() {
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    ~Scratch() { fs::remove_all(dir); }
    std::string file(const std::string& name, const std::string& text) const {
        std::ofstream(dir / name, std::ios::binary) << text;
        return (dir / name).string();
    }
};

// After the status, run prints the parameter area as the window shows it.
TEST(CliRunOutput, ParametersFollowTheStatus) {
    const std::string boxes_and_status = "[ステータス] 正常終了\n正常終了\n";
    auto r = run_cli({"run", for_sum});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, boxes_and_status + "s = 5.50E1\ni = 1.10E1\n");
    r = run_cli({"run", "--no-params", for_sum});
    EXPECT_EQ(r.out, boxes_and_status);

    // "-" is the expression data on stdin.
    std::ifstream in(for_sum, std::ios::binary);
    const std::string seq{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    r = run_cli_input({"run", "-"}, seq);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, boxes_and_status + "s = 5.50E1\ni = 1.10E1\n");
    r = run_cli_input({"run", "-"}, "a = 6;\nb = a*7;\n");
    EXPECT_EQ(r.out, boxes_and_status + "a = 6.0000E0\nb = 4.2000E1\n");
}

// A --param line takes the place of the file's line of the same name, so the
// run reads the value given on the command line.
TEST(CliRunOutput, ParamReplacesTheFilesLine) {
    Scratch s;
    const std::string seq =
        s.file("p.SEQ", "y = x*10;\n---END-OF-SEQ---\nx = 1\nz = 5\n---END-OF-PARA---\n");
    const auto r = run_cli({"--json", "--param", "x = 2", "--param", "w = 3", "run", seq});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(json::parse(r.out)["parameters"],
              json::array({"x = 2", "z=5", "w = 3", "y = 2.0000E1"}));
}

// Every file failure names the file and the system's reason; an unknown
// subcommand is named; a value of the wrong kind reads as a sentence.
TEST(CliMessages, FailuresSayWhy) {
    Scratch s;
    const std::string hidden = s.file("hidden.SEQ", "a = 1;\n");
    fs::permissions(hidden, fs::perms::none);
    struct Case {
        std::vector<std::string> args;
        std::string err;
    } cases[] = {
        {{"run", "/no/such.SEQ"}, "cannot read /no/such.SEQ: No such file or directory"},
        {{"run", QV_FIXTURES}, std::string("cannot read ") + QV_FIXTURES + ": Is a directory"},
        {{"--data", "/no/such.CSV", "calc", "1"},
         "cannot read /no/such.CSV: No such file or directory"},
        {{"frobnicate", "1"}, "frobnicate is no subcommand"},
        {{"--set", "digit=3", "2+2"}, "2+2 is no subcommand"},
        {{"--set", "digit=x", "calc", "1"}, "--set digit=x: the value must be a whole number"},
        {{"--set", "nosuch=1", "calc", "1"}, "--set: nosuch is no settings field"},
        {{"--timeout", "nan", "run", for_sum}, "--timeout needs a number of seconds above 0"},
        {{"--timeout", "inf", "run", for_sum}, "--timeout needs a number of seconds above 0"},
        {{"--timeout", "0", "run", for_sum}, "--timeout needs a number of seconds above 0"},
        {{"--timeout", "-1", "run", for_sum}, "--timeout needs a number of seconds above 0"},
        {{"--timeout", "ten", "run", for_sum}, "--timeout needs a number of seconds above 0"},
    };
    for (const auto& c : cases) {
        const auto r = run_cli(c.args);
        EXPECT_EQ(r.status, 2) << c.args[0] << " " << c.args[1];
        EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
        EXPECT_TRUE(r.out.empty()) << r.out;
    }
    // A file that is there but cannot be opened (root reads any file).
    if (::geteuid() != 0) {
        const auto r = run_cli({"run", hidden});
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find("cannot read " + hidden + ": Permission denied"), std::string::npos)
            << r.err;
    }
}

// A large limit is no practical limit (it once overflowed into a limit in the
// past and cancelled every run at once).
TEST(CliMessages, LargeTimeoutsDoNotCutTheRun) {
    for (const char* t : {"1e10", "1e300", "1e400", "9.3e9"}) {
        const auto r = run_cli({"--timeout", t, "run", "--no-params", for_sum});
        EXPECT_EQ(r.status, 0) << t << r.err;
        EXPECT_EQ(r.out, "[ステータス] 正常終了\n正常終了\n") << t;
    }
}

TEST(CliMessages, HelpListsExitStatusesAndExamples) {
    const auto r = run_cli({"--help"});
    EXPECT_EQ(r.status, 0);
    for (const char* text : {"Exit status:", "  2  bad usage", "Examples:", "quenvor-cli(1)",
                             "--timeout SECONDS ", "--data-sep comma|blank "}) {
        EXPECT_NE(r.out.find(text), std::string::npos) << text;
    }
    // CLI11's type tags are no words for a user.
    for (const char* tag : {":POSITIVE", ":{comma,blank}"})
        EXPECT_EQ(r.out.find(tag), std::string::npos) << tag;
    for (const char* sub : {"calc", "run", "expand", "forming", "subst", "lnsolv"}) {
        const auto h = run_cli({sub, "--help"});
        EXPECT_EQ(h.status, 0) << sub;
        EXPECT_EQ(h.out.find(" TEXT"), std::string::npos) << sub << ": " << h.out;
    }
}

// A standard output that cannot be written is a failure with a message.
TEST(CliMessages, AFullStandardOutputFails) {
    CliCall shell;
    shell.program = "/bin/sh";
    for (const std::string& args :
         std::vector<std::string>{"calc 2+2", "--json calc 2+2", "run " + for_sum, "expand a*b"}) {
        const auto r =
            run_program(shell, {"-c", "exec \"$0\" " + args + " >/dev/full", QV_CLI_PATH});
        EXPECT_EQ(r.status, 1) << args;
        EXPECT_NE(
            r.err.find("quenvor-cli: cannot write to standard output: No space left on device"),
            std::string::npos)
            << args << ": " << r.err;
    }
    // A usage error keeps its own status.
    EXPECT_EQ(run_program(shell, {"-c", "exec \"$0\" frobnicate >/dev/full", QV_CLI_PATH}).status,
              2);
}

// The transcript has the same keys for every subcommand, and the version.
TEST(CliMessages, TranscriptKeysAreTheSameForEverySubcommand) {
    const std::string version = run_cli({"--version"}).out;
    ASSERT_TRUE(version.starts_with("quenvor-cli "));
    const std::vector<std::vector<std::string>> commands = {
        {"calc", "1"},
        {"run", for_sum},
        {"expand", "(a+b)*(a-b)"},
        {"forming", "--vars", "x", "x+a=b;"},
        {"subst", "--copy", "a+b", "--vars", "x", "y=2*x;"},
        {"lnsolv", "--vars", "x,y", "x+y=3;x-y=1;"},
        {},
    };
    std::set<std::string> first;
    for (auto args : commands) {
        args.insert(args.begin(), "--json");
        const auto r = run_cli_input(args, "1+1\n");
        EXPECT_EQ(r.status, 0) << args.size() << r.err;
        const json t = json::parse(r.out, nullptr, false);
        ASSERT_TRUE(t.is_object()) << r.out;
        std::set<std::string> keys;
        for (const auto& [k, v] : t.items())
            keys.insert(k);
        if (first.empty()) first = keys;
        EXPECT_EQ(keys, first) << (args.size() > 1 ? args[1] : "lines");
        EXPECT_EQ(t["version"], version.substr(12, version.size() - 13));
        EXPECT_TRUE(t["results"].is_array() && t["codes"].is_array() && t["candidates"].is_array());
    }
    for (const char* key : {"version", "results", "codes", "boxes", "status", "label", "edit_seq",
                            "edit_val", "parameters", "expression_data", "plots", "graph",
                            "output_data", "plot_source", "candidates"})
        EXPECT_TRUE(first.contains(key)) << key;
}

}  // namespace
}  // namespace qv::testing
