// SPDX-License-Identifier: GPL-3.0-or-later
// The symbolic commands of PopupMenu1 from the window: 式整理, 線形解放,
// 式コピー, コピーバッファー内容 and 代入 over a selection of the expression
// data, with their dialogs answered by the test, and their lock during a run.
#include <clocale>
#include <deque>
#include <functional>
#include <memory>

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>

#include "box_recorder.h"
#include "ui/disp_cpbuf.h"
#include "ui/form_main.h"
#include "ui/vinp_list.h"

using qv::Answer;
using qv::TDisp_CpBuf;
using qv::TForm_Main;
using qv::TVinp_list;
using qv::testing::BoxRecorder;

namespace {

constexpr int wait_ms = 10000;

QString u8(const char* s) {
    return QString::fromUtf8(s);
}

}  // namespace

class SymbolicTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TForm_Main> form;
    std::unique_ptr<BoxRecorder> boxes;

    // What the test does with each dialog the commands show, in order; a
    // dialog with no step left is cancelled (and counted as unexpected).
    std::deque<std::function<void(QDialog&)>> steps;
    QStringList offered;  // the names of each variable dialog, joined by ","
    int unexpected = 0;

    void exec(QDialog& d) {
        if (auto* v = qobject_cast<TVinp_list*>(&d)) {
            QStringList names;
            for (int i = 0; i < v->CheckListBox_vin->count(); ++i)
                names << v->CheckListBox_vin->item(i)->text();
            offered << names.join(',');
        }
        if (steps.empty()) {
            ++unexpected;
            d.reject();
            return;
        }
        auto step = std::move(steps.front());
        steps.pop_front();
        step(d);
    }

    // Checks the named variables and presses ＯＫ.
    static std::function<void(QDialog&)> choose(QStringList names) {
        return [names](QDialog& d) {
            auto& v = dynamic_cast<TVinp_list&>(d);
            for (int i = 0; i < v.CheckListBox_vin->count(); ++i) {
                QListWidgetItem* it = v.CheckListBox_vin->item(i);
                if (names.contains(it->text())) it->setCheckState(Qt::Checked);
            }
            v.Button_ok->click();
        };
    }
    static std::function<void(QDialog&)> cancel() {
        return [](QDialog& d) { d.findChild<QPushButton*>("Button_can")->click(); };
    }

    // The expression data with its whole text selected.
    void select_all(const char* text) {
        QPlainTextEdit* seq = form->rich_edit_seq();
        seq->setPlainText(u8(text));
        seq->selectAll();
    }
    QStringList lines() const {
        QStringList out;
        for (QTextBlock b = form->rich_edit_seq()->document()->begin(); b.isValid(); b = b.next())
            out << b.text();
        return out;
    }
    QStringList appended(int given) const { return lines().mid(given); }
    QStringList box_texts() const { return boxes->texts(true); }
    void trigger(int command) { form->popup_item(command)->trigger(); }

  private slots:
    void initTestCase() { std::setlocale(LC_NUMERIC, "C"); }

    void init() {
        form = std::make_unique<TForm_Main>();
        boxes = std::make_unique<BoxRecorder>(*form);
        form->dialogs().exec = [this](QDialog& d) { exec(d); };
        steps.clear();
        offered.clear();
        unexpected = 0;
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    }

    void cleanup() {
        QCOMPARE(unexpected, 0);
        QVERIFY(steps.empty());
        form.reset();
        boxes.reset();
    }

    // The expression data's popup, also shown by 式 in place of the line
    // edit's own menu; the parameter area keeps its popup.
    void popup_menus() {
        QStringList items;
        for (QAction* a : form->popup_menu1()->actions())
            items << (a->isSeparator() ? QString("-") : a->text());
        QCOMPARE(items, (QStringList{u8("式整理"), u8("線形解放"), u8("式コピー"),
                                     u8("コピーバッファー内容"), u8("代入"), "-",
                                     u8("切り取り(&T)"), u8("コピー(&C)"), u8("貼り付け(&P)"), "-",
                                     u8("式データクリア"), u8("式挿入")}));
        QStringList names;
        for (int c : {qv::cmd::Pop1_Forming, qv::cmd::Pop1_lnsolv, qv::cmd::Pop1_sqcpoy,
                      qv::cmd::Pop1_cb_disp, qv::cmd::Pop1_subst})
            names << form->popup_item(c)->objectName();
        QCOMPARE(names, (QStringList{"Pop1_Forming", "Pop1_lnsolv", "Pop1_sqcpoy", "Pop1_cb_disp",
                                     "Pop1_subst"}));
        QStringList para;
        for (QAction* a : form->popup_menu2()->actions())
            if (!a->isSeparator()) para << a->objectName();
        QVERIFY(para.contains("Pop2_psort") && para.contains("Pop2_pclr") &&
                para.contains("Pop2_pdel"));
        QVERIFY(!para.contains("Pop1_Forming"));

        QLineEdit* box = form->edit_seq();
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5),
                                box->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(box, &event);
        QTRY_VERIFY(form->popup_menu1()->isVisible());
        QVERIFY(QApplication::activePopupWidget() == form->popup_menu1());
        form->popup_menu1()->close();
    }

    void forming_of_the_example() {
        select_all("y = 2*x+a;\nx = a/(b-1)+2;");
        steps.push_back(choose({"x"}));
        trigger(qv::cmd::Pop1_Forming);
        QCOMPARE(offered, QStringList{"y,x,a,b"});
        QCOMPARE(appended(2), (QStringList{"-2*x", " = ", "-y+a;", "+x*b-x", " = ", "+a+2*b-2;"}));
        QCOMPARE(box_texts(), QStringList{});
        // The selection is still the two equations: a second use takes the same.
        QCOMPARE(form->rich_edit_seq()->textCursor().selectedText(),
                 u8("y = 2*x+a;\u2029x = a/(b-1)+2;"));
        // Every offered name has a line of its own in the parameter area.
        for (const char* n : {"y", "a", "x", "b"})
            QTRY_VERIFY2(form->memo_para()->toPlainText().contains(QString(n) + " = "), n);
    }

    // A sixth power of a sum of three does not fit the first buffers.
    void forming_retry_data() {
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<int>("lines");
        QTest::newRow("OK") << Answer::Ok << 3;
        QTest::newRow(u8("キャンセル").toUtf8()) << Answer::Cancel << 0;
    }
    void forming_retry() {
        QFETCH(Answer, answer);
        QFETCH(int, lines);
        select_all("(a+b+c)*(a+b+c)*(a+b+c)*(a+b+c)*(a+b+c)*(a+b+c) = x;");
        steps.push_back(choose({"x"}));
        boxes->answers.push_back(answer);
        trigger(qv::cmd::Pop1_Forming);
        QCOMPARE(box_texts(), QStringList{u8("式整理: バッファーを拡大して再度計算しますか？")});
        QCOMPARE(boxes->shown.at(0).request.buttons, qv::Buttons::OkCancel);
        const QStringList got = appended(1);
        QCOMPARE(got.size(), lines);
        if (lines > 0) {
            QCOMPARE(got[0], QString("-x"));
            QCOMPARE(got[1], QString(" = "));
            QVERIFY(got[2].startsWith("-a*a*a*a*a*a") && got[2].endsWith(";"));
        }
    }

    void forming_messages() {
        select_all("x+1;");
        steps.push_back(choose({"x"}));
        trigger(qv::cmd::Pop1_Forming);
        QCOMPARE(box_texts(), QStringList{u8("式整理: 等式ではありません")});
        QCOMPARE(appended(1), QStringList{});
    }

    // Nothing selected: no dialog and nothing written. A cancelled dialog
    // changes nothing either (the parameter lines of the offered names stay).
    void no_selection_and_cancel_data() {
        QTest::addColumn<int>("command");
        QTest::newRow(u8("式整理").toUtf8()) << int(qv::cmd::Pop1_Forming);
        QTest::newRow(u8("線形解放").toUtf8()) << int(qv::cmd::Pop1_lnsolv);
        QTest::newRow(u8("代入").toUtf8()) << int(qv::cmd::Pop1_subst);
    }
    void no_selection_and_cancel() {
        QFETCH(int, command);
        form->engine().symbolic.cpbuf = "a+b";
        form->engine().symbolic.cpbuf_state = qv::cpbuf_valid;
        form->rich_edit_seq()->setPlainText("x+y=3;x-y=1;");
        trigger(command);
        QCOMPARE(offered, QStringList{});
        QCOMPARE(lines(), QStringList{"x+y=3;x-y=1;"});

        form->rich_edit_seq()->selectAll();
        steps.push_back(cancel());
        trigger(command);
        QCOMPARE(offered, QStringList{"x,y"});
        QCOMPARE(lines(), QStringList{"x+y=3;x-y=1;"});
        QCOMPARE(box_texts(), QStringList{});
        QCOMPARE(form->engine().symbolic.sel_state, qv::sel_cancelled);
        QCOMPARE(form->engine().params.lines(), (std::vector<std::string>{"x = ", "y = "}));
    }

    void lnsolv_appends_ten_lines() {
        select_all("x+y=3;\nx-y=1;");
        steps.push_back(choose({"x", "y"}));
        trigger(qv::cmd::Pop1_lnsolv);
        const QStringList got = appended(2);
        QCOMPARE(got, (QStringList{"x  =", "-4", "/", "-2", ";", "y  =", "-1", "/", "-1", ";"}));
        // The fractions solve the system: x = 2, y = 1.
        const double x = got[1].toDouble() / got[3].toDouble();
        const double y = got[6].toDouble() / got[8].toDouble();
        QCOMPARE(x + y, 3.0);
        QCOMPARE(x - y, 1.0);
        QCOMPARE(box_texts(), QStringList{});
    }

    void copy_and_the_copy_buffer_dialog() {
        // Only the first expression is copied; the dialog shows it.
        select_all("a+b; c+d;");
        trigger(qv::cmd::Pop1_sqcpoy);
        QCOMPARE(form->engine().symbolic.cpbuf, std::string("a+b"));
        QCOMPARE(form->engine().symbolic.cpbuf_state, qv::cpbuf_valid);
        QString shown;
        steps.push_back([&shown](QDialog& d) {
            auto& c = dynamic_cast<TDisp_CpBuf&>(d);
            shown = c.Edit_cpbf->text();
            c.Button_can->click();
        });
        trigger(qv::cmd::Pop1_cb_disp);
        QCOMPARE(shown, QString("a+b"));

        // An invalid copy: its box, and the dialog then shows an empty field.
        select_all("a+\n;");
        trigger(qv::cmd::Pop1_sqcpoy);
        QCOMPARE(box_texts(), QStringList{u8("式コピー: 不正な式です")});
        QCOMPARE(form->engine().symbolic.cpbuf_state, qv::cpbuf_invalid);
        steps.push_back([&shown](QDialog& d) {
            auto& c = dynamic_cast<TDisp_CpBuf&>(d);
            shown = c.Edit_cpbf->text();
            QCOMPARE(c.windowTitle(), u8("コピーバッファー内容"));
            QCOMPARE(c.Button_ok->text(), u8("ＯＫ"));
            QCOMPARE(c.Button_can->text(), u8("キャンセル"));
            c.Edit_cpbf->setText("2*z");
            c.Button_ok->click();
        });
        trigger(qv::cmd::Pop1_cb_disp);
        QCOMPARE(shown, QString());
        QCOMPARE(form->engine().symbolic.cpbuf, std::string("2*z"));
        QCOMPARE(form->engine().symbolic.cpbuf_state, qv::cpbuf_valid);

        // Cancel keeps the buffer as it was.
        steps.push_back([](QDialog& d) {
            auto& c = dynamic_cast<TDisp_CpBuf&>(d);
            c.Edit_cpbf->setText("q+");
            c.Button_can->click();
        });
        trigger(qv::cmd::Pop1_cb_disp);
        QCOMPARE(form->engine().symbolic.cpbuf, std::string("2*z"));
        QCOMPARE(form->engine().symbolic.cpbuf_state, qv::cpbuf_valid);
    }

    void subst_and_the_copy_buffer() {
        // Never filled: nothing happens, not even the dialog.
        select_all("y=2*x+x;");
        trigger(qv::cmd::Pop1_subst);
        QCOMPARE(offered, QStringList{});

        // Filled but invalid: the same.
        select_all("a+\n;");
        trigger(qv::cmd::Pop1_sqcpoy);
        select_all("y=2*x+x;");
        trigger(qv::cmd::Pop1_subst);
        QCOMPARE(offered, QStringList{});
        QCOMPARE(lines(), QStringList{"y=2*x+x;"});

        // Valid: the chosen name replaced, bracketed next to * and /.
        select_all("a+b;");
        trigger(qv::cmd::Pop1_sqcpoy);
        select_all("y=2*x+x;");
        steps.push_back(choose({"x"}));
        trigger(qv::cmd::Pop1_subst);
        QCOMPARE(lines(), (QStringList{"y=2*x+x;", "y=2*(a+b)+a+b;"}));

        // A selection without its final ";".
        select_all("y=2*x+x");
        steps.push_back(choose({"x"}));
        trigger(qv::cmd::Pop1_subst);
        QCOMPARE(box_texts(),
                 (QStringList{u8("式コピー: 不正な式です"), u8("式代入: 式が終了していません")}));
    }

    // Space toggles the current name, the arrows move, Enter confirms.
    void variable_list_from_the_keyboard() {
        TVinp_list dialog({"y", "a", "x"});
        QCOMPARE(dialog.windowTitle(), u8("変数選択"));
        QCOMPARE(dialog.Button_ok->text(), u8("ＯＫ"));
        QCOMPARE(dialog.Button_can->text(), u8("キャンセル"));
        QCOMPARE(dialog.objectName(), QString("Vinp_list"));
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        QListWidget* list = dialog.CheckListBox_vin;
        QTRY_VERIFY(list->hasFocus());
        QTest::keyClick(list, Qt::Key_Space);
        QTest::keyClick(list, Qt::Key_Down);
        QTest::keyClick(list, Qt::Key_Down);
        QTest::keyClick(list, Qt::Key_Space);
        QTest::keyClick(list, Qt::Key_Up);
        QTest::keyClick(list, Qt::Key_Space);
        QTest::keyClick(list, Qt::Key_Space);
        QCOMPARE(dialog.checked(), (std::vector<std::string>{"y", "x"}));
        QTest::keyClick(list, Qt::Key_Return);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(!dialog.isVisible());
    }

    // A run disables the symbolic commands (they would swap the worker's
    // parameter snapshot); the text areas stay editable.
    void a_run_locks_the_symbolic_commands() {
        form->rich_edit_seq()->setPlainText("s = 0;\nfor(i = 0; i < 2; i = 1 - i){ s = s + 1; }\n");
        const int symbolic[] = {qv::cmd::Pop1_Forming, qv::cmd::Pop1_lnsolv, qv::cmd::Pop1_sqcpoy,
                                qv::cmd::Pop1_cb_disp, qv::cmd::Pop1_subst};
        for (int c : symbolic)
            QVERIFY(form->popup_item(c)->isEnabled());
        form->ExeClick();
        QVERIFY(form->run_control().busy());
        for (int c : symbolic)
            QVERIFY(!form->popup_item(c)->isEnabled());
        QVERIFY(!form->rich_edit_seq()->isReadOnly() && form->rich_edit_seq()->isEnabled());
        QVERIFY(!form->edit_seq()->isReadOnly() && form->edit_seq()->isEnabled());
        QVERIFY(form->popup_item(qv::cmd::Seq_Ins)->isEnabled());
        form->Exe_CancelClick();
        QTRY_VERIFY_WITH_TIMEOUT(!form->run_control().busy(), wait_ms);
        for (int c : symbolic)
            QVERIFY(form->popup_item(c)->isEnabled());
    }
};

QTEST_MAIN(SymbolicTest)
#include "symbolic_test.moc"
