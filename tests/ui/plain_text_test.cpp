// SPDX-License-Identifier: GPL-3.0-or-later
// Texts from scripts and files appear as typed: the labels of the main window
// never take them for rich text.
#include <clocale>
#include <memory>

#include <QFile>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>

#include "box_recorder.h"
#include "graph/plot_buffers.h"
#include "ui/draw_graph.h"
#include "ui/form_main.h"
#include "ui/graph_chart.h"
#include "ui/labels.h"

using qv::TForm_Main;
using qv::testing::BoxRecorder;

namespace {

const QString marked = QStringLiteral("<b>x</b> &amp; <i>");

}  // namespace

class PlainTextTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TForm_Main> form;
    std::unique_ptr<BoxRecorder> boxes;

  private slots:
    void initTestCase() { std::setlocale(LC_NUMERIC, "C"); }

    void init() {
        form = std::make_unique<TForm_Main>();
        boxes = std::make_unique<BoxRecorder>(*form);
        form->show();
    }
    void cleanup() {
        form.reset();
        boxes.reset();
    }

    void every_label_is_plain() {
        for (QLabel* l : form->findChildren<QLabel*>())
            QVERIFY2(l->textFormat() == Qt::PlainText, qPrintable(l->objectName()));
        QLabel* made = qv::make_label("x", marked, form.get());
        QCOMPARE(made->textFormat(), Qt::PlainText);
        QCOMPARE(made->text(), marked);
    }

    // The line being read is in the status bar while stop()'s box is up.
    void a_statement_is_shown_as_typed() {
        const QString line = "stop(1, \"" + marked + "\");";
        form->rich_edit_seq()->setPlainText(line);
        form->rich_edit_seq()->document()->setModified(false);
        form->ExeClick();
        QTRY_VERIFY_WITH_TIMEOUT(boxes->shown.size() >= 2, 10000);
        QCOMPARE(QString::fromStdString(boxes->shown[0].request.text), marked);
        QCOMPARE(boxes->shown[0].status, line);
        QLabel* status = form->status_label_text();
        QCOMPARE(status->textFormat(), Qt::PlainText);

        // An error's detail in the status bar and the statement in 式.
        form->edit_seq()->setText(marked);
        form->CalcClick();
        QVERIFY(!form->status_text().isEmpty());
        QCOMPARE(status->textFormat(), Qt::PlainText);
        QCOMPARE(form->label_sts()->textFormat(), Qt::PlainText);
    }

    // File names in L_File_Name and L_PF_Name (a name cannot hold "/").
    void a_file_name_is_shown_as_typed() {
        const QString marked = QStringLiteral("<b>x<br> &amp; <i>");
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        for (const char* suffix : {".SEQ", ".PAR"}) {
            QFile f(dir.filePath(marked + suffix));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("a = 1;\r\n");
        }
        QVERIFY(form->load_seq_file(dir.filePath(marked + ".SEQ")));
        QVERIFY(form->load_par_file(dir.filePath(marked + ".PAR")));
        for (QLabel* l : {form->l_file_name(), form->l_pf_name()}) {
            QCOMPARE(l->textFormat(), Qt::PlainText);
            QVERIFY(l->text().startsWith(marked));
        }
        QCOMPARE(form->l_file_name()->text(), marked + ".SEQ");
        QCOMPARE(form->l_pf_name()->text(), marked + ".PAR");
    }

    // The graph window's file-name panel and its chart title, which Qt Charts
    // would otherwise render as HTML.
    void the_graph_window_shows_names_as_typed() {
        qv::PlotBuffers& p = qv::plot_buffers(form->engine());
        p.plt_cnt = 1;
        p.plt_yname[0] = "<i>y&amp;";
        p.plt_xname = "<b>x";
        p.plt_dcnt[0] = 1;
        p.plt_x[0][0] = 1;
        p.plt_y[0][0] = 2;
        p.plt_data = 1;
        p.dat_fname = marked.toStdString();
        form->item(qv::cmd::Draw)->trigger();
        auto* graphs = form->findChild<qv::GraphWindows*>();
        QVERIFY(graphs && graphs->graph());
        qv::TDraw_Graph* g = graphs->graph();
        QCOMPARE(g->L_DF_Name->textFormat(), Qt::PlainText);
        QCOMPARE(g->L_DF_Name->text(), marked);
        QString shown;
        for (QGraphicsItem* it : g->Chart1->scene()->items())
            if (auto* t = dynamic_cast<QGraphicsTextItem*>(it))
                if (t->toPlainText().contains(QString::fromUtf8("Ｘ軸"))) shown = t->toPlainText();
        shown.replace(QChar::Nbsp, QLatin1Char(' '));
        QCOMPARE(shown, QString::fromUtf8("Ｘ軸 = <b>x,  Ｙ軸 = <i>y&amp;"));
    }
};

QTEST_MAIN(PlainTextTest)
#include "plain_text_test.moc"
