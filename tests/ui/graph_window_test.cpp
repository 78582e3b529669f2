// SPDX-License-Identifier: GPL-3.0-or-later
// The graph window from the main window's commands: the drawing (title,
// series, colours, axes), a click on a point with the plot-options dialog,
// the axis dialog, printing and saving the picture.
#include <clocale>
#include <cmath>
#include <functional>
#include <memory>

#include <QAction>
#include <QApplication>
#include <QCategoryAxis>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QScatterSeries>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

#include "box_recorder.h"
#include "graph/plot_buffers.h"
#include "ui/draw_graph.h"
#include "ui/form_main.h"
#include "ui/gaxis_set.h"
#include "ui/graph_chart.h"
#include "ui/image_size.h"
#include "ui/labels.h"
#include "ui/pcolor.h"

using namespace qv;
using qv::testing::BoxRecorder;

namespace {

struct Kind {
    std::string name;
    int color, axis;
    std::vector<double> x, y;
};

// Fills the plot buffers as plot() statements would.
void fill(Engine& e, const std::string& xname, const std::vector<Kind>& kinds) {
    PlotBuffers& p = plot_buffers(e);
    std::lock_guard hold(p.lock);
    p.plt_cnt = static_cast<int>(kinds.size());
    p.plt_xname = xname;
    for (size_t k = 0; k < kinds.size(); ++k) {
        p.plt_yname[k] = kinds[k].name;
        p.plt_color[k] = kinds[k].color;
        p.plt_axis[k] = kinds[k].axis;
        p.plt_dcnt[k] = static_cast<int>(kinds[k].x.size());
        for (size_t i = 0; i < kinds[k].x.size(); ++i) {
            p.plt_x[k][i] = kinds[k].x[i];
            p.plt_y[k][i] = kinds[k].y[i];
        }
    }
}

QColor rgb(int index) {
    const PlotColor& c = color_table[static_cast<size_t>(index)];
    return QColor(c.r, c.g, c.b);
}

}  // namespace

class GraphWindowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TForm_Main> form;
    std::unique_ptr<BoxRecorder> boxes;
    GraphWindows* graphs = nullptr;
    // What the next modal dialog does; it is run instead of exec().
    std::function<int(QDialog&)> on_dialog;
    int dialogs_run = 0;

    TDraw_Graph* open_graph() {
        form->item(qv::cmd::Draw)->trigger();
        return graphs->graph();
    }
    QScatterSeries* series(int s) {
        return graphs->graph()->Chart1->series_at(static_cast<size_t>(s));
    }
    // The points series s draws now.
    int drawn(int s) {
        return static_cast<int>(
            graphs->graph()->shown().series[static_cast<size_t>(s)].points.size());
    }
    const ChartAxis& shown_axis(AxisId id) { return graphs->graph()->shown().axis(id); }
    QAbstractAxis* attached_y(QScatterSeries* s) {
        for (QAbstractAxis* a : s->attachedAxes())
            if (a->orientation() == Qt::Vertical) return a;
        return nullptr;
    }
    void click_point(int s, int p) {
        GraphChartView* view = graphs->graph()->Chart1;
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                          view->position_of(static_cast<size_t>(s), static_cast<size_t>(p)));
    }
    QStringList box_texts() const { return boxes->texts(false); }
    // A mouse event on the chart's viewport, with the buttons held.
    void mouse(QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons held) {
        QWidget* vp = graphs->graph()->Chart1->viewport();
        QMouseEvent ev(type, QPointF(pos), vp->mapToGlobal(QPointF(pos)), button, held,
                       Qt::NoModifier);
        QApplication::sendEvent(vp, &ev);
    }

  private slots:
    void initTestCase() { std::setlocale(LC_NUMERIC, "C"); }

    void init() {
        form = std::make_unique<TForm_Main>();
        boxes = std::make_unique<BoxRecorder>(*form);
        graphs = form->findChild<GraphWindows*>();
        QVERIFY(graphs);
        dialogs_run = 0;
        on_dialog = [](QDialog&) { return int(QDialog::Rejected); };
        graphs->set_dialog_runner([this](QDialog& d) {
            ++dialogs_run;
            return on_dialog(d);
        });
        form->show();
    }
    void cleanup() {
        form.reset();
        boxes.reset();
    }

    // The title of the edge cases, the window's caption, size and panel.
    void title_and_window() {
        QVERIFY(form->item(qv::cmd::Draw)->isEnabled());
        QVERIFY(form->button(qv::cmd::Draw)->isEnabled());
        QCOMPARE(form->item(qv::cmd::Draw)->shortcut(), QKeySequence(Qt::Key_Insert));
        TDraw_Graph* g = open_graph();
        QVERIFY(g);
        QCOMPARE(g->windowTitle(), QString("グラフ"));
        QCOMPARE(g->Chart1->chart()->title(), qv::plain_html(QString("Ｘ軸 = ,  Ｙ軸 = ")));
        QCOMPARE(g->Chart1->chart()->series().size(), 0);
        QVERIFY(!g->Chart1->chart()->legend()->isVisible());
        QCOMPARE(g->centralWidget()->size(), QSize(680, 422));
        g->close();
        QTRY_VERIFY(!graphs->graph());  // grf_open 0

        fill(form->engine(), "t", {{"a", 0, 0, {1, 2}, {3, 4}}, {"b", 1, 0, {1, 2}, {5, 6}}});
        plot_buffers(form->engine()).dat_fname = "run.csv";
        g = open_graph();
        QCOMPARE(g->Chart1->chart()->title(), qv::plain_html(QString("Ｘ軸 = t,  Ｙ軸 = a, b")));
        QCOMPARE(g->L_DF_Name->text(), QString("run.csv"));
        QCOMPARE(snapshot_plots(form->engine()).plt_data, 1);

        // While it is open, 描画 only brings it to the front.
        fill(form->engine(), "u", {{"c", 0, 0, {1}, {1}}});
        QCOMPARE(open_graph(), g);
        QCOMPARE(g->Chart1->chart()->title(), qv::plain_html(QString("Ｘ軸 = t,  Ｙ軸 = a, b")));
        g->ReDraw->trigger();
        QCOMPARE(g->Chart1->chart()->title(), qv::plain_html(QString("Ｘ軸 = u,  Ｙ軸 = c")));
    }

    // The window's commands are reached from the keyboard: F5 draws again,
    // Ctrl+S saves the picture, Ctrl+P prints, Ctrl+W closes the window.
    void keys_reach_the_windows_commands() {
        fill(form->engine(), "t", {{"a", 0, 0, {1, 2}, {3, 4}}});
        TDraw_Graph* g = open_graph();
        QVERIFY(QTest::qWaitForWindowActive(g));
        fill(form->engine(), "u", {{"c", 0, 0, {1}, {1}}});
        QTest::keyClick(g, Qt::Key_F5);
        QCOMPARE(g->Chart1->chart()->title(), qv::plain_html(QString("Ｘ軸 = u,  Ｙ軸 = c")));

        QStringList seen;
        on_dialog = [&](QDialog& d) {
            seen << d.metaObject()->className();
            return int(QDialog::Rejected);
        };
        QTest::keyClick(g, Qt::Key_S, Qt::ControlModifier);
        QTest::keyClick(g, Qt::Key_P, Qt::ControlModifier);
        QCOMPARE(seen, QStringList({"QFileDialog", "QPrintDialog"}));

        QTest::keyClick(g, Qt::Key_W, Qt::ControlModifier);
        QTRY_VERIFY(!graphs->graph());
    }

    // One series per kind, kinds sharing a colour included; index 7 is red.
    void one_series_per_kind_in_the_tables_colours() {
        fill(form->engine(), "x",
             {{"r", 0, 0, {1}, {1}},
              {"k", 1, 0, {2}, {2}},
              {"b", 2, 1, {3}, {3}},
              {"seven", 7, 0, {4}, {4}}});
        plot_buffers(form->engine()).plt_cnt = 4;
        TDraw_Graph* g = open_graph();
        QCOMPARE(g->Chart1->chart()->series().size(), 4);
        const int want[] = {0, 1, 2, 0};
        for (int s = 0; s < 4; ++s) {
            QCOMPARE(series(s)->color(), rgb(want[s]));
            QCOMPARE(series(s)->markerShape(), QScatterSeries::MarkerShapeRectangle);
            QCOMPARE(series(s)->markerSize(), 3.0);
        }
        QCOMPARE(attached_y(series(2)), g->Chart1->axis_of(AxisId::y2));
        QCOMPARE(attached_y(series(0)), g->Chart1->axis_of(AxisId::y1));
        QVERIFY(g->Chart1->axis_of(AxisId::y2)->isVisible());
    }

    void overflow_is_reported_once_per_kind() {
        fill(form->engine(), "x", {{"a", 0, 0, {1, 2, 3}, {1, 2, 3}}, {"b", 1, 0, {1}, {1}}});
        form->engine().settings.grf_cnt = 2;  // lowered after the points were stored
        open_graph();
        QCOMPARE(box_texts(), QStringList{"プロットデータがバッファーサイズを越えました"});
        QCOMPARE(boxes->shown[0].request.caption, std::string("ＱＶエラーメッセージ"));
        QCOMPARE(drawn(0), 2);
        QCOMPARE(drawn(1), 1);
    }

    // A logarithmic x axis from 1 to 1000; points it cannot show are counted.
    void log_axis_and_manual_range() {
        fill(form->engine(), "f", {{"a", 0, 0, {0, 1, 10, 100}, {1, 2, 3, 4}}});
        AxisSettings& a = graphs->axes;
        a.xlog = 1, a.xrm = 1, a.xmin = 1, a.xmax = 1000;
        a.yrm0 = 1, a.ymin0 = -10, a.ymax0 = 10;
        TDraw_Graph* g = open_graph();
        QVERIFY(shown_axis(AxisId::x).log);
        QCOMPARE(shown_axis(AxisId::x).min, 1.0);
        QCOMPARE(shown_axis(AxisId::x).max, 1000.0);
        QVERIFY(!shown_axis(AxisId::y1).log);
        QCOMPARE(shown_axis(AxisId::y1).min, -10.0);
        QCOMPARE(shown_axis(AxisId::y1).max, 10.0);
        // The chart shows the model's ticks.
        auto* labels = qobject_cast<QCategoryAxis*>(g->Chart1->axis_of(AxisId::x));
        QVERIFY(labels);
        QCOMPARE(labels->categoriesLabels(), (QStringList{"1", "10", "100", "1000"}));
        QCOMPARE(drawn(0), 3);
        QVERIFY(g->L_left_out->text().contains("1"));
    }

    // Clicking a point: the dialog shows its kind and values; blue and the
    // right axis re-plot it at once and stay for the next drawing.
    void click_replots_blue_on_the_right_axis() {
        fill(form->engine(), "t", {{"a", 0, 0, {3, 1, 2}, {30, 10, 20}}, {"b", 0, 0, {1}, {50}}});
        TDraw_Graph* g = open_graph();
        QString name, x, y, size;
        on_dialog = [&](QDialog& d) {
            auto& p = static_cast<TPColor&>(d);
            name = p.Edit_pn->text();
            x = p.Edit_x->text();
            y = p.Edit_y->text();
            size = p.Edit_psiz->text();
            if (!p.RB_red->isChecked() || !p.RB_left->isChecked()) return int(QDialog::Rejected);
            p.RB_blue->setChecked(true);
            p.RB_right->setChecked(true);
            p.Button_OK->click();
            return d.result();
        };
        // Drawn point 0 of kind a is x = 1, the buffer's second entry.
        click_point(0, 0);
        QCOMPARE(dialogs_run, 1);
        QCOMPARE(name, QString("a"));
        QCOMPARE(x, QString("1"));
        QCOMPARE(y, QString("10"));
        QCOMPARE(size, QString("3"));
        QCOMPARE(series(0)->color(), rgb(2));
        QCOMPARE(attached_y(series(0)), g->Chart1->axis_of(AxisId::y2));
        QCOMPARE(drawn(0), 3);
        QCOMPARE(drawn(1), 1);  // the kind sharing red keeps its points
        QCOMPARE(graphs->axes.yrm1, 0);
        const PlotSnapshot s = snapshot_plots(form->engine());
        QCOMPARE(s.kinds[0].color, 2);
        QCOMPARE(s.kinds[0].axis, 1);
        g->ReDraw->trigger();
        QCOMPARE(series(0)->color(), rgb(2));
        QCOMPARE(attached_y(series(0)), g->Chart1->axis_of(AxisId::y2));
    }

    // A size of 6 until the next drawing; the right axis's manual range is
    // stored back.
    void point_size_until_the_next_drawing() {
        fill(form->engine(), "t", {{"a", 0, 1, {1, 2}, {1, 2}}});
        graphs->axes.yrm1 = 1, graphs->axes.ymin1 = -4, graphs->axes.ymax1 = 4;
        TDraw_Graph* g = open_graph();
        on_dialog = [](QDialog& d) {
            auto& p = static_cast<TPColor&>(d);
            p.Edit_psiz->setText("6");
            p.Button_OK->click();
            return d.result();
        };
        click_point(0, 1);
        QCOMPARE(series(0)->markerSize(), 6.0);
        QCOMPARE(graphs->clk.pnt_size, 6);
        QCOMPARE(graphs->axes.yrm1, 1);
        QCOMPARE(graphs->axes.ymin1, -4.0);
        QCOMPARE(graphs->axes.ymax1, 4.0);
        g->ReDraw->trigger();
        QCOMPARE(series(0)->markerSize(), 3.0);
        QCOMPARE(graphs->clk.pnt_size, 3);
    }

    // Refused sizes keep the dialog open; the colour chosen still applies
    // after a cancel.
    void options_dialog_refusals() {
        fill(form->engine(), "t", {{"a", 0, 0, {1, 2}, {1, 2}}});
        open_graph();
        QList<int> results;
        on_dialog = [&](QDialog& d) {
            auto& p = static_cast<TPColor&>(d);
            p.RB_blue->setChecked(true);
            for (const char* bad : {"0", "abc", "-2"}) {
                p.Edit_psiz->setText(bad);
                p.Button_OK->click();
                results << d.result();
            }
            p.Button_Can->click();
            return d.result();
        };
        click_point(0, 0);
        QCOMPARE(box_texts(), (QStringList{"正の整数値を指定して下さい", "無効な数値です",
                                           "正の整数値を指定して下さい"}));
        QCOMPARE(boxes->shown[0].request.caption, std::string("警告"));
        QCOMPARE(boxes->shown[0].request.icon, Icon::Exclamation);
        QCOMPARE(results, (QList<int>{0, 0, 0}));
        QCOMPARE(series(0)->color(), rgb(2));
        QCOMPARE(series(0)->markerSize(), 3.0);
    }

    // A click after the buffers were emptied changes nothing.
    void click_after_clear_does_nothing() {
        fill(form->engine(), "t", {{"a", 0, 0, {1, 2}, {1, 2}}});
        open_graph();
        form->item(qv::cmd::plt_dat_clr)->trigger();
        QCOMPARE(snapshot_plots(form->engine()).kinds.size(), size_t(0));
        click_point(0, 0);
        QCOMPARE(dialogs_run, 0);
        QCOMPARE(series(0)->color(), rgb(0));
    }

    // The axis dialog from the graph window reads the automatic ranges and the
    // names per axis; its radio buttons act at once, Cancel keeps them.
    void axis_dialog_reads_the_chart() {
        fill(form->engine(), "t",
             {{"a", 0, 0, {0, 10}, {1, 5}},
              {"b", 1, 0, {0, 10}, {2, 3}},
              {"c", 2, 1, {0, 10}, {100, 200}}});
        TDraw_Graph* g = open_graph();
        const ChartAxis shown_x = g->shown().axis(AxisId::x);
        QString xmax, y1names, y2names, xlabel;
        bool edits_enabled = true;
        on_dialog = [&](QDialog& d) {
            auto& a = static_cast<TGAxis_Set&>(d);
            xmax = a.Edit_xmax->text();
            xlabel = a.Edit_xlabel->text();
            y1names = a.Edit_y1label->text();
            y2names = a.Edit_y2label->text();
            edits_enabled = a.Edit_xmax->isEnabled();
            a.RB_xlog->setChecked(true);
            a.RB_xrm->setChecked(true);
            a.Can_Button->click();
            return d.result();
        };
        g->Gset->trigger();
        QCOMPARE(dialogs_run, 1);
        QVERIFY(!edits_enabled);
        QCOMPARE(xlabel, QString("t"));
        QCOMPARE(y1names, QString("a, b"));
        QCOMPARE(y2names, QString("c"));
        QCOMPARE(graphs->axes.xmax, shown_x.max);
        QCOMPARE(graphs->axes.xmin, shown_x.min);
        QVERIFY(xmax.contains("E"));
        QCOMPARE(graphs->axes.xlog, 1);  // kept after Cancel
        QCOMPARE(graphs->axes.xrm, 1);
        // Redrawn afterwards with the choice; 0 cannot be drawn on a log axis.
        QVERIFY(shown_axis(AxisId::x).log);
    }

    // Choosing 手動設定 after the dialog read the automatic ranges keeps the
    // picture; a manual log x range of 1E+3 and 1 is drawn from 1 to 1000.
    void manual_range_from_the_automatic_one() {
        fill(form->engine(), "t", {{"a", 0, 0, {2, 30, 400}, {-1.5, 2, 7}}});
        TDraw_Graph* g = open_graph();
        const ChartDesc before = g->shown();
        on_dialog = [](QDialog& d) {
            auto& a = static_cast<TGAxis_Set&>(d);
            a.RB_xrm->setChecked(true);
            a.RB_yrm0->setChecked(true);
            a.Ok_Button->click();
            return d.result();
        };
        g->Gset->trigger();
        for (AxisId id : {AxisId::x, AxisId::y1}) {
            QVERIFY(g->shown().axis(id).manual);
            QCOMPARE(g->shown().axis(id).min, before.axis(id).min);
            QCOMPARE(g->shown().axis(id).max, before.axis(id).max);
        }
        on_dialog = [](QDialog& d) {
            auto& a = static_cast<TGAxis_Set&>(d);
            a.RB_xlog->setChecked(true);
            a.Edit_xmax->setText("1E+3");
            a.Edit_xmin->setText("1");
            a.Ok_Button->click();
            return d.result();
        };
        g->Gset->trigger();
        QVERIFY(shown_axis(AxisId::x).log);
        QCOMPARE(shown_axis(AxisId::x).min, 1.0);
        QCOMPARE(shown_axis(AxisId::x).max, 1000.0);
        QCOMPARE(drawn(0), 3);
    }

    // The options dialog opens on red for a colour value outside the table,
    // and on the clicked plot's axis.
    void options_dialog_opening() {
        ClickExchange clk;
        clk.clk_name = "v";
        clk.clk_x = 0.1;
        clk.clk_y = 1e-5;
        clk.clk_color = 0x123456;
        clk.clk_axis = 1;
        clk.pnt_size = 4;
        TPColor p(clk, form->host());
        QVERIFY(p.RB_red->isChecked());
        QVERIFY(p.RB_right->isChecked());
        QCOMPARE(p.Edit_pn->text(), QString("v"));
        QCOMPARE(p.Edit_x->text(), QString("0.1"));
        QCOMPARE(p.Edit_y->text(), QString("1E-5"));
        QCOMPARE(p.Edit_psiz->text(), QString("4"));
        QVERIFY(p.Edit_pn->isReadOnly());
        QCOMPARE(p.windowTitle(), QString("プロットオプション指定"));
    }

    // OK validates the six edits in order and stops at the first refusal;
    // Enter stores one edit while its axis has a manual range.
    void axis_dialog_refusals() {
        QList<int> results;
        on_dialog = [&](QDialog& d) {
            auto& a = static_cast<TGAxis_Set&>(d);
            a.RB_xrm->setChecked(true);
            a.Edit_xmax->setText("1E+3");
            QTest::keyClick(a.Edit_xmax, Qt::Key_Return);  // stored at once
            a.Edit_xmin->setText("1.000000000001");        // 14 characters
            a.Ok_Button->click();
            results << d.result();
            a.Edit_xmin->setText("abc");
            a.Ok_Button->click();
            results << d.result();
            a.Edit_xmin->setText("1");
            a.Edit_ymax0->setText("2");
            QTest::keyClick(a.Edit_ymax0, Qt::Key_Return);  // automatic range: not stored
            a.Ok_Button->click();
            results << d.result();
            return d.result();
        };
        form->item(qv::cmd::DGSet)->trigger();  // from the main window: no graph, no redraw
        QVERIFY(!graphs->graph());
        QCOMPARE(results, (QList<int>{0, 0, 1}));
        QCOMPARE(box_texts(), (QStringList{"1.000000000001", "abc"}));
        QCOMPARE(boxes->shown[0].request.caption, std::string("長すぎます"));
        QCOMPARE(boxes->shown[1].request.caption, std::string("不正な数値です"));
        QCOMPARE(boxes->shown[0].request.icon, Icon::None);
        QCOMPARE(graphs->axes.xmax, 1000.0);
        QCOMPARE(graphs->axes.xmin, 1.0);
        QCOMPARE(graphs->axes.ymax0, 2.0);  // stored by OK, automatic or not
        QCOMPARE(graphs->axes.xrm, 1);
    }

    // The main window's 設定 with the graph open does not redraw it.
    void main_window_axis_dialog_keeps_the_picture() {
        fill(form->engine(), "t", {{"a", 0, 0, {1, 2}, {1, 2}}});
        TDraw_Graph* g = open_graph();
        on_dialog = [](QDialog& d) {
            auto& a = static_cast<TGAxis_Set&>(d);
            a.RB_xlog->setChecked(true);
            a.Ok_Button->click();
            return d.result();
        };
        form->item(qv::cmd::DGSet)->trigger();
        QVERIFY(!shown_axis(AxisId::x).log);
        g->ReDraw->trigger();
        QVERIFY(shown_axis(AxisId::x).log);
    }

    // 画像保存 as PNG and SVG; a failure is reported and leaves no file.
    void save_and_print() {
        fill(form->engine(), "t", {{"a", 0, 0, {1, 2}, {1, 2}}, {"b", 2, 1, {1, 2}, {4, 3}}});
        TDraw_Graph* g = open_graph();
        QTemporaryDir dir;
        const QString png = dir.filePath("g.png"), svg = dir.filePath("g.svg");
        QVERIFY(g->save_image(png));
        const QImage img(png);
        QCOMPARE(img.size(), g->Chart1->size());
        QVERIFY(g->save_image(svg));
        QFile f(svg);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(f.readAll().contains("<svg"));
        QVERIFY(boxes->shown.empty());

        const QString missing = dir.filePath("no/such/dir/g.png");
        QVERIFY(!g->save_image(missing));
        QCOMPARE(boxes->shown.size(), size_t(1));
        QVERIFY(boxes->shown[0].request.text.starts_with("画像が保存できません"));
        QVERIFY(!QFileInfo::exists(missing));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 2);  // no stray temporary

        QPrinter printer;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath("g.pdf"));
        g->print_chart(printer);
        QVERIFY(QFileInfo(dir.filePath("g.pdf")).size() > 1000);
    }

    // The command line's --plot-image draws through draw_chart_file: at the
    // chart's size it gives the window's picture pixel for pixel.
    void file_drawing_is_the_windows_picture() {
        fill(form->engine(), "i",
             {{"y", 0, 0, {0, 1, 2}, {0, 2, 4}}, {"y*y", 2, 1, {0, 1, 2}, {0, 4, 16}}});
        TDraw_Graph* g = open_graph();
        g->show();
        QVERIFY(QTest::qWaitForWindowExposed(g));
        QCOMPARE(g->Chart1->size(), chart_view_size());
        QTemporaryDir dir;
        std::string error;
        QVERIFY(draw_chart_file(g->shown(), dir.filePath("cli.png").toStdString(), error));
        const QImage file(dir.filePath("cli.png"));
        const QImage window = g->Chart1->image().convertToFormat(file.format());
        QCOMPARE(file.size(), window.size());
        QVERIFY(file == window);
    }

    // The menu items 画像保存 and 印刷 / 印刷 through their dialogs: a name
    // without an extension takes the chosen filter's; a cancelled print
    // dialog prints nothing.
    void save_and_print_from_the_menu() {
        fill(form->engine(), "t", {{"a", 0, 0, {1, 2}, {1, 2}}});
        TDraw_Graph* g = open_graph();
        QTemporaryDir dir;
        QSize offered;
        int offered_dpi = 0;
        int filter = 0;
        // The file dialog, then the size dialog with the window's chart size.
        on_dialog = [&](QDialog& d) {
            if (auto* size = qobject_cast<TImage_Size*>(&d)) {
                offered = size->chosen_size();
                offered_dpi = size->chosen_dpi();
                size->Edit_width->setValue(900);
                size->Edit_height->setValue(500);
                size->Edit_dpi->setValue(200);
                return int(QDialog::Accepted);
            }
            auto& f = static_cast<QFileDialog&>(d);
            f.selectNameFilter(f.nameFilters().at(filter));
            f.selectFile(dir.filePath("chart"));
            return int(QDialog::Accepted);
        };
        g->Grf_Save->trigger();
        QCOMPARE(offered, g->Chart1->size());
        QVERIFY(offered_dpi > 0);
        const QImage png(dir.filePath("chart.png"));
        QCOMPARE(png.size(), QSize(900, 500));
        QCOMPARE(png.dotsPerMeterX(), qRound(200 / 0.0254));
        filter = 1;  // SVG
        g->Grf_Save->trigger();
        QVERIFY(QFileInfo::exists(dir.filePath("chart.svg")));
        QCOMPARE(dialogs_run, 4);

        int answer = QDialog::Rejected;
        on_dialog = [&](QDialog& d) {
            QPrinter* printer = static_cast<QPrintDialog&>(d).printer();
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(dir.filePath("menu.pdf"));
            return answer;
        };
        g->Print->trigger();
        QVERIFY(!QFileInfo::exists(dir.filePath("menu.pdf")));
        answer = QDialog::Accepted;
        g->Print->trigger();
        QVERIFY(QFileInfo(dir.filePath("menu.pdf")).size() > 1000);
        QCOMPARE(dialogs_run, 6);
    }

    // A drag with the left button zooms to its rectangle, arrow keys pan,
    // the wheel zooms about the pointer, Home and a double click return to
    // the full view; the axis dialog reads the range in view.
    void zoom_pan_and_reset() {
        fill(form->engine(), "t",
             {{"a", 0, 0, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}}});
        TDraw_Graph* g = open_graph();
        GraphChartView* view = g->Chart1;
        const ChartAxis full = shown_axis(AxisId::x);
        const QPoint from = view->position_of(0, 2), to = view->position_of(0, 5);
        mouse(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        mouse(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
        mouse(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
        QCOMPARE(dialogs_run, 0);  // a drag from a point zooms, it opens no dialog
        const ChartAxis zoomed = shown_axis(AxisId::x);
        QVERIFY(zoomed.zoomed);
        // The rectangle's ends within a pixel.
        const double pixel = (full.max - full.min) / view->chart()->plotArea().width();
        QVERIFY(std::fabs(zoomed.min - 2) <= 2 * pixel);
        QVERIFY(std::fabs(zoomed.max - 5) <= 2 * pixel);
        QVERIFY(std::fabs(shown_axis(AxisId::y1).min - 2) <= 0.1);
        QVERIFY(std::fabs(shown_axis(AxisId::y1).max - 5) <= 0.1);
        QVERIFY(!shown_axis(AxisId::x).ticks.empty());

        QTest::keyClick(view, Qt::Key_Right);
        const double width = zoomed.max - zoomed.min;
        QVERIFY(std::fabs(shown_axis(AxisId::x).min - (zoomed.min + width / 10)) < 1e-9);
        QTest::keyClick(view, Qt::Key_Left);
        QVERIFY(std::fabs(shown_axis(AxisId::x).min - zoomed.min) < 1e-9);

        // The wheel keeps the value under the pointer where it is.
        const QPoint at = view->position_of(0, 3);
        const double before_u = shown_axis(AxisId::x).unit(3);
        QWheelEvent wheel(at, view->viewport()->mapToGlobal(at), QPoint(), QPoint(0, 120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(view->viewport(), &wheel);
        const ChartAxis wheeled = shown_axis(AxisId::x);
        QVERIFY(wheeled.max - wheeled.min < width * 0.81);
        QVERIFY(std::fabs(wheeled.unit(3) - before_u) < 0.01);

        // The axis dialog shows and stores the range in view.
        on_dialog = [](QDialog&) { return int(QDialog::Rejected); };
        g->Gset->trigger();
        QCOMPARE(graphs->axes.xmin, wheeled.min);
        QCOMPARE(graphs->axes.xmax, wheeled.max);

        // 設定 redraws in full; zoom again, then Home and a double click reset.
        QVERIFY(view->zoom_to(QRect(from, to)));
        QTest::keyClick(view, Qt::Key_Home);
        QVERIFY(!shown_axis(AxisId::x).zoomed);
        QCOMPARE(shown_axis(AxisId::x).min, full.min);
        QVERIFY(view->zoom_to(QRect(from, to)));
        const QPoint empty = view->mapFromScene(
            view->chart()->mapToScene(view->chart()->plotArea().topLeft() + QPointF(3, 3)));
        mouse(QEvent::MouseButtonDblClick, empty, Qt::LeftButton, Qt::LeftButton);
        QVERIFY(!shown_axis(AxisId::x).zoomed);
        QCOMPARE(shown_axis(AxisId::x).max, full.max);
    }

    // The values under the mouse in the status line; a click picks the
    // nearest point within 8 pixels, none farther.
    void readout_and_nearest_point() {
        fill(form->engine(), "t",
             {{"a", 0, 0, {0, 1, 2, 3, 4}, {0, 10, 20, 30, 40}}, {"b", 2, 1, {0, 4}, {5, 6}}});
        TDraw_Graph* g = open_graph();
        GraphChartView* view = g->Chart1;
        mouse(QEvent::MouseMove, view->position_of(0, 3), Qt::NoButton, Qt::NoButton);
        const QStringList parts = g->L_coord->text().split(' ', Qt::SkipEmptyParts);
        // "x = 3   y1 = 30   y2 = 5.5"
        QCOMPARE(parts.size(), 9);
        QCOMPARE(parts[0], QString("x"));
        QCOMPARE(parts[3], QString("y1"));
        QCOMPARE(parts[6], QString("y2"));
        const double px = (shown_axis(AxisId::x).max - shown_axis(AxisId::x).min) /
                          view->chart()->plotArea().width();
        const double py = (shown_axis(AxisId::y1).max - shown_axis(AxisId::y1).min) /
                          view->chart()->plotArea().height();
        QVERIFY(std::fabs(parts[2].toDouble() - 3) <= px);
        QVERIFY(std::fabs(parts[5].toDouble() - 30) <= py);
        mouse(QEvent::MouseMove, QPoint(2, 2), Qt::NoButton, Qt::NoButton);
        QCOMPARE(g->L_coord->text(), QString());  // outside the plot area

        QString x;
        on_dialog = [&](QDialog& d) {
            x = static_cast<TPColor&>(d).Edit_x->text();
            return int(QDialog::Rejected);
        };
        const struct {
            QPoint offset;
            bool opens;
        } clicks[] = {
            {{6, 0}, true}, {{0, -7}, true}, {{5, 5}, true}, {{9, 0}, false}, {{7, 7}, false}};
        for (const auto& c : clicks) {
            dialogs_run = 0;
            x.clear();
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                              view->position_of(0, 2) + c.offset);
            QCOMPARE(dialogs_run, c.opens ? 1 : 0);
            if (c.opens) QCOMPARE(x, QString("2"));
        }
    }

    // A manual range the axis cannot show is drawn automatic and said so in
    // the panel; the stored setting stays.
    void unusable_manual_range_is_said() {
        fill(form->engine(), "t", {{"a", 0, 0, {1, 2}, {1, 2}}});
        graphs->axes.xrm = 1, graphs->axes.xmin = 5, graphs->axes.xmax = 1;
        TDraw_Graph* g = open_graph();
        QVERIFY(g->L_range->text().startsWith("手動範囲が不正なため自動設定で描きました"));
        QVERIFY(g->L_range->text().contains("Ｘ軸"));
        QCOMPARE(graphs->axes.xmin, 5.0);
        QCOMPARE(graphs->axes.xrm, 1);
        graphs->axes.xrm = 0;
        g->ReDraw->trigger();
        QCOMPARE(g->L_range->text(), QString());
    }

    // A warning of the plot-options dialog belongs to that dialog, not to
    // the main window.
    void dialog_boxes_belong_to_their_dialog() {
        fill(form->engine(), "t", {{"a", 0, 0, {1, 2}, {1, 2}}});
        open_graph();
        bool owned = false;
        on_dialog = [&](QDialog& d) {
            d.setModal(true);
            d.show();
            auto& p = static_cast<TPColor&>(d);
            p.Edit_psiz->setText("abc");
            p.Button_OK->click();
            owned = !boxes->shown.empty() && boxes->shown.back().request.owner == &d;
            d.hide();
            return int(QDialog::Rejected);
        };
        click_point(0, 0);
        QCOMPARE(box_texts(), QStringList{"無効な数値です"});
        QVERIFY(owned);
    }

    // The 表示 menu: lines and a legend, off at first; a kept point size
    // survives the next drawing.
    void view_menu_options() {
        fill(form->engine(), "t", {{"a", 0, 0, {1, 2, 3}, {1, 4, 2}}});
        TDraw_Graph* g = open_graph();
        QVERIFY(!g->shown().lines);
        QVERIFY(!g->Chart1->chart()->legend()->isVisible());
        g->View_Lines->trigger();
        g->View_Legend->trigger();
        QVERIFY(g->shown().lines);
        QVERIFY(g->Chart1->chart()->legend()->isVisible());
        g->ReDraw->trigger();
        QVERIFY(g->shown().lines);

        g->View_Keep_Size->trigger();
        on_dialog = [](QDialog& d) {
            auto& p = static_cast<TPColor&>(d);
            p.Edit_psiz->setText("6");
            p.Button_OK->click();
            return d.result();
        };
        click_point(0, 0);
        g->ReDraw->trigger();
        QCOMPARE(g->shown().series[0].point_size, 6);
        QCOMPARE(series(0)->markerSize(), 6.0);
        g->View_Keep_Size->trigger();  // off: the default size at every drawing
        g->ReDraw->trigger();
        QCOMPARE(g->shown().series[0].point_size, 3);
    }
};

QTEST_MAIN(GraphWindowTest)
#include "graph_window_test.moc"
