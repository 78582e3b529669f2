// SPDX-License-Identifier: GPL-3.0-or-later
// Whole-file saves: permissions, links, unwritable folders and the temporary
// files of saves that died.
#include "script/safe_save.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "support/file_bytes.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

using testing::slurp;
using testing::spit;

mode_t mode_of(const fs::path& p) {
    struct stat st {};
    EXPECT_EQ(::stat(p.c_str(), &st), 0);
    return st.st_mode & 07777;
}

// The temporary files of saves of name left in folder.
std::vector<std::string> temps_of(const fs::path& folder, const std::string& name) {
    std::vector<std::string> out;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string n = entry.path().filename().string();
        if (n.starts_with(save_temp_prefix(name))) out.push_back(n);
    }
    return out;
}

struct SafeSave : ::testing::Test {
    fs::path dir;
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("qv-save-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add);
        for (const auto& entry : fs::recursive_directory_iterator(dir))
            if (entry.symlink_status().type() == fs::file_type::directory)
                fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(dir);
    }
};

TEST_F(SafeSave, KeepsTheModeOfTheFileItReplaces) {
    const fs::path file = dir / "a.SEQ";
    spit(file, "old");
    ::chmod(file.c_str(), 0640);
    ASSERT_EQ(write_file_bytes(file, "new"), FileResult::Ok);
    EXPECT_EQ(slurp(file), "new");
    EXPECT_EQ(mode_of(file), 0640u);
    EXPECT_TRUE(temps_of(dir, "a.SEQ").empty());
}

// Read-only for everyone is refused even where the system would let the
// user write (an administrator's account): the file keeps its contents.
TEST_F(SafeSave, ReadOnlyTargetIsRefusedAndUnchanged) {
    const fs::path file = dir / "ro.CSV";
    spit(file, "keep");
    ::chmod(file.c_str(), 0444);
    std::string reason;
    EXPECT_EQ(write_file_bytes(file, "new", &reason), FileResult::CannotWrite);
    EXPECT_EQ(slurp(file), "keep");
    EXPECT_EQ(mode_of(file), 0444u);
    EXPECT_EQ(reason, file.string() + ": Permission denied");
    EXPECT_TRUE(temps_of(dir, "ro.CSV").empty());
}

// The link stays a link; the file it leads to gets the new contents, written
// beside it, with its mode.
TEST_F(SafeSave, ThroughALinkTheTargetIsWritten) {
    fs::create_directories(dir / "real");
    const fs::path target = dir / "real" / "data.SEQ";
    spit(target, "old");
    ::chmod(target.c_str(), 0600);
    fs::create_symlink("real/data.SEQ", dir / "near.SEQ");
    fs::create_symlink(dir / "near.SEQ", dir / "far.SEQ");  // a chain, absolute this time

    ASSERT_EQ(write_file_bytes(dir / "far.SEQ", "new"), FileResult::Ok);
    EXPECT_TRUE(fs::is_symlink(dir / "far.SEQ"));
    EXPECT_TRUE(fs::is_symlink(dir / "near.SEQ"));
    EXPECT_EQ(slurp(target), "new");
    EXPECT_EQ(mode_of(target), 0600u);
    EXPECT_EQ(save_target(dir / "far.SEQ"), (dir / "real" / "data.SEQ").string());

    // A link to a file not yet there creates that file.
    fs::create_symlink("real/later.SEQ", dir / "later.SEQ");
    ASSERT_EQ(write_file_bytes(dir / "later.SEQ", "made"), FileResult::Ok);
    EXPECT_TRUE(fs::is_symlink(dir / "later.SEQ"));
    EXPECT_EQ(slurp(dir / "real" / "later.SEQ"), "made");

    // A loop of links is refused with the system's reason.
    fs::create_symlink("loop2", dir / "loop1");
    fs::create_symlink("loop1", dir / "loop2");
    std::string reason;
    EXPECT_NE(write_file_bytes(dir / "loop1", "x", &reason), FileResult::Ok);
    EXPECT_NE(reason.find("Too many levels of symbolic links"), std::string::npos) << reason;
}

// A file that may be written in a folder that may not: refused, naming the
// folder, instead of being overwritten in place.
TEST_F(SafeSave, UnwritableFolderIsRefusedWithItsReason) {
    const fs::path folder = dir / "locked";
    fs::create_directories(folder);
    const fs::path file = folder / "w.PAR";
    spit(file, "keep");
    ::chmod(folder.c_str(), 0555);
    std::string reason;
    EXPECT_EQ(write_file_bytes(file, "new", &reason), FileResult::CannotWrite);
    EXPECT_EQ(slurp(file), "keep");
    EXPECT_EQ(reason, folder.string() + " (the folder): Permission denied");

    reason.clear();
    EXPECT_EQ(write_file_bytes(dir / "none" / "x.SEQ", "x", &reason), FileResult::CannotOpen);
    EXPECT_EQ(reason, (dir / "none").string() + ": No such file or directory");
}

// A save killed half-way (here by the file size limit, whose signal ends the
// process) leaves its temporary file; the next save of the same file
// removes it, and leaves those of other files alone.
TEST_F(SafeSave, ADeadSaveLeavesNoTemporaryFileAfterTheNextSave) {
    const fs::path file = dir / "out.CSV";
    spit(file, "old");
    spit(dir / (save_temp_prefix("other.CSV") + "abc123"), "another file's");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_DFL);
        rlimit small{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &small);
        write_file_bytes(file, std::string(1 << 20, 'x'));
        ::_exit(0);  // not reached: the limit ends the save
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGXFSZ);
    ASSERT_EQ(temps_of(dir, "out.CSV").size(), 1u);  // what the dead save left
    EXPECT_EQ(slurp(file), "old");

    ASSERT_EQ(write_file_bytes(file, "new"), FileResult::Ok);
    EXPECT_EQ(slurp(file), "new");
    EXPECT_TRUE(temps_of(dir, "out.CSV").empty());
    EXPECT_EQ(temps_of(dir, "other.CSV").size(), 1u);
}

TEST_F(SafeSave, FullDiskKeepsTheOldFileAndSaysWhy) {
    const fs::path file = dir / "keep.SEQ";
    spit(file, "previous");
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    small.rlim_cur = 64;
    setrlimit(RLIMIT_FSIZE, &small);
    std::string reason;
    const FileResult r = write_file_bytes(file, std::string(1000, 'a'), &reason);
    setrlimit(RLIMIT_FSIZE, &old);
    EXPECT_EQ(r, FileResult::CannotWrite);
    EXPECT_EQ(slurp(file), "previous");
    EXPECT_EQ(reason, file.string() + ": File too large");
    EXPECT_TRUE(temps_of(dir, "keep.SEQ").empty());
}

}  // namespace
}  // namespace qv
