// SPDX-License-Identifier: GPL-3.0-or-later
// The run commands F4 to F8 over a real worker thread.
#include "script/run_control.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <mutex>
#include <set>
#include <thread>
#include <utility>

#include "core/number_parse.h"
#include "graph/plot_buffers.h"
#include "script/anlys_syn.h"
#include "script/file_table.h"
#include "script/seq_file.h"
#include "script_fixture.h"
#include "support/fake_host.h"

namespace qv {
namespace {

using Lines = std::vector<std::string>;

struct RunCommands : ::testing::Test {
    testing::FakeHost host;
    Engine e{host};
    std::vector<bool> controls;
    RunControl rc{e, {[this](bool on) { controls.push_back(on); }, {}}};

    std::string value(const std::string& name) const {
        for (const auto& l : e.params.lines())
            if (l.rfind(name + " = ", 0) == 0) return l.substr(name.size() + 3);
        return "-";
    }
    // A command and then the worker's end.
    StmtCode finish(bool started) {
        EXPECT_TRUE(started);
        return rc.wait();
    }
};

TEST_F(RunCommands, StepRunsOneStatementAndGoesOnFromThere) {
    host.expression_lines = {"a = 1;", "b = 2;"};
    EXPECT_EQ(finish(rc.step()), seq_stepped);
    EXPECT_EQ(host.status, "ステップ実行");
    EXPECT_EQ(host.label, "行番号: 1");
    EXPECT_EQ(value("a"), "1.0000E0");
    EXPECT_EQ(value("b"), "-");
    EXPECT_EQ(e.run.rd_pos, 7);
    EXPECT_EQ(controls, (std::vector<bool>{false, true}));

    EXPECT_EQ(finish(rc.step()), seq_stepped);
    EXPECT_EQ(host.label, "行番号: 2");
    EXPECT_EQ(value("b"), "2.0000E0");
    EXPECT_TRUE(host.boxes().empty());

    // After the last statement: the end of the data.
    EXPECT_EQ(finish(rc.step()), seq_done);
    EXPECT_EQ(host.status, "正常終了");
    ASSERT_EQ(host.boxes().size(), 1u);
    EXPECT_EQ(host.boxes()[0].caption, "ステータス");
    EXPECT_EQ(host.label, "終了");
    EXPECT_EQ(e.run.rd_pos, 0);
    EXPECT_EQ(e.line_no, 0);
    EXPECT_EQ(e.run.stop_req, 1);
}

TEST_F(RunCommands, ContinueRestartAndCancelAfterAStep) {
    host.expression_lines = {"n = n + 1;", "m = n;"};
    e.params.set_lines({"n = 0"});
    ASSERT_EQ(finish(rc.step()), seq_stepped);

    // F7 goes on after the paused statement.
    EXPECT_EQ(finish(rc.restart()), seq_done);
    EXPECT_EQ(value("n"), "1.0000E0");
    EXPECT_EQ(value("m"), "1.0000E0");
    EXPECT_EQ(host.label, "終了");

    // F5 after a step starts at the top again.
    ASSERT_EQ(finish(rc.step()), seq_stepped);
    EXPECT_EQ(finish(rc.exe()), seq_done);
    EXPECT_EQ(value("n"), "3.0000E0");
    EXPECT_EQ(value("m"), "3.0000E0");

    // F8 puts the position back to the top: the next step runs the first line.
    ASSERT_EQ(finish(rc.step()), seq_stepped);
    rc.cancel();
    EXPECT_EQ(e.run.rd_pos, 0);
    EXPECT_EQ(e.line_no, 0);
    ASSERT_EQ(finish(rc.step()), seq_stepped);
    EXPECT_EQ(value("n"), "5.0000E0");
    EXPECT_EQ(host.label, "行番号: 1");

    // F7 when nothing is paused is F5.
    ASSERT_EQ(finish(rc.exe()), seq_done);
    EXPECT_EQ(finish(rc.restart()), seq_done);
    EXPECT_EQ(value("n"), "7.0000E0");
}

TEST_F(RunCommands, AnErrorIsReportedTwiceAndEndsTheRun) {
    host.expression_lines = {"a = 1;", "b = nosuch;", "c = 3;"};
    EXPECT_EQ(finish(rc.exe()), stmt_calc_failed);
    Lines texts;
    for (const auto& b : host.boxes())
        texts.push_back(b.text);
    EXPECT_EQ(texts, (Lines{"パラメータの値が定義されていません", "式が計算できません",
                            "式が計算できません"}));
    EXPECT_EQ(host.boxes()[1].caption, "ＱＶエラーメッセージ");
    EXPECT_EQ(testing::ScriptTest::seen_boxes(host)[2].label, "行番号: 2");
    EXPECT_EQ(value("c"), "-");
    EXPECT_EQ(host.label, "終了");
    EXPECT_EQ(e.run.run_mode, RunMode::continuous);
    EXPECT_EQ(e.line_no, 0);
    EXPECT_EQ(e.run.rd_pos, 0);

    // The next step starts at the top, and its line number is that line's.
    EXPECT_EQ(finish(rc.step()), seq_stepped);
    EXPECT_EQ(host.label, "行番号: 1");
    EXPECT_EQ(value("a"), "1.0000E0");
    EXPECT_EQ(value("c"), "-");
}

// A statement that joins kinds which cannot share one is shown by the
// statement and again by the run's end, whichever kind comes first.
TEST_F(RunCommands, AStatementCombinationIsReportedTwice) {
    const struct {
        const char* line;
        StmtCode code;
        const char* text;
    } cases[] = {
        {"goto L1 x=1;", stmt_with_goto, "goto 文と共には使用できません"},
        {"stop(1, \"s\") x=1;", stmt_with_stop, "stop 文と共には使用できません"},
        {"write(f,\"a\") x=1;", stmt_with_write, "write 文と共には使用できません"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        host.clear();
        host.expression_lines = {"a = 1;", c.line, "L1: c = 3;"};
        EXPECT_EQ(finish(rc.exe()), c.code);
        Lines texts;
        for (const auto& b : host.boxes())
            texts.push_back(b.text);
        EXPECT_EQ(texts, (Lines{c.text, c.text}));
        EXPECT_EQ(value("c"), "-");
    }
}

TEST_F(RunCommands, BatchParameters) {
    e.settings.after = 1;
    e.params.set_lines({"a = 1"});
    e.params.set_modified(true);
    host.expression_lines = {"a = a + 1;", "b = a;"};
    EXPECT_EQ(finish(rc.exe()), seq_done);
    EXPECT_EQ(e.params.lines(), (Lines{"a = 2.0000E0", "b = 2.0000E0"}));
    EXPECT_FALSE(e.params.modified());
    EXPECT_FALSE(e.batch.has_value());

    // More lines than pbf_siz: the run does not start and after goes back to 0.
    Lines many;
    for (int i = 0; i < 101; ++i)
        many.push_back("p" + std::to_string(i) + " = 1");
    e.params.set_lines(many);
    host.clear();
    EXPECT_TRUE(failed(finish(rc.exe())));
    ASSERT_EQ(host.boxes().size(), 1u);
    EXPECT_EQ(host.boxes()[0].text, "パラメータがバッファーサイズを超えました");
    EXPECT_EQ(e.settings.after, 0);
    EXPECT_EQ(e.params.lines(), many);
    EXPECT_EQ(host.label, "終了");

    // A line longer than an entry refuses the run; after stays.
    e.settings.after = 1;
    const Lines too_long{"a = 1", "b = " + std::string(38, '1')};
    e.params.set_lines(too_long);
    host.clear();
    EXPECT_TRUE(failed(finish(rc.exe())));
    ASSERT_EQ(host.boxes().size(), 1u);
    EXPECT_EQ(host.boxes()[0].text, "パラメータバッファーに入りません");
    EXPECT_EQ(e.params.lines(), too_long);
    EXPECT_EQ(value("a"), "1");

    // The 101st name does not fit; what the run wrote so far comes back.
    many.pop_back();
    e.params.set_lines(many);
    host.expression_lines = {"p0 = 5;", "q = 1;", "r = 2;"};
    host.clear();
    EXPECT_TRUE(failed(finish(rc.exe())));
    EXPECT_EQ(host.boxes()[0].text, "パラメータの個数が制限を越えました");
    EXPECT_EQ(value("p0"), "5.0000E0");
    EXPECT_EQ(value("q"), "-");
    EXPECT_EQ(e.params.size(), 100u);
}

TEST_F(RunCommands, FilesAreClosedAtEveryEnd) {
    for (const Lines& data : {Lines{"a = 1;"}, Lines{"a = nosuch;"}, Lines{"stop(0, \"x\");"}}) {
        FileEntry* f = free_file(e);
        ASSERT_NE(f, nullptr);
        f->use = 1;
        f->name = "out.txt";
        f->file.reset(std::tmpfile());
        FileEntry* g = free_file(e);
        g->use = 2;
        g->name = "out.txt";
        EXPECT_EQ(find_file(e, 1, "out.txt"), f);
        EXPECT_EQ(find_file(e, 2, "out.txt"), g);
        EXPECT_EQ(find_file(e, 1, "OUT.txt"), nullptr);
        host.expression_lines = data;
        finish(rc.exe());
        for (const auto& entry : e.run.files) {
            EXPECT_EQ(entry.use, 0) << data[0];
            EXPECT_EQ(entry.file, nullptr) << data[0];
            EXPECT_TRUE(entry.name.empty()) << data[0];
        }
    }
}

// Between the steps of a run its write() file stays open, and what it has
// written is in the file; the end of the data closes it.
TEST_F(RunCommands, StepsWriteIntoOneOpenFile) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("qv-steps-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    e.settings.path = dir.string();
    auto text = [&] {
        std::ifstream in(dir / "o.txt", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    host.expression_lines = {R"(write(o.txt, "a");)", R"(write(o.txt, "b");)"};
    ASSERT_EQ(finish(rc.step()), seq_stepped);
    EXPECT_EQ(text(), "a");
    ASSERT_EQ(finish(rc.step()), seq_stepped);
    EXPECT_EQ(text(), "ab");
    ASSERT_NE(find_file(e, file_write, path_join(dir.string(), "o.txt")), nullptr);
    ASSERT_EQ(finish(rc.step()), seq_done);
    EXPECT_EQ(find_file(e, file_write, path_join(dir.string(), "o.txt")), nullptr);
    // A new run under 上書き asks once and empties the file again.
    e.settings.ovwrite = 1;
    host.answers = {Answer::Yes};
    ASSERT_EQ(finish(rc.step()), seq_stepped);
    ASSERT_EQ(finish(rc.step()), seq_stepped);
    EXPECT_EQ(text(), "ab");
    EXPECT_EQ(host.boxes().size(), 2u);  // 正常終了 and the one question
    rc.cancel();
    EXPECT_EQ(find_file(e, file_write, path_join(dir.string(), "o.txt")), nullptr);
    std::filesystem::remove_all(dir);
}

// A step at the top begins a run as F5 does: the points of the run before are
// not plotted a second time. Steps of one run add to each other, and with
// plt_add the points of every run stay.
TEST_F(RunCommands, AStepAtTheTopStartsTheRunsPoints) {
    host.expression_lines = {"for(i = 1; i <= 5; i = i + 1){ y = i * i; plot(i, y); }",
                             "plot(6, y);"};
    auto points = [this] {
        const PlotLock held = lock_plots(e);
        const PlotBuffers& p = plot_buffers(e);
        return p.plt_cnt == 1 ? p.plt_dcnt[0] : -p.plt_cnt;
    };
    ASSERT_EQ(finish(rc.exe()), seq_done);
    EXPECT_EQ(points(), 6);
    ASSERT_EQ(finish(rc.step()), seq_stepped);
    EXPECT_EQ(points(), 5);
    ASSERT_EQ(finish(rc.step()), seq_stepped);
    EXPECT_EQ(points(), 6);
    ASSERT_EQ(finish(rc.step()), seq_done);  // the end of the data: the next step is at the top
    ASSERT_EQ(finish(rc.step()), seq_stepped);
    EXPECT_EQ(points(), 5);
    rc.cancel();
    ASSERT_EQ(finish(rc.step()), seq_stepped);
    EXPECT_EQ(points(), 5);

    e.settings.plt_add = 1;
    ASSERT_EQ(finish(rc.step()), seq_stepped);
    ASSERT_EQ(finish(rc.step()), seq_done);
    ASSERT_EQ(finish(rc.step()), seq_stepped);
    EXPECT_EQ(points(), 11);
}

// Pauses and resumes inside loops and blocks. The pause is asked for while a
// chosen statement shows its head or its result (on the worker, so the point
// is exact); it takes effect at the next statement boundary, wherever that is.
class PausingHost : public testing::FakeHost {
  public:
    std::vector<std::string> heads, results;  // every text shown, over all workers
    std::string order;                        // 'h' for a head, 'r' for a result, in turn
    int every = 0;                            // pause after each every-th of them (0: never)
    bool on_heads = false;                    // count heads instead of results
    std::function<void()> pause;

    void set_expr_box(const std::string& t) override {
        FakeHost::set_expr_box(t);
        heads.push_back(t);
        order += 'h';
        if (on_heads) count(heads.size());
    }
    void set_result_box(const std::string& t) override {
        FakeHost::set_result_box(t);
        results.push_back(t);
        order += 'r';
        if (!on_heads) count(results.size());
    }

  private:
    void count(size_t n) {
        if (every > 0 && n % static_cast<size_t>(every) == 0) pause();
    }
};

struct PausedRuns : ::testing::Test {
    PausingHost host;
    Engine e{host};
    RunControl rc{e};

    PausedRuns() {
        host.keep_effects = false;
        host.pause = [this] { rc.pause(); };
    }
    // The first run (F5), then F7 or F4 after each pause until the end.
    // Returns the codes of the workers.
    std::vector<StmtCode> run(const Lines& data, int every, bool step) {
        host.expression_lines = data;
        host.results.clear();
        host.heads.clear();
        host.order.clear();
        host.every = every;
        e.params.clear();
        std::vector<StmtCode> codes;
        EXPECT_TRUE(rc.exe());
        for (codes.push_back(rc.wait()); codes.back() == seq_stepped && codes.size() < 10000;
             codes.push_back(rc.wait())) {
            EXPECT_EQ(host.status, "ステップ実行");
            EXPECT_TRUE(step ? rc.step() : rc.restart());
        }
        return codes;
    }
};

const Lines nested_blocks{
    "s = 0;",
    "for(i = 1; i <= 3; i = i + 1){",
    "  for(j = 1; j <= 3; j = j + 1){",
    "    if(j != 2){ s = s * 2 + i; t = s; }",
    "    u = s + j;",
    "  }",
    "  if(i == 2){ for(k = 0; k < 2; k = k + 1){ s = s + k; } }",
    "}",
    "w = s;",
};
const Lines three_deep{
    "s = 0;",
    "for(i = 1; i <= 3; i = i + 1){",
    "  for(j = 1; j <= 2; j = j + 1){",
    "    for(k = 0; k < 2; k = k + 1){ s = s + i*j - k; if(k == 1){ t = s; } }",
    "    u = s + j;",
    "  }",
    "  v = s;",
    "}",
    "w = s;",
};
const Lines loops_and_gotos{
    "n = 0;",
    "for(i = 0; ; i = i + 1){ n = n + i; if(i >= 4) goto out; }",
    "m = 1;",
    "out: r = n;",
    "for(j = 0; j < 3; j = j + 1) n = n * 2 + j;",
    "if(n > 10){ if(n > 20){ x = n; y = x + 1; } z = 2; }",
    "k = 0;",
    "if(k == 0){ L: k = k + 1; if(k < 5) goto L; m = 1; }",
    "q = n + k;",
};
const Lines arrays{
    "s = 0;",
    "b[0] = 0;",
    "b[1] = 0;",
    "for(i = 0; i < 6; i = i + 1){ a[i] = i * 3; b[i%2] = b[i%2] + i; }",
    "for(i = 5; i >= 0; i = i - 1){ s = s + a[i]; }",
    "for(i = 0; i < 4; i = i + 1){ a[i*2] = a[i] + s; }",
    "w = a[6] + b[1];",
};

const Lines matrices{
    "s = 0;",
    "a[0] = 1;",
    "for(i = 0; i < 3; i = i + 1){ for(j = 0; j < 3; j = j + 1){ m[i][j] = i*3 + j; } }",
    "for(i = 1; i < 3; i = i + 1){ a[i] = m[i][i] * m[i-1][2] + a[i-1]; s = s + a[i]*m[2][i]; }",
    "for(i = 0; i < 3; i = i + 1){ b[i] = sigma(k, k=0, k<=i, +1, m[k][i]*m[i][k]); }",
    "w = s + b[2];",
};

// sigma() sums with summands that assign, alone, inside a loop, after an if()
// and inside another sigma(): a pause in a summand keeps the sum so far, and
// the summand's effect comes once.
const Lines sigma_sums{
    "u = 1;",
    "s = sigma(k, k=1, k<=6, +1, u = u*1.5);",
    "for(i = 1; i <= 3; i = i + 1){ t = sigma(j, j=0, j<i, +1, j*i + u); v = t + s; }",
    "if(u > 2) c = sigma(k, k=5, k>=1, -2, u = u - k);",
    "d = sigma(k, k=1, k<=3, +1, q = sigma(j, j=1, j<=k, +1, u = u + j*k));",
    "n = 1;",
    "p[n] = sigma(k, k=1, k<=3, +1, n = n + k);",  // the name as it was at the start
    "w = s + t + c + d + u + p[1];",
};

// Statements the compiled passes run in place on the statement path: read()
// of a file the run wrote, nroot(), also in a loop inside the loop, a for()
// and a sigma() under an if() block, a goto out of such a block; a pause
// inside each of them. (ln_solv()
// adds its solution to the expression data, which a resumed run reads.)
const Lines path_steps{
    "s = 0;",
    "for(i = 0; i < 6; i = i + 1){ write(pz.txt, \"%g,%g\\n\", i, i*i); }",
    "for(i = 0; i < 6; i = i + 1){ x = read(pz.txt, 2, i); s = s + x; nroot(2, z){ 1; -3; 2; } }",
    "for(i = 0; i < 3; i = i + 1){ for(j = 0; j < 3; j = j + 1){ x = read(pz.txt, 2, i+j); s = s + "
    "x; } }",
    "for(i = 0; i < 3; i = i + 1){ for(j = 0; j < 2; j = j + 1){ if(j == 1){ for(k = 0; k < 2; k = "
    "k + 1){ s = s + k; } t = s + j; } } }",
    "for(i = 1; i <= 4; i = i + 1){",
    "  if(i % 2 == 0){ for(j = 0; j < i; j = j + 1){ s = s + j; } t = s; }",
    "  if(i > 1){ u = sigma(k, k=1, k<=i, +1, k*i); v = u + s; }",
    "  if(i == 3){ for(j = 0; j < 5; j = j + 1){ s = s + 1; if(j == 2) goto out; } }",
    "}",
    "out: w = s + t + v;",
};

// The workers of a run paused at every every-th head or result of order (as
// PausingHost records it): a pause takes effect at the next statement
// boundary, and one comes before each head and after the last statement, so
// pauses asked between the same two heads are one. (A sigma() shows its sum
// right after its last summand's value.)
size_t workers(const std::string& order, char point, int every) {
    std::set<size_t> boundaries;
    size_t heads = 0, n = 0;
    for (char c : order) {
        heads += c == 'h';
        if (c == point && ++n % static_cast<size_t>(every) == 0) boundaries.insert(heads);
    }
    return boundaries.size() + 1;
}

// Paused and resumed at every statement boundary in turn: the same statements
// and values in the same order as a run without a pause, ending once with
// "正常終了".
TEST_F(PausedRuns, ResumeGoesOnWhereThePauseCame) {
    for (const Lines* data : {&nested_blocks, &three_deep, &loops_and_gotos, &arrays, &matrices,
                              &sigma_sums, &path_steps}) {
        for (int after : {0, 1}) {
            e.settings.after = after;
            ASSERT_EQ(run(*data, 0, false), std::vector<StmtCode>{seq_done});
            const auto want_heads = host.heads;
            const auto want_results = host.results;
            const auto want_params = e.params.lines();
            const std::string want_order = host.order;
            ASSERT_GT(want_results.size(), 10u);
            for (bool on_heads : {false, true}) {
                host.on_heads = on_heads;
                const size_t points = on_heads ? want_heads.size() : want_results.size();
                for (int every = 1; every <= static_cast<int>(points); ++every) {
                    const auto codes = run(*data, every, false);
                    const std::string point = (*data)[1] + " after " + std::to_string(after) +
                                              (on_heads ? " head " : " result ") +
                                              std::to_string(every);
                    EXPECT_EQ(codes.back(), seq_done) << point;
                    EXPECT_EQ(codes.size(), workers(want_order, on_heads ? 'h' : 'r', every))
                        << point;
                    EXPECT_EQ(host.heads, want_heads) << point;
                    EXPECT_EQ(host.results, want_results) << point;
                    EXPECT_EQ(e.params.lines(), want_params) << point;
                    EXPECT_EQ(host.label, "終了") << point;
                }
            }
            host.on_heads = false;
        }
    }
}

// A loop made by a label and goto, or a sigma(), runs compiled for a host that shows the
// last texts, which sees its values when it asks for a view (once a frame).
// Paused at every view in turn and resumed: the same values and lines as a
// run without a pause, the statement path taking over where the pause came.
TEST_F(PausedRuns, ResumeGoesOnInACompiledGotoLoop) {
    struct ViewingHost : PausingHost {
        Engine* engine = nullptr;
        void set_expr_box(const std::string& t) override {
            PausingHost::set_expr_box(t);
            if (engine) engine->params.want_view();
        }
    };
    struct Shape {
        Lines data;
        std::string want;  // the last line
    };
    const Shape shapes[] = {
        {{"i = 0;", "s = 0;", "L1: s = s + i*2;", "i = i + 1;", "c = -s/3;", "if(i < 40) goto L1;",
          "t = s + c;"},
         "t = 1.0400E3"},
        // The goto back unconditional, or in an if() block; if() blocks in
        // the loop; loops inside loops.
        {{"i = 0;", "s = 0;", "L1: s = s + i*2;", "i = i + 1;", "if(i >= 40) goto L2;", "goto L1;",
          "L2: t = s;"},
         "t = 1.5600E3"},
        {{"i = 0;", "s = 0;", "L1: s = s + i*2;", "i = i + 1;", "if(i < 40){ goto L1; }", "t = s;"},
         "t = 1.5600E3"},
        {{"i = 0;", "s = 0;", "c = 0;", "L1: s = s + i;", "if(i % 3 == 0){ c = c + 1; s = s - 1; }",
          "i = i + 1;", "if(i < 40) goto L1;", "t = s + c;"},
         "t = 7.8000E2"},
        {{"s = 0;", "for(i=0; i<6; i=i+1){ for(j=0; j<7; j=j+1){ s = s + i*j; } }", "t = s;"},
         "t = 3.1500E2"},
        {{"s = 0;",
          "for(i=0; i<4; i=i+1){ for(j=0; j<3; j=j+1){ for(k=0; k<5; k=k+1){ s = s + i*j + k; } "
          "} }",
          "t = s;"},
         "t = 2.1000E2"},
        {{"i = 0;", "s = 0;", "L1: i = i + 1;",
          "for(j=0; j<i; j=j+1){ for(k=0; k<3; k=k+1){ s = s + j - k; } t = j; }",
          "if(i < 8) goto L1;", "u = s + t;"},
         "u = 1.5100E2"},
        // sigma() hands its sum over with the pass.
        {{"u = 1;", "v = 0;", "t = sigma(k, k=1, k<=40, +1, u = u*1.01);", "w = t + u;"},
         "w = 5.0860E1"},
        // Statements run in place on the statement path inside a goto loop:
        // read(), a for() under an if() block, a goto out of a block.
        {{"for(i=0; i<8; i=i+1){ write(pg.txt, \"%g,%g\\n\", i, i*2); }", "i = 0;", "s = 0;",
          "L1: x = read(pg.txt, 2, i%8);", "s = s + x;",
          "if(i % 3 == 0){ for(j=0; j<3; j=j+1){ s = s + j; } }", "i = i + 1;",
          "if(i < 30) goto L1;", "t = s;"},
         "t = 2.2800E2"},
        {{"i = 0;", "s = 0;", "L1: i = i + 1;",
          "if(i > 1){ for(j=0; j<5; j=j+1){ s = s + 1; if(s > 25) goto L2; } }", "goto L1;",
          "L2: t = s;"},
         "t = 2.6000E1"},
        // A sigma() inside a compiled loop hands its sum over with the outer pass.
        {{"u = 1;", "s = 0;",
          "for(i=1; i<=4; i=i+1){ t = sigma(k, k=1, k<=10, +1, u = u*1.01); s = s + t; }",
          "w = s + u;"},
         "w = 5.0860E1"},
        // Indexed names: a matrix, Fibonacci, a dot product, sigma() into
        // elements (the sums as python3 makes them).
        {{"s = 0;", "for(i=0; i<6; i=i+1){ for(j=0; j<7; j=j+1){ m[i][j] = i*j + 1; } }",
          "for(i=0; i<6; i=i+1){ for(j=0; j<7; j=j+1){ s = s + m[i][j]; } }", "w = s;"},
         "w = 3.5700E2"},
        {{"a[0] = 0;", "a[1] = 1;", "for(i=2; i<40; i=i+1){ a[i] = (a[i-1] + a[i-2]) % 100; }",
          "w = a[39];"},
         "w = 8.6000E1"},
        {{"s = 0;", "for(i=0; i<40; i=i+1){ a[i] = i; b[i] = 40 - i; }",
          "for(i=0; i<40; i=i+1){ s = s + a[i]*b[i]; }", "w = s;"},
         "w = 1.0660E4"},
        {{"s = 0;", "for(i=0; i<12; i=i+1){ b[i] = sigma(k, k=0, k<=i, +1, k); s = s + b[i]; }",
          "w = s;"},
         "w = 2.8600E2"},
    };
    for (const Shape& shape : shapes) {
        for (bool compiled : {false, true}) {
            ViewingHost vh;
            vh.last_texts = true;
            vh.keep_effects = false;
            Engine ve{vh};
            vh.engine = &ve;
            ve.run.compiled_loops = compiled;
            RunControl vrc{ve};
            vh.pause = [&] { vrc.pause(); };
            vh.expression_lines = shape.data;
            ASSERT_TRUE(vrc.exe());
            ASSERT_EQ(vrc.wait(), seq_done);
            const auto want = ve.params.lines();
            ASSERT_EQ(want.back(), shape.want) << shape.data[2];
            const size_t heads = vh.heads.size();
            // (A later run shows fewer heads: its statements are analysed.)
            int paused = 0;
            for (int every = 1; every <= static_cast<int>(heads) + 1; ++every) {
                vh.heads.clear();
                vh.results.clear();
                vh.every = every;
                vh.on_heads = true;
                ve.params.clear();
                ASSERT_TRUE(vrc.exe());
                std::vector<StmtCode> codes;
                for (codes.push_back(vrc.wait());
                     codes.back() == seq_stepped && codes.size() < 10000;
                     codes.push_back(vrc.wait())) {
                    EXPECT_EQ(vh.status, "ステップ実行");
                    EXPECT_TRUE(vrc.restart());
                }
                const std::string point = shape.data[2] + (compiled ? " compiled" : " statements") +
                                          " every " + std::to_string(every);
                EXPECT_EQ(codes.back(), seq_done) << point;
                paused += codes.size() > 1 ? 1 : 0;
                EXPECT_EQ(ve.params.lines(), want) << point;
                EXPECT_EQ(vh.label, "終了") << point;
                EXPECT_EQ(vh.status, "正常終了") << point;
            }
            EXPECT_GE(paused, 5) << shape.data[2] << (compiled ? " compiled" : " statements");
        }
    }
}

// F4 from a pause inside a loop runs the next statement of that loop; after
// the last statement of a pass the change and end test run with it.
TEST_F(PausedRuns, StepAfterAPauseInsideALoop) {
    const Lines data{"a = 0;", "for(i = 1; i <= 2; i = i + 1){ a = a + i;", "  b = a * 10; }",
                     "c = a;"};
    host.expression_lines = data;
    host.every = 2;  // pauses after "a = a + i" of the first pass
    ASSERT_TRUE(rc.exe());
    ASSERT_EQ(rc.wait(), seq_stepped);
    EXPECT_EQ(host.results, (Lines{"0.0", "1.0000E0"}));
    EXPECT_EQ(host.label, "行番号: 3");
    host.every = 0;

    struct Step {
        const char* shown;  // the value it shows ("" none)
        const char* status;
        const char* label;
    } steps[] = {
        {"1.0000E1", "ステップ実行", "行番号: 3"},  // b = a * 10
        {"3.0000E0", "ステップ実行", "行番号: 3"},  // the next pass: a = a + i
        {"3.0000E1", "ステップ実行", "行番号: 3"},  // b = a * 10, and the loop ends
        {"3.0000E0", "ステップ実行", "行番号: 4"},  // c = a
        {"", "正常終了", "終了"},
    };
    for (const auto& st : steps) {
        const size_t before = host.results.size();
        ASSERT_TRUE(rc.step());
        const StmtCode code = rc.wait();
        EXPECT_EQ(code, *st.label == '\xe7' ? seq_done : seq_stepped) << st.shown;
        EXPECT_EQ(host.results.size(), before + (*st.shown ? 1 : 0)) << st.shown;
        if (*st.shown && host.results.size() > before) {
            EXPECT_EQ(host.results.back(), st.shown);
        }
        EXPECT_EQ(host.status, st.status) << st.shown;
        EXPECT_EQ(host.label, st.label) << st.shown;
    }
    EXPECT_EQ(e.params.lines(),
              (Lines{"a = 3.0000E0", "i = 3.0000E0", "b = 3.0000E1", "c = 3.0000E0"}));

    // Stepping from every pause point gives what an uninterrupted run gives.
    for (const Lines* d : {&nested_blocks, &loops_and_gotos, &arrays, &sigma_sums}) {
        ASSERT_EQ(run(*d, 0, false), std::vector<StmtCode>{seq_done});
        const auto want_results = host.results;
        const auto want_params = e.params.lines();
        for (int at = 1; at <= static_cast<int>(want_results.size()); ++at) {
            host.every = at;
            host.pause = [this, armed = true]() mutable {
                if (std::exchange(armed, false)) rc.pause();
            };
            const auto codes = run(*d, at, true);
            EXPECT_EQ(codes.back(), seq_done) << at;
            EXPECT_EQ(host.results, want_results) << (*d)[1] << " pause at " << at;
            EXPECT_EQ(e.params.lines(), want_params) << (*d)[1] << " pause at " << at;
        }
        host.pause = [this] { rc.pause(); };
    }
}

// A loop whose body runs no statement pauses at the start of each pass; a step
// from there runs one pass and pauses again.
TEST_F(PausedRuns, StepThroughALoopWithoutStatements) {
    for (const char* text : {"for(;;);", "for(i = 0; ; i = 1 - i){ }"}) {
        host.expression_lines = {text, "x = 1;"};
        host.on_heads = true;
        host.every = 1;
        host.pause = [this, armed = true]() mutable {
            if (std::exchange(armed, false)) rc.pause();
        };
        ASSERT_TRUE(rc.exe());
        ASSERT_EQ(rc.wait(), seq_stepped) << text;
        for (int k = 0; k < 3; ++k) {
            ASSERT_TRUE(rc.step());
            EXPECT_EQ(rc.wait(), seq_stepped) << text;
            EXPECT_EQ(host.status, "ステップ実行") << text;
            EXPECT_EQ(host.label, "行番号: 1") << text;
        }
        rc.cancel();
        EXPECT_EQ(e.run.rd_pos, 0) << text;
        EXPECT_TRUE(host.results.empty()) << text;
    }
}

// F8 from a pause inside a loop puts the position back to the top: nothing of
// the loop goes on. F5 from such a pause starts again too.
TEST_F(PausedRuns, CancelOrRestartFromAPauseInsideALoop) {
    const Lines data{"a = 0;", "for(i = 1; i <= 3; i = i + 1){ a = a + i; b = a * 10; }", "c = a;"};
    host.expression_lines = data;
    host.every = 3;  // after "b = a * 10" of the first pass
    ASSERT_TRUE(rc.exe());
    ASSERT_EQ(rc.wait(), seq_stepped);
    host.every = 0;
    rc.cancel();
    EXPECT_EQ(e.run.rd_pos, 0);
    EXPECT_EQ(e.line_no, 0);

    host.results.clear();
    ASSERT_TRUE(rc.step());
    EXPECT_EQ(rc.wait(), seq_stepped);
    EXPECT_EQ(host.results, Lines{"0.0"});  // the first statement
    EXPECT_EQ(host.label, "行番号: 1");
    ASSERT_TRUE(rc.step());  // a fresh step runs the whole loop
    EXPECT_EQ(rc.wait(), seq_stepped);
    EXPECT_EQ(host.results.size(), 7u);
    EXPECT_EQ(host.results.back(), "6.0000E1");
    EXPECT_EQ(host.label, "行番号: 2");

    // Paused inside the loop again, then F5: from the top, to the end.
    host.every = 3;
    host.pause = [this, armed = true]() mutable {
        if (std::exchange(armed, false)) rc.pause();
    };
    host.results.clear();
    ASSERT_TRUE(rc.exe());
    ASSERT_EQ(rc.wait(), seq_stepped);
    ASSERT_TRUE(rc.exe());
    EXPECT_EQ(rc.wait(), seq_done);
    EXPECT_EQ(host.results, (Lines{"0.0", "1.0000E0", "1.0000E1", "0.0", "1.0000E0", "1.0000E1",
                                   "3.0000E0", "3.0000E1", "6.0000E0", "6.0000E1", "6.0000E0"}));
    EXPECT_EQ(e.params.lines(),
              (Lines{"a = 6.0000E0", "i = 4.0000E0", "b = 6.0000E1", "c = 6.0000E0"}));
}

// A sigma() whose summand assigns, paused in its summand. The pause is asked
// at a head: that of the statement stops it before its first summand, that of
// pass n before pass n + 1.
struct PausedSigma : PausedRuns {
    const Lines data{"u = 1;", "s = sigma(k, k=1, k<=7, +1, u = u*1.5);", "r = s;"};
    static constexpr int passes = 7;
    // The oracle: the same passes computed here (1.5^k is exact in a double).
    double u_after(int pass) const { return std::pow(1.5, pass); }
    double sum() const {
        double s = 0.0;
        for (int k = 1; k <= passes; ++k)
            s += u_after(k);
        return s;
    }
    Lines want_results, want_params;

    PausedSigma() { e.settings.digit = 14; }
    double number(const std::string& name) const {
        for (const auto& l : e.params.lines())
            if (l.rfind(name + " = ", 0) == 0) return number_value(l.substr(name.size() + 3));
        return std::nan("");
    }
    bool has(const std::string& name) const { return !std::isnan(number(name)); }
    // A run without a pause, on the route chosen.
    void reference(bool compiled) {
        e.run.compiled_loops = compiled;
        ASSERT_EQ(run(data, 0, false), std::vector<StmtCode>{seq_done});
        want_results = host.results;
        want_params = e.params.lines();
        ASSERT_EQ(number("s"), sum());
        ASSERT_EQ(number("u"), u_after(passes));
    }
    // F5 and a pause before the summand of pass `before` (1 to 7).
    void pause_before(int before) {
        host.expression_lines = data;
        host.results.clear();
        host.heads.clear();
        host.on_heads = true;
        host.every = before + 1;
        host.pause = [this, armed = true]() mutable {
            if (std::exchange(armed, false)) rc.pause();
        };
        e.params.clear();
        ASSERT_TRUE(rc.exe());
        ASSERT_EQ(rc.wait(), seq_stepped);
        host.every = 0;
    }
};

// Paused before the first, a middle and the last pass: the pause keeps the
// sum, the loop variable and the pass, and F7 goes on there, on the compiled
// and the statement route alike, as a run that was never paused.
TEST_F(PausedSigma, ResumeGoesOnWithTheSumSoFar) {
    for (bool compiled : {true, false}) {
        reference(compiled);
        for (int before : {1, 4, passes}) {
            const std::string point =
                std::to_string(before) + (compiled ? " compiled" : " statements");
            pause_before(before);
            EXPECT_EQ(host.status, "ステップ実行") << point;
            EXPECT_EQ(host.label, "行番号: 2") << point;
            EXPECT_FALSE(has("s")) << point;
            EXPECT_EQ(number("u"), u_after(before - 1)) << point;
            EXPECT_EQ(number("k"), before) << point;
            ASSERT_NE(e.run.suspended, nullptr) << point;

            ASSERT_TRUE(rc.restart());
            EXPECT_EQ(rc.wait(), seq_done) << point;
            EXPECT_EQ(host.results, want_results) << point;
            EXPECT_EQ(e.params.lines(), want_params) << point;
            EXPECT_EQ(number("s"), sum()) << point;
            EXPECT_EQ(number("r"), sum()) << point;
            EXPECT_EQ(number("u"), u_after(passes)) << point;
            EXPECT_EQ(number("k"), passes + 1) << point;
            EXPECT_EQ(host.status, "正常終了") << point;
            EXPECT_EQ(host.label, "終了") << point;
        }
    }
}

// F4 from a pause before the first summand runs one summand a step; the step
// of the last one assigns the sum, the next runs the statement after it.
TEST_F(PausedSigma, StepRunsOneSummandAtATime) {
    reference(true);
    pause_before(1);
    for (int pass = 1; pass <= passes + 1; ++pass) {
        const std::string point = "step " + std::to_string(pass);
        const size_t before = host.results.size();
        ASSERT_TRUE(rc.step());
        ASSERT_EQ(rc.wait(), seq_stepped) << point;
        EXPECT_EQ(host.status, "ステップ実行") << point;
        // The summand's value, and after the last one the sum; then r = s.
        const size_t shown = pass >= passes ? 2 - (pass > passes) : 1;
        ASSERT_EQ(host.results.size(), before + shown) << point;
        EXPECT_EQ(host.results, Lines(want_results.begin(),
                                      want_results.begin() + static_cast<long>(before + shown)))
            << point;
        if (pass <= passes) {
            EXPECT_EQ(host.label, "行番号: 2") << point;
            EXPECT_EQ(number("u"), u_after(pass)) << point;
            EXPECT_EQ(number("k"), pass + 1) << point;
            EXPECT_EQ(has("s"), pass == passes) << point;
        } else {
            EXPECT_EQ(host.label, "行番号: 3") << point;
            EXPECT_EQ(number("r"), sum()) << point;
        }
    }
    ASSERT_TRUE(rc.step());
    EXPECT_EQ(rc.wait(), seq_done);
    EXPECT_EQ(host.label, "終了");
    EXPECT_EQ(host.results, want_results);
    EXPECT_EQ(e.params.lines(), want_params);
}

// F8 from a pause inside a sigma() drops it: the next step starts at the top
// and the sum is made from its start. F5 from such a pause starts from the top
// too, and a cancel while the resumed sigma() runs ends it unassigned.
TEST_F(PausedSigma, CancelOrRestartFromAPauseInTheSummand) {
    reference(true);
    pause_before(4);
    rc.cancel();
    EXPECT_EQ(e.run.rd_pos, 0);
    EXPECT_EQ(e.line_no, 0);
    EXPECT_EQ(e.run.suspended, nullptr);
    EXPECT_FALSE(has("s"));
    ASSERT_TRUE(rc.step());
    ASSERT_EQ(rc.wait(), seq_stepped);
    EXPECT_EQ(host.label, "行番号: 1");
    EXPECT_EQ(number("u"), 1.0);
    ASSERT_TRUE(rc.restart());
    EXPECT_EQ(rc.wait(), seq_done);
    EXPECT_EQ(e.params.lines(), want_params);

    pause_before(4);
    ASSERT_TRUE(rc.exe());
    EXPECT_EQ(rc.wait(), seq_done);
    EXPECT_EQ(host.results.size(), 4 + want_results.size());  // "1" and three passes first
    EXPECT_EQ(e.params.lines(), want_params);

    // Resumed before pass 2 and cancelled at the head of pass 5 (the resumed
    // worker's fourth): passes 2 to 5 ran once, nothing is assigned, and the
    // position is the top.
    pause_before(2);
    host.every = 1;
    const size_t heads = host.heads.size();
    host.pause = [this, heads] {
        if (host.heads.size() == heads + 4) rc.cancel();
    };
    ASSERT_TRUE(rc.restart());
    EXPECT_EQ(rc.wait(), stmt_interrupted);
    EXPECT_EQ(host.status, "中断しました");
    EXPECT_EQ(host.label, "終了");
    EXPECT_FALSE(has("s"));
    EXPECT_EQ(number("u"), u_after(5));
    EXPECT_EQ(e.run.rd_pos, 0);
    EXPECT_EQ(e.run.suspended, nullptr);
}

// The worker waits at a chosen point until the test thread lets it go, so
// that a command from the test thread lands exactly there.
class Gate {
  public:
    void arrive_and_wait() {  // on the worker
        std::unique_lock lock(m_);
        const int mine = ++arrivals_;
        cv_.notify_all();
        cv_.wait(lock, [&] { return releases_ >= mine; });
    }
    void wait_arrival(int n) {
        std::unique_lock lock(m_);
        cv_.wait(lock, [&] { return arrivals_ >= n; });
    }
    void release() {
        std::lock_guard lock(m_);
        ++releases_;
        cv_.notify_all();
    }

  private:
    std::mutex m_;
    std::condition_variable cv_;
    int arrivals_ = 0, releases_ = 0;
};

// A host that the worker and the test thread may both touch: it counts the
// results shown, so the test knows the loop is running without any timing.
class SharedHost : public Host {
  public:
    std::atomic<int> results{0};
    std::atomic<int> exprs{0};
    bool last_texts = false;  // set before a run starts
    // Called on the worker with the count of results shown so far.
    std::function<void(int)> on_result;

    void set_status_text(const std::string& t) override { put(status_, t); }
    void set_status_label(const std::string& t) override { put(label_, t); }
    Answer message_box(const std::string& text, const std::string&, Buttons, Icon,
                       Answer) override {
        put(last_box_, text);
        return Answer::Ok;
    }
    void set_expr_box(const std::string&) override { ++exprs; }
    std::string expr_box() override { return ""; }
    void set_result_box(const std::string&) override {
        const int n = ++results;
        if (on_result) on_result(n);
    }
    bool shows_last_texts() const override { return last_texts; }
    std::string expression_text() override { return get(text_); }
    void append_expression_line(const std::string&) override {}
    std::string selected_text() override { return ""; }
    bool expression_modified() override { return false; }
    void set_expression_modified(bool) override {}

    void set_text(const std::string& t) { put(text_, t); }
    std::string status() { return get(status_); }
    std::string label() { return get(label_); }
    std::string last_box() { return get(last_box_); }

  private:
    void put(std::string& field, const std::string& t) {
        std::lock_guard lock(m_);
        field = t;
    }
    std::string get(const std::string& field) {
        std::lock_guard lock(m_);
        return field;
    }
    std::mutex m_;
    std::string status_, label_, last_box_, text_;
};

TEST(RunThreads, PauseResumeAndCancelReachATightLoop) {
    SharedHost host;
    Engine e(host);
    std::atomic<int> enables{0};
    RunControl rc(e, {[&](bool on) { enables += on ? 1 : 0; }, {}});
    auto spin_until = [](auto cond) {
        while (!cond())
            std::this_thread::yield();
    };

    // Paused from this thread while the worker waits at chosen results inside
    // the loop, then resumed: the pause lands at the next boundary, and every
    // pass runs once.
    const std::string loop = "s = 0;\nfor(i = 0; i < 3000; i = i + 1){ x = i; s = s + 1; }\ny = s;";
    const Lines done{"s = 3.0000E3", "i = 3.0000E3", "x = 2.9990E3", "y = 3.0000E3"};
    // Results 2 + 2k and 3 + 2k are pass k's: after the first line, inside a
    // pass, at its end, and at the end of the last pass but one.
    const int stops[] = {1, 2000, 2001, 5999};
    Gate gate;
    host.on_result = [&](int n) {
        for (int at : stops)
            if (n == at) gate.arrive_and_wait();
    };
    host.set_text(loop);
    ASSERT_TRUE(rc.exe());
    int pauses = 0;
    for (int at : stops) {
        gate.wait_arrival(++pauses);
        rc.pause();
        gate.release();
        ASSERT_EQ(rc.wait(), seq_stepped) << at;
        EXPECT_EQ(host.results, at);  // nothing ran after the boundary
        EXPECT_EQ(host.status(), "ステップ実行");
        EXPECT_EQ(host.label(), at == 1 ? "行番号: 1" : "行番号: 2") << at;
        ASSERT_TRUE(rc.restart());
    }
    EXPECT_EQ(rc.wait(), seq_done);
    EXPECT_EQ(host.results, 6002);
    EXPECT_EQ(host.last_box(), "正常終了");
    EXPECT_EQ(e.params.lines(), done);
    host.on_result = nullptr;

    // Cancel, also of a loop whose body runs no statement.
    for (const char* text : {"for(i=0; ; i=1-i){ x = i; }", "for(;;);"}) {
        host.set_text(text);
        const int shown = host.exprs;
        const int results = host.results;
        ASSERT_TRUE(rc.exe());
        spin_until(
            [&] { return host.exprs > shown && host.results >= results + 10 * (text[4] == 'i'); });
        if (text[4] == 'i') {
            // Paused and resumed first: the loop goes on.
            rc.pause();
            EXPECT_EQ(rc.wait(), seq_stepped) << text;
            const int paused = host.results;
            ASSERT_TRUE(rc.restart());
            spin_until([&] { return host.results >= paused + 10 || !rc.busy(); });
            EXPECT_TRUE(rc.busy()) << text;
        }
        rc.cancel();
        EXPECT_EQ(rc.wait(), stmt_interrupted) << text;
        EXPECT_EQ(host.status(), "中断しました") << text;
        EXPECT_EQ(host.label(), "終了") << text;
        EXPECT_EQ(e.run.rd_pos, 0) << text;
        EXPECT_EQ(e.line_no, 0) << text;
    }
    EXPECT_GE(enables.load(), 5);
}

// A pause does not end the run: a write() file stays open, so under 上書き
// the question is asked once and the resumed loop appends to what it wrote.
// A new run empties the file again.
TEST_F(PausedRuns, AWriteLoopResumedAfterAPauseKeepsItsFile) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("qv-pause-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    e.settings.path = dir.string();
    e.settings.ovwrite = 1;
    std::ofstream(dir / "o.txt") << "old";
    auto text = [&] {
        std::ifstream in(dir / "o.txt", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    auto questions = [&] {
        int n = 0;
        for (const auto& b : host.boxes())
            n += b.text == "上書きしますか？";
        return n;
    };
    host.keep_effects = true;
    const Lines data{"for(i = 0; i < 6; i = i + 1){ write(o.txt, \"%.0,\", i); k = i; }"};
    for (bool step : {false, true}) {
        host.clear();
        host.answers = {Answer::Yes, Answer::Yes};
        const auto codes = run(data, 2, step);
        EXPECT_GT(codes.size(), 2u) << step;
        EXPECT_EQ(codes.back(), seq_done) << step;
        EXPECT_EQ(questions(), 1) << step;
        EXPECT_EQ(text(), "0E+00,1E+00,2E+00,3E+00,4E+00,5E+00,") << step;
        for (const auto& f : e.run.files)
            EXPECT_EQ(f.use, file_free);
    }
    std::filesystem::remove_all(dir);
}

// A compiled loop holds its values, but the window sees them once per frame
// while it runs, an edit of the area is taken up, and a cancel ends it.
TEST(RunThreads, TheAreaFollowsACompiledLoop) {
    SharedHost host;
    host.last_texts = true;
    Engine e(host);
    e.settings.digit = 14;
    RunControl rc(e);
    // A guard against a hang, not a timing: the loop moves within microseconds.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    auto spin_until = [&](auto cond) {
        while (!cond() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::yield();
        return cond();
    };
    auto value_of = [&](const std::string& name) {
        for (const std::string& l : e.params.lines())
            if (l.rfind(name + " = ", 0) == 0) return number_value(l.substr(name.size() + 3));
        return std::nan("");
    };

    host.set_text("s = 0;\nfor(i = 0; ; i = i + 1){ s = s + 1; }");
    ASSERT_TRUE(rc.exe());
    // Each frame asks for the values; they keep growing while the loop runs.
    double seen = 0.0;
    for (int frame = 0; frame < 3; ++frame) {
        ASSERT_TRUE(spin_until([&] {
            e.params.want_view();
            return value_of("s") > seen + 1.0;
        }));
        seen = value_of("s");
    }

    // The window writes a line the loop holds: the loop goes on from it.
    e.params.write(
        [](ParamTable& t) { t.replace(static_cast<size_t>(t.find("s")), "s = -1.0E9"); });
    EXPECT_TRUE(spin_until([&] {
        e.params.want_view();
        const double v = value_of("s");
        return v < 0.0 && v > -1.0E9;
    }));
    rc.cancel();
    EXPECT_EQ(rc.wait(), stmt_interrupted);
    EXPECT_EQ(host.status(), "中断しました");
    EXPECT_EQ(host.label(), "終了");
    const double s = value_of("s"), i = value_of("i");
    EXPECT_LT(s, 0.0);
    EXPECT_GT(i, seen);
}

// The same for elements the loop holds: a line the window replaces and lines
// it sets anew stay the window's and the loop goes on from them; the elements
// the window left alone keep growing.
TEST(RunThreads, TheAreaFollowsTheElementsOfACompiledLoop) {
    SharedHost host;
    host.last_texts = true;
    Engine e(host);
    e.settings.digit = 14;
    RunControl rc(e);
    // A guard against a hang, not a timing: the loop moves within microseconds.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    auto spin_until = [&](auto cond) {
        while (!cond() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::yield();
        return cond();
    };
    auto value_of = [&](const std::string& name) {
        for (const std::string& l : e.params.lines())
            if (l.rfind(name + " = ", 0) == 0) return number_value(l.substr(name.size() + 3));
        return std::nan("");
    };
    auto grows = [&](const std::string& name, auto& cond) {
        return spin_until([&] {
            e.params.want_view();
            return cond(value_of(name));
        });
    };

    host.set_text("for(i = 0; ; i = i + 1){ a[i%4] = a[i%4] + 1; }");
    e.params.set_lines({"a[0] = 0", "a[1] = 0", "a[2] = 0", "a[3] = 0"});
    ASSERT_TRUE(rc.exe());
    auto past_100 = [](double v) { return v > 100.0; };
    ASSERT_TRUE(grows("a[2]", past_100));

    // A line replaced under its name.
    e.params.write(
        [](ParamTable& t) { t.replace(static_cast<size_t>(t.find("a[1]")), "a[1] = -1.0E9"); });
    auto from_window = [](double v) { return v < 0.0 && v > -1.0E9; };
    EXPECT_TRUE(grows("a[1]", from_window));

    // The lines set anew, as the window's editor sets them.
    e.params.write([](ParamTable& t) {
        std::vector<std::string> lines = t.lines();
        for (std::string& l : lines)
            if (l.rfind("a[3] = ", 0) == 0) l = "a[3] = -2.0E9";
        t.set_lines(std::move(lines));
    });
    auto from_window_3 = [](double v) { return v < -1.0E9 && v > -2.0E9; };
    EXPECT_TRUE(grows("a[3]", from_window_3));
    const double a0 = value_of("a[0]");
    auto past_a0 = [&](double v) { return v > a0 + 10.0; };
    EXPECT_TRUE(grows("a[0]", past_a0));

    rc.cancel();
    EXPECT_EQ(rc.wait(), stmt_interrupted);
    // Every element has one line, in the order they had.
    const std::vector<std::string> lines = e.params.lines();
    ASSERT_GE(lines.size(), 5u);
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(lines[static_cast<size_t>(k)].rfind("a[" + std::to_string(k) + "] = ", 0), 0u)
            << lines[static_cast<size_t>(k)];
    EXPECT_LT(value_of("a[1]"), 0.0);
    EXPECT_LT(value_of("a[3]"), -1.0E9);
    // No pass of the elements the window left alone was lost: each counts
    // the passes of its index (the last one perhaps not yet changed).
    const double i = value_of("i");
    EXPECT_NEAR(value_of("a[0]"), std::floor((i + 3) / 4), 1.0);
    EXPECT_NEAR(value_of("a[2]"), std::floor((i + 1) / 4), 1.0);
}

}  // namespace
}  // namespace qv
