// SPDX-License-Identifier: GPL-3.0-or-later
// write() and read() with the file table.
#include "script/read_stmt.h"
#include "script/write_stmt.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>

#include "file_stmt_fixture.h"
#include "graph/data_file.h"
#include "graph/plot_buffers.h"
#include "script/anlys_syn.h"
#include "script/data_file_io.h"
#include "script/file_table.h"

namespace qv {
namespace {

using testing::FileStmtTest;
using Lines = std::vector<std::string>;

struct WriteRead : FileStmtTest {
    // The first box's text and the status bar when it was shown.
    std::pair<std::string, std::string> first_box() const {
        const auto s = seen();
        return s.empty() ? std::pair<std::string, std::string>{}
                         : std::pair{s[0].text, s[0].status};
    }
};

TEST_F(WriteRead, TextsEscapesAndPlaceholders) {
    e.params.set_lines({"a = 3"});
    struct Case {
        const char* stmt;
        const char* bytes;
    } cases[] = {
        {R"(write(o.txt, "a\nb");)", "a\r\nb"},
        // A backslash before a quote gives the quote; no backslash stays.
        {R"(write(o.txt, "q\"x\\y");)", "q\"xy"},
        // Without values a "%" is plain text.
        {R"(write(o.txt, "100%");)", "100%"},
        {R"(write(o.txt, "v=%v.", a);)", "v=3.00000000E+00."},
        {R"(write(o.txt, "%.3|%.0|", a, a);)", "3.000E+00|3E+00|"},
        // The largest precision; one over it is refused (below), but not
        // where no value comes or the text is written as it stands.
        {R"(write(o.txt, "%.99|", 1);)",
         "1.000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
         "000000000000000E+00|"},
        {R"(write(o.txt, "%v|%.100|", 1);)", "1.00000000E+00||"},
        {R"(write(o.txt, "%.100");)", "%.100"},
        // Commas inside brackets stay with their value.
        {R"(write(o.txt, "%v %v", POW(a,2), 1);)", "9.00000000E+00 1.00000000E+00"},
        // A value stored on parameter line 0 is a value like any other.
        {R"(write(o.txt, "%v", a=5);)", "5.00000000E+00"},
        // No value left: the placeholder writes nothing; a last "%" ends the text.
        {R"(write(o.txt, "%v-%v.", 1);)", "1.00000000E+00-."},
        {R"(write(o.txt, "x%", 2);)", "x2.00000000E+00"},
        // The text is written in code page 932, each piece between values on
        // its own: one with a character that has no form there stays UTF-8.
        {R"(write(o.txt, "値=%v 円\n", 3);)", "\x92l=3.00000000E+00 \x89~\r\n"},
        {R"(write(o.txt, "😀%.1値", 3);)",
         "\xf0\x9f\x98\x80"
         "3.0E+00\x92l"},
        {R"(write(o.txt, "😀値");)", "\xf0\x9f\x98\x80\xe5\x80\xa4"},
    };
    for (const auto& c : cases) {
        std::filesystem::remove(dir / "o.txt");
        host.clear();
        EXPECT_EQ(run({c.stmt}), seq_done) << c.stmt;
        EXPECT_EQ(slurp("o.txt"), c.bytes) << c.stmt;
    }
    // A value shown with delimiters is its value, not the digits before the comma.
    std::filesystem::remove(dir / "o.txt");
    e.settings.disp_form = DispForm::delimited;
    EXPECT_EQ(run({R"(write(o.txt, "%v", 1234567);)"}), seq_done);
    EXPECT_EQ(slurp("o.txt"), "1.23456700E+06");
    e.settings.disp_form = DispForm::exponent;
    // Brackets, braces, ";" and quotes inside the text belong to it.
    std::filesystem::remove(dir / "o.txt");
    EXPECT_EQ(run({R"(write(o.txt, "a;b {c} f(x) = \"y)\" %v", 1);)"}), seq_done);
    EXPECT_EQ(slurp("o.txt"), "a;b {c} f(x) = \"y)\" 1.00000000E+00");
}

TEST_F(WriteRead, AppendKeepsTheFileAndOverwriteAsks) {
    put("log.txt", "old\r\n");
    const Lines two = {R"(write(log.txt, "1");)", R"(write(log.txt, "2");)"};
    ASSERT_EQ(run(two), seq_done);
    // 追加: the run appends, every write() after the one before.
    EXPECT_EQ(slurp("log.txt"), "old\r\n12");
    ASSERT_EQ(run(two), seq_done);
    EXPECT_EQ(slurp("log.txt"), "old\r\n1212");

    // 上書き: an existing file is emptied once, after Yes.
    e.settings.ovwrite = 1;
    host.clear();
    host.answers = {Answer::Yes};
    ASSERT_EQ(run(two), seq_done);
    EXPECT_EQ(slurp("log.txt"), "12");
    const auto b = host.boxes();
    ASSERT_EQ(b.size(), 2u);  // the question, then the end of the run
    EXPECT_EQ(b[0].text, "上書きしますか？");
    EXPECT_EQ(b[0].caption, "ファイルが存在します ( WRITE 関数 )");
    EXPECT_EQ(b[0].buttons, Buttons::YesNo);

    // A new file is not asked about.
    host.clear();
    ASSERT_EQ(run({R"(write(new.txt, "n");)"}), seq_done);
    EXPECT_EQ(host.boxes().size(), 1u);
    EXPECT_EQ(slurp("new.txt"), "n");
}

TEST_F(WriteRead, OverwriteAnsweredNoRefusesTheFileForTheRun) {
    put("keep.txt", "data");
    e.settings.ovwrite = 1;
    host.answers = {Answer::No};
    WriteArgs w{"keep.txt", "x", ""};
    EXPECT_EQ(exe_write(e, w), write_file_failed);
    EXPECT_EQ(e.msg, "CANNOT OPEN FILE : " + (dir / "keep.txt").string());
    // Later writes of the same run fail without asking again.
    host.answers = {Answer::Yes};
    EXPECT_EQ(exe_write(e, w), write_file_failed);
    EXPECT_EQ(host.boxes().size(), 1u);
    EXPECT_EQ(slurp("keep.txt"), "data");
    close_files(e);

    // In a run: the statement's message, and the file keeps its data.
    host.clear();
    host.answers = {Answer::No};
    EXPECT_EQ(run({R"(write(keep.txt, "x");)"}), stmt_write_failed);
    EXPECT_EQ(boxes(), (Lines{"上書きしますか？", "ｗｒｉｔｅ文が実行できません",
                              "ｗｒｉｔｅ文が実行できません"}));
    EXPECT_EQ(slurp("keep.txt"), "data");
}

TEST_F(WriteRead, FileTableAndOpenFailures) {
    Lines lines;
    for (int i = 0; i < 11; ++i)
        lines.push_back("write(f" + std::to_string(i) + ".txt, \"x\");");
    EXPECT_EQ(run(lines), stmt_write_failed);
    EXPECT_EQ(first_box(), (std::pair<std::string, std::string>{"ｗｒｉｔｅ文が実行できません",
                                                                "FILE TABLE FULL"}));
    EXPECT_TRUE(std::filesystem::exists(dir / "f9.txt"));
    EXPECT_FALSE(std::filesystem::exists(dir / "f10.txt"));

    host.clear();
    EXPECT_EQ(run({R"(write(no/such/dir.txt, "x");)"}), stmt_write_failed);
    EXPECT_EQ(first_box().second, "CANNOT OPEN FILE : " + (dir / "no/such/dir.txt").string());

    // A value that cannot be computed writes nothing.
    host.clear();
    EXPECT_EQ(run({R"(write(v.txt, "%v", 1/0);)"}), stmt_write_failed);
    EXPECT_FALSE(std::filesystem::exists(dir / "v.txt"));

    // A precision over the cap writes nothing, not even the text before it.
    std::ofstream(dir / "p.txt") << "kept";
    for (const char* stmt :
         {R"(write(p.txt, "a %.100 b", 1);)", R"(write(p.txt, "%v %.000000001234|", 1, 2);)"}) {
        host.clear();
        EXPECT_EQ(run({stmt}), stmt_write_failed) << stmt;
        EXPECT_EQ(first_box().first, "ｗｒｉｔｅ文が実行できません") << stmt;
        EXPECT_EQ(first_box().second.rfind("PRECISION OVER 99 : %.", 0), 0u) << stmt;
        EXPECT_EQ(slurp("p.txt"), "kept") << stmt;
    }
    EXPECT_EQ(first_box().second, "PRECISION OVER 99 : %.000000001234");
}

// A file from someone else names where write() writes: nothing it names may
// lead out of the data folder, by "/", by "..", or by a link on the way.
TEST_F(WriteRead, NamesStayInTheDataFolder) {
    namespace fs = std::filesystem;
    const fs::path folder = dir / "data";
    const fs::path outside = dir / "outside";
    fs::create_directories(folder / "sub");
    fs::create_directories(outside);
    std::ofstream(outside / "victim.txt", std::ios::binary) << "mine";
    fs::create_symlink(outside / "victim.txt", folder / "link.txt");
    fs::create_symlink(outside, folder / "away");
    fs::create_symlink("../../outside", folder / "sub" / "up");
    e.settings.path = folder.string();

    const std::string victim = (outside / "victim.txt").string();
    const std::string names[] = {
        victim,        "../outside/victim.txt", "sub/../../outside/victim.txt",
        "link.txt",    "away/victim.txt",       "sub/up/victim.txt",
        "away/new.txt"};
    for (int ovwrite : {0, 1}) {
        e.settings.ovwrite = ovwrite;
        for (const std::string& name : names) {
            host.clear();
            host.answers = {Answer::Yes, Answer::Yes};
            EXPECT_EQ(run({"write(" + name + ", \"echo owned\\n\");"}), stmt_write_failed) << name;
            const auto s = seen();
            ASSERT_FALSE(s.empty()) << name;
            EXPECT_EQ(s[0].text, "ｗｒｉｔｅ文が実行できません");  // nothing asked: refused first
            EXPECT_EQ(s[0].status, "OUTSIDE THE DATA FOLDER : " + name);

            host.clear();
            EXPECT_EQ(run({"x = read(" + name + ", 1, 0);"}), stmt_read_failed) << name;
            ASSERT_FALSE(seen().empty());
            EXPECT_EQ(seen()[0].text, "read 文が実行できません");
            EXPECT_EQ(seen()[0].status, "OUTSIDE THE DATA FOLDER : " + name);
        }
    }
    EXPECT_EQ(slurp("outside/victim.txt"), "mine");
    EXPECT_FALSE(fs::exists(outside / "new.txt"));
    EXPECT_EQ(std::distance(fs::directory_iterator(outside), fs::directory_iterator()), 1);

    // Inside the folder, subfolders and links that stay inside are fine.
    fs::create_symlink("sub/in.txt", folder / "near.txt");
    e.settings.ovwrite = 0;
    host.clear();
    ASSERT_EQ(run({R"(write(sub/in.txt, "1,2\n");)", "x = read(sub/in.txt, 2, 0);",
                   R"(write(./near.txt, "3,4\n");)"}),
              seq_done);
    EXPECT_EQ(slurp("data/sub/in.txt"), "1,2\r\n3,4\r\n");
    EXPECT_EQ(value("x"), "2");
}

// Without openat2 every component is opened without following a link: links
// out of the folder are refused as with it, and so are those that stay inside.
TEST_F(WriteRead, WithoutOpenat2NoLinkIsPassed) {
    namespace fs = std::filesystem;
    fs::create_directories(dir / "sub");
    fs::create_directories(dir / "outside");
    fs::create_symlink(dir / "outside", dir / "away");
    fs::create_symlink("sub/in.txt", dir / "near.txt");
    std::ofstream(dir / "sub" / "in.txt") << "x";
    const int folder = ::open(dir.c_str(), O_PATH | O_DIRECTORY);
    ASSERT_GE(folder, 0);
    struct Case {
        const char* name;
        int flags;
        int result;  // minus the error, or 0 for a descriptor
    } cases[] = {
        {"sub/in.txt", O_RDONLY, 0},
        {"./sub//made.txt", O_WRONLY | O_CREAT, 0},
        {"away/new.txt", O_WRONLY | O_CREAT, -EXDEV},
        {"near.txt", O_RDONLY, -EXDEV},
        {"nosub/x.txt", O_RDONLY, -ENOENT},
    };
    for (const auto& c : cases) {
        const int fd = open_walking(folder, c.name, c.flags, 0644);
        EXPECT_EQ(fd >= 0 ? 0 : fd, c.result) << c.name;
        if (fd >= 0) ::close(fd);
    }
    ::close(folder);
    EXPECT_TRUE(fs::exists(dir / "sub" / "made.txt"));
    EXPECT_FALSE(fs::exists(dir / "outside" / "new.txt"));
}

// Output the file system cannot take fails the run, whether it fails at a
// write (a large text) or only when the buffer is written out at the end.
TEST_F(WriteRead, OutputThatCannotBeWrittenFailsTheRun) {
    e.settings.path = "/dev";
    struct Case {
        Lines lines;
        StmtCode code;
        std::string first;  // the first box; the write failure comes last
    } cases[] = {
        {{R"(write(full, "small");)"}, stmt_write_failed, "ｗｒｉｔｅ文が実行できません"},
        // more than a buffer: the write itself fails, and the loop with it
        {{R"(for(i=0; i<2000; i=i+1){ write(full, "0123456789"); })"},
         stmt_for_failed,
         "ｗｒｉｔｅ文が実行できません"},
        {{R"(for(i=0; i<3; i=i+1){ write(full, "%.2v,", i); })"},
         stmt_write_failed,
         "ｗｒｉｔｅ文が実行できません"},
        // A run that fails otherwise shows its own failure, then this one.
        {{R"(write(full, "small");)", "y = 1/0;"}, stmt_calc_failed, "式が計算できません"},
    };
    for (const auto& c : cases) {
        host.clear();
        EXPECT_EQ(run(c.lines), c.code) << c.lines[0].substr(0, 30);
        const auto s = seen();
        ASSERT_FALSE(s.empty());
        EXPECT_EQ(s.front().text, c.first);
        const auto write_box = std::find_if(s.begin(), s.end(), [](const Seen& b) {
            return b.text == "ｗｒｉｔｅ文が実行できません";
        });
        ASSERT_NE(write_box, s.end());
        // one failure is reported once, with its first reason
        EXPECT_EQ(write_box->status, "CANNOT WRITE FILE : /dev/full (No space left on device)");
        EXPECT_EQ(
            std::count_if(s.begin(), s.end(),
                          [](const Seen& b) { return b.text == "ｗｒｉｔｅ文が実行できません"; }),
            1);
        for (const auto& b : s)
            EXPECT_NE(b.text, "正常終了");
    }
    // A step keeps its files open, written out: a failure ends the run there.
    host.clear();
    EXPECT_EQ(run({R"(write(full, "a");)", R"(write(full, "b");)"}, RunMode::step),
              stmt_write_failed);
    EXPECT_FALSE(e.run.under_way);
    EXPECT_EQ(find_file(e, file_write, "/dev/full"), nullptr);
}

TEST_F(WriteRead, ReadFieldsOfAFile) {
    // LF, CR LF and a last line without a line end, blanks ignored.
    put("d.csv", "t,a\n 1 , 2.5\r\n2,-3e2\n3,7");
    // An empty field, a blank-only one, and an empty last one after a comma.
    put("e.csv", "-4,,6\r\n1, \t ,2\r\n7,\r\n1e999,-1.7977E308\r\n");
    ASSERT_EQ(run({"x = read(d.csv, 2, 1);", "y = read(d.csv, 1, 3);", "k = 2;",
                   "z[k] = read(d.csv, k, k);", "w = read(d.csv, 1.9, 3);"}),
              seq_done);
    EXPECT_EQ(value("x"), "2.5");
    EXPECT_EQ(value("y"), "3");
    EXPECT_EQ(value("z[2]"), "-3e2");
    EXPECT_EQ(value("w"), "3");  // a real column is truncated

    struct Case {
        const char* stmt;
        const char* box;
        const char* status;
    } cases[] = {
        {"x = read(d.csv, 3, 1);", "存在しないカラム値です", ""},
        {"x = read(d.csv, 0, 1);", "存在しないカラム値です", ""},
        {"x = read(d.csv, 1, 4);", "存在しないインデックス値です", ""},
        {"x = read(d.csv, 1, -1);", "存在しないインデックス値です", ""},
        {"x = read(d.csv, 1, 1E30);", "存在しないインデックス値です", ""},
        {"x = read(d.csv, -1E30, 1);", "存在しないカラム値です", ""},
        {"x = read(d.csv, 1, 0);", "read 文が実行できません", "INVALID DATA : t"},
        {"x = read(e.csv, 2, 0);", "read 文が実行できません", "EMPTY DATA : index 0, column 2"},
        {"x = read(e.csv, 2, 1);", "read 文が実行できません", "EMPTY DATA : index 1, column 2"},
        {"x = read(e.csv, 2, 2);", "read 文が実行できません", "EMPTY DATA : index 2, column 2"},
        {"x = read(e.csv, 1, 3);", "read 文が実行できません", "INVALID DATA : 1e999"},
        {"x = read(e.csv, 2, 3);", "read 文が実行できません", "INVALID DATA : -1.7977E308"},
        {"x = read(none.csv, 1, 0);", "read 文が実行できません", ""},
        {"x = read(d.csv, 1/0, 0);", "カラム指定が不正です", "1/0"},
        {"x = read(d.csv, 1, q+);", "インデックス指定が不正です", ""},
        // Without "name =" nothing is stored under an empty name.
        {"read(d.csv, 1, 1);", "出力パラメータ名が不正です", ""},
        {"x[1/0] = read(d.csv, 1, 1);", "出力パラメータ名が不正です", "x[1/0]"},
    };
    for (const auto& c : cases) {
        host.clear();
        const auto before = e.params.lines();
        EXPECT_EQ(run({c.stmt}), stmt_read_failed) << c.stmt;
        // A failing expression shows its own box first.
        const auto s = seen();
        const auto b =
            std::find_if(s.begin(), s.end(), [&](const auto& x) { return x.text == c.box; });
        ASSERT_NE(b, s.end()) << c.stmt;
        if (*c.status) {
            EXPECT_EQ(b->status, c.status) << c.stmt;
        }
        EXPECT_EQ(e.params.lines(), before) << c.stmt;
    }
    host.clear();
    EXPECT_EQ(run({"x = read(none.csv, 1, 0);"}), stmt_read_failed);
    EXPECT_EQ(first_box().second, "CANNOT OPEN FILE : " + (dir / "none.csv").string());
}

TEST_F(WriteRead, LinesLongerThanTheBufferAreRefused) {
    e.settings.redfnc_bf = 60;
    const std::string fits(58, '1'), longer(59, '1');
    put("l.csv", fits + "\r\n" + longer + "\n" + fits);
    // 58 bytes and a CR would not fit, 58 with LF alone do.
    host.clear();
    EXPECT_EQ(run({"x = read(l.csv, 1, 0);"}), stmt_read_failed);
    EXPECT_EQ(first_box().first, "READ関数実行：読込みバッファーサイズを越えました");
    put("l.csv", fits + "\n" + longer + "\n" + fits);
    host.clear();
    EXPECT_EQ(run({"x = read(l.csv, 1, 0);"}), seq_done);
    // Every line up to the one asked for is read.
    host.clear();
    EXPECT_EQ(run({"x = read(l.csv, 1, 2);"}), stmt_read_failed);
    EXPECT_EQ(first_box().first, "READ関数実行：読込みバッファーサイズを越えました");
}

TEST_F(WriteRead, AFileWrittenInTheRunIsReadBack) {
    ASSERT_EQ(run({R"(write(w.csv, "i,sq\n");)",
                   R"(for(i=1; i<=3; i=i+1){ write(w.csv, "%v,%v\n", i, POW(i,2)); })",
                   "last = read(w.csv, 2, 3);", R"(write(w.csv, "4,16\n");)",
                   "more = read(w.csv, 2, 4);"}),
              seq_done);
    EXPECT_EQ(value("last"), "9.00000000E+00");
    EXPECT_EQ(value("more"), "16");
}

TEST_F(WriteRead, ReadsAFileTheTableSaved) {
    ASSERT_EQ(run({"for(t=1; t<=3; t=t+1){ plot(t, t*t); plot(t, -t); }"}), seq_done);
    ASSERT_EQ(save_data_file(e, (dir / "saved.csv").string(), refresh_table(e)), data_saved);
    host.clear();
    ASSERT_EQ(run({"a = read(saved.csv, 2, 3);", "b = read(saved.csv, 3, 2);"}), seq_done);
    EXPECT_EQ(value("a"), "9");
    EXPECT_EQ(value("b"), "-2");
}

TEST_F(WriteRead, ReadsTheGrid) {
    host.clear();
    EXPECT_EQ(run({"x = read(1, 0);"}), stmt_read_failed);
    EXPECT_EQ(first_box().first, "読込みデータが存在しません");

    put("g.csv", "t,a\n0.5,10\n1.5,20\n");
    ASSERT_EQ(open_data_file(e, (dir / "g.csv").string(), DataSep::Comma), data_loaded);
    host.clear();
    // Cells count from 0: column 0 holds the row numbers.
    ASSERT_EQ(run({"x = read(1, 2);", "y = read(2, 1);", "r = read(0, 2);"}), seq_done);
    EXPECT_EQ(value("x"), "1.5");
    EXPECT_EQ(value("y"), "10");
    EXPECT_EQ(value("r"), "2");
    for (const char* stmt : {"x = read(1, 3);", "x = read(1, -1);"}) {
        host.clear();
        EXPECT_EQ(run({stmt}), stmt_read_failed) << stmt;
        EXPECT_EQ(first_box().first, "存在しないインデックス値です") << stmt;
    }
    host.clear();
    EXPECT_EQ(run({"x = read(3, 1);"}), stmt_read_failed);
    EXPECT_EQ(first_box().first, "存在しないカラム値です");
    host.clear();
    EXPECT_EQ(run({"x = read(1, 0);"}), stmt_read_failed);  // the name row holds no number
    EXPECT_EQ(first_box().second, "INVALID DATA : t");

    // A column shorter than the others leaves empty cells: reading one fails
    // and the variable keeps its value.
    put("h.csv", "t,a,b\n0.5,10,1\n1.5,,2\n");
    ASSERT_EQ(open_data_file(e, (dir / "h.csv").string(), DataSep::Comma), data_loaded);
    ASSERT_EQ(run({"x = 9;", "x = read(3, 2);"}), seq_done);
    EXPECT_EQ(value("x"), "2");
    host.clear();
    EXPECT_EQ(run({"x = read(2, 2);", "after = 1;"}), stmt_read_failed);
    EXPECT_EQ(first_box(), (std::pair<std::string, std::string>{"read 文が実行できません",
                                                                "EMPTY DATA : index 2, column 2"}));
    EXPECT_EQ(value("x"), "2");
    EXPECT_EQ(value("after"), "-");
}

}  // namespace
}  // namespace qv
