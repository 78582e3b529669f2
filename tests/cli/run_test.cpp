// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "cli_runner.h"

namespace qv::testing {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Each fixtures/NAME.expected.json names a .SEQ file, the options to run it
// with, the exit status and the transcript keys it must produce.
TEST(CliRun, FixturesGiveTheirTranscripts) {
    int checked = 0;
    for (const auto& entry : fs::directory_iterator(QV_FIXTURES)) {
        const std::string name = entry.path().filename().string();
        if (!name.ends_with(".expected.json")) continue;
        std::ifstream in(entry.path());
        const json want = json::parse(in);
        std::vector<std::string> args{"--json", "run",
                                      (fs::path(QV_FIXTURES) / want["seq"].get<std::string>())};
        for (const auto& a : want["args"])
            args.push_back(a.get<std::string>());
        const auto r = run_cli(args);
        EXPECT_EQ(r.status, want["exit"].get<int>()) << name << r.err;
        const json got = json::parse(r.out, nullptr, false);
        ASSERT_FALSE(got.is_discarded()) << name << r.out;
        EXPECT_FALSE(got.contains("results")) << name;
        EXPECT_FALSE(got.contains("codes")) << name;
        for (const auto& [key, value] : want["transcript"].items())
            EXPECT_EQ(got[key], value) << name << ": " << key;
        ++checked;
    }
    EXPECT_GE(checked, 1);
}

TEST(CliRun, PrintsBoxesAndTheFinalStatus) {
    const fs::path dir(QV_FIXTURES);
    auto r = run_cli({"run", (dir / "for_sum.SEQ").string()});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "[ステータス] 正常終了 [正常終了]\n正常終了\n");

    r = run_cli({"run", (dir / "stop.SEQ").string(), "--answer", "yes"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(
        r.out,
        "[中止しますか？] a is 1.0000E0 - 100% sure? [stop(2, \"a is %a% - 100%% sure?\");] -> "
        "yes\n中断しました\n");

    r = run_cli({"run", (dir / "error.SEQ").string()});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out,
              "[ＱＶエラーメッセージ] 式が計算できません [0 DIVIDE ERROR]\n"
              "[ＱＶエラーメッセージ] 式が計算できません [0 DIVIDE ERROR]\n0 DIVIDE ERROR\n");

    EXPECT_EQ(run_cli({"run", (dir / "no_such_file.SEQ").string()}).status, 2);
    EXPECT_EQ(run_cli({"run"}).status, 2);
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
