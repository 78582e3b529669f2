// SPDX-License-Identifier: GPL-3.0-or-later
// Memo_para over the engine's parameter area: user edits reach the model at
// once, engine writes are shown in one update, and the user's cursor stays.
#include <memory>
#include <string>
#include <vector>

#include <QPlainTextEdit>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include "core/param_area.h"
#include "ui/param_area_view.h"

using qv::ParamArea;
using qv::ParamAreaView;
using Lines = std::vector<std::string>;

Q_DECLARE_METATYPE(Lines)

class ParamAreaTest : public QObject {
    Q_OBJECT

    std::unique_ptr<ParamArea> model;
    std::unique_ptr<QPlainTextEdit> view;
    std::unique_ptr<ParamAreaView> binding;

    // Puts the cursor at the given line and column of the view.
    void place(int line, int column) {
        QTextCursor c(view->document()->findBlockByNumber(line));
        c.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, column);
        view->setTextCursor(c);
    }
    QPoint where() const {
        const QTextCursor c = view->textCursor();
        return {c.positionInBlock(), c.blockNumber()};
    }

  private slots:
    void init() {
        model = std::make_unique<ParamArea>();
        view = std::make_unique<QPlainTextEdit>();
        binding = std::make_unique<ParamAreaView>(*model, view.get());
        view->show();
        view->setFocus();
    }
    void cleanup() {
        binding.reset();
        view.reset();
        model.reset();
    }

    void lines_of_a_text_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<Lines>("lines");
        QTest::newRow("empty") << "" << Lines{};
        QTest::newRow("one") << "a = 1" << Lines{"a = 1"};
        QTest::newRow("final break") << "a = 1\n" << Lines{"a = 1"};
        QTest::newRow("empty line inside") << "a\n\nb" << Lines{"a", "", "b"};
        QTest::newRow("two final breaks") << "a\n\n" << Lines{"a", ""};
        QTest::newRow("only a break") << "\n" << Lines{""};
        QTest::newRow("kana") << "長さ = 2\nx" << Lines{"長さ = 2", "x"};
    }
    void lines_of_a_text() {
        QFETCH(QString, text);
        QFETCH(Lines, lines);
        QCOMPARE(qv::memo_lines(text), lines);
        // Back to text, without the final break the lines do not keep.
        QCOMPARE(qv::memo_lines(qv::memo_text(lines)), lines);
    }

    void user_edits_reach_the_model_at_once() {
        QTest::keyClicks(view.get(), "a = 1");
        QCOMPARE(model->lines(), Lines{"a = 1"});
        QTest::keyClick(view.get(), Qt::Key_Return);
        QTest::keyClicks(view.get(), "b");
        QCOMPARE(model->lines(), (Lines{"a = 1", "b"}));
        QTest::keyClick(view.get(), Qt::Key_Backspace);
        QCOMPARE(model->lines(), Lines{"a = 1"});

        // The line the user has just opened is not taken away by a refresh.
        binding->refresh();
        QCOMPARE(view->toPlainText(), QString("a = 1\n"));
        QCOMPARE(where(), QPoint(0, 1));
    }

    void engine_writes_are_shown_in_one_update() {
        int updates = 0;
        connect(view->document(), &QTextDocument::contentsChange, this,
                [&updates](int, int, int) { ++updates; });
        for (int i = 0; i < 1000; ++i)
            model->append("p" + std::to_string(i) + " = " + std::to_string(i));
        QCOMPARE(view->toPlainText(), QString());  // nothing until the next frame
        binding->refresh();
        QCOMPARE(updates, 1);
        QCOMPARE(view->document()->blockCount(), 1000);
        QCOMPARE(view->document()->findBlockByNumber(999).text(), QString("p999 = 999"));
        binding->refresh();
        QCOMPARE(updates, 1);  // unchanged model, no update
    }

    void the_frame_timer_shows_engine_writes() {
        model->append("x = 6.0000E0");
        QTRY_COMPARE(view->toPlainText(), QString("x = 6.0000E0"));
    }

    void the_cursor_keeps_its_place_in_the_text() {
        model->set_lines({"a = 1", "b = 2", "c = 3"});
        binding->refresh();
        place(1, 4);  // "b = |2"

        model->write([](qv::ParamTable& t) { t.append("d = 4"); });
        binding->refresh();
        QCOMPARE(where(), QPoint(4, 1));

        model->write([](qv::ParamTable& t) { t.replace(0, "a = 1.0000E2"); });
        binding->refresh();
        QCOMPARE(view->toPlainText(), QString("a = 1.0000E2\nb = 2\nc = 3\nd = 4"));
        QCOMPARE(where(), QPoint(4, 1));

        // A cursor at the end of the text does not follow lines added after it.
        place(3, 5);
        model->append("e = 5");
        binding->refresh();
        QCOMPARE(where(), QPoint(5, 3));

        model->set_lines({"z = 0"});  // the cursor's line is gone
        binding->refresh();
        QCOMPARE(view->toPlainText(), QString("z = 0"));
        QVERIFY(view->textCursor().position() <= 5);
    }

    void cursor_goes_to_the_first_value_to_fill_in() {
        model->set_lines({"x = 1", "a = ", "b = "});
        QVERIFY(binding->cursor_to_open_value());
        QCOMPARE(where(), QPoint(4, 1));
        model->set_lines({"x = 1", "note"});
        QVERIFY(!binding->cursor_to_open_value());
    }
};

QTEST_MAIN(ParamAreaTest)
#include "param_area_test.moc"
