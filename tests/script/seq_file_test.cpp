// SPDX-License-Identifier: GPL-3.0-or-later
// .SEQ and .PAR files: encodings, markers, settings limits and safe saving.
#include "script/seq_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "script/text_codec.h"
#include "support/fake_host.h"
#include "support/file_bytes.h"

namespace qv {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

using testing::slurp;
using testing::spit;

struct SeqFile : ::testing::Test {
    testing::FakeHost host;
    Engine e{host};
    fs::path dir;

    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("qv-seq-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
};

TEST_F(SeqFile, SavedFileReadsBackTheSame) {
    const Lines expression{"# 表示のテスト", "x = 2*3;  # 掛け算",
                           "for(i=0; i<3; i=i+1){ s = s + i; }", ""};
    e.params.set_lines({"x = 6.0000E0", "s = 1; note", "r = 4.7k"});
    e.settings.disp_form = DispForm::delimited;
    e.settings.digit = 9;
    e.settings.sol_siz = 150;
    e.settings.after = 1;
    e.settings.path = "/data/計算";
    const fs::path file = dir / "a.SEQ";
    ASSERT_EQ(write_text_file(file, seq_file_lines(e, expression)), FileResult::Ok);

    testing::FakeHost host2;
    host2.answers = {Answer::Yes};  // the file's path is taken
    Engine back(host2);
    Lines lines;
    ASSERT_TRUE(read_text_file(file, lines));
    EXPECT_EQ(split_seq_lines(back, lines), expression);
    EXPECT_EQ(back.params.lines(), (Lines{"x=6.0000E0", "s=1", "r=4.7k"}));
    EXPECT_EQ(back.settings.disp_form, DispForm::delimited);
    EXPECT_EQ(back.settings.digit, 9);
    EXPECT_EQ(back.settings.sol_siz, 150);
    EXPECT_EQ(back.settings.after, 1);
    EXPECT_EQ(back.settings.path, "/data/計算");
}

TEST_F(SeqFile, WrittenAsCodePage932WithCrLf) {
    const fs::path file = dir / "b.SEQ";
    ASSERT_EQ(write_text_file(file, {"表 = 1", "x"}), FileResult::Ok);
    // 表 is 0x95 0x5C in code page 932: its second byte is a backslash.
    EXPECT_EQ(slurp(file), "\x95\x5C = 1\r\nx\r\n");
}

// Code page 932 lacks 😀: the file is saved in UTF-8 only when the user
// agrees, once per file, and then with a byte-order mark.
TEST_F(SeqFile, CharactersOutsideCodePage932AreSavedInUtf8OnlyWhenAgreed) {
    const fs::path file = dir / "c.SEQ";
    const Lines text{"# 😀 表"};
    EXPECT_FALSE(fits_cp932(text));
    EXPECT_TRUE(fits_cp932({"# 表 ﾃｽﾄ"}));
    EXPECT_EQ(write_text_file(file, text), FileResult::CannotWrite);
    EXPECT_FALSE(fs::exists(file));

    host.answers = {Answer::No};
    EXPECT_EQ(save_encoding(e, file, text), std::nullopt);
    host.answers = {Answer::Yes};
    EXPECT_EQ(save_encoding(e, file, text), TextEncoding::utf8);
    EXPECT_EQ(save_encoding(e, file, text), TextEncoding::utf8);  // not asked again
    EXPECT_EQ(save_encoding(e, dir / "other.SEQ", text), std::nullopt);
    EXPECT_EQ(save_encoding(e, file, {"表"}), TextEncoding::cp932);
    const auto boxes = host.boxes();
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[0].caption, "文字コードの確認");
    EXPECT_NE(boxes[0].text.find("コードページ932で表せない文字があります"), std::string::npos);
    EXPECT_NE(boxes[0].text.find(file.string()), std::string::npos);
    EXPECT_EQ(boxes[0].buttons, Buttons::YesNo);

