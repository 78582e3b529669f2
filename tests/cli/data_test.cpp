// SPDX-License-Identifier: GPL-3.0-or-later
// quenvor-cli --data and --save-data: data files loaded and saved around a command.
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

struct CliData : ::testing::Test {
    fs::path dir;
    void SetUp() override {
        dir = fs::temp_directory_path() / ("qv-cli-data-" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string path(const std::string& name) const { return (dir / name).string(); }
    void put(const std::string& name, const std::string& bytes) const {
        std::ofstream(dir / name, std::ios::binary) << bytes;
    }
    std::string slurp(const std::string& name) const {
        std::ifstream in(dir / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
};

TEST_F(CliData, LoadThenSaveGivesTheFileBack) {
    // A spreadsheet's file: CR LF, no line end after the last line.
    put("in.csv", "t,a\r\n1,2.50\r\n2,-3");
    const auto r = run_cli(
        {"--json", "--data", path("in.csv"), "--save-data", path("out.csv"), "calc", "1+1"});
    EXPECT_EQ(r.status, 0) << r.err;
    const json t = json::parse(r.out);
    EXPECT_EQ(t["output_data"], json::parse(R"([["0","t","a"],["1","1","2.50"],["2","2","-3"]])"));
    EXPECT_EQ(t["plot_source"], 1);
    // The table as it shows, with LF line ends.
    EXPECT_EQ(slurp("out.csv"), "t,a\n1,2.50\n2,-3\n");
}

TEST_F(CliData, RefusedAndUnreadableFiles) {
    put("bad.csv", "t,a\n1,2,3\n");
    auto r = run_cli({"--json", "--data", path("bad.csv"), "calc", "1"});
    EXPECT_EQ(r.status, 1);
    const json t = json::parse(r.out);
    ASSERT_EQ(t["boxes"].size(), 1u);
    EXPECT_EQ(t["boxes"][0]["text"], "不正なフォーマットです");
    EXPECT_EQ(t["plot_source"], 0);

    EXPECT_EQ(run_cli({"--data", path("none.csv"), "calc", "1"}).status, 2);
    EXPECT_EQ(run_cli({"--data", path("bad.csv"), "--data-sep", "tab", "calc", "1"}).status, 2);

    // A table that cannot be saved is reported and fails the command.
    r = run_cli({"--json", "--save-data", path("no/dir/out.csv"), "calc", "1"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(json::parse(r.out)["boxes"][0]["text"],
              "ファイルが開けません\n" + path("no/dir") + ": No such file or directory");
}

TEST_F(CliData, WriteAppendsByDefaultAndOverwritesWhenAnswered) {
    put("log.txt", "kept\r\n");
    put("w.SEQ", "write(log.txt, \"%v\\n\", 1+1);\n");
    auto r = run_cli({"--set", "path=" + dir.string(), "run", path("w.SEQ")});
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(slurp("log.txt"), "kept\r\n2.00000000E+00\r\n");

    r = run_cli({"--json", "--set", "path=" + dir.string(), "--set", "ovwrite=1", "--answer", "no",
                 "run", path("w.SEQ")});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(json::parse(r.out)["boxes"][0]["text"], "上書きしますか？");
    EXPECT_EQ(slurp("log.txt"), "kept\r\n2.00000000E+00\r\n");

    r = run_cli({"--set", "path=" + dir.string(), "--set", "ovwrite=1", "--answer", "yes", "run",
                 path("w.SEQ")});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(slurp("log.txt"), "2.00000000E+00\r\n");
}

}  // namespace
}  // namespace qv::testing
