// SPDX-License-Identifier: GPL-3.0-or-later
// quenvor-cli run over the fixtures: each .SEQ with its expected transcript.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "cli_runner.h"

namespace qv::testing {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// text with every "@FIXTURES@" and "@TMP@" replaced by those directories.
std::string with_dirs(std::string text, const fs::path& tmp) {
    for (const auto& [mark, dir] : {std::pair<std::string, std::string>{"@FIXTURES@", QV_FIXTURES},
                                    {"@TMP@", tmp.string()}}) {
        for (size_t at; (at = text.find(mark)) != std::string::npos;)
            text.replace(at, mark.size(), dir);
    }
    return text;
}

// Each fixtures/NAME.expected.json names a .SEQ file, the options to run it
// with ("@FIXTURES@" stands for the fixture folder, "@TMP@" for an empty
// folder of its own), the exit status, the transcript keys it must produce
// and the files it must leave in @TMP@.
TEST(CliRun, FixturesGiveTheirTranscripts) {
    int checked = 0;
    for (const auto& entry : fs::directory_iterator(QV_FIXTURES)) {
        const std::string name = entry.path().filename().string();
        if (!name.ends_with(".expected.json")) continue;
        std::ifstream in(entry.path());
        const json want = json::parse(in);
        const fs::path tmp =
            fs::temp_directory_path() / ("qv-fixture-" + std::to_string(::getpid()) + "-" + name);
        fs::remove_all(tmp);
        fs::create_directories(tmp);
        std::vector<std::string> args{"--json", "run",
                                      (fs::path(QV_FIXTURES) / want["seq"].get<std::string>())};
        for (const auto& a : want["args"])
            args.push_back(with_dirs(a.get<std::string>(), tmp));
        const auto r = run_cli(args);
        if (want.contains("files")) {
            for (const auto& [file, bytes] : want["files"].items()) {
                std::ifstream f(tmp / file, std::ios::binary);
                const std::string got{std::istreambuf_iterator<char>(f),
                                      std::istreambuf_iterator<char>()};
                EXPECT_EQ(got, bytes.get<std::string>()) << name << ": " << file;
            }
        }
        fs::remove_all(tmp);
        EXPECT_EQ(r.status, want["exit"].get<int>()) << name << r.err;
        const json got = json::parse(r.out, nullptr, false);
        ASSERT_FALSE(got.is_discarded()) << name << r.out;
        // A run computes no single calculation: the keys are there, empty.
        EXPECT_EQ(got["results"], json::array()) << name;
        EXPECT_EQ(got["codes"], json::array()) << name;
        for (const auto& [key, value] : want["transcript"].items())
            EXPECT_EQ(got[key], value) << name << ": " << key;
        ++checked;
    }
    EXPECT_GE(checked, 1);
}

TEST(CliRun, PrintsBoxesAndTheFinalStatus) {
    const fs::path dir(QV_FIXTURES);
    auto r = run_cli({"run", (dir / "for_sum.SEQ").string(), "--no-params"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "[ステータス] 正常終了\n正常終了\n");

    r = run_cli({"run", (dir / "stop.SEQ").string(), "--answer", "yes", "--no-params"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(
        r.out,
        "[中止しますか？] a is 1.0000E0 - 100% sure? [stop(2, \"a is %a% - 100%% sure?\");] -> "
        "yes\n中断しました\n");

    r = run_cli({"--no-params", "run", (dir / "error.SEQ").string()});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out,
              "[ＱＶエラーメッセージ] 式が計算できません [0 DIVIDE ERROR]\n"
              "[ＱＶエラーメッセージ] 式が計算できません [0 DIVIDE ERROR]\n0 DIVIDE ERROR\n");

    EXPECT_EQ(run_cli({"run", (dir / "no_such_file.SEQ").string()}).status, 2);
    EXPECT_EQ(run_cli({"run"}).status, 2);
}

// What cannot be run ends with a message and status 2, never an abort.
TEST(CliRun, WhatIsNoFileIsRefused) {
    const fs::path dir(QV_FIXTURES);
    struct Case {
        std::string file, message;
    } cases[] = {
        {dir.string(), "a directory"},
        {(dir / "no_such_file.SEQ").string(), "cannot read"},
        {"/dev/zero", "cannot read"},
    };
    for (const auto& c : cases) {
        const auto r = run_cli({"run", c.file});
        EXPECT_EQ(r.status, 2) << c.file;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.file << ": " << r.err;
        EXPECT_TRUE(r.out.empty()) << c.file;
    }
}

// Every size is bounded: beyond its limits --set is refused before anything is
// made; at them it is taken. The limits are those an expression-data file is
// read with (sol_siz 207, algbf_lng 10 are taken from a file too).
TEST(CliRun, SizesOutsideTheirLimitsAreRefused) {
    const std::string file = (fs::path(QV_FIXTURES) / "for_sum.SEQ").string();
    struct Case {
        const char* field;
        long long min, max;
    } cases[] = {
        {"rd_buf", 40, 16'777'216},  {"pn_buf", 16, 65'536},       {"grf_cnt", 100, 1'000'000},
        {"plt_siz", 4, 32},          {"redfnc_bf", 60, 1'048'576}, {"algbf_lng", 10, 1'048'576},
        {"pbf_siz", 100, 1'000'000}, {"sol_siz", 20, 207},
    };
    for (const auto& c : cases) {
        const std::string range = "from " + std::to_string(c.min) + " to " + std::to_string(c.max);
        for (long long v : {c.min - 1, c.max + 1}) {
            const std::string set = std::string(c.field) + "=" + std::to_string(v);
            auto r = run_cli({"--set", set, "run", file});
            EXPECT_EQ(r.status, 2) << set;
            EXPECT_NE(r.err.find(range), std::string::npos) << r.err;
        }
        EXPECT_EQ(run_cli({"--set", std::string(c.field) + "=2000000000", "run", file}).status, 2);
        // The smallest sizes are taken, though the file may not run with them.
        const std::string at_min = std::string(c.field) + "=" + std::to_string(c.min);
        EXPECT_NE(run_cli({"--set", at_min, "run", file}).status, 2) << at_min;
        const std::string at_max = std::string(c.field) + "=" + std::to_string(c.max);
        const auto r = run_cli({"--set", at_max, "run", file});
        EXPECT_EQ(r.status, 0) << at_max << r.err;
    }
}

// Ctrl-C cancels a run as F8 does; a run that would never end stops.
TEST(CliRun, InterruptCancelsTheRun) {
    const std::string file = (fs::path(QV_FIXTURES) / "forever.SEQ").string();
    auto r = run_cli_interrupted({"run", "--no-params", file});
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_EQ(r.out, "中断しました\n");

    r = run_cli_interrupted({"--json", "run", file});
    EXPECT_EQ(r.status, 1) << r.err;
    const json t = json::parse(r.out);
    EXPECT_EQ(t["status"], "中断しました");
    EXPECT_EQ(t["label"], "終了");
    EXPECT_EQ(t["boxes"], json::array());

    r = run_cli({"run", file, "--timeout", "0.2", "--no-params"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "中断しました\n");
    EXPECT_NE(r.err.find("--timeout"), std::string::npos) << r.err;
    // A run that ends in time is not touched by the limit.
    EXPECT_EQ(run_cli({"--timeout", "30", "run", (fs::path(QV_FIXTURES) / "for_sum.SEQ").string()})
                  .status,
              0);
}

TEST(CliRun, DeepNestingOnTheWorkerEndsWithAMessage) {
    const fs::path file = fs::temp_directory_path() / ("qv-deep-" + std::to_string(::getpid()));
    {
        std::ofstream out(file);
        for (int i = 0; i < 10000; ++i)
            out << "if(1==1){";
        out << "x = 1;";
        for (int i = 0; i < 10000; ++i)
            out << "}";
        out << "\n";
    }
    const auto r = run_cli({"--json", "--set", "rd_buf=1000000", "run", file.string()});
    fs::remove(file);
    EXPECT_EQ(r.status, 1);
    const json t = json::parse(r.out);
    ASSERT_EQ(t["boxes"].size(), 2u);
    EXPECT_EQ(t["boxes"][0]["text"], "ブロックの入れ子が深すぎます");
    EXPECT_EQ(t["boxes"][0]["status"], "NESTING TOO DEEP");
    EXPECT_EQ(t["boxes"][1]["text"], "ブロックの入れ子が深すぎます");
    EXPECT_EQ(t["parameters"], json::array());
}

// The sample files users open first must run to their end.
TEST(CliRun, ExamplesRunToTheirEnd) {
    int ran = 0;
    for (const auto& entry : fs::directory_iterator(QV_EXAMPLES)) {
        if (entry.path().extension() != ".SEQ") continue;
        const auto r = run_cli({"--json", "run", entry.path().string()});
        EXPECT_EQ(r.status, 0) << entry.path() << r.err;
        const json t = json::parse(r.out, nullptr, false);
        ASSERT_FALSE(t.is_discarded()) << entry.path();
        EXPECT_EQ(t["status"], "正常終了") << entry.path();
        EXPECT_FALSE(t["parameters"].empty()) << entry.path();
        ++ran;
    }
    EXPECT_GE(ran, 3);
}

}  // namespace
}  // namespace qv::testing
