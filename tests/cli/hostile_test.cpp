// SPDX-License-Identifier: GPL-3.0-or-later
// Files and texts no user should write: each ends with the program's own
// message, never a crash, a hang or lost data.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>

#include "cli_runner.h"

namespace qv::testing {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

struct Hostile : ::testing::Test {
    fs::path dir;
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("qv-hostile-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    fs::path write(const std::string& name, const std::string& bytes) {
        const fs::path p = dir / name;
        std::ofstream(p, std::ios::binary) << bytes;
        return p;
    }
    json run(const fs::path& file, int want_exit, std::vector<std::string> more = {}) {
        std::vector<std::string> args{"--json", "run", file.string()};
        args.insert(args.end(), more.begin(), more.end());
        const auto r = run_cli(args);
        EXPECT_EQ(r.status, want_exit) << file << r.err;
        return json::parse(r.out, nullptr, false);
    }
};

TEST_F(Hostile, FiftyMegabyteFileRunsToItsEnd) {
    std::string bytes;
    bytes.reserve(52u << 20);
    const std::string comment = "# " + std::string(60, 'c') + "\r\n";
    while (bytes.size() < (50u << 20))
        bytes += comment;
    bytes += "x = 1+1;\r\n---END-OF-SEQ---\r\np = 7\r\n---END-OF-PARA---\r\n";
    const json t = run(write("big.SEQ", bytes), 0);
    ASSERT_FALSE(t.is_discarded());
    EXPECT_EQ(t["status"], "正常終了");
    EXPECT_EQ(t["parameters"], json::array({"p=7", "x = 2.0000E0"}));
}

TEST_F(Hostile, BinaryFileAsExpressionData) {
    std::mt19937 rng(11);
    std::string bytes(64 * 1024, '\0');
    for (char& c : bytes)
        c = static_cast<char>(rng());
    const json t = run(write("binary.SEQ", bytes), 1);
    ASSERT_FALSE(t.is_discarded());
    ASSERT_GE(t["boxes"].size(), 1u);
    EXPECT_EQ(t["boxes"][0]["caption"], "ＱＶエラーメッセージ");
}

TEST_F(Hostile, LineOfOneMegabyte) {
    const json t = run(write("long.SEQ", "x = " + std::string(1 << 20, '1') + ";\n"), 1);
    ASSERT_FALSE(t.is_discarded());
    ASSERT_GE(t["boxes"].size(), 1u);
    EXPECT_EQ(t["boxes"][0]["text"], "読込バッファーサイズを超えました");
    EXPECT_EQ(t["parameters"], json::array());
}

TEST_F(Hostile, HundredThousandNestedBrackets) {
    const auto nest = [](int n) { return std::string(n, '(') + "1+2" + std::string(n, ')'); };
    // One argument of the command line holds at most 128 KiB.
    auto r = run_cli({"calc", "x = 1+" + nest(50000)});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "4.0000E0\n");

    // In expression data the line is refused unless the read buffer allows it.
    const fs::path file = write("deep.SEQ", "x = 1+" + nest(100000) + ";\n");
    json t = run(file, 1);
    EXPECT_EQ(t["boxes"][0]["text"], "読込バッファーサイズを超えました");
    t = run(file, 0, {"--set", "rd_buf=1000000"});
    EXPECT_EQ(t["parameters"], json::array({"x = 4.0000E0"}));

    // More than 100 groups side by side end at the group limit.
    std::string wide = "1";
    for (int i = 0; i < 101; ++i)
        wide += "+(1)";
    r = run_cli({"calc", wide});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "[ＱＶエラーメッセージ] 不正な式です [BRACKET REPLACE BUFFER SIZE OVER]\n");
}

TEST_F(Hostile, SettingsLinesThatAreNoNumbers) {
    const std::string bytes =
        "y = 2/3;\n---END-OF-SEQ---\n---END-OF-PARA---\none\n\x01\x02\n9999999999999999999\n3\n";
    const json t = run(write("settings.SEQ", bytes), 0);
    EXPECT_EQ(t["edit_val"], "6.67E-1");  // only the digit line was a number
}

}  // namespace
}  // namespace qv::testing
