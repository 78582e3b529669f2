// SPDX-License-Identifier: GPL-3.0-or-later
// The parameter sort dialog: key and order by radio button, remembered
// between openings, OK sorts, CANCEL does not; opened from Memo_para's popup.
#include <clocale>
#include <memory>
#include <string>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include "box_recorder.h"
#include "core/engine.h"
#include "support/fake_host.h"
#include "ui/form_main.h"
#include "ui/para_sort.h"

using qv::Engine;
using qv::TPara_sort;
using Lines = std::vector<std::string>;

Q_DECLARE_METATYPE(Lines)

class ParaSortTest : public QObject {
    Q_OBJECT

    qv::testing::FakeHost host;
    std::unique_ptr<Engine> e;

    const Lines unsorted{"b = 9", "a = 10", "c = 2", "ab = 9"};

    // Chooses the key and order the way the user does, by clicking on the
    // button's circle (a wide button is not hit beyond its text).
    static void click(QRadioButton* b) {
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(8, b->height() / 2));
    }
    static void choose(TPara_sort& d, int key, int order) {
        click(key == 0 ? d.RB_name : d.RB_val);
        click(order == 0 ? d.RB_up : d.RB_dn);
    }

  private slots:
    void init() {
        e = std::make_unique<Engine>(host);
        e->params.set_lines(unsorted);
    }

    void ok_sorts_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("order");
        QTest::addColumn<Lines>("sorted");
        // Values compare as text: "= 10" before "= 2" before "= 9".
        QTest::newRow("name ascending") << 0 << 0 << Lines{"a = 10", "ab = 9", "b = 9", "c = 2"};
        QTest::newRow("name descending") << 0 << 1 << Lines{"c = 2", "b = 9", "ab = 9", "a = 10"};
        QTest::newRow("value ascending") << 1 << 0 << Lines{"a = 10", "c = 2", "b = 9", "ab = 9"};
        QTest::newRow("value descending") << 1 << 1 << Lines{"b = 9", "ab = 9", "c = 2", "a = 10"};
    }
    void ok_sorts() {
        QFETCH(int, key);
        QFETCH(int, order);
        QFETCH(Lines, sorted);
        // Start from the other choice so that every click changes something.
        e->sort_key = 1 - key;
        e->sort_order = 1 - order;
        TPara_sort d(*e);
        d.show();
        choose(d, key, order);
        QTest::mouseClick(d.Button_ok, Qt::LeftButton);
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QCOMPARE(e->params.lines(), sorted);
        QCOMPARE(e->sort_key, key);
        QCOMPARE(e->sort_order, order);
    }

    void opens_with_the_remembered_choice_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("order");
        QTest::newRow("name ascending (the start)") << 0 << 0;
        QTest::newRow("value descending") << 1 << 1;
        QTest::newRow("value ascending") << 1 << 0;
    }
    void opens_with_the_remembered_choice() {
        QFETCH(int, key);
        QFETCH(int, order);
        e->sort_key = key;
        e->sort_order = order;
        TPara_sort d(*e);
        QCOMPARE(d.RB_name->isChecked(), key == 0);
        QCOMPARE(d.RB_val->isChecked(), key == 1);
        QCOMPARE(d.RB_up->isChecked(), order == 0);
        QCOMPARE(d.RB_dn->isChecked(), order == 1);
    }

    void cancel_keeps_the_lines_and_the_choice() {
        QCOMPARE(e->sort_key, 0);  // a new session starts with name, ascending
        QCOMPARE(e->sort_order, 0);
        {
            TPara_sort d(*e);
            d.show();
            choose(d, 1, 1);
            QTest::mouseClick(d.Button_can, Qt::LeftButton);
            QCOMPARE(d.result(), int(QDialog::Rejected));
        }
        QCOMPARE(e->params.lines(), unsorted);
        TPara_sort again(*e);
        QVERIFY(again.RB_val->isChecked());
        QVERIFY(again.RB_dn->isChecked());
    }

    // From the parameter area's popup, on the lines the user typed.
    void popup_of_the_parameter_area_opens_it() {
        std::setlocale(LC_NUMERIC, "C");
        qv::TForm_Main form;
        qv::testing::BoxRecorder boxes(form);
        form.show();
        QCOMPARE(form.popup_item(qv::cmd::Pop2_psort)->text(), QString("パラメータソート"));
        QVERIFY(form.popup_menu2()->actions().contains(form.popup_item(qv::cmd::Pop2_psort)));
        QVERIFY(form.popup_item(qv::cmd::Pop2_psort)->isEnabled());

        form.memo_para()->setFocus();
        QTest::keyClicks(form.memo_para(), "y = 2");
        QTest::keyClick(form.memo_para(), Qt::Key_Return, Qt::ShiftModifier);
        QTest::keyClicks(form.memo_para(), "x = 1");

        bool seen = false;
        QTimer::singleShot(0, &form, [&seen] {
            auto* d = qobject_cast<TPara_sort*>(QApplication::activeModalWidget());
            if (!d) return;
            seen = true;
            QTest::mouseClick(d->Button_ok, Qt::LeftButton);
        });
        form.popup_item(qv::cmd::Pop2_psort)->trigger();
        QVERIFY(seen);
        QCOMPARE(form.memo_para()->toPlainText(), QString("x = 1\ny = 2"));
        QVERIFY(boxes.shown.empty());
    }
};

QTEST_MAIN(ParaSortTest)
#include "para_sort_test.moc"
