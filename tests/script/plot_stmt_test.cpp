// SPDX-License-Identifier: GPL-3.0-or-later
// plot(): kinds, colours, axes and the buffer limits.
#include "script/plot_stmt.h"

#include "graph/plot_buffers.h"
#include "script/anlys_syn.h"
#include "script_fixture.h"

namespace qv {
namespace {

using testing::ScriptTest;
using Lines = std::vector<std::string>;

struct Plot : ScriptTest {
    PlotBuffers& p() { return plot_buffers(e); }
    std::vector<std::pair<double, double>> points(int k) {
        std::vector<std::pair<double, double>> out;
        for (int i = 0; i < p().plt_dcnt[static_cast<size_t>(k)]; ++i)
            out.emplace_back(p().plt_x[static_cast<size_t>(k)][static_cast<size_t>(i)],
                             p().plt_y[static_cast<size_t>(k)][static_cast<size_t>(i)]);
        return out;
    }
};

TEST_F(Plot, KindsByTheirYText) {
    EXPECT_EQ(run({"for(i=1; i<=3; i=i+1){ y = i*i; Y = 0; plot(i, y); plot(i, Y); plot( i , y ,3, "
                   "1); }"}),
              seq_done);
    // Blanks do not count; case does.
    ASSERT_EQ(p().plt_cnt, 2);
    EXPECT_EQ(p().plt_yname[0], "y");
    EXPECT_EQ(p().plt_yname[1], "Y");
    using P = std::vector<std::pair<double, double>>;
    EXPECT_EQ(points(0), (P{{1, 1}, {1, 1}, {2, 4}, {2, 4}, {3, 9}, {3, 9}}));
    EXPECT_EQ(p().plt_color[0], 3);
    EXPECT_EQ(p().plt_axis[0], 1);
    EXPECT_EQ(p().plt_xname, "i");
    EXPECT_EQ(p().plt_data, 1);
}

// The arguments are cut at the commas outside brackets: X and Y may call
// functions of several arguments, and the colour and axis stay where they are.
TEST_F(Plot, ArgumentsMayHoldCallsWithCommas) {
    struct Case {
        const char* stmt;
        const char* x_name;
        const char* y_name;
        std::vector<std::pair<double, double>> points;
        int color, axis;
    } cases[] = {
        {"for(i=1; i<=3; i=i+1){ plot(i, POW(i,2)); }",
         "i",
         "POW(i,2)",
         {{1, 1}, {2, 4}, {3, 9}},
         0,
         0},
        {"for(i=1; i<=2; i=i+1){ plot(POW(i,3), i, 2, 1); }",
         "POW(i,3)",
         "i",
         {{1, 1}, {8, 2}},
         2,
         1},
        {"plot(POW(2,POW(2,2)), POW(3, 2), 4);", "POW(2,POW(2,2))", "POW(3,2)", {{16, 9}}, 4, 0},
        {"plot(m[1][1+1], POW(m[2][1], 1), 5);", "m[1][1+1]", "POW(m[2][1],1)", {{12, 21}}, 5, 0},
        {"plot((1,2), 3);", "(1,2)", "3", {}, 0, 0},
    };
    for (const auto& c : cases) {
        host.clear();
        e.params.set_lines({"m[1][2] = 12", "m[2][1] = 21"});
        const StmtCode r = run({c.stmt});
        ASSERT_GE(p().plt_cnt, 1) << c.stmt;
        EXPECT_EQ(p().plt_yname[0], std::string(c.y_name).substr(0, 15)) << c.stmt;
        EXPECT_EQ(points(0), c.points) << c.stmt;
        if (c.points.empty()) {
            // "(1,2)" is no value: the point is refused, not cut into "(1" and "2)".
            EXPECT_TRUE(failed(r)) << c.stmt;
            continue;
        }
        EXPECT_EQ(r, seq_done) << c.stmt << ": " << (boxes().empty() ? "" : boxes()[0]);
        EXPECT_EQ(p().plt_xname, c.x_name) << c.stmt;
        EXPECT_EQ(p().plt_color[0], c.color) << c.stmt;
        EXPECT_EQ(p().plt_axis[0], c.axis) << c.stmt;
    }
}

TEST_F(Plot, ColourAndAxisArguments) {
    struct Case {
        const char* stmt;
        int color, axis;
    } cases[] = {
        {"plot(1, 2)", 0, 0},       {"plot(1, 2, 7)", 0, 0},     {"plot(1, 2, 5, 1)", 5, 1},
        {"plot(1, 2, 3, 2)", 3, 0}, {"plot(1, 2, -1, 1)", 0, 1}, {"plot(1, 2, ,1)", 1, 0},
    };
    for (const auto& c : cases) {
        host.clear();
        ASSERT_EQ(run({std::string(c.stmt) + ";"}), seq_done) << c.stmt;
        EXPECT_EQ(p().plt_color[0], c.color) << c.stmt;
        EXPECT_EQ(p().plt_axis[0], c.axis) << c.stmt;
    }
}

TEST_F(Plot, Limits) {
    // A fifth Y name is refused while the statement is analysed.
    e.params.set_lines({"a = 1", "b = 2", "c = 3", "d = 4", "e = 5"});
    EXPECT_TRUE(
        failed(run({"plot(1, a);", "plot(1, b);", "plot(1, c);", "plot(1, d);", "plot(1, e);"})));
    EXPECT_EQ(boxes(), (Lines{"PLOT関数のY変数名が設定値を超えました", "不正なプロット文です",
                              "不正なプロット文です"}));
    EXPECT_EQ(p().plt_cnt, 4);

    // One point more than grf_cnt.
    host.clear();
    EXPECT_TRUE(failed(run({"for(i=0; i<=100; i=i+1){ plot(i, 1); }"})));
    const auto b = host.boxes();
    ASSERT_GE(b.size(), 2u);
    EXPECT_EQ(b[0].text, "プロットデータがバッファーサイズを越えました");
    EXPECT_EQ(b[0].caption, "ＱＶエラーメッセージ");
    EXPECT_EQ(b[1].text, "プロット文が実行できません");
    EXPECT_EQ(p().plt_dcnt[0], 100);

    // A name as long as pn_buf is refused.
    host.clear();
    EXPECT_TRUE(failed(run({"plot(1, abcdefghijklmnopq);"})));
    EXPECT_EQ(boxes()[0], "パラメータ名が長すぎます");
    EXPECT_EQ(boxes()[1], "不正なプロット文です");
}

TEST_F(Plot, LongNamesCompareOnTheirKeptCharacters) {
    EXPECT_EQ(
        run({"abcdefghijklmnop = 1;", "plot(1,abcdefghijklmnop);", "plot(2,abcdefghijklmnop);"}),
        seq_done);
    ASSERT_EQ(p().plt_cnt, 1);
    EXPECT_EQ(p().plt_yname[0], "abcdefghijklmno");
    EXPECT_EQ(p().plt_dcnt[0], 2);
}

TEST_F(Plot, AFailingYLeavesItsXUncounted) {
    EXPECT_TRUE(failed(run({"plot(5, nosuch);"})));
    EXPECT_EQ(p().plt_dcnt[0], 0);
    EXPECT_EQ(p().plt_x[0][0], 5);
    host.clear();
    e.settings.plt_add = 1;
    EXPECT_EQ(run({"nosuch = 7;", "plot(6, nosuch);"}), seq_done);
    EXPECT_EQ(points(0), (std::vector<std::pair<double, double>>{{6, 7}}));
}

// A point holds each value as its result text reads back, in every display
// form: the oracle is the text a calculation of the same expression stores.
TEST_F(Plot, PointsHoldTheValuesTheirTextsShow) {
    const char* exprs[] = {"1/3",           "1e25/3", "-2/3*1E-30",   "1234567.891",
                           "9.99999999996", "1E21*7", "SQRT(2)*1000", "-1234.5678"};
    struct Form {
        DispForm form;
        int digit, automatic;
    } forms[] = {{DispForm::exponent, 3, 0}, {DispForm::exponent, 8, 1},
                 {DispForm::integer, 3, 0},  {DispForm::integer, 3, 1},
                 {DispForm::integer, 8, 0},  {DispForm::delimited, 2, 0},
                 {DispForm::delimited, 8, 1}};
    auto read_back = [](std::string text) {
        std::erase(text, ',');
        return std::stod(text);
    };
    for (const Form& f : forms) {
        e.settings.disp_form = f.form;
        e.settings.digit = f.digit;
        e.settings.dgt_auto = f.automatic;
        for (const char* x : exprs) {
            SCOPED_TRACE(std::to_string(static_cast<int>(f.form)) + "/" + std::to_string(f.digit) +
                         "/" + std::to_string(f.automatic) + " " + x);
            e.params.set_lines({});
            plt_dat_clr(e);
            host.clear();
            const std::string ex(x);
            ASSERT_EQ(
                run({"v = " + ex + ";", "plot(" + ex + ", " + ex + ");", "plot(w=" + ex + ", w);"}),
                seq_done);
            const double shown = read_back(value("v"));
            ASSERT_EQ(p().plt_cnt, 2);
            EXPECT_EQ(points(0), (std::vector<std::pair<double, double>>{{shown, shown}}));
            // An output parameter in X stores its text as well.
            EXPECT_EQ(value("w"), value("v"));
            EXPECT_EQ(points(1), (std::vector<std::pair<double, double>>{{shown, shown}}));
        }
    }
}

TEST_F(Plot, AFailingXAddsNoPoint) {
    struct Case {
        const char* line;
    } cases[] = {{"plot(nosuch, 2);"}, {"plot(1/0, 2);"}, {"plot(SQRT(-1), 2);"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        plt_dat_clr(e);
        host.clear();
        EXPECT_TRUE(failed(run({c.line})));
        // The kind was opened by the reading of the statement, before X failed.
        ASSERT_EQ(p().plt_cnt, 1);
        EXPECT_EQ(p().plt_dcnt[0], 0);
        EXPECT_EQ(p().plt_data, 0);
    }
}

TEST_F(Plot, LoadedDataIsOverwrittenOnlyAfterAsking) {
    p().plt_src = src_data_file;
    host.answers = {Answer::Cancel};
    EXPECT_EQ(run({"plot(1, 2);", "x = 1;"}), stmt_interrupted);
    EXPECT_EQ(host.status, "中断しました");
    EXPECT_EQ(value("x"), "-");
    EXPECT_EQ(host.boxes()[0].text, "プロットデータが上書きされます");
    EXPECT_EQ(host.boxes()[0].caption, "よろしいですか？");
    EXPECT_EQ(p().plt_src, src_data_file);

    host.clear();
    host.answers = {Answer::Ok};
    p().dat_fname = "old.csv";
    EXPECT_EQ(run({"plot(1, 2);", "plot(2, 3);"}), seq_done);
    EXPECT_EQ(p().plt_src, src_overwritten);
    EXPECT_EQ(p().dat_fname, "");
    EXPECT_EQ(host.boxes().size(), 2u);  // one question, then the end
}

TEST_F(Plot, EmptyingTheBuffers) {
    e.params.set_lines({"a = 10", "b = 20"});
    ASSERT_EQ(run({"plot(1, a, 2, 1);", "plot(2, b, 3);"}), seq_done);
    // A continuous run starts without kinds; names and axes wait to be reused.
    ASSERT_EQ(run({"x = 1;"}), seq_done);
    EXPECT_EQ(p().plt_cnt, 0);
    EXPECT_EQ(p().plt_dcnt, (std::vector<int>{0, 0, 0, 0}));
    EXPECT_EQ(p().plt_color, (std::vector<int>{0, 0, 0, 0}));
    EXPECT_EQ(p().plt_yname[1], "b");
    EXPECT_EQ(p().plt_axis[0], 1);
    EXPECT_EQ(p().plt_xname, "2");

    // With plt_add the points of earlier runs stay.
    e.settings.plt_add = 1;
    ASSERT_EQ(run({"plot(1, a);"}), seq_done);
    ASSERT_EQ(run({"plot(2, a);"}), seq_done);
    EXPECT_EQ(p().plt_dcnt[0], 2);

    // The clear command.
    p().plt_src = src_data_file;
    p().dat_fname = "d.csv";
    plt_dat_clr(e);
    EXPECT_EQ(p().plt_cnt, 0);
    EXPECT_EQ(p().plt_dcnt[0], 0);
    EXPECT_EQ(p().plt_data, 0);
    EXPECT_EQ(p().plt_src, src_statements);
    EXPECT_EQ(p().plt_xname, "");
    EXPECT_EQ(p().dat_fname, "");
    host.clear();
    ASSERT_EQ(run({"plot(3, 4);"}), seq_done);
    EXPECT_EQ(p().plt_cnt, 1);
    EXPECT_EQ(p().plt_yname[0], "4");
    EXPECT_EQ(points(0), (std::vector<std::pair<double, double>>{{3, 4}}));
    EXPECT_EQ(p().plt_dcnt[1], 0);
}

}  // namespace
}  // namespace qv
