// SPDX-License-Identifier: GPL-3.0-or-later
// 開く and 保存 of the output-data window through the engine.
#include "script/data_file_io.h"

#include "file_stmt_fixture.h"
#include "graph/plot_buffers.h"
#include "script/seq_file.h"

namespace qv {
namespace {

using testing::FileStmtTest;
using Rows = std::vector<std::vector<std::string>>;

struct DataFileIo : FileStmtTest {
    PlotBuffers& p() { return plot_buffers(e); }
    std::string file(const std::string& name) const { return (dir / name).string(); }
};

TEST_F(DataFileIo, SaveThenOpenGivesTheSameCells) {
    ASSERT_EQ(run({"for(t=1; t<=3; t=t+1){ v = t/4; plot(t, v); plot(t, -t); }"}), seq_done);
    const OutputTable saved = refresh_table(e);
    ASSERT_EQ(save_data_file(e, file("out.csv"), saved), data_saved);
    EXPECT_EQ(p().dat_fname, "out.csv");
    EXPECT_EQ(slurp("out.csv"), "t,v,-t\n1,0.25,-1\n2,0.5,-2\n3,0.75,-3\n");

    plt_dat_clr(e);
    ASSERT_EQ(open_data_file(e, file("out.csv"), DataSep::Comma), data_loaded);
    Rows loaded = p().dat_table->cells;
    loaded[0][0] = "";
    EXPECT_EQ(loaded, saved.cells);
    EXPECT_EQ(p().plt_src, src_data_file);
    EXPECT_EQ(host.boxes().size(), 1u);  // only the run's end
}

TEST_F(DataFileIo, NamesTravelInCodePage932) {
    // 電圧 in code page 932; saved again, the file comes back byte for byte.
    const std::string bytes = "t,\x93\x64\x88\xb3\n1,2\n";
    put("jp.csv", bytes);
    ASSERT_EQ(open_data_file(e, file("jp.csv"), DataSep::Comma), data_loaded);
    EXPECT_EQ(p().plt_yname[0], "電圧");
    ASSERT_EQ(save_data_file(e, file("again.csv"), shown_table(e)), data_saved);
    EXPECT_EQ(slurp("again.csv"), bytes);
    // UTF-8 files are read as UTF-8.
    put("utf8.csv", "t,電圧\n1,2\n");
    ASSERT_EQ(open_data_file(e, file("utf8.csv"), DataSep::Comma), data_loaded);
    EXPECT_EQ(p().plt_yname[0], "電圧");
}

TEST_F(DataFileIo, FailuresAreReportedAndKeepTheOldFile) {
    ASSERT_EQ(run({"plot(1, 2);"}), seq_done);
    const OutputTable t = refresh_table(e);
    host.clear();
    EXPECT_EQ(save_data_file(e, file("no/dir/x.csv"), t), data_unopened);
    EXPECT_EQ(boxes(), (std::vector<std::string>{"ファイルが開けません\n" + file("no/dir") +
                                                 ": No such file or directory"}));

    // A directory is no file to replace: it is left as it was and no
    // temporary file stays.
    std::filesystem::create_directory(dir / "busy.csv");
    host.clear();
    EXPECT_EQ(save_data_file(e, file("busy.csv"), t), data_unwritten);
    EXPECT_EQ(boxes(), (std::vector<std::string>{"ファイルに書込めません\n" + file("busy.csv") +
                                                 ": Is a directory"}));
    EXPECT_TRUE(std::filesystem::is_directory(dir / "busy.csv"));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir),
                            std::filesystem::directory_iterator()),
              1);
    EXPECT_EQ(p().dat_fname, "");

    host.clear();
    EXPECT_EQ(open_data_file(e, file("none.csv"), DataSep::Comma), data_unreadable);
    EXPECT_EQ(boxes(), (std::vector<std::string>{"ファイルが開けません"}));
    put("bad.csv", "a,b\n1\n");
    host.clear();
    EXPECT_EQ(open_data_file(e, file("bad.csv"), DataSep::Comma), data_refused);
    EXPECT_EQ(boxes(), (std::vector<std::string>{"不正なフォーマットです"}));
    // The file's line as the line number, the reason as the detail.
    EXPECT_EQ(host.label, "行番号: 2");
    EXPECT_EQ(host.status, "line 2: 1 fields, the names 2");
    put("empty.csv", "");
    host.clear();
    EXPECT_EQ(open_data_file(e, file("empty.csv"), DataSep::Comma), data_empty);
    EXPECT_TRUE(host.boxes().empty());
    EXPECT_EQ(p().plt_src, src_statements);
}

