// SPDX-License-Identifier: GPL-3.0-or-later
// The expression-data editor in the window: the gutter's numbers, the marked
// line after a step, a pause and an error, the colours the highlighters set
// (read from their formats) and the running indicator.
#include <clocale>
#include <memory>

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>

#include "box_recorder.h"
#include "ui/form_main.h"
#include "ui/seq_editor.h"
#include "ui/seq_highlighter.h"

using qv::SeqEditor;
using qv::SeqSpanKind;
using qv::TForm_Main;
using qv::testing::BoxRecorder;

namespace {

constexpr int wait_ms = 10000;

QString u8(const char* s) {
    return QString::fromUtf8(s);
}

// One format run of a line: its text and the kind whose format it carries.
struct Run {
    QString text;
    SeqSpanKind kind;
    bool operator==(const Run&) const = default;
};

// The kind a format was made for (the formats differ in colour).
SeqSpanKind kind_of(const QTextCharFormat& f) {
    for (auto k : {SeqSpanKind::comment, SeqSpanKind::unread, SeqSpanKind::keyword,
                   SeqSpanKind::label, SeqSpanKind::string, SeqSpanKind::number})
        if (qv::span_format(k).foreground() == f.foreground()) return k;
    qFatal("a format of no span kind");
}

QList<Run> runs(const QString& text, const QList<QTextLayout::FormatRange>& ranges) {
    QList<Run> out;
    for (const auto& r : ranges)
        out.append({text.mid(r.start, r.length), kind_of(r.format)});
    return out;
}

}  // namespace

namespace QTest {
template <>
char* toString(const Run& r) {
    return qstrdup(QString("%1:%2").arg(r.text).arg(int(r.kind)).toUtf8().constData());
}
}  // namespace QTest

class SeqEditorTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TForm_Main> form;
    std::unique_ptr<BoxRecorder> boxes;

    SeqEditor* editor() const { return static_cast<SeqEditor*>(form->rich_edit_seq()); }
    void load(const QString& text) { form->rich_edit_seq()->setPlainText(text); }
    // Starts a command of the run and waits for the worker's end.
    template <class F>
    void run_and_wait(F start) {
        QSignalSpy ended(form.get(), &TForm_Main::run_ended);
        start();
        QVERIFY(ended.wait(wait_ms));
    }
    QList<Run> line_runs(int line) const {
        const QTextBlock b = form->rich_edit_seq()->document()->findBlockByNumber(line);
        return runs(b.text(), b.layout()->formats());
    }
    QList<int> marked_blocks() const {
        QList<int> out;
        for (const auto& s : form->rich_edit_seq()->extraSelections())
            out << s.cursor.blockNumber();
        return out;
    }

  private slots:
    void initTestCase() { std::setlocale(LC_NUMERIC, "C"); }

    void init() {
        form = std::make_unique<TForm_Main>();
        boxes = std::make_unique<BoxRecorder>(*form);
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    }

    void cleanup() {
        form.reset();
        boxes.reset();
    }

    void gutter_numbers() {
        QStringList many;
        for (int i = 0; i < 120; ++i)
            many << QString("a%1 = %1;").arg(i);
        load("a = 1;\nb = 2;");
        const int narrow = editor()->gutter_width();
        QCOMPARE(editor()->gutter()->width(), narrow);
        auto shown = editor()->visible_numbers();
        QCOMPARE(shown.size(), size_t(2));
        QCOMPARE(shown[0].first, 1);
        QCOMPARE(shown[1].first, 2);
        QVERIFY(shown[1].second > shown[0].second);

        load(many.join('\n'));
        QVERIFY(editor()->gutter_width() > narrow);  // room for three digits
        QTRY_COMPARE(editor()->gutter()->width(), editor()->gutter_width());
        editor()->verticalScrollBar()->setValue(50);
        shown = editor()->visible_numbers();
        QVERIFY(shown.size() > 3);
        QCOMPARE(shown[0].first, 51);
        for (size_t i = 1; i < shown.size(); ++i)
            QCOMPARE(shown[i].first, shown[i - 1].first + 1);
        QVERIFY(shown.back().first <= 120);

        // A larger font (the font command) widens the gutter with it.
        const int before = editor()->gutter()->width();
        QFont f = editor()->font();
        f.setPointSize(f.pointSize() * 2);
        editor()->setFont(f);
        QTRY_VERIFY(editor()->gutter()->width() > before);
        QCOMPARE(editor()->gutter()->width(), editor()->gutter_width());
    }

    // F4 marks the line of the next statement, past comment and empty lines;
    // after the last one the data has ended and nothing is marked.
    void marked_after_a_step() {
        load("a = 1;\n# note\n\nb = 2;\nc = 3;");
        run_and_wait([&] { form->StepClick(); });
        QCOMPARE(editor()->mark(), SeqEditor::Mark::next);
        QCOMPARE(editor()->marked_line(), 3);
        QCOMPARE(marked_blocks(), QList<int>{3});
        run_and_wait([&] { form->StepClick(); });
        QCOMPARE(editor()->marked_line(), 4);
        run_and_wait([&] { form->StepClick(); });
        QCOMPARE(editor()->marked_line(), -1);
        QCOMPARE(marked_blocks(), QList<int>{});
    }

    // A step that fails ends as a step; its line is marked as the error.
    void marked_after_a_failed_step() {
        load("a = 1;\ne = q + 1;\nf = 2;");
        run_and_wait([&] { form->StepClick(); });
        QCOMPARE(editor()->mark(), SeqEditor::Mark::next);
        QCOMPARE(editor()->marked_line(), 1);
        run_and_wait([&] { form->StepClick(); });
        QCOMPARE(form->status_text(), u8("ステップ実行"));
        QCOMPARE(editor()->mark(), SeqEditor::Mark::error);
        QCOMPARE(editor()->marked_line(), 1);
    }

    void marked_after_a_pause() {
        // A loop that never ends (i stays 1) and is not stuck: the pause comes
        // however fast its passes run.
        load("s = 0;\nfor(i = 1; i < 2; i = i * 1){ s = s + 1; }\n\nt = 1;\n");
        QSignalSpy ended(form.get(), &TForm_Main::run_ended);
        form->ExeClick();
        // The loop's line has been read: the pause stops inside the loop.
        QTRY_VERIFY_WITH_TIMEOUT(form->status_text().startsWith("for("), wait_ms);
        form->Exe_pauseClick();
        QVERIFY(ended.wait(wait_ms));
        QCOMPARE(form->status_text(), u8("ステップ実行"));
        // The run goes on inside the loop: its line is the next one.
        QCOMPARE(editor()->mark(), SeqEditor::Mark::next);
        QCOMPARE(editor()->marked_line(), 1);
        run_and_wait([&] { form->StepClick(); });
        QCOMPARE(editor()->marked_line(), 1);
        // After a cancel the next step starts at the top: "s = 0;" runs and
        // the loop is next again.
        form->Exe_CancelClick();
        run_and_wait([&] { form->StepClick(); });
        QCOMPARE(form->engine().params.lines().at(0), std::string("s = 0.0"));
        QCOMPARE(editor()->marked_line(), 1);
    }

    // A statement that goes on over lines is marked at its first line.
    void marked_in_a_block_over_lines() {
        load("s = 0;\n\nfor(i = 1; i < 2; i = i * 1){\n  s = s + 1;\n  t = s;\n}\nu = 1;\n");
        QSignalSpy ended(form.get(), &TForm_Main::run_ended);
        form->ExeClick();
        QTRY_VERIFY_WITH_TIMEOUT(form->status_text().startsWith("}"), wait_ms);
        form->Exe_pauseClick();
        QVERIFY(ended.wait(wait_ms));
        QCOMPARE(editor()->marked_line(), 2);
    }

    // The failing line stays marked after the boxes, in view, until an edit.
    void marked_after_an_error() {
        QStringList lines;
        for (int i = 0; i < 80; ++i)
            lines << QString("a%1 = %1;").arg(i);
        lines << "c = a0 +;"
              << "b = 2;";
        load(lines.join('\n'));
        editor()->verticalScrollBar()->setValue(0);
        run_and_wait([&] { form->ExeClick(); });
        QVERIFY(boxes->shown.size() >= 1);
        QCOMPARE(editor()->mark(), SeqEditor::Mark::error);
        QCOMPARE(editor()->marked_line(), 80);
        QCOMPARE(marked_blocks(), QList<int>{80});
        bool in_view = false;
        for (const auto& [number, top] : editor()->visible_numbers())
            in_view = in_view || number == 81;
        QVERIFY(in_view);

        QTest::keyClick(form->rich_edit_seq(), Qt::Key_End);
        QCOMPARE(editor()->marked_line(), 80);  // moving is no edit
        QTest::keyClicks(form->rich_edit_seq(), " ");
        QCOMPARE(editor()->marked_line(), -1);
        QCOMPARE(marked_blocks(), QList<int>{});
    }

    void error_in_the_third_line() {
        load("a = 1;\nb = a + 1;\nc = (b;\n");
        run_and_wait([&] { form->ExeClick(); });
        QCOMPARE(editor()->mark(), SeqEditor::Mark::error);
        QCOMPARE(editor()->marked_line(), 2);
        QCOMPARE(form->rich_edit_seq()->textCursor().blockNumber(), 2);
        // The next run takes the mark away.
        load("a = 1;\n");
        editor()->mark_line(0, SeqEditor::Mark::error);
        run_and_wait([&] { form->ExeClick(); });
        QCOMPARE(editor()->marked_line(), -1);
    }

    void colour_runs_of_a_line() {
        load(u8("write(\"結果.txt\", x); b = 5; # 注記\nL1: if(x > 2.5E3) goto L1;\n  y = 1;"));
        QCOMPARE(line_runs(0), (QList<Run>{{"write", SeqSpanKind::keyword},
                                           {u8("\"結果.txt\""), SeqSpanKind::string},
                                           {"b = 5;", SeqSpanKind::unread},
                                           {u8("# 注記"), SeqSpanKind::comment}}));
        QCOMPARE(line_runs(1), (QList<Run>{{"L1:", SeqSpanKind::label},
                                           {"if", SeqSpanKind::keyword},
                                           {"2.5E3", SeqSpanKind::number},
                                           {"goto", SeqSpanKind::keyword}}));
        QCOMPARE(line_runs(2), (QList<Run>{{"1", SeqSpanKind::number}}));
        // The unread text is struck through and says why when pointed at.
        const auto f = form->rich_edit_seq()->document()->begin().layout()->formats();
        QVERIFY(f.at(2).format.fontStrikeOut());
        const auto point = [this](int line, int column) {
            QTextCursor c(form->rich_edit_seq()->document()->findBlockByNumber(line));
            c.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, column);
            return form->rich_edit_seq()->cursorRect(c).center() + QPoint(3, 0);
        };
        const int b = form->rich_edit_seq()->document()->begin().text().indexOf("b = 5");
        QCOMPARE(editor()->tip_at(point(0, b + 1)), u8("この行の最初の文の後ろは実行されません"));
        QCOMPARE(editor()->tip_at(point(0, 1)), QString());

        // A statement going on over lines is followed: no ";" ends line 1.
        load("x = 1 +\n2; y = 3;");
        QCOMPARE(line_runs(0), (QList<Run>{{"1", SeqSpanKind::number}}));
        QCOMPARE(line_runs(1),
                 (QList<Run>{{"2", SeqSpanKind::number}, {"y = 3;", SeqSpanKind::unread}}));
        // An edit of the first line recolours the second: a statement that
        // goes on has no label in the middle, one that starts there has.
        load("x = 1 +\nL2: y = 2;");
        QCOMPARE(line_runs(1), (QList<Run>{{"2", SeqSpanKind::number}}));
        QTextCursor c(form->rich_edit_seq()->document()->begin());
        c.movePosition(QTextCursor::EndOfBlock);
        c.insertText(";");
        QCOMPARE(line_runs(1),
                 (QList<Run>{{"L2:", SeqSpanKind::label}, {"2", SeqSpanKind::number}}));
    }

    void colour_runs_of_the_expression_box() {
        auto* h = form->edit_seq()->findChild<qv::ExprBoxHighlighter*>();
        QVERIFY(h);
        form->edit_seq()->setText(u8("r*2.2E3; 注 x"));
        QCOMPARE(runs(form->edit_seq()->text(), h->ranges()),
                 (QList<Run>{{"2.2E3", SeqSpanKind::number}, {u8(" 注 x"), SeqSpanKind::unread}}));
        form->edit_seq()->setText("1+2");
        QCOMPARE(runs("1+2", h->ranges()),
                 (QList<Run>{{"1", SeqSpanKind::number}, {"2", SeqSpanKind::number}}));
        QCOMPARE(form->edit_seq()->text(), QString("1+2"));  // the formats change no text

        // Typing goes on as before under the colours: keys land where the
        // cursor is, F3 computes.
        form->edit_seq()->clear();
        form->edit_seq()->setFocus();
        QTest::keyClicks(form->edit_seq(), "1+2; x");
        QCOMPARE(form->edit_seq()->text(), QString("1+2; x"));
        QCOMPARE(runs(form->edit_seq()->text(), h->ranges()).back(),
                 (Run{" x", SeqSpanKind::unread}));
        QTest::keyClick(form->edit_seq(), Qt::Key_Home);
        QTest::keyClicks(form->edit_seq(), "4*");
        QCOMPARE(form->edit_seq()->text(), QString("4*1+2; x"));
        QTest::keyClick(form->edit_seq(), Qt::Key_F3);
        QCOMPARE(form->edit_val()->text(), QString("6.0000E0"));
    }

    // Unit suffixes read in parameter values only: there they are numbers.
    void colour_runs_of_the_parameter_area() {
        form->memo_para()->setPlainText("r = 4.7k\nq = 1*2/3\nx = ");
        const QTextDocument* doc = form->memo_para()->document();
        const auto at = [doc](int line) {
            const QTextBlock b = doc->findBlockByNumber(line);
            return runs(b.text(), b.layout()->formats());
        };
        QCOMPARE(at(0), (QList<Run>{{"4.7k", SeqSpanKind::number}}));
        QCOMPARE(at(1), QList<Run>{});
        QCOMPARE(at(2), QList<Run>{});
    }

    void running_indicator() {
        QLabel* running = form->findChild<QLabel*>("Label_run");
        QVERIFY(running);
        QVERIFY(!running->isVisible());
        load("s = 0;\nfor(i = 0; i < 2; i = 1 - i){ s = s + 1; }\n");
        QSignalSpy ended(form.get(), &TForm_Main::run_ended);
        form->ExeClick();
        QVERIFY(running->isVisible());
        QCOMPARE(running->text(), u8("● 実行中"));
        QCOMPARE(form->rich_edit_seq()->viewport()->cursor().shape(), Qt::BusyCursor);
        form->Exe_CancelClick();
        QVERIFY(ended.wait(wait_ms));
        QVERIFY(!running->isVisible());
        QCOMPARE(form->rich_edit_seq()->viewport()->cursor().shape(), Qt::IBeamCursor);
    }
};

QTEST_MAIN(SeqEditorTest)
#include "seq_editor_test.moc"