    ASSERT_EQ(write_text_file(file, text, TextEncoding::utf8), FileResult::Ok);
    EXPECT_EQ(slurp(file), "\xEF\xBB\xBF# 😀 表\r\n");
    Lines lines;
    TextEncoding read_as = TextEncoding::cp932;
    ASSERT_TRUE(read_text_file(file, lines, &read_as));
    EXPECT_EQ(lines, text);
    EXPECT_EQ(read_as, TextEncoding::utf8);
}

// Half-width kana in code page 932 are often valid UTF-8 as well: ﾃｽﾄｱ is
// C3 BD C4 B1, which UTF-8 reads as ýı. Such text is taken for code page 932
// unless the file was read in UTF-8 before; a byte-order mark means UTF-8.
TEST_F(SeqFile, HalfWidthKanaAreReadAsCodePage932) {
    struct Case {
        std::string bytes;
        std::optional<TextEncoding> prefer;
        std::string line;
        TextEncoding read_as;
    } cases[] = {
        {"; \xC3\xBD\xC4\xB1", std::nullopt, "; ﾃｽﾄｱ", TextEncoding::cp932},
        {"\xB1\xB2\xB3 = 1", std::nullopt, "ｱｲｳ = 1", TextEncoding::cp932},
        {"; \xC3\xBD\xC4\xB1", TextEncoding::cp932, "; ﾃｽﾄｱ", TextEncoding::cp932},
        {"; \xC3\xBD\xC4\xB1", TextEncoding::utf8, "; ýı", TextEncoding::utf8},
        {"\xEF\xBB\xBF; \xC3\xBD\xC4\xB1", std::nullopt, "; ýı", TextEncoding::utf8},
        // half-width kana in UTF-8 are three bytes, beyond the range
        {"; ﾃｽﾄｱ", std::nullopt, "; ﾃｽﾄｱ", TextEncoding::utf8},
        {"; ﾃｽﾄｱ", TextEncoding::cp932, "; ﾃｽﾄｱ", TextEncoding::utf8},
        {"; 表示 ý", std::nullopt, "; 表示 ý", TextEncoding::utf8},
        {"; ascii", std::nullopt, "; ascii", TextEncoding::utf8},
        // code page 932 that is not UTF-8
        {"; \x95\x5C", TextEncoding::utf8, "; 表", TextEncoding::cp932},
    };
    for (const auto& c : cases) {
        TextEncoding read_as{};
        EXPECT_EQ(text_lines(c.bytes, &read_as, c.prefer), Lines{c.line}) << c.bytes;
        EXPECT_EQ(read_as, c.read_as) << c.bytes;
    }
}

TEST_F(SeqFile, ReadsCodePage932AndUtf8) {
    struct Case {
        std::string bytes;
        Lines lines;
    } cases[] = {
        {"# \x95\x5C\x8E\xA6\r\na = 1;\r\n", {"# 表示", "a = 1;"}},
        {"# 表示\na = 1;", {"# 表示", "a = 1;"}},
        {"one\r\n\r\nthree", {"one", "", "three"}},
        {"", {}},
        {"\xFF\xFE bad", {"\xEF\xBF\xBD\xEF\xBF\xBD bad"}},
        // A lone CR ends a line too; a UTF-8 byte-order mark is dropped.
        {"a = 1;\rb = 2;\r\rc", {"a = 1;", "b = 2;", "", "c"}},
        {"a\r\nb\rc\n", {"a", "b", "c"}},
        {"\xEF\xBB\xBF"
         "a = 1;\r\n",
         {"a = 1;"}},
        {"\xEF\xBB\xBF# \x95\x5C\x8E\xA6\r\n", {"# 表示"}},
    };
    for (const auto& c : cases) {
        const fs::path file = dir / "in.SEQ";
        spit(file, c.bytes);
        Lines lines;
        ASSERT_TRUE(read_text_file(file, lines));
        EXPECT_EQ(lines, c.lines) << c.bytes;
    }
    // What is not a readable file is refused, not read.
    Lines lines{"kept"};
    EXPECT_FALSE(read_text_file(dir / "missing.SEQ", lines));
    EXPECT_FALSE(read_text_file(dir, lines));
    EXPECT_FALSE(read_text_file("/dev/zero", lines));  // never ends: refused at its size limit
    EXPECT_EQ(lines, Lines{"kept"});
}

TEST_F(SeqFile, TextWithoutMarkersIsAllExpressionData) {
    e.params.set_lines({"old = 1"});
    e.settings.digit = 7;
    EXPECT_EQ(split_seq_lines(e, {"a = 1;", "b = 2;"}), (Lines{"a = 1;", "b = 2;"}));
    EXPECT_TRUE(e.params.lines().empty());
    EXPECT_EQ(e.settings.digit, 7);
}

TEST_F(SeqFile, MarkersAreFoundInEitherCase) {
    const Lines lines{"x;", "  --- end-of-seq ---", "a = 1", "---end-of-para---", "1"};
    EXPECT_EQ(split_seq_lines(e, lines), Lines{"x;"});
    EXPECT_EQ(e.params.lines(), Lines{"a=1"});
    EXPECT_EQ(e.settings.disp_form, DispForm::integer);
}

// A marker text inside a quoted string is text, so a saved file that speaks of
// it reads back whole.
TEST_F(SeqFile, MarkersInsideQuotesAreText) {
    const Lines expression{"stop(1, \"reached end-of-seq\");", "stop(1, \"---END-OF-SEQ---\");",
                           "x = 1;"};
    e.params.set_lines({"a = 1"});
    const Lines file = seq_file_lines(e, expression);
    e.params.set_lines({});
    EXPECT_EQ(split_seq_lines(e, file), expression);
    EXPECT_EQ(e.params.lines(), Lines{"a=1"});

    // Outside the quotes the first marker still ends the expression data.
    EXPECT_EQ(split_seq_lines(e, {"stop(1, \"x\") end-of-seq \"y\"", "a = 2", "end-of-para"}),
              Lines{});
    EXPECT_EQ(e.params.lines(), Lines{"a=2"});
}

// A comment that mentions the marker keeps the rest of the file; the
// program's own marker line is preferred to any other.
TEST_F(SeqFile, MarkerInACommentIsNotTheEnd) {
    struct Case {
        Lines lines;
        Lines expression;
        Lines params;
    } cases[] = {
        {{"# data ends at ---END-OF-SEQ---", "x = 1;", "---END-OF-SEQ---", "a = 1",
          "---END-OF-PARA---"},
         {"# data ends at ---END-OF-SEQ---", "x = 1;"},
         {"a=1"}},
        {{"x = 1; # end-of-seq here", "y = 2;"}, {"x = 1; # end-of-seq here", "y = 2;"}, {}},
        {{"x = 1;", " end-of-seq # the old way", "b = 2", "end-of-para"}, {"x = 1;"}, {"b=2"}},
        {{"x;", "y; end-of-seq", "---END-OF-SEQ---", "c = 3"}, {"x;", "y; end-of-seq"}, {"c=3"}},
        // A "#" inside a quoted string starts no comment.
        {{"stop(1, \"#\") end-of-seq", "d = 4", "end-of-para"}, {}, {"d=4"}},
    };
    for (const Case& c : cases) {
        Engine fresh(host);
        EXPECT_EQ(split_seq_lines(fresh, c.lines), c.expression) << c.lines[0];
        EXPECT_EQ(fresh.params.lines(), c.params) << c.lines[0];
    }
}

TEST_F(SeqFile, SettingsAreMadeValid) {
    const Lines head{"---END-OF-SEQ---", "---END-OF-PARA---"};
    struct Case {
        Lines settings;
        Settings want;
    };
    Settings defaults = e.settings;
    auto with = [&](auto f) {
        Settings s = defaults;
        f(s);
        return s;
    };
    const Case cases[] = {
        {{"3", "2", "5", "1", "39", "19", "15", "99", "59", "99", "9"}, defaults},
        {{"2", "1", "1", "16", "40", "207", "16", "100", "60", "100", "10", "/tmp/x"},
         with([](Settings& s) {
             s.disp_form = DispForm::delimited, s.ovwrite = 1, s.after = 1, s.digit = 16,
             s.rd_buf = 40;
             s.sol_siz = 207, s.pn_buf = 16, s.redfnc_bf = 60, s.algbf_lng = 10, s.path = "/tmp/x";
         })},
        // a line that is no integer keeps the old setting; missing lines too
        {{"x", "1", "", "8"}, with([](Settings& s) { s.ovwrite = 1, s.digit = 8; })},
        {{"-1", "0", "0", "17"}, defaults},
        // sol_siz above its range is made valid, not refused
        {{"0", "0", "0", "5", "300", "208"}, defaults},
    };
    for (const auto& c : cases) {
        testing::FakeHost h;
        Engine fresh(h);
        Lines lines = head;
        lines.insert(lines.end(), c.settings.begin(), c.settings.end());
        split_seq_lines(fresh, lines, false, nullptr, [](const std::string&) { return true; });
        const Settings& s = fresh.settings;
        const std::string what = c.settings[0] + "...";
        EXPECT_EQ(s.disp_form, c.want.disp_form) << what;
        EXPECT_EQ(s.ovwrite, c.want.ovwrite) << what;
        EXPECT_EQ(s.after, c.want.after) << what;
        EXPECT_EQ(s.digit, c.want.digit) << what;
        EXPECT_EQ(s.rd_buf, c.want.rd_buf) << what;
        EXPECT_EQ(s.sol_siz, c.want.sol_siz) << what;
        EXPECT_EQ(s.pn_buf, c.want.pn_buf) << what;
        EXPECT_EQ(s.grf_cnt, c.want.grf_cnt) << what;
        EXPECT_EQ(s.redfnc_bf, c.want.redfnc_bf) << what;
        EXPECT_EQ(s.pbf_siz, c.want.pbf_siz) << what;
        EXPECT_EQ(s.algbf_lng, c.want.algbf_lng) << what;
        EXPECT_EQ(s.path, c.want.path) << what;
    }
}

// path and ovwrite decide where write() writes: a file's own values are taken
// only with consent, asked once for both, in the window's words.
TEST_F(SeqFile, FilePathAndOvwriteNeedConsent) {
    const Lines lines{"x;",
                      "---END-OF-SEQ---",
                      "---END-OF-PARA---",
                      "0",
                      "1",
                      "0",
                      "9",
                      "300",
                      "128",
                      "17",
                      "100",
                      "100",
                      "100",
                      "32",
                      "/home/u"};
    struct Case {
        std::deque<Answer> answers;
        std::string path;
        int32_t ovwrite;
        size_t boxes;
    } cases[] = {
        {{Answer::Yes}, "/home/u", 1, 1},
        {{Answer::No}, "/work", 0, 1},
        {{}, "/work", 0, 1},  // no answer: the default, No
    };
    for (const auto& c : cases) {
        testing::FakeHost h;
        h.answers = c.answers;
        Engine fresh(h);
        fresh.settings.path = "/work";
        fresh.settings.ovwrite = 0;
        EXPECT_EQ(split_seq_lines(fresh, lines), Lines{"x;"});
        EXPECT_EQ(fresh.settings.path, c.path);
        EXPECT_EQ(fresh.settings.ovwrite, c.ovwrite);
        EXPECT_EQ(fresh.settings.digit, 9);  // the other settings are the file's
        const auto boxes = h.boxes();
        ASSERT_EQ(boxes.size(), c.boxes);
        EXPECT_EQ(boxes[0].caption, "ファイルの設定");
        EXPECT_EQ(boxes[0].text,
                  "ファイルの設定が現在の設定と異なります\nパス名：/work → /home/u\n"
                  "write の書込み：追加 → 上書き\nファイルの設定を使いますか？");
        EXPECT_EQ(boxes[0].buttons, Buttons::YesNo);
    }
    // Nothing to ask when the file's values are the current ones; a consent
    // function stands in for the question.
    testing::FakeHost h;
    Engine same(h);
    same.settings.path = "/home/u";
    same.settings.ovwrite = 1;
    split_seq_lines(same, lines);
    EXPECT_TRUE(h.boxes().empty());
    // nor when the file names the same folder another way
    Lines dot = lines;
    dot.back() = ".";
    same.settings.path = fs::current_path().string();
    split_seq_lines(same, dot);
    EXPECT_TRUE(h.boxes().empty());
    EXPECT_EQ(same.settings.path, ".");
    std::string said;
    Engine cli(h);
    cli.settings.path = "/work";
    cli.settings.ovwrite = 1;
    split_seq_lines(cli, lines, false, nullptr, [&](const std::string& change) {
        said = change;
        return false;
    });
    EXPECT_EQ(said, "パス名：/work → /home/u");
    EXPECT_EQ(cli.settings.path, "/work");
    EXPECT_TRUE(h.boxes().empty());
}

// A size above its limit keeps the old setting and is named in one box; the
// limit itself is taken.
TEST_F(SeqFile, SizesAboveTheirLimitsAreRefused) {
    const Lines head{"---END-OF-SEQ---", "---END-OF-PARA---", "0", "0", "0", "5"};
    struct Case {
        Lines sizes;  // rd_buf ... algbf_lng in file order
        const char* box;
        int32_t rd_buf, grf_cnt, algbf_lng;
    } cases[] = {
        {{"300", "128", "17", "2000000000"},
         "設定値が上限を超えています\ngrf_cnt = 2000000000（上限 1000000）",
         300,
         100,
         32},
        {{"16777217", "128", "17", "1000000", "100", "100", "1048577"},
         "設定値が上限を超えています\nrd_buf = 16777217（上限 16777216）\nalgbf_lng = "
         "1048577（上限 "
         "1048576）",
         300,
         1000000,
         32},
        {{"16777216", "128", "65536", "1000000", "1048576", "1000000", "1048576"},
         "",
         16777216,
         1000000,
         1048576},
    };
    for (const auto& c : cases) {
        testing::FakeHost h;
        Engine fresh(h);
        Lines lines = head;
        lines.insert(lines.end(), c.sizes.begin(), c.sizes.end());
        bool refused = false;
        EXPECT_EQ(split_seq_lines(fresh, lines, false, &refused), Lines{});
        EXPECT_EQ(refused, *c.box != '\0') << c.sizes[0];
        if (*c.box) {
            ASSERT_EQ(h.boxes().size(), 1u);
            EXPECT_EQ(h.boxes()[0].text, c.box);
            EXPECT_EQ(h.boxes()[0].caption, "ＱＶエラー");
        } else {
            EXPECT_TRUE(h.boxes().empty());
        }
        EXPECT_EQ(fresh.settings.rd_buf, c.rd_buf);
        EXPECT_EQ(fresh.settings.grf_cnt, c.grf_cnt);
        EXPECT_EQ(fresh.settings.algbf_lng, c.algbf_lng);
        EXPECT_EQ(fresh.settings.digit, 5);
    }
}

TEST_F(SeqFile, HeldPlotPointsKeepThePlotSize) {
    Lines lines{
        "---END-OF-SEQ---", "---END-OF-PARA---", "0", "0", "0", "5", "300", "128", "17", "500"};
    split_seq_lines(e, lines, true);
    EXPECT_EQ(e.settings.grf_cnt, 100);
    split_seq_lines(e, lines, false);
    EXPECT_EQ(e.settings.grf_cnt, 500);
}

TEST_F(SeqFile, FailedSaveKeepsThePreviousFile) {
    const fs::path file = dir / "keep.SEQ";
    ASSERT_EQ(write_text_file(file, {"previous"}), FileResult::Ok);

    EXPECT_EQ(write_text_file(dir / "no-such-dir" / "x.SEQ", {"a"}), FileResult::CannotOpen);

    // A full disk, as the file size limit makes the write fail.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    small.rlim_cur = 64;
    setrlimit(RLIMIT_FSIZE, &small);
    const FileResult r = write_text_file(file, Lines(100, "a long line that does not fit"));
    setrlimit(RLIMIT_FSIZE, &old);
    EXPECT_EQ(r, FileResult::CannotWrite);
    EXPECT_EQ(slurp(file), "previous\r\n");
    for (const auto& entry : fs::directory_iterator(dir))
        EXPECT_EQ(entry.path().filename(), "keep.SEQ");  // no temporary left behind

    report_save_failure(e, FileResult::CannotWrite);
    report_save_failure(e, FileResult::CannotOpen);
    const auto boxes = host.boxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, "ファイルに書込めません");
    EXPECT_EQ(boxes[1].text, "ファイルが開けません");
    EXPECT_EQ(boxes[0].caption, "ＱＶエラー");
}

TEST(TextCodec, Utf8Validity) {
    struct Case {
        std::string bytes;
        bool valid;
    } cases[] = {
        {"abc", true},
        {"表示", true},
        {"😀", true},
        {"\xC0\xAF", false},
        {"\xE8\xA1", false},
        {"\xED\xA0\x80", false},
        {"\xF4\x90\x80\x80", false},
        {"\x95\x5C", false},
        {"", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(is_valid_utf8(c.bytes), c.valid) << c.bytes;
}

TEST(Path, JoinsRelativeNamesOnly) {
    EXPECT_EQ(path_join("/home/u", "a.dat"), "/home/u/a.dat");
    EXPECT_EQ(path_join("/home/u/", "a.dat"), "/home/u/a.dat");
    EXPECT_EQ(path_join("/home/u", "/tmp/a.dat"), "/tmp/a.dat");
    EXPECT_EQ(path_join("", "a.dat"), "a.dat");
}

}  // namespace
}  // namespace qv