TEST_F(DataFileIo, AskedBeforeLoadingOverPlotData) {
    EXPECT_TRUE(load_allowed(e));  // nothing to lose
    EXPECT_TRUE(host.boxes().empty());
    ASSERT_EQ(run({"plot(1, 2);"}), seq_done);
    host.clear();
    host.answers = {Answer::Cancel, Answer::Ok};
    EXPECT_FALSE(load_allowed(e));
    EXPECT_TRUE(load_allowed(e));
    const auto b = host.boxes();
    ASSERT_EQ(b.size(), 2u);
    EXPECT_EQ(b[0].text, "プロットデータが上書きされます");
    EXPECT_EQ(b[0].caption, "よろしいですか？");
    EXPECT_EQ(b[0].buttons, Buttons::OkCancel);
}

// A name code page 932 lacks: saved in UTF-8 only when the user agrees, and
// not asked again for that file.
TEST_F(DataFileIo, Utf8IsAskedForOncePerFile) {
    OutputTable t;
    t.cells = {{"", "t", "😀"}, {"1", "1", "2"}};
    host.answers = {Answer::No};
    EXPECT_EQ(save_data_file(e, file("u.csv"), t), data_declined);
    EXPECT_FALSE(std::filesystem::exists(dir / "u.csv"));
    host.answers = {Answer::Yes};
    ASSERT_EQ(save_data_file(e, file("u.csv"), t), data_saved);
    ASSERT_EQ(save_data_file(e, file("u.csv"), t), data_saved);
    EXPECT_EQ(slurp("u.csv"), "t,😀\n1,2\n");
    EXPECT_EQ(boxes().size(), 2u);
    EXPECT_EQ(host.boxes()[0].caption, "文字コードの確認");
}

// Half-width kana in code page 932 that are valid UTF-8 too are read as
// code page 932; a file read in UTF-8 before is read so again.
TEST_F(DataFileIo, HalfWidthKanaNamesAreCodePage932) {
    put("k.csv", "t,\xC3\xBD\xC4\xB1\n1,2\n");  // t,ﾃｽﾄｱ
    ASSERT_EQ(open_data_file(e, file("k.csv"), DataSep::Comma), data_loaded);
    EXPECT_EQ(p().plt_yname[0], "ﾃｽﾄｱ");
    note_encoding(e, file("k.csv"), TextEncoding::utf8);
    ASSERT_EQ(open_data_file(e, file("k.csv"), DataSep::Comma), data_loaded);
    EXPECT_EQ(p().plt_yname[0], "ýı");
}

TEST_F(DataFileIo, ColumnWidthsCountCodePage932Bytes) {
    OutputTable t;
    t.cells = {{"", "t", "電圧値"}, {"1", "0.125", "2"}};
    EXPECT_EQ(column_widths(t), (std::vector<int>{21, 35, 42}));
}

// Values that are not finite load, and a status box says how many the graph
// cannot draw.
TEST_F(DataFileIo, NonFiniteValuesAreSaid) {
    put("inf.csv", "t,a\n1,2\n2,INF\n3,NAN\n");
    host.clear();
    ASSERT_EQ(open_data_file(e, file("inf.csv"), DataSep::Comma), data_loaded);
    EXPECT_EQ(boxes(), (std::vector<std::string>{
                           "有限でない値が 2 個あります（最初は 3 行目）。グラフには描けません"}));
    EXPECT_EQ(p().plt_dcnt[0], 3);
}

}  // namespace
}  // namespace qv
