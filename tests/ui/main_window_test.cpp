// SPDX-License-Identifier: GPL-3.0-or-later
// The main window end to end: the calculation command and its keys, the
// error box with the status texts, the edit actions and closing.
#include <clocale>
#include <memory>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextBlock>
#include <QToolBar>
#include <QToolButton>

#include "box_recorder.h"
#include "ui/form_main.h"
#include "ui/out_data.h"

using qv::Answer;
using qv::Buttons;
using qv::TForm_Main;
using qv::testing::BoxRecorder;

namespace {

enum class Trigger { F3, CalcMenu, CalcButton, Enter };

}  // namespace

Q_DECLARE_METATYPE(Trigger)
Q_DECLARE_METATYPE(qv::Answer)

class MainWindowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TForm_Main> form;
    std::unique_ptr<BoxRecorder> boxes;

    void run(Trigger how) {
        switch (how) {
            case Trigger::F3:
                QTest::keyClick(form->edit_seq(), Qt::Key_F3);
                break;
            case Trigger::CalcMenu:
                form->item(qv::cmd::Calc)->trigger();
                break;
            case Trigger::CalcButton:
                QTest::mouseClick(form->button(qv::cmd::Calc), Qt::LeftButton);
                break;
            case Trigger::Enter:
                QTest::keyClick(form->edit_seq(), Qt::Key_Return);
                break;
        }
    }

    void compute(const QString& expr, Trigger how) {
        form->edit_seq()->setFocus();
        form->edit_seq()->setText(expr);
        run(how);
    }

    QString memo() const { return form->memo_para()->toPlainText(); }

  private slots:
    void initTestCase() { std::setlocale(LC_NUMERIC, "C"); }

    void init() {
        form = std::make_unique<TForm_Main>();
        boxes = std::make_unique<BoxRecorder>(*form);
        form->show();
        QApplication::setActiveWindow(form.get());
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
    }

    void cleanup() {
        boxes.reset();
        form.reset();
    }

    void calc_command_data() {
        QTest::addColumn<Trigger>("how");
        QTest::newRow("F3") << Trigger::F3;
        QTest::newRow("menu 単式計算") << Trigger::CalcMenu;
        QTest::newRow("TB_calc") << Trigger::CalcButton;
    }
    void calc_command() {
        QFETCH(Trigger, how);
        compute("x = 2*3", how);
        QCOMPARE(form->edit_val()->text(), QString("6.0000E0"));
        QCOMPARE(memo(), QString("x = 6.0000E0"));
        QCOMPARE(form->engine().params.lines(), std::vector<std::string>{"x = 6.0000E0"});
        QVERIFY(boxes->shown.empty());

        // Computing again replaces the line rather than adding one.
        compute("x = 2*4", how);
        QCOMPARE(memo(), QString("x = 8.0000E0"));
    }

    void text_after_semicolon_is_ignored() {
        compute("2*3; x = 5", Trigger::F3);
        QCOMPARE(form->edit_val()->text(), QString("6.0000E0"));
        QCOMPARE(memo(), QString());
    }

    void enter_with_parameters_goes_to_the_parameter_area() {
        compute("a*b", Trigger::Enter);
        QCOMPARE(memo(), QString("a = \nb = "));
        QCOMPARE(form->focusWidget(), form->memo_para());
        QVERIFY(form->edit_val()->text().isEmpty());

        // The cursor waits behind "a = "; the values typed there go into the
        // engine, and Enter computes instead of opening a line.
        QTest::keyClicks(form->memo_para(), "2");
        QTest::keyClick(form->memo_para(), Qt::Key_Down);
        QTest::keyClick(form->memo_para(), Qt::Key_End);
        QTest::keyClicks(form->memo_para(), "3");
        QTest::keyClick(form->memo_para(), Qt::Key_Return);
        QCOMPARE(form->edit_val()->text(), QString("6.0000E0"));
        QCOMPARE(memo(), QString("a = 2\nb = 3"));
        QCOMPARE(form->focusWidget(), form->memo_para());

        // Shift+Enter still opens a new line for a parameter typed by hand.
        QTest::keyClick(form->memo_para(), Qt::Key_Return, Qt::ShiftModifier);
        QTest::keyClicks(form->memo_para(), "c = 4");
        QCOMPARE(memo(), QString("a = 2\nb = 3\nc = 4"));
        QVERIFY(boxes->shown.empty());
    }

    void enter_without_parameters_computes_at_once() {
        compute("2*3", Trigger::Enter);
        QCOMPARE(form->edit_val()->text(), QString("6.0000E0"));
        QCOMPARE(form->focusWidget(), form->edit_seq());
        QCOMPARE(memo(), QString());
    }

    void invalid_expression_data() {
        QTest::addColumn<Trigger>("how");
        QTest::addColumn<QString>("expr");
        QTest::addColumn<QString>("detail");
        QTest::newRow("F3, second =") << Trigger::F3 << "x = y = 1"
                                      << "= is ILLEGAL LITERAL";
        QTest::newRow("Enter, second =") << Trigger::Enter << "x = y = 1"
                                         << "= is ILLEGAL LITERAL";
    }
    void invalid_expression() {
        QFETCH(Trigger, how);
        QFETCH(QString, expr);
        QFETCH(QString, detail);
        compute("2*3", Trigger::F3);
        compute(expr, how);

        QCOMPARE(boxes->shown.size(), size_t{1});
        const BoxRecorder::Shown& box = boxes->shown[0];
        QCOMPARE(QString::fromStdString(box.request.text), QString("不正な式です"));
        QCOMPARE(QString::fromStdString(box.request.caption), QString("ＱＶエラーメッセージ"));
        QCOMPARE(box.request.buttons, Buttons::Ok);
        // The detail and the line are on screen while the box is up.
        QCOMPARE(box.status, detail);
        QCOMPARE(box.label, QString("行番号: 0"));
        QCOMPARE(form->status_text(), detail);
        QCOMPARE(form->label_sts()->text(), QString("行番号: 0"));
        // A failed calculation leaves the result box as it was.
        QCOMPARE(form->edit_val()->text(), QString("6.0000E0"));

        // The next calculation clears the status bar.
        compute("1+1", Trigger::F3);
        QCOMPARE(form->status_text(), QString());
    }

    void parameters_typed_by_the_user_are_used() {
        form->memo_para()->setFocus();
        QTest::keyClicks(form->memo_para(), " q =  4");
        compute("q*2", Trigger::F3);
        QCOMPARE(form->edit_val()->text(), QString("8.0000E0"));
        QCOMPARE(memo(), QString(" q =  4"));  // the user's own line stays as typed
    }

    void settings_closed_shows_the_last_result_again() {
        compute("2/3", Trigger::F3);
        QCOMPARE(form->edit_val()->text(), QString("6.6667E-1"));
        form->engine().settings.disp_form = qv::DispForm::integer;
        form->settings_closed();
        QCOMPARE(form->edit_val()->text(), QString("0.66666666666667"));
    }

    void edit_actions_work_on_the_focused_control() {
        QClipboard* clip = QApplication::clipboard();
        form->edit_seq()->setFocus();
        form->edit_seq()->setText("1+2");
        form->edit_seq()->selectAll();
        form->item(qv::cmd::Copy)->trigger();
        QCOMPARE(clip->text(), QString("1+2"));

        form->memo_para()->setFocus();
        QTest::mouseClick(form->button(qv::cmd::Paste), Qt::LeftButton);
        QCOMPARE(memo(), QString("1+2"));
        QCOMPARE(form->engine().params.lines(), std::vector<std::string>{"1+2"});

        form->edit_seq()->setFocus();
        form->edit_seq()->setSelection(0, 2);
        QTest::mouseClick(form->button(qv::cmd::Cut), Qt::LeftButton);
        QCOMPARE(form->edit_seq()->text(), QString("2"));
        QCOMPARE(clip->text(), QString("1+"));
        form->item(qv::cmd::Paste)->trigger();
        QCOMPARE(form->edit_seq()->text(), QString("1+2"));  // pasted where the cut was
    }

    void window_shows_the_program() {
        QCOMPARE(form->windowTitle(), QString("Quenvor     Ver 3.0.0.0"));
        QCOMPARE(form->size(), QSize(707, 500));
        QCOMPARE(form->label_seq()->text(), QString("式"));
        QCOMPARE(form->label_val()->text(), QString("計算結果"));
        QCOMPARE(form->rich_edit_seq()->font().pointSize(), 11);
        QCOMPARE(form->focusWidget(), form->edit_seq());
    }

    // Every button the run control and the later commands look up is there,
    // fits into the window at its first size and shows an icon and a hint.
    void toolbar_buttons_data() {
        QTest::addColumn<QString>("name");
        for (const char* n :
             {"TB_open",      "TB_open_para", "TB_open_exe", "TB_ovwrt",    "TB_save",
              "TB_save_para", "TB_print",     "TB_exit",     "TB_cut",      "TB_copy",
              "TB_paste",     "TB_calc",      "TB_step",     "TB_cont_exe", "TB_exe_pause",
              "TB_exe_rest",  "TB_exe_can",   "TB_seq_clr",  "TB_pclr",     "TB_clr",
              "TB_pdel",      "TB_seq_ins",   "TB_font",     "TB_graph",    "TB_data",
              "TB_set",       "TB_help"}) {
            QTest::newRow(n) << QString(n);
        }
    }
    void toolbar_buttons() {
        QFETCH(QString, name);
        auto* b = form->findChild<QToolButton*>(name);
        QVERIFY(b);
        QVERIFY(b->isVisible());
        const QRect r(b->mapTo(form.get(), QPoint(0, 0)), b->size());
        QVERIFY(form->rect().contains(r));
        QVERIFY(!b->toolTip().isEmpty());
        const QImage img = b->icon().pixmap(16, 16).toImage();
        bool painted = false;
        for (int y = 0; y < img.height() && !painted; ++y)
            for (int x = 0; x < img.width() && !painted; ++x)
                painted = qAlpha(img.pixel(x, y)) > 0;
        QVERIFY2(painted, "the icon draws nothing");
    }

    // Each command's menu item carries its key; the key reaches the command.
    void command_keys_data() {
        QTest::addColumn<int>("command");
        QTest::addColumn<QString>("key");
        const std::pair<int, const char*> keys[] = {
            {qv::cmd::Read_Seq, "F1"},    {qv::cmd::Save_Seq, "F2"},   {qv::cmd::Calc, "F3"},
            {qv::cmd::Step, "F4"},        {qv::cmd::Exe, "F5"},        {qv::cmd::Exe_pause, "F6"},
            {qv::cmd::Exe_restart, "F7"}, {qv::cmd::Exe_Cancel, "F8"}, {qv::cmd::Seq_Clr, "F9"},
            {qv::cmd::Para_Clr, "F10"},   {qv::cmd::Para_Del, "F11"},  {qv::cmd::Seq_Ins, "F12"},
            {qv::cmd::Draw, "Ins"},       {qv::cmd::Cut, "Ctrl+X"},    {qv::cmd::Copy, "Ctrl+C"},
            {qv::cmd::Paste, "Ctrl+V"}};
        for (auto [c, k] : keys)
            QTest::newRow(k) << c << QString(k);
    }
    void command_keys() {
        QFETCH(int, command);
        QFETCH(QString, key);
        QCOMPARE(form->item(command)->shortcut(), QKeySequence(key));
    }

    // データ, connected to its row by the output-data window, runs from its
    // menu item and its button, and a run locks both.
    void the_data_command_plugs_into_its_row() {
        QAction* data = form->item(qv::cmd::Data1);
        QToolButton* tb = form->button(qv::cmd::Data1);
        QCOMPARE(data->objectName(), QString("Data1"));
        QCOMPARE(tb->objectName(), QString("TB_data"));
        QVERIFY(data->isEnabled());
        QVERIFY(tb->isEnabled());
        auto* windows = form->findChild<qv::OutDataWindows*>();
        QVERIFY(windows);
        data->trigger();
        QVERIFY(windows->window());
        windows->window()->close();
        QTRY_VERIFY(!windows->window());
        QTest::mouseClick(tb, Qt::LeftButton);
        QVERIFY(windows->window());

        form->commands().set_running(true);
        QVERIFY(!data->isEnabled());
        QVERIFY(!tb->isEnabled());
        form->commands().set_running(false);
        QVERIFY(tb->isEnabled());
    }

    void closing_data() {
        QTest::addColumn<bool>("by_menu");
        QTest::addColumn<bool>("modified");
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("closed");
        QTest::newRow("saved data, menu") << true << false << Answer::Ok << false << true;
        QTest::newRow("edited, Cancel") << true << true << Answer::Cancel << true << false;
        QTest::newRow("edited, OK") << true << true << Answer::Ok << true << true;
        QTest::newRow("edited, window closed, Cancel")
            << false << true << Answer::Cancel << true << false;
        QTest::newRow("edited, window closed, OK") << false << true << Answer::Ok << true << true;
    }
    void closing() {
        QFETCH(bool, by_menu);
        QFETCH(bool, modified);
        QFETCH(Answer, answer);
        QFETCH(bool, asked);
        QFETCH(bool, closed);
        if (modified) QTest::keyClicks(form->rich_edit_seq(), "x = 1;");
        boxes->answers.push_back(answer);
        if (by_menu) {
            form->item(qv::cmd::Exit1)->trigger();
        } else {
            form->close();
        }
        QCOMPARE(boxes->shown.size(), size_t{asked ? 1u : 0u});
        if (asked) {
            const qv::BoxRequest& r = boxes->shown[0].request;
            QCOMPARE(QString::fromStdString(r.text), QString("終了しますか？"));
            QCOMPARE(QString::fromStdString(r.caption), QString("ファイルがセーブされていません"));
            QCOMPARE(r.buttons, Buttons::OkCancel);
            QCOMPARE(r.default_answer, Answer::Cancel);
            QCOMPARE(r.icon, qv::Icon::Exclamation);
        }
        QCOMPARE(form->isVisible(), !closed);
    }
};

QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
