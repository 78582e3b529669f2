// SPDX-License-Identifier: GPL-3.0-or-later
// Runs of the expression data from the main window: F4 to F8, their menu items
// and buttons, the controls a run disables, what the window shows while a
// worker runs and at its end, and closing the window during a run.
#include <clocale>
#include <functional>
#include <memory>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTest>
#include <QTextCursor>
#include <QTimer>
#include <QToolButton>

#include "box_recorder.h"
#include "ui/form_main.h"
#include "ui/out_data.h"

using qv::TForm_Main;
using qv::testing::BoxRecorder;

namespace {

constexpr int wait_ms = 10000;

// i goes 0, 1, 0, ...: never ends by itself.
const char* const long_loop =
    "s = 0;\n"
    "for(i = 0; i < 2; i = 1 - i){ s = s + 1; }\n"
    "t = 1;\n";

// Nested loops whose inner body shows a box half way (stop(1, ...) goes on
// once it is answered).
const char* const counting_loops =
    "n = 0;\n"
    "for(i = 0; i < 10; i = i + 1){ for(j = 0; j < 100; j = j + 1){\n"
    "  n = n + 1; if(n == 500) stop(1, \"half way\"); a = SQRT(n) * 2; b = a / 3; c = b * b;\n"
    "  d = c - a; f = d + n; } }\n"
    "t = n + b;\n";

using Trigger = std::function<void(TForm_Main&)>;

Trigger key(Qt::Key k) {
    return [k](TForm_Main& f) { QTest::keyClick(f.edit_seq(), k); };
}
Trigger menu(int command) {
    return [command](TForm_Main& f) { f.item(command)->trigger(); };
}
Trigger button(int command) {
    return [command](TForm_Main& f) { QTest::mouseClick(f.button(command), Qt::LeftButton); };
}

}  // namespace

Q_DECLARE_METATYPE(Trigger)

class RunTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TForm_Main> form;
    std::unique_ptr<BoxRecorder> boxes;

    void load(const char* text) {
        form->rich_edit_seq()->setPlainText(QString::fromUtf8(text));
        form->rich_edit_seq()->document()->setModified(false);
    }
    bool running() { return form->run_control().busy(); }
    QString status() const { return form->status_text(); }
    QString label() const { return form->label_sts()->text(); }
    QString memo() const { return form->memo_para()->toPlainText(); }
    QStringList box_texts() const { return boxes->texts(true); }

    // A toolbar button, a menu item or a menu of the menu bar, by its name.
    QObject* control(const QString& name) const {
        if (auto* b = form->findChild<QToolButton*>(name)) return b;
        if (auto* a = form->findChild<QAction*>(name)) return a;
        if (auto* m = form->findChild<QMenu*>(name)) return m->menuAction();
        return nullptr;
    }
    // Those of the named controls that are enabled, in the same order.
    QStringList enabled_of(const QStringList& names) const {
        QStringList on;
        for (const QString& n : names) {
            QObject* o = control(n);
            if (!o) return {"no control " + n};
            auto* a = qobject_cast<QAction*>(o);
            if (a ? a->isEnabled() : qobject_cast<QWidget*>(o)->isEnabled()) on << n;
        }
        return on;
    }

    // The controls a run disables; those built so far come back at its end.
    const QStringList run_locked{
        "TB_open", "TB_open_para", "TB_open_exe", "TB_save", "TB_save_para", "TB_print", "TB_exit",
        "TB_cut", "TB_copy", "TB_paste", "TB_calc", "TB_step", "TB_cont_exe", "TB_exe_pause",
        "TB_exe_rest", "TB_seq_clr", "TB_pclr", "TB_clr", "TB_pdel", "TB_seq_ins", "TB_font",
        "TB_graph", "TB_data", "TB_set", "TB_help", "File1", "Edit1", "Calc", "Step", "Exe",
        "Exe_restart", "Seq_Clr", "Para_Clr", "Para_Del", "Seq_Ins", "Draw", "DGSet", "plt_dat_clr",
        "Setting", "Font1", "N3", "Data1", "Help1",
        // The popup items that rewrite the areas the worker writes, and the
        // file commands' keys.
        "Pop1_sqclr", "Pop2_pclr", "Pop2_pdel", "Read_Seq", "Save_Seq", "Exit1"};
    // Those a run leaves as they are.
    const QStringList run_free{"TB_exe_can", "TB_ovwrt", "Exe_pause", "Exe_Cancel", "Pop2_psort",
                               "Pop1_sqins", "Cut",      "Copy",      "Paste"};
    // Those whose windows come later, greyed out at all times.
    const QStringList not_built{};
    QStringList built(QStringList names) const {
        for (const QString& n : not_built)
            names.removeAll(n);
        return names;
    }

  private slots:
    void initTestCase() { std::setlocale(LC_NUMERIC, "C"); }

    void init() {
        form = std::make_unique<TForm_Main>();
        boxes = std::make_unique<BoxRecorder>(*form);
        form->show();
        QApplication::setActiveWindow(form.get());
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        form->edit_seq()->setFocus();
    }

    void cleanup() {
        form.reset();  // stops a run still going; no box is shown meanwhile
        boxes.reset();
    }

    void continuous_run_data() {
        QTest::addColumn<Trigger>("start");
        QTest::newRow("F5") << key(Qt::Key_F5);
        QTest::newRow("menu 連続実行") << menu(qv::cmd::Exe);
        QTest::newRow("TB_cont_exe") << button(qv::cmd::Exe);
    }
    void continuous_run() {
        QFETCH(Trigger, start);
        load("a = 1;\nb = a + 1;\n");
        start(*form);
        QTRY_COMPARE_WITH_TIMEOUT(label(), QString("終了"), wait_ms);
        QCOMPARE(status(), QString("正常終了"));
        QCOMPARE(box_texts(), QStringList{"ステータス: 正常終了"});
        QCOMPARE(boxes->shown[0].status, QString("正常終了"));
        QCOMPARE(form->edit_seq()->text(), QString("b = a + 1"));
        QCOMPARE(form->edit_val()->text(), QString("2.0000E0"));
        QTRY_COMPARE(memo(), QString("a = 1.0000E0\nb = 2.0000E0"));
        // The built commands are back; those not built yet stay off.
        QCOMPARE(enabled_of(run_locked), built(run_locked));
        QCOMPARE(enabled_of(run_free), run_free);
    }

    // F4 with its key, its button and its menu item in turn.
    void step_runs_one_statement_at_a_time() {
        load("a = 1;\n\nb = a + 1;\n");
        key(Qt::Key_F4)(*form);
        QTRY_COMPARE_WITH_TIMEOUT(label(), QString("行番号: 3"), wait_ms);
        QCOMPARE(status(), QString("ステップ実行"));
        QTRY_COMPARE(memo(), QString("a = 1.0000E0"));

        button(qv::cmd::Step)(*form);
        QTRY_COMPARE_WITH_TIMEOUT(label(), QString("行番号: 3"), wait_ms);
        QCOMPARE(status(), QString("ステップ実行"));
        QTRY_COMPARE(memo(), QString("a = 1.0000E0\nb = 2.0000E0"));
        QVERIFY(boxes->shown.empty());

        menu(qv::cmd::Step)(*form);
        QTRY_COMPARE_WITH_TIMEOUT(label(), QString("終了"), wait_ms);
        QCOMPARE(status(), QString("正常終了"));
        QCOMPARE(box_texts(), QStringList{"ステータス: 正常終了"});
    }

    // After a run, stepping from the top lists each point of the output-data
    // window once: the step starts the run's points afresh.
    void step_after_a_run_lists_each_point_once() {
        load("for(i = 1; i <= 5; i = i + 1){ y = i * i; plot(i, y); }\nz = 1;\n");
        key(Qt::Key_F5)(*form);
        QTRY_COMPARE_WITH_TIMEOUT(label(), QString("終了"), wait_ms);
        key(Qt::Key_F4)(*form);
        QTRY_COMPARE_WITH_TIMEOUT(label(), QString("行番号: 2"), wait_ms);
        form->item(qv::cmd::Data1)->trigger();
        auto* data = form->findChild<qv::OutDataWindows*>();
        QVERIFY(data && data->window());
        const qv::TOut_Data* w = data->window();
        QCOMPARE(w->StringGrid1->model()->rowCount(), 5);
        QCOMPARE(w->cell(2, 5), QString("25"));
        QCOMPARE(w->Label_dcnt->text(), QString("6"));
    }

    // A loop that does not end: the window goes on working, pause and resume,
    // then cancel.
    void long_loop_pause_resume_cancel() {
        load(long_loop);
        key(Qt::Key_F5)(*form);
        QVERIFY(running());
        QCOMPARE(enabled_of(run_locked), QStringList{});
        QCOMPARE(enabled_of(run_free), run_free);

        // The event loop runs, and shows what the worker does.
        bool fired = false;
        QTimer::singleShot(0, this, [&fired] { fired = true; });
        QTRY_VERIFY_WITH_TIMEOUT(fired, wait_ms);
        QTRY_VERIFY_WITH_TIMEOUT(memo().startsWith("s = ") && memo().contains("\ni = "), wait_ms);
        QTRY_COMPARE_WITH_TIMEOUT(form->edit_seq()->text(), QString(" s = s + 1"), wait_ms);
        QVERIFY(!form->edit_val()->text().isEmpty());
        QCOMPARE(status(), QString("for(i = 0; i < 2; i = 1 - i){ s = s + 1; }"));
        // The edit areas stay usable (a comment after the data: the resume
        // below reads the text again).
        form->rich_edit_seq()->moveCursor(QTextCursor::End);
        QTest::keyClicks(form->rich_edit_seq(), "# ");
        QVERIFY(running());

        key(Qt::Key_F6)(*form);
        QTRY_VERIFY_WITH_TIMEOUT(!running(), wait_ms);
        QCOMPARE(status(), QString("ステップ実行"));
        QCOMPARE(label(), QString("行番号: 2"));
        QVERIFY(form->button(qv::cmd::Exe)->isEnabled());
        QVERIFY(form->item(qv::cmd::Exe)->isEnabled());
        QVERIFY(boxes->shown.empty());

        // F7 goes on inside the loop, which runs on until F8.
        form->edit_seq()->clear();
        key(Qt::Key_F7)(*form);
        QTRY_COMPARE_WITH_TIMEOUT(form->edit_seq()->text(), QString(" s = s + 1"), wait_ms);
        QVERIFY(running());
        key(Qt::Key_F8)(*form);
        QTRY_COMPARE_WITH_TIMEOUT(label(), QString("終了"), wait_ms);
        QCOMPARE(status(), QString("中断しました"));
        QVERIFY(boxes->shown.empty());
        QVERIFY(!memo().contains("\nt = "));

        // F5 starts at the top again; F8 stops it within the loop.
        load(long_loop);
        form->label_sts()->clear();
        key(Qt::Key_F5)(*form);
        QTRY_COMPARE_WITH_TIMEOUT(form->edit_seq()->text(), QString(" s = s + 1"), wait_ms);
        QVERIFY(running());
        key(Qt::Key_F8)(*form);
        QTRY_COMPARE_WITH_TIMEOUT(label(), QString("終了"), wait_ms);
        QCOMPARE(status(), QString("中断しました"));
        QVERIFY(boxes->shown.empty());
        QVERIFY(form->button(qv::cmd::Exe)->isEnabled());
        QVERIFY(form->item(qv::cmd::Calc)->isEnabled());
    }

    // Paused inside the inner loop (F6 while stop()'s box holds the worker
    // there), a step from the window, then F7: the same parameters as a run
    // without a pause.
    void resume_inside_a_loop() {
        load(counting_loops);
        key(Qt::Key_F5)(*form);
        QTRY_COMPARE_WITH_TIMEOUT(label(), QString("終了"), wait_ms);
        const QStringList shown{"続行します: half way", "ステータス: 正常終了"};
        QCOMPARE(box_texts(), shown);
        const QString uninterrupted = memo();
        QVERIFY(uninterrupted.startsWith("n = 1.0000E3\ni = 1.0000E1\nj = 1.0000E2\n"));
        QVERIFY(uninterrupted.endsWith("\nt = 1.0211E3"));
        form->memo_para()->clear();
        boxes->shown.clear();

        boxes->before_answer = [this](const qv::BoxRequest& r) {
            if (r.caption == "続行します") key(Qt::Key_F6)(*form);
        };
        key(Qt::Key_F5)(*form);
        QTRY_VERIFY_WITH_TIMEOUT(!running(), wait_ms);
        boxes->before_answer = nullptr;
        QCOMPARE(box_texts(), QStringList{shown[0]});
        QCOMPARE(status(), QString("ステップ実行"));
        // The mark and the label name the loop the run goes on in.
        QCOMPARE(label(), QString("行番号: 2"));
        QTRY_VERIFY(memo().startsWith("n = 5.0000E2\ni = 4.0000E0\nj = 9.9000E1\n"));
        QVERIFY(!memo().contains("\nt = "));  // paused inside the loop

        // F4 runs the next statement of the inner loop, and stops there.
        form->edit_seq()->clear();
        button(qv::cmd::Step)(*form);
        QTRY_VERIFY_WITH_TIMEOUT(!form->edit_seq()->text().isEmpty() && !running(), wait_ms);
        QCOMPARE(form->edit_seq()->text(), QString(" a = SQRT(n) * 2"));
        QCOMPARE(status(), QString("ステップ実行"));
        QCOMPARE(label(), QString("行番号: 2"));
        QVERIFY(!memo().contains("\nt = "));

        key(Qt::Key_F7)(*form);
        QTRY_COMPARE_WITH_TIMEOUT(label(), QString("終了"), wait_ms);
        QCOMPARE(box_texts(), shown);
        QTRY_COMPARE(memo(), uninterrupted);
    }

    // The worker's error box comes through the presenter, with the detail in
    // the status bar and the line in Label_sts on screen.
    void error_in_a_run() {
        load("a = 1;\nb = a / 0;\nc = 3;\n");
        key(Qt::Key_F5)(*form);
        QTRY_COMPARE_WITH_TIMEOUT(label(), QString("終了"), wait_ms);
        QCOMPARE(box_texts(), (QStringList{"ＱＶエラーメッセージ: 式が計算できません",
                                           "ＱＶエラーメッセージ: 式が計算できません"}));
        for (const BoxRecorder::Shown& b : boxes->shown) {
            QCOMPARE(b.status, QString("0 DIVIDE ERROR"));
            QCOMPARE(b.label, QString("行番号: 2"));
        }
        QCOMPARE(status(), QString("0 DIVIDE ERROR"));
        QTRY_COMPARE(memo(), QString("a = 1.0000E0"));
        QVERIFY(form->button(qv::cmd::Exe)->isEnabled());
    }

    // During a run, Enter does not compute: the engine is the worker's.
    void enter_waits_for_the_run() {
        load(long_loop);
        form->edit_seq()->setText("x = 1");
        key(Qt::Key_F5)(*form);
        QTRY_COMPARE_WITH_TIMEOUT(form->edit_seq()->text(), QString(" s = s + 1"), wait_ms);
        form->edit_seq()->setText("x = 2");
        QTest::keyClick(form->edit_seq(), Qt::Key_Return);
        key(Qt::Key_F8)(*form);
        QTRY_VERIFY_WITH_TIMEOUT(!running(), wait_ms);
        QVERIFY(!memo().contains("x = "));
        QCOMPARE(status(), QString("中断しました"));
    }

    void closing_during_a_run_data() {
        QTest::addColumn<bool>("destroy");
        QTest::newRow("window closed") << false;
        QTest::newRow("window destroyed") << true;
    }
    void closing_during_a_run() {
        QFETCH(bool, destroy);
        load(long_loop);
        key(Qt::Key_F5)(*form);
        QTRY_COMPARE_WITH_TIMEOUT(form->edit_seq()->text(), QString(" s = s + 1"), wait_ms);
        if (destroy) {
            form.reset();
            return;
        }
        // The run has written the parameter area: closing asks first.
        boxes->answers.push_back(qv::Answer::Ok);
        QVERIFY(form->close());
        QVERIFY(!running());
        QCOMPARE(status(), QString("中断しました"));
        QCOMPARE(label(), QString("終了"));
        QCOMPARE(box_texts(), QStringList{"パラメータがセーブされていません: 終了しますか？"});
    }
};

QTEST_MAIN(RunTest)
#include "run_test.moc"
