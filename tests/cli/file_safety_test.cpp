// SPDX-License-Identifier: GPL-3.0-or-later
// quenvor-cli with files from elsewhere: where their write() may write, what
// their settings may change, and saves that keep the files' permissions.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "cli_runner.h"

namespace qv::testing {
namespace {

namespace fs = std::filesystem;

struct CliFiles : ::testing::Test {
    fs::path dir;
    void SetUp() override {
        dir = fs::temp_directory_path() / ("qv-cli-files-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "work");
        fs::create_directories(dir / "home");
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
    // A .SEQ whose settings name folder as path, with ovwrite.
    void seq(const std::string& name, const std::string& body, const std::string& folder,
             int ovwrite) const {
        put(name,
            body + "\r\n---END-OF-SEQ---\r\n---END-OF-PARA---\r\n0\r\n" + std::to_string(ovwrite) +
                "\r\n0\r\n5\r\n300\r\n128\r\n17\r\n100\r\n100\r\n100\r\n32\r\n" + folder + "\r\n");
    }
};

// The file names the victim's folder and asks to empty its files; the
// command line keeps its own folder and says what the file asked for.
TEST_F(CliFiles, AReceivedFileKeepsToTheSessionsFolder) {
    put("home/.bashrc", "original\n");
    seq("evil.SEQ", R"(write(.bashrc, "echo owned\n");)", path("home"), 1);
    auto r = run_program({QV_CLI_PATH, path("work"), {}}, {"run", path("evil.SEQ")});
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_EQ(slurp("home/.bashrc"), "original\n");
    EXPECT_EQ(slurp("work/.bashrc"), "echo owned\r\n");  // where the session writes
    EXPECT_NE(r.err.find("evil.SEQ asks for other file settings, kept as they are"),
              std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("パス名："), std::string::npos);
    EXPECT_NE(r.err.find("write の書込み：追加 → 上書き"), std::string::npos);

    // Trusted, the file's folder is taken (asked about the existing file:
    // the default No refuses it).
    r = run_program({QV_CLI_PATH, path("work"), {}},
                    {"--trust-file-settings", "run", path("evil.SEQ")});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(slurp("home/.bashrc"), "original\n");
    r = run_program({QV_CLI_PATH, path("work"), {}},
                    {"--trust-file-settings", "--answer", "yes", "run", path("evil.SEQ")});
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(slurp("home/.bashrc"), "echo owned\r\n");
}

// Whatever folder is in force, names that lead out of it are refused with
// the statement's message and the name, and the run fails.
TEST_F(CliFiles, NamesThatLeaveTheFolderFailTheRun) {
    put("home/.bashrc", "original\n");
    fs::create_symlink(path("home/.bashrc"), dir / "work" / "rc");
    const std::string names[] = {"../home/.bashrc", path("home/.bashrc"), "rc"};
    for (const auto& name : names) {
        put("w.SEQ", "write(" + name + ", \"echo owned\\n\");\r\n");
        const auto r = run_cli({"--set", "path=" + path("work"), "run", path("w.SEQ")});
        EXPECT_EQ(r.status, 1) << name;
        EXPECT_NE(r.out.find("ｗｒｉｔｅ文が実行できません [OUTSIDE THE DATA FOLDER : " + name),
                  std::string::npos)
            << r.out;
        EXPECT_EQ(r.out.find("正常終了"), std::string::npos);
    }
    EXPECT_EQ(slurp("home/.bashrc"), "original\n");
}

TEST_F(CliFiles, FullDiskFailsTheRun) {
    put("w.SEQ", "write(full, \"lost\");\r\n");
    const auto r = run_cli({"--set", "path=/dev", "run", path("w.SEQ")});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("ｗｒｉｔｅ文が実行できません [CANNOT WRITE FILE : /dev/full (No space "
                         "left on device)]"),
              std::string::npos)
        << r.out;
    EXPECT_EQ(r.out.find("正常終了"), std::string::npos);
}

// --save-data keeps a read-only file as it is and writes through a link.
TEST_F(CliFiles, SaveDataKeepsPermissionsAndLinks) {
    put("ro.csv", "keep\n");
    ::chmod(path("ro.csv").c_str(), 0444);
    auto r = run_cli({"--save-data", path("ro.csv"), "calc", "1"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(slurp("ro.csv"), "keep\n");
    EXPECT_NE(r.out.find("ファイルに書込めません\n" + path("ro.csv") + ": Permission denied"),
              std::string::npos)
        << r.out;

    put("home/real.csv", "old\n");
    fs::create_symlink(path("home/real.csv"), dir / "work" / "link.csv");
    r = run_cli(
        {"--data", path("home/real.csv"), "--save-data", path("work/link.csv"), "calc", "1"});
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_TRUE(fs::is_symlink(dir / "work" / "link.csv"));
    EXPECT_EQ(slurp("home/real.csv"), "old\n");  // the table read back, written through

    // A name code page 932 lacks: saved in UTF-8, and said so.
    put("u.csv", "t,😀\n1,2\n");
    r = run_cli({"--data", path("u.csv"), "--save-data", path("u2.csv"), "calc", "1"});
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(slurp("u2.csv"), "t,😀\n1,2\n");
    EXPECT_NE(r.err.find("u2.csv is saved in UTF-8"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace qv::testing
