// SPDX-License-Identifier: GPL-3.0-or-later
// QtHost: how a box request becomes a QMessageBox and its answer, the order of
// the flush before a box, the calls of a worker thread, and the
// expression-data calls.
#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QTimer>

#include "ui/qt_host.h"

using qv::Answer;
using qv::BoxRequest;
using qv::Buttons;
using qv::Icon;

Q_DECLARE_METATYPE(Answer)
Q_DECLARE_METATYPE(Buttons)
Q_DECLARE_METATYPE(Icon)

namespace {

enum class Press { Enter, Escape, Second };

}  // namespace

Q_DECLARE_METATYPE(Press)

class QtHostTest : public QObject {
    Q_OBJECT

    QWidget window;
    QLabel status, label;
    QLineEdit expr, result;
    QPlainTextEdit seq;

    std::unique_ptr<qv::QtHost> make_host() {
        return std::make_unique<qv::QtHost>(
            qv::HostWidgets{&window, &status, &label, &expr, &result, &seq});
    }

    // Runs f on a thread of its own while this thread serves events; false
    // when it has not ended in time.
    template <class F>
    static bool on_worker(F f) {
        std::atomic<bool> done{false};
        std::thread t([&] {
            f();
            done = true;
        });
        if (!QTest::qWaitFor([&] { return done.load(); }, 10000)) {
            t.detach();
            return false;
        }
        t.join();
        return true;
    }

  private slots:
    void box_for_a_request_data() {
        QTest::addColumn<Buttons>("buttons");
        QTest::addColumn<Answer>("def");
        QTest::addColumn<Icon>("icon");
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<QString>("default_label");
        QTest::addColumn<QMessageBox::Icon>("qicon");
        QTest::newRow("error report") << Buttons::Ok << Answer::Ok << Icon::None
                                      << QStringList{"OK"} << "OK" << QMessageBox::NoIcon;
        QTest::newRow("exit question")
            << Buttons::OkCancel << Answer::Cancel << Icon::Exclamation
            << QStringList{"OK", "キャンセル"} << "キャンセル" << QMessageBox::Warning;
        QTest::newRow("ok first") << Buttons::OkCancel << Answer::Ok << Icon::Question
                                  << QStringList{"OK", "キャンセル"} << "OK"
                                  << QMessageBox::Question;
        QTest::newRow("create directory")
            << Buttons::YesNo << Answer::Yes << Icon::Information
            << QStringList{"はい(&Y)", "いいえ(&N)"} << "はい(&Y)" << QMessageBox::Information;
        QTest::newRow("overwrite, no default")
            << Buttons::YesNo << Answer::No << Icon::Error << QStringList{"はい(&Y)", "いいえ(&N)"}
            << "いいえ(&N)" << QMessageBox::Critical;
    }
    void box_for_a_request() {
        QFETCH(Buttons, buttons);
        QFETCH(Answer, def);
        QFETCH(Icon, icon);
        QFETCH(QStringList, labels);
        QFETCH(QString, default_label);
        QFETCH(QMessageBox::Icon, qicon);
        const BoxRequest r{"消去しますか？", "式がセーブされていません", buttons, icon, def};
        auto box = qv::make_message_box(r, &window);
        QCOMPARE(box->windowTitle(), QString("式がセーブされていません"));
        QCOMPARE(box->text(), QString("消去しますか？"));
        QCOMPARE(box->icon(), qicon);
        QStringList shown;
        for (QAbstractButton* b : box->buttons())
            shown << b->text();
        shown.sort();
        labels.sort();
        QCOMPARE(shown, labels);
        QVERIFY(box->defaultButton());
        QCOMPARE(box->defaultButton()->text(), default_label);
    }

