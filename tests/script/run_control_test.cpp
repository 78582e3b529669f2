// SPDX-License-Identifier: GPL-3.0-or-later
#include "script/run_control.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <mutex>
#include <thread>

#include "script/file_table.h"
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
    int finish(bool started) {
        EXPECT_TRUE(started);
        return rc.wait();
    }
};

TEST_F(RunCommands, StepRunsOneStatementAndGoesOnFromThere) {
    host.expression_lines = {"a = 1;", "b = 2;"};
    EXPECT_EQ(finish(rc.step()), 1);
    EXPECT_EQ(host.status, "ステップ実行");
    EXPECT_EQ(host.label, "行番号: 1");
    EXPECT_EQ(value("a"), "1.0000E0");
    EXPECT_EQ(value("b"), "-");
    EXPECT_EQ(e.run.rd_pos, 7);
    EXPECT_EQ(controls, (std::vector<bool>{false, true}));

    EXPECT_EQ(finish(rc.step()), 1);
    EXPECT_EQ(host.label, "行番号: 2");
    EXPECT_EQ(value("b"), "2.0000E0");
    EXPECT_TRUE(host.boxes().empty());

    // After the last statement: the end of the data.
    EXPECT_EQ(finish(rc.step()), 0);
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
    ASSERT_EQ(finish(rc.step()), 1);

    // F7 goes on after the paused statement.
    EXPECT_EQ(finish(rc.restart()), 0);
    EXPECT_EQ(value("n"), "1.0000E0");
    EXPECT_EQ(value("m"), "1.0000E0");
    EXPECT_EQ(host.label, "終了");

    // F5 after a step starts at the top again.
    ASSERT_EQ(finish(rc.step()), 1);
    EXPECT_EQ(finish(rc.exe()), 0);
    EXPECT_EQ(value("n"), "3.0000E0");
    EXPECT_EQ(value("m"), "3.0000E0");

    // F8 puts the position back to the top: the next step runs the first line.
    ASSERT_EQ(finish(rc.step()), 1);
    rc.cancel();
    EXPECT_EQ(e.run.rd_pos, 0);
    EXPECT_EQ(e.line_no, 0);
    ASSERT_EQ(finish(rc.step()), 1);
    EXPECT_EQ(value("n"), "5.0000E0");
    EXPECT_EQ(host.label, "行番号: 1");

    // F7 when nothing is paused is F5.
    ASSERT_EQ(finish(rc.exe()), 0);
    EXPECT_EQ(finish(rc.restart()), 0);
    EXPECT_EQ(value("n"), "7.0000E0");
}

TEST_F(RunCommands, AnErrorIsReportedTwiceAndEndsTheRun) {
    host.expression_lines = {"a = 1;", "b = nosuch;", "c = 3;"};
    EXPECT_EQ(finish(rc.exe()), -71);
    Lines texts;
    for (const auto& b : host.boxes())
        texts.push_back(b.text);
    EXPECT_EQ(texts, (Lines{"パラメータの値が定義されていません", "式が計算できません",
                            "式が計算できません"}));
    EXPECT_EQ(host.boxes()[1].caption, "ＱＶエラーメッセージ");
    EXPECT_EQ(testing::ScriptTest::seen_boxes(host)[2].label, "行番号: 2");
    EXPECT_EQ(value("c"), "-");
    EXPECT_EQ(host.label, "終了");
    EXPECT_EQ(e.run.run_mode, 0);
    EXPECT_EQ(e.line_no, 0);
    EXPECT_EQ(e.run.rd_pos, 19);  // kept after the failing statement
}

TEST_F(RunCommands, BatchParameters) {
    e.settings.after = 1;
    e.params.set_lines({"a = 1"});
    e.params.set_modified(true);
    host.expression_lines = {"a = a + 1;", "b = a;"};
    EXPECT_EQ(finish(rc.exe()), 0);
    EXPECT_EQ(e.params.lines(), (Lines{"a = 2.0000E0", "b = 2.0000E0"}));
    EXPECT_FALSE(e.params.modified());
    EXPECT_FALSE(e.batch.has_value());

    // More lines than pbf_siz: the run does not start and after goes back to 0.
    Lines many;
    for (int i = 0; i < 101; ++i)
        many.push_back("p" + std::to_string(i) + " = 1");
    e.params.set_lines(many);
    host.clear();
    EXPECT_LT(finish(rc.exe()), 0);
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
    EXPECT_LT(finish(rc.exe()), 0);
    ASSERT_EQ(host.boxes().size(), 1u);
    EXPECT_EQ(host.boxes()[0].text, "パラメータバッファーに入りません");
    EXPECT_EQ(e.params.lines(), too_long);
    EXPECT_EQ(value("a"), "1");

    // The 101st name does not fit; what the run wrote so far comes back.
    many.pop_back();
    e.params.set_lines(many);
    host.expression_lines = {"p0 = 5;", "q = 1;", "r = 2;"};
    host.clear();
    EXPECT_LT(finish(rc.exe()), 0);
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

// A host that the worker and the test thread may both touch: it counts the
// results shown, so the test knows the loop is running without any timing.
class SharedHost : public Host {
  public:
    std::atomic<int> results{0};
    std::atomic<int> exprs{0};

    void set_status_text(const std::string& t) override { put(status_, t); }
    void set_status_label(const std::string& t) override { put(label_, t); }
    Answer message_box(const std::string& text, const std::string&, Buttons, Icon,
                       Answer) override {
        put(last_box_, text);
        return Answer::Ok;
    }
    void set_expr_box(const std::string&) override { ++exprs; }
    std::string expr_box() override { return ""; }
    void set_result_box(const std::string&) override { ++results; }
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

TEST(RunThreads, PauseAndCancelReachATightLoop) {
    SharedHost host;
    Engine e(host);
    std::atomic<int> enables{0};
    RunControl rc(e, {[&](bool on) { enables += on ? 1 : 0; }, {}});
    auto spin_until = [](auto cond) {
        while (!cond())
            std::this_thread::yield();
    };

    host.set_text("for(i=0; ; i=i+1){ x = i; }\ny = 1;");
    ASSERT_TRUE(rc.exe());
    spin_until([&] { return host.results >= 1000; });
    rc.pause();
    EXPECT_EQ(rc.wait(), 1);
    EXPECT_EQ(host.status(), "ステップ実行");
    EXPECT_EQ(host.label(), "行番号: 1");
    EXPECT_EQ(e.line_no, 1);
    EXPECT_EQ(e.run.rd_pos, 28);  // the loop was read: a step goes on after it

    // Resume continues with the statement after the loop.
    ASSERT_TRUE(rc.restart());
    EXPECT_EQ(rc.wait(), 0);
    EXPECT_EQ(host.last_box(), "正常終了");

    // Cancel, also of a loop whose body runs no statement.
    for (const char* text : {"for(i=0; ; i=i+1){ x = i; }", "for(;;);"}) {
        host.set_text(text);
        const int shown = host.exprs;
        const int results = host.results;
        ASSERT_TRUE(rc.exe());
        spin_until(
            [&] { return host.exprs > shown && host.results >= results + 10 * (text[4] == 'i'); });
        rc.cancel();
        EXPECT_EQ(rc.wait(), -1) << text;
        EXPECT_EQ(host.status(), "中断しました") << text;
        EXPECT_EQ(host.label(), "終了") << text;
        EXPECT_EQ(e.run.rd_pos, 0) << text;
        EXPECT_EQ(e.line_no, 0) << text;
    }
    EXPECT_GE(enables.load(), 5);
}

}  // namespace
}  // namespace qv
