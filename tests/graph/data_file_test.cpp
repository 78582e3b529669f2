// SPDX-License-Identifier: GPL-3.0-or-later
// Data files checked and loaded into the plot buffers, and saved tables.
#include "graph/data_file.h"

#include <gtest/gtest.h>

#include <cmath>

#include "graph/graph_model.h"
#include "graph/plot_buffers.h"
#include "support/fake_host.h"

namespace qv {
namespace {

using Rows = std::vector<std::vector<std::string>>;

struct DataFiles : ::testing::Test {
    testing::FakeHost host;
    Engine e{host};
    PlotBuffers& p() { return plot_buffers(e); }

    DataCheck load(std::string_view bytes, DataSep sep = DataSep::Comma) {
        DataFile f;
        const DataCheck c = parse_data_file(bytes, sep, e.settings.redfnc_bf, f);
        return c == DataCheck::Ok ? load_data_file(e, f, "d.csv") : c;
    }
    std::vector<double> xs(size_t k) {
        return {p().plt_x[k].begin(), p().plt_x[k].begin() + p().plt_dcnt[k]};
    }
    std::vector<double> ys(size_t k) {
        return {p().plt_y[k].begin(), p().plt_y[k].begin() + p().plt_dcnt[k]};
    }
};

TEST_F(DataFiles, ACommaSeparatedFile) {
    ASSERT_EQ(load("t,a,b\n0,1,2\n0.5,3,4.25\n"), DataCheck::Ok);
    EXPECT_EQ(p().plt_cnt, 2);
    EXPECT_EQ(p().plt_xname, "t");
    EXPECT_EQ(p().plt_yname[0], "a");
    EXPECT_EQ(p().plt_yname[1], "b");
    EXPECT_EQ(xs(1), (std::vector<double>{0, 0.5}));
    EXPECT_EQ(ys(1), (std::vector<double>{2, 4.25}));
    EXPECT_EQ(p().plt_color, (std::vector<int>{0, 1, 0, 0}));  // red, black
    EXPECT_EQ(p().plt_axis, (std::vector<int>{0, 0, 0, 0}));
    EXPECT_EQ(p().plt_src, 1);
    EXPECT_EQ(p().plt_data, 0);  // a drawing sets it, not the load
    EXPECT_EQ(p().dat_fname, "d.csv");
    EXPECT_EQ(e.settings.grf_cnt, 100);
    EXPECT_EQ(e.settings.plt_siz, 4);
    // The grid shows the file's own texts.
    ASSERT_TRUE(p().dat_table);
    EXPECT_EQ(p().dat_table->cells,
              (Rows{{"0", "t", "a", "b"}, {"1", "0", "1", "2"}, {"2", "0.5", "3", "4.25"}}));
    EXPECT_EQ(shown_table(e).cells, p().dat_table->cells);
    EXPECT_EQ(column_stats(*p().dat_table, 3).max, "4.2500000E+00[2]");
}

TEST_F(DataFiles, LineEndsAndBlankSeparation) {
    // CR LF, LF and no line end at the end of the file all load the same.
    for (const char* bytes : {"x,y\r\n1,2\r\n3,4\r\n", "x,y\n1,2\n3,4", "x,y\r\n1,2\n3,4\r\n"}) {
        ASSERT_EQ(load(bytes), DataCheck::Ok) << bytes;
        EXPECT_EQ(ys(0), (std::vector<double>{2, 4})) << bytes;
    }
    ASSERT_EQ(load("x\ty  \n 1 \t  2\n3 4   \n", DataSep::Blank), DataCheck::Ok);
    const Rows tabbed = p().dat_table->cells;
    ASSERT_EQ(load("x y\n1 2\n3 4\n", DataSep::Blank), DataCheck::Ok);
    EXPECT_EQ(p().dat_table->cells, tabbed);
    EXPECT_EQ(ys(0), (std::vector<double>{2, 4}));
}

TEST_F(DataFiles, OneColumn) {
    ASSERT_EQ(load("v\n5\n7\n9\n"), DataCheck::Ok);
    EXPECT_EQ(p().plt_cnt, 1);
    EXPECT_EQ(p().plt_xname, "");
    EXPECT_EQ(p().plt_yname[0], "v");
    EXPECT_EQ(xs(0), (std::vector<double>{0, 1, 2}));
    EXPECT_EQ(ys(0), (std::vector<double>{5, 7, 9}));
}

TEST_F(DataFiles, MorePointsOrColumnsRaiseTheSizes) {
    std::string bytes = "n,a,b,c,d\n";
    for (int i = 0; i < 150; ++i)
        bytes += std::to_string(i) + ",1,2,3," + std::to_string(i * i) + "\n";
    ASSERT_EQ(load(bytes), DataCheck::Ok);
    EXPECT_EQ(e.settings.grf_cnt, 150);
    EXPECT_EQ(e.settings.plt_siz, 5);
    EXPECT_EQ(p().points(), 150);
    EXPECT_EQ(p().plt_cnt, 4);
    EXPECT_EQ(p().plt_dcnt[3], 150);
    EXPECT_EQ(p().plt_y[3][149], 149.0 * 149);
}

TEST_F(DataFiles, RefusedFilesChangeNothing) {
    ASSERT_EQ(load("t,a\n1,2\n"), DataCheck::Ok);
    const Rows before = p().dat_table->cells;
    e.settings.redfnc_bf = 60;
    struct Case {
        std::string bytes;
        DataCheck check;
    } cases[] = {
        {"", DataCheck::Empty},
        {"t,a\n1,2,3\n", DataCheck::BadFormat},
        {"t,a\n1\n", DataCheck::BadFormat},
        {"t,a\n\n", DataCheck::BadFormat},
        // A field beside an empty x has no x to go with.
        {"t,a\n,5\n", DataCheck::BadFormat},
        // A value is one number: a blank-separated line under the comma is
        // refused, not read as its first number; so is text after a number.
        {"t\n1 2 3\n", DataCheck::BadFormat},
        {"t,a\n1,2 3\n", DataCheck::BadFormat},
        {"t,a\n1,2x\n", DataCheck::BadFormat},
        {"t,a\nx,2\n", DataCheck::BadFormat},
        // 58 bytes before the line feed fit a 60-byte buffer, 59 do not.
        {"t,a\n1," + std::string(57, '1') + "\n", DataCheck::TooLong},
        {"t,a\n1," + std::string(56, '1') + "\r\n", DataCheck::TooLong},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(load(c.bytes), c.check) << c.bytes;
        EXPECT_EQ(p().dat_table->cells, before) << c.bytes;
        EXPECT_EQ(p().dat_fname, "d.csv");
    }
    EXPECT_EQ(load("t,a\n1," + std::string(56, '1') + "\n"), DataCheck::Ok);
    EXPECT_STREQ(data_check_message(DataCheck::BadFormat), "不正なフォーマットです");
    EXPECT_STREQ(data_check_message(DataCheck::TooLong), "読込みバッファーサイズを越えました");
}

// Every number form a saved table holds, and blanks around a value, load.
TEST_F(DataFiles, ValuesInEveryNumberForm) {
    ASSERT_EQ(load("t,a\n 1 ,-2.5E20\n+3,INF\n.5,NAN\n4,-INF\n0x10,1e-5\n"), DataCheck::Ok);
    const PlotBuffers& b = p();
    ASSERT_EQ(b.plt_dcnt[0], 5);
    EXPECT_EQ(b.plt_x[0][0], 1);
    EXPECT_EQ(b.plt_y[0][0], -2.5e20);
    EXPECT_EQ(b.plt_x[0][1], 3);
    EXPECT_TRUE(std::isinf(b.plt_y[0][1]));
    EXPECT_EQ(b.plt_x[0][2], 0.5);
    EXPECT_TRUE(std::isnan(b.plt_y[0][2]));
    EXPECT_EQ(b.plt_x[0][4], 16);
    EXPECT_EQ(b.plt_y[0][4], 1e-5);
}

TEST_F(DataFiles, EmptyFieldsLeaveTheirKindWithoutAPoint) {
    ASSERT_EQ(load("x,a,b\n1,10,20\n2,,40\n3,,60\n"), DataCheck::Ok);
    EXPECT_EQ(p().plt_dcnt[0], 1);
    EXPECT_EQ(p().plt_dcnt[1], 3);
    // Filled again from the buffers, the table is the one the file holds.
    EXPECT_EQ(refresh_table(e).cells, (Rows{{"", "x", "a", "b"},
                                            {"1", "1", "10", "20"},
                                            {"2", "2", "", "40"},
                                            {"3", "3", "", "60"}}));
}

TEST_F(DataFiles, TheSavedTextLoadsAsTheSameTable) {
    PlotBuffers& b = p();
    b.plt_xname = "t";
    b.plt_cnt = 2;
    b.plt_yname[0] = "a";
    b.plt_yname[1] = "b";
    for (size_t k = 0; k < 2; ++k) {
        b.plt_dcnt[k] = 3;
        for (size_t i = 0; i < 3; ++i) {
            b.plt_x[k][i] = 0.1 * static_cast<double>(i);
            b.plt_y[k][i] = 1.0 / 3 + static_cast<double>(k * i) * 1e20;
        }
    }
    const OutputTable saved = refresh_table(e);
    const std::string text = data_file_text(saved);
    EXPECT_EQ(text.substr(0, text.find('\n') + 1), "t,a,b\n");
    EXPECT_EQ(text.back(), '\n');
    ASSERT_EQ(load(text), DataCheck::Ok);
    Rows loaded = p().dat_table->cells;
    loaded[0][0] = "";  // a loaded grid shows "0" there
    EXPECT_EQ(loaded, saved.cells);
}

// Every layout the table is written in loads back as the same cells and the
// same points: one x column (kinds of equal or unequal length), pairs for
// kinds with their own x, names a single-x header would misread as pairs,
// names holding commas and quotes, and values that are not finite.
TEST_F(DataFiles, EveryLayoutTheTableWritesLoadsBackAsTheSamePoints) {
    struct Kind {
        std::string name;
        std::vector<double> x, y;
    };
    const double inf = INFINITY, nan = NAN;
    const struct Case {
        const char* what;
        std::string xname;
        std::vector<Kind> kinds;
    } cases[] = {
        {"shared x", "t", {{"a", {1, 2, 3}, {4, 5, 6}}, {"b", {1, 2, 3}, {7, 8, 9}}}},
        {"a shorter kind", "t", {{"a", {1, 2, 3}, {4, 5, 6}}, {"b", {1}, {7}}}},
        {"own x", "t", {{"a", {1, 2, 3}, {4, 5, 6}}, {"b", {10, 20}, {7, 8}}, {"c", {0.5}, {-1}}}},
        {"names like pairs",
         "t",
         {{"a", {1, 2}, {3, 4}}, {"t", {1, 2}, {5, 6}}, {"b", {1, 2}, {7, 8}}}},
        {"commas and quotes",
         "f(x,y)",
         {{"MAX(a,b)", {1, 2}, {3, 4}}, {"say \"hi\"", {1, 2}, {5, 6}}}},
        {"blanks at the ends", " t", {{"a ", {1}, {2}}}},
        {"one kind", "x", {{"y", {0.1, 0.2}, {1.0 / 3, 2e-300}}}},
        {"not finite", "t", {{"a", {1, 2}, {inf, nan}}, {"b", {nan, 2}, {1, -inf}}}},
    };
    for (const Case& c : cases) {
        PlotBuffers& b = p();
        {
            const PlotLock held(b.lock);
            b.plt_xname = c.xname;
            b.plt_cnt = static_cast<int>(c.kinds.size());
            for (size_t k = 0; k < c.kinds.size(); ++k) {
                b.plt_yname[k] = c.kinds[k].name;
                b.plt_dcnt[k] = static_cast<int>(c.kinds[k].x.size());
                for (size_t i = 0; i < c.kinds[k].x.size(); ++i) {
                    b.plt_x[k][i] = c.kinds[k].x[i];
                    b.plt_y[k][i] = c.kinds[k].y[i];
                }
            }
        }
        const OutputTable saved = refresh_table(e);
        ASSERT_EQ(load(data_file_text(saved)), DataCheck::Ok) << c.what << "\n"
                                                              << data_file_text(saved);
        Rows loaded = p().dat_table->cells;
        loaded[0][0] = "";
        EXPECT_EQ(loaded, saved.cells) << c.what;
        ASSERT_EQ(p().plt_cnt, static_cast<int>(c.kinds.size())) << c.what;
        EXPECT_EQ(p().plt_xname, c.xname) << c.what;
        for (size_t k = 0; k < c.kinds.size(); ++k) {
            EXPECT_EQ(p().plt_yname[k], c.kinds[k].name) << c.what;
            ASSERT_EQ(xs(k).size(), c.kinds[k].x.size()) << c.what << " kind " << k;
            for (size_t i = 0; i < c.kinds[k].x.size(); ++i) {
                // The cells' own precision: 15 significant digits.
                EXPECT_EQ(float_to_str(xs(k)[i]), float_to_str(c.kinds[k].x[i])) << c.what;
                EXPECT_EQ(float_to_str(ys(k)[i]), float_to_str(c.kinds[k].y[i])) << c.what;
            }
        }
        // The table of the loaded buffers is the saved one again.
        EXPECT_EQ(fill_table(p()).cells, saved.cells) << c.what;
    }
}

// Files as spreadsheets write them: a byte order mark, quoted names and
// values, a quoted comma.
TEST_F(DataFiles, SpreadsheetCsvForms) {
    ASSERT_EQ(load("\xEF\xBB\xBF\"t\",\"a b\",\"f(x,y)\"\r\n\"1\",2,\"3\"\r\n"), DataCheck::Ok);
    EXPECT_EQ(p().plt_xname, "t");
    EXPECT_EQ(p().plt_yname[0], "a b");
    EXPECT_EQ(p().plt_yname[1], "f(x,y)");
    EXPECT_EQ(xs(0), std::vector<double>{1});
    EXPECT_EQ(ys(1), std::vector<double>{3});
    ASSERT_EQ(load("\xEF\xBB\xBFv\n5\n"), DataCheck::Ok);
    EXPECT_EQ(p().plt_yname[0], "v");
    ASSERT_EQ(load("\"x\"\"1\" \"b\"\n1 2\n", DataSep::Blank), DataCheck::Ok);
    EXPECT_EQ(p().plt_xname, "x\"1");
    EXPECT_EQ(p().plt_yname[0], "b");
}

// A refusal names the line and the reason.
TEST_F(DataFiles, RefusalsNameTheLineAndTheReason) {
    e.settings.redfnc_bf = 20;
    const struct {
        std::string bytes;
        DataCheck check;
        size_t line;
        std::string reason;
    } cases[] = {
        {"t,a\n1,2\n1,2,3\n", DataCheck::BadFormat, 3, "line 3: 3 fields, the names 2"},
        {"t,a\n1,2x\n", DataCheck::BadFormat, 2, "line 2: field 2 is not a number: 2x"},
        {"t,a\n1,2\n,5\n", DataCheck::BadFormat, 3, "line 3: a value beside an empty x"},
        {"t,\"a\n1,2\n", DataCheck::BadFormat, 1, "line 1: a quote is not closed"},
        {"t,a\n1," + std::string(20, '1') + "\n", DataCheck::TooLong, 2,
         "line 2: over 18 bytes (READ buffer)"},
        {"t,a,t,b\n1,2,,\n,,3,4\n1,,3,4\n", DataCheck::BadFormat, 4,
         "line 4: field 1 has no partner"},
    };
    for (const auto& c : cases) {
        DataFile f;
        DataCheck got = parse_data_file(c.bytes, DataSep::Comma, e.settings.redfnc_bf, f);
        if (got == DataCheck::Ok) got = load_data_file(e, f, "d.csv");
        EXPECT_EQ(got, c.check) << c.bytes;
        EXPECT_EQ(f.bad_line, c.line) << c.bytes;
        EXPECT_EQ(f.reason, c.reason) << c.bytes;
    }
}

TEST_F(DataFiles, NonFiniteValuesAreCounted) {
    DataFile f;
    ASSERT_EQ(parse_data_file("t,a\n1,2\n2,INF\n3,nan\n", DataSep::Comma, 100, f), DataCheck::Ok);
    const NonFinite nf = non_finite_values(f);
    EXPECT_EQ(nf.count, 2u);
    EXPECT_EQ(nf.first_line, 3u);
}

}  // namespace
}  // namespace qv