    // The real modal box, answered by a key press once it is up.
    void answer_of_the_shown_box_data() {
        QTest::addColumn<Buttons>("buttons");
        QTest::addColumn<Answer>("def");
        QTest::addColumn<Press>("press");
        QTest::addColumn<Answer>("answer");
        QTest::newRow("OK box, Enter") << Buttons::Ok << Answer::Ok << Press::Enter << Answer::Ok;
        QTest::newRow("OK box, Escape") << Buttons::Ok << Answer::Ok << Press::Escape << Answer::Ok;
        QTest::newRow("Cancel default, Enter")
            << Buttons::OkCancel << Answer::Cancel << Press::Enter << Answer::Cancel;
        QTest::newRow("OK default, Enter")
            << Buttons::OkCancel << Answer::Ok << Press::Enter << Answer::Ok;
        QTest::newRow("OK/Cancel, Escape")
            << Buttons::OkCancel << Answer::Ok << Press::Escape << Answer::Cancel;
        QTest::newRow("Yes/No, Enter")
            << Buttons::YesNo << Answer::Yes << Press::Enter << Answer::Yes;
        QTest::newRow("Yes/No, Escape")
            << Buttons::YesNo << Answer::Yes << Press::Escape << Answer::No;
        QTest::newRow("Yes/No, click No")
            << Buttons::YesNo << Answer::Yes << Press::Second << Answer::No;
    }
    void answer_of_the_shown_box() {
        QFETCH(Buttons, buttons);
        QFETCH(Answer, def);
        QFETCH(Press, press);
        QFETCH(Answer, answer);
        bool up = false;
        QTimer::singleShot(0, this, [&up, press] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) return;
            up = true;
            if (press == Press::Enter) QTest::keyClick(box, Qt::Key_Return);
            if (press == Press::Escape) QTest::keyClick(box, Qt::Key_Escape);
            if (press == Press::Second) box->button(QMessageBox::No)->click();
        });
        const Answer got = qv::exec_message_box(
            BoxRequest{"作成しますか ？", "ディレクトリーが存在しません", buttons, Icon::None, def},
            &window);
        QVERIFY(up);
        QCOMPARE(got, answer);
    }

    // What the engine wrote before a box is on screen when the box appears.
    void the_flush_comes_before_the_box() {
        auto host = make_host();
        std::string order;
        host->set_before_box([&order] { order += "flush "; });
        host->set_box_presenter([&order](const BoxRequest& r) {
            order += "box:" + r.caption;
            return Answer::Yes;
        });
        host->set_status_text("0 DIVIDE ERROR");
        host->set_status_label("行番号: 3");
        QCOMPARE(host->message_box("t", "c", Buttons::YesNo, Icon::None, Answer::No), Answer::Yes);
        QCOMPARE(order, std::string("flush box:c"));
        QCOMPARE(status.text(), QString("0 DIVIDE ERROR"));
        QCOMPARE(label.text(), QString("行番号: 3"));
    }

    // From a worker: the display texts arrive coalesced, the calls that answer
    // wait for the GUI thread, and a box sees every text written before it.
    void calls_from_a_worker() {
        auto host = make_host();
        seq.setPlainText("a = 1;\nb = 2;");
        struct Seen {
            QString status, label, expr, result;
            bool gui_thread;
        };
        std::vector<Seen> seen;
        std::string order;
        host->set_before_box([&order] { order += "flush "; });
        host->set_box_presenter([&](const BoxRequest& r) {
            seen.push_back({status.text(), label.text(), expr.text(), result.text(),
                            QThread::currentThread() == QCoreApplication::instance()->thread()});
            order += "box:" + r.caption;
            return Answer::No;
        });

        Answer answer = Answer::Ok;
        std::string text;
        QVERIFY(on_worker([&] {
            for (int i = 1; i <= 100000; ++i)
                host->set_status_text(std::to_string(i));
            host->set_status_label("行番号: 7");
            host->set_expr_box("x = 2*3");
            host->set_result_box("6.0000E0");
            answer = host->message_box("t", "c", Buttons::YesNo, Icon::None, Answer::Yes);
            text = host->expression_text();
            host->append_expression_line("c = 3;");
            host->set_status_text("end");
        }));
        QCOMPARE(seen.size(), size_t{1});
        QCOMPARE(seen[0].status, QString("100000"));
        QCOMPARE(seen[0].label, QString("行番号: 7"));
        QCOMPARE(seen[0].expr, QString("x = 2*3"));
        QCOMPARE(seen[0].result, QString("6.0000E0"));
        QVERIFY(seen[0].gui_thread);
        QCOMPARE(order, std::string("flush box:c"));
        QCOMPARE(answer, Answer::No);
        QCOMPARE(text, std::string("a = 1;\nb = 2;"));
        QCOMPARE(seq.toPlainText(), QString("a = 1;\nb = 2;\nc = 3;"));
        QTRY_COMPARE(status.text(), QString("end"));

        // While the window closes, boxes get their escape answer unseen.
        host->set_closing(true);
        QVERIFY(on_worker([&] {
            answer = host->message_box("t", "c", Buttons::OkCancel, Icon::None, Answer::Ok);
        }));
        QCOMPARE(answer, Answer::Cancel);
        QCOMPARE(seen.size(), size_t{1});
    }

    void expression_box_and_expression_text() {
        auto host = make_host();
        host->set_expr_box("x = 2*3");
        QCOMPARE(expr.text(), QString("x = 2*3"));
        QCOMPARE(host->expr_box(), std::string("x = 2*3"));
        host->set_result_box("6.0000E0");
        QCOMPARE(result.text(), QString("6.0000E0"));

        seq.clear();
        seq.document()->setModified(false);
        host->append_expression_line("a = 1;");
        host->append_expression_line("式 = 2;");
        QCOMPARE(host->expression_text(), std::string("a = 1;\n式 = 2;"));
        QVERIFY(host->expression_modified());
        host->set_expression_modified(false);
        QVERIFY(!seq.document()->isModified());

        QTextCursor c(seq.document());
        c.setPosition(4);
        c.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
        seq.setTextCursor(c);
        QCOMPARE(host->selected_text(), std::string("1;\n式 = 2;"));
    }
};

QTEST_MAIN(QtHostTest)
#include "qt_host_test.moc"
