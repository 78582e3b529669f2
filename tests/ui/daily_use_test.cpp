// SPDX-License-Identifier: GPL-3.0-or-later
// The main window in daily use: Enter that computes, the calculation history,
// the keys between the edit areas, the view of a paused run, dropped files and
// the file named when it cannot be read.
#include <clocale>
#include <memory>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QUrl>

#include "box_recorder.h"
#include "ui/calc_history.h"
#include "ui/form_main.h"
#include "ui/history_window.h"
#include "ui/seq_editor.h"

using qv::Answer;
using qv::CalcHistory;
using qv::SeqEditor;
using qv::TForm_Main;
using qv::testing::BoxRecorder;

namespace {

constexpr int wait_ms = 10000;

}  // namespace

class DailyUseTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TForm_Main> form;
    std::unique_ptr<BoxRecorder> boxes;

    QString memo() const { return form->memo_para()->toPlainText(); }
    QString result() const { return form->edit_val()->text(); }
    QWidget* focused() const { return QApplication::focusWidget(); }
    SeqEditor* editor() const { return static_cast<SeqEditor*>(form->rich_edit_seq()); }
    // Line and column of the parameter area's caret.
    QPair<int, int> caret() const {
        const QTextCursor c = form->memo_para()->textCursor();
        return {c.blockNumber(), c.positionInBlock()};
    }
    void set_params(const QString& text) {
        form->memo_para()->setPlainText(text);
        form->param_view().refresh();
    }
    void enter_expression(const QString& expr) {
        form->edit_seq()->setFocus();
        form->edit_seq()->setText(expr);
        QTest::keyClick(form->edit_seq(), Qt::Key_Return);
    }
    void type_in_params(const char* text) {
        QTest::keyClicks(form->memo_para(), text);
        QTest::keyClick(form->memo_para(), Qt::Key_Return);
    }

    // Sends a drag and its drop of the data onto the expression data.
    bool drop_on_seq(QMimeData* data) {
        QWidget* target = form->rich_edit_seq()->viewport();
        const QPoint at(10, 10);
        QDragEnterEvent enter(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        if (!enter.isAccepted()) return false;
        QDropEvent drop(QPointF(at), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &drop);
        return drop.isAccepted();
    }

    template <class F>
    void run_and_wait(F start) {
        QSignalSpy ended(form.get(), &TForm_Main::run_ended);
        start();
        QVERIFY(ended.wait(wait_ms));
    }

  private slots:
    void initTestCase() {
        std::setlocale(LC_NUMERIC, "C");
        // The tests run with a history folder of their own.
        QVERIFY(!qEnvironmentVariableIsEmpty("XDG_STATE_HOME"));
    }

    void init() {
        form = std::make_unique<TForm_Main>();
        form->history().clear();
        boxes = std::make_unique<BoxRecorder>(*form);
        form->show();
        QApplication::setActiveWindow(form.get());
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
    }

    void cleanup() {
        boxes.reset();
        form.reset();
    }

    // Names that have values: Enter computes at once and the caret stays in 式.
    void enter_computes_when_every_name_has_a_value() {
        set_params("x = 5\ny = 2");
        enter_expression("x*2 + y");
        QCOMPARE(result(), QString("1.2000E1"));
        QCOMPARE(focused(), form->edit_seq());
        QCOMPARE(memo(), QString("x = 5\ny = 2"));
        // The next key goes into the expression, not into the first value.
        QTest::keyClicks(form->edit_seq(), "+1");
        QCOMPARE(form->edit_seq()->text(), QString("x*2 + y+1"));
        QCOMPARE(memo(), QString("x = 5\ny = 2"));
        QVERIFY(boxes->shown.empty());
    }

    // The caret waits behind "= " of the first name without a value; Enter on
    // a value goes on to the next such name and computes after the last.
    void enter_walks_the_open_names() {
        set_params("b = 3\nk = ");
        enter_expression("a*b*c");
        // The names come in the order the parser registers them.
        QCOMPARE(memo(), QString("b = 3\nk = \nc = \na = "));
        QCOMPARE(focused(), form->memo_para());
        QCOMPARE(caret(), (QPair<int, int>{2, 4}));  // behind "c = ", not k's

        type_in_params("4");
        QCOMPARE(caret(), (QPair<int, int>{3, 4}));
        QVERIFY(result().isEmpty());
        QCOMPARE(memo(), QString("b = 3\nk = \nc = 4\na = "));

        type_in_params("2");
        QCOMPARE(result(), QString("2.4000E1"));
        QCOMPARE(memo(), QString("b = 3\nk = \nc = 4\na = 2"));
        QVERIFY(boxes->shown.empty());

        // A value emptied again: Enter takes the caret back to it.
        set_params("b = 3\nk = \nc = \na = 2");
        form->memo_para()->moveCursor(QTextCursor::End);
        QTest::keyClick(form->memo_para(), Qt::Key_Return);
        QCOMPARE(caret(), (QPair<int, int>{2, 4}));
        QVERIFY(boxes->shown.empty());
    }

    // Up and Down recall what was computed, the text being typed comes back
    // after the newest, and the history outlives the window.
    void history_recalls_and_survives_a_restart() {
        form->edit_seq()->setText("1+1");
        QTest::keyClick(form->edit_seq(), Qt::Key_F3);
        enter_expression("2*3");
        enter_expression("2*");  // fails: not kept
        QCOMPARE(boxes->shown.size(), size_t{1});
        form->edit_seq()->setText("7-");

        const struct {
            Qt::Key key;
            const char* text;
        } steps[] = {
            {Qt::Key_Up, "2*3"},   {Qt::Key_Up, "1+1"},  {Qt::Key_Up, "1+1"},
            {Qt::Key_Down, "2*3"}, {Qt::Key_Down, "7-"}, {Qt::Key_Down, "7-"},
        };
        for (const auto& s : steps) {
            QTest::keyClick(form->edit_seq(), s.key);
            QCOMPARE(form->edit_seq()->text(), QString(s.text));
        }

        const std::vector<qv::HistoryEntry> kept{{"1+1", "2.0000E0"}, {"2*3", "6.0000E0"}};
        QCOMPARE(form->history().entries(), kept);
        const QString file = form->history().file();
        QVERIFY(file.startsWith(qEnvironmentVariable("XDG_STATE_HOME")));
        cleanup();
        init_without_clearing();
        QCOMPARE(form->history().entries(), kept);
        QTest::keyClick(form->edit_seq(), Qt::Key_Up);
        QCOMPARE(form->edit_seq()->text(), QString("2*3"));

        // Emptied from the menu, after a question.
        boxes->answers = {Answer::Cancel, Answer::Ok};
        form->item(qv::cmd::Hist_Clr)->trigger();
        QCOMPARE(form->history().entries().size(), size_t{2});
        form->item(qv::cmd::Hist_Clr)->trigger();
        QVERIFY(form->history().entries().empty());
        QVERIFY(!QFile::exists(file));
    }

    void history_keeps_the_newest_entries() {
        CalcHistory& h = form->history();
        const size_t n = CalcHistory::max_entries + 3;
        for (size_t i = 0; i < n; ++i)
            h.add(QString("%1+0").arg(i), QString::number(i));
        h.add(QString("%1+0").arg(n - 1), QString::number(n - 1));  // a repeat
        QCOMPARE(h.entries().size(), CalcHistory::max_entries);
        QCOMPARE(h.entries().front().expr, QString("3+0"));
        CalcHistory again(h.file());
        QCOMPARE(again.entries(), h.entries());
        // A tab or a break of a pasted text does not split the file's lines.
        h.add("1\t+\n2", "3");
        QCOMPARE(CalcHistory(h.file()).entries().back(), (qv::HistoryEntry{"1 + 2", "3"}));
    }

    // The list: a result copied or put into 式, an expression put back.
    void history_list_copies_and_puts_back() {
        form->history().add("1/3", "3.3333E-1");
        form->history().add("2^10", "1.0240E3");
        QStringList rows;
        form->dialogs().exec = [&rows](QDialog& d) {
            auto& w = static_cast<qv::THistory_Window&>(d);
            for (int i = 0; i < w.List_hist->count(); ++i)
                rows << w.List_hist->item(i)->text();
            w.List_hist->setCurrentRow(1);
            w.Button_copy->click();
            w.Button_result->click();
        };
        form->item(qv::cmd::History1)->trigger();
        QCOMPARE(rows, (QStringList{u8("2^10  \u2192  1.0240E3"), u8("1/3  \u2192  3.3333E-1")}));
        QCOMPARE(QApplication::clipboard()->text(), QString("3.3333E-1"));
        QCOMPARE(form->edit_seq()->text(), QString("3.3333E-1"));

        form->dialogs().exec = [](QDialog& d) {
            auto& w = static_cast<qv::THistory_Window&>(d);
            w.List_hist->setCurrentRow(0);
            w.Button_expr->click();
        };
        form->item(qv::cmd::History1)->trigger();
        QCOMPARE(form->edit_seq()->text(), QString("2^10"));
        QCOMPARE(form->item(qv::cmd::History1)->shortcut(), QKeySequence("Ctrl+H"));
    }

    // Tab types a tab in the text areas; Ctrl+Tab and Ctrl+Shift+Tab go round
    // 式, 式データ and パラメータ, and Ctrl+3 jumps to the parameter area.
    void focus_keys_move_between_the_areas() {
        form->edit_seq()->setFocus();
        QCOMPARE(focused(), form->edit_seq());
        QWidget* const forward[] = {form->rich_edit_seq(), form->memo_para(), form->edit_seq()};
        for (QWidget* w : forward) {
            QTest::keyClick(focused(), Qt::Key_Tab, Qt::ControlModifier);
            QCOMPARE(focused(), w);
        }
        QWidget* const backward[] = {form->memo_para(), form->rich_edit_seq(), form->edit_seq()};
        for (QWidget* w : backward) {
            QTest::keyClick(focused(), Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
            QCOMPARE(focused(), w);
        }
        QCOMPARE(form->rich_edit_seq()->toPlainText(), QString());
        QCOMPARE(memo(), QString());

        form->rich_edit_seq()->setFocus();
        QTest::keyClick(form->rich_edit_seq(), Qt::Key_Tab);
        QCOMPARE(form->rich_edit_seq()->toPlainText(), QString("\t"));
        QCOMPARE(focused(), form->rich_edit_seq());

        QCOMPARE(form->item(qv::cmd::Focus_Para)->shortcut(), QKeySequence("Ctrl+3"));
        QTest::keySequence(form.get(), QKeySequence("Ctrl+3"));
        QCOMPARE(focused(), form->memo_para());
        QTest::keySequence(form.get(), QKeySequence("Ctrl+1"));
        QCOMPARE(focused(), form->edit_seq());
        QTest::keySequence(form.get(), QKeySequence("Ctrl+2"));
        QCOMPARE(focused(), form->rich_edit_seq());
    }

    // After a step or a pause the label names the marked line, the one the
    // next step runs.
    void paused_view_agrees_with_itself_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("pause");  // else one step
        QTest::addColumn<int>("line");    // the marked line, 0-based; -1: any
        QTest::newRow("step") << "a = 1;\n\nb = 2;\nc = 3;\n" << false << 2;
        QTest::newRow("pause between statements") << "a = 0;\nL1: a = a + 1;\nb = a;\ngoto L1;\n"
                                                  << true << -1;
        QTest::newRow("pause inside a loop")
            << "s = 0;\nfor(i = 1; i < 2; i = i * 1){ s = s + 1; }\nt = 1;\n"
            << true << 1;
    }
    void paused_view_agrees_with_itself() {
        QFETCH(QString, text);
        QFETCH(bool, pause);
        QFETCH(int, line);
        form->rich_edit_seq()->setPlainText(text);
        if (pause) {
            QSignalSpy ended(form.get(), &TForm_Main::run_ended);
            form->ExeClick();
            // A line of the loop has been read: the run is in its loop.
            QTRY_VERIFY_WITH_TIMEOUT(
                form->status_text().contains("a + 1") || form->status_text().startsWith("for("),
                wait_ms);
            form->Exe_pauseClick();
            QVERIFY(ended.wait(wait_ms));
        } else {
            run_and_wait([&] { form->StepClick(); });
        }
        QCOMPARE(form->status_text(), u8("ステップ実行"));
        QCOMPARE(editor()->mark(), SeqEditor::Mark::next);
        const int marked = editor()->marked_line();
        if (line >= 0) QCOMPARE(marked, line);
        QVERIFY(marked >= 0);
        QCOMPARE(form->label_sts()->text(), u8("行番号: %1").arg(marked + 1));

        // F8 from there ends the run: the view says so and the mark goes.
        QTest::keyClick(form->rich_edit_seq(), Qt::Key_F8);
        QCOMPARE(form->status_text(), u8("中断しました"));
        QCOMPARE(form->label_sts()->text(), u8("終了"));
        QCOMPARE(editor()->mark(), SeqEditor::Mark::none);
    }

    // A file the window does not read is refused with a message; text dragged
    // from another program still goes in, and a .PAR file is read.
    void drops() {
        QTemporaryDir dir;
        const QString txt = dir.filePath("notes.txt");
        const QString par = dir.filePath("v.PAR");
        for (const auto& [path, body] : {std::pair{txt, "hello\n"}, std::pair{par, "q = 4\n"}}) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(body);
        }
        form->rich_edit_seq()->setPlainText("a = 1;");

        QMimeData file;
        file.setUrls({QUrl::fromLocalFile(txt)});
        QVERIFY(drop_on_seq(&file));
        QCOMPARE(form->rich_edit_seq()->toPlainText(), QString("a = 1;"));
        QVERIFY(form->status_text().contains("notes.txt"));
        QVERIFY(form->status_text().contains(".SEQ"));

        QMimeData two;
        two.setUrls({QUrl::fromLocalFile(par), QUrl::fromLocalFile(txt)});
        QVERIFY(drop_on_seq(&two));
        QCOMPARE(form->rich_edit_seq()->toPlainText(), QString("a = 1;"));
        QCOMPARE(memo(), QString());

        QMimeData words;
        words.setText("b = 2;");
        drop_on_seq(&words);
        QVERIFY(form->rich_edit_seq()->toPlainText().contains("b = 2;"));
        QVERIFY(!form->rich_edit_seq()->toPlainText().contains("file:"));

        QMimeData params;
        params.setUrls({QUrl::fromLocalFile(par)});
        QVERIFY(drop_on_seq(&params));
        QCOMPARE(memo(), QString("q = 4"));
        QVERIFY(boxes->shown.empty());
    }

    // The box keeps its text; the status bar names the file and the reason.
    void unreadable_file_is_named() {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir("folder.SEQ"));
        const struct {
            QString path;
            bool par;
            const char* detail;
        } cases[] = {
            {dir.filePath("missing.SEQ"), false, "missing.SEQ: ファイルがありません"},
            {dir.filePath("folder.SEQ"), false, "folder.SEQ: フォルダーです"},
            {dir.filePath("gone.PAR"), true, "gone.PAR: ファイルがありません"},
        };
        for (const auto& c : cases) {
            boxes->shown.clear();
            QVERIFY(!(c.par ? form->load_par_file(c.path) : form->load_seq_file(c.path)));
            QCOMPARE(boxes->texts(true), QStringList{u8("ファイルが開けません: 読込みエラー")});
            QCOMPARE(boxes->shown[0].status, u8(c.detail));
        }
    }

  private:
    static QString u8(const char* s) { return QString::fromUtf8(s); }
    void init_without_clearing() {
        form = std::make_unique<TForm_Main>();
        boxes = std::make_unique<BoxRecorder>(*form);
        form->show();
        QApplication::setActiveWindow(form.get());
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
    }
};

QTEST_MAIN(DailyUseTest)
#include "daily_use_test.moc"
