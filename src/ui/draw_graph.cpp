// SPDX-License-Identifier: GPL-3.0-or-later
// The graph window, its menu and its click on a point; the main window's
// graph commands.
#include "ui/draw_graph.h"

#include <algorithm>
#include <cmath>

#include <QAction>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>
#include <QStatusBar>
#include <QVBoxLayout>

#include "graph/plot_buffers.h"
#include "ui/gaxis_set.h"
#include "ui/graph_chart.h"
#include "ui/image_size.h"
#include "ui/labels.h"
#include "ui/own_window.h"
#include "ui/qt_host.h"

namespace qv {

namespace {

QAction* bar_item(QMenuBar* bar, const char* name, const char* text) {
    QAction* a = bar->addAction(u8(text));
    a->setObjectName(QString::fromLatin1(name));
    return a;
}

// Print margins in percent of the page: left, top, right, bottom.
constexpr double margin_left = 0.15, margin_top = 0.21, margin_right = 0.15, margin_bottom = 0.21;

}  // namespace

// --- GraphWindows

GraphWindows::GraphWindows(Engine& e, QtHost& host, QWidget* main_window)
    : QObject(main_window), e_(e), host_(host), main_(main_window) {
    setObjectName(QStringLiteral("GraphWindows"));
}

GraphWindows::~GraphWindows() {
    delete graph_.data();
}

int GraphWindows::run_dialog(QDialog& d) {
    return runner_ ? runner_(d) : d.exec();
}

void GraphWindows::Draw() {
    if (!graph_) {
        graph_ = new TDraw_Graph(*this, main_);
        center_on_screen(graph_);
    }
    bring_to_front(graph_);
}

void GraphWindows::DGSet() {
    const PlotSnapshot plots = snapshot_plots(e_);
    TGAxis_Set dialog(axes, plots, graph_ ? &graph_->shown() : nullptr, host_, main_);
    run_dialog(dialog);
}

void GraphWindows::plt_dat_clr() {
    qv::plt_dat_clr(e_);
}

// --- TDraw_Graph

TDraw_Graph::TDraw_Graph(GraphWindows& owner, QWidget* parent)
    : QMainWindow(parent, Qt::Window), owner_(owner) {
    setObjectName(QStringLiteral("Draw_Graph"));
    setWindowTitle(u8("グラフ"));
    setAttribute(Qt::WA_DeleteOnClose);

    QMenuBar* bar = menuBar();
    Gset = bar_item(bar, "Gset", "設定");
    ReDraw = bar_item(bar, "ReDraw", "再描画");
    Grf_Print = bar->addMenu(u8("印刷"));
    Grf_Print->setObjectName(QStringLiteral("Grf_Print"));
    Prtset = menu_item(Grf_Print, "Prtset", "設定");
    Print = menu_item(Grf_Print, "Print", "印刷");
    Grf_Save = bar_item(bar, "Grf_Save", "画像保存");
    Grf_View = bar->addMenu(u8("表示"));
    Grf_View->setObjectName(QStringLiteral("Grf_View"));
    View_Reset = menu_item(Grf_View, "View_Reset", "全体表示");
    Grf_View->addSeparator();
    auto toggle = [&](const char* name, const char* text, bool on) {
        QAction* a = menu_item(Grf_View, name, text);
        a->setCheckable(true);
        a->setChecked(on);
        return a;
    };
    View_Lines = toggle("View_Lines", "線で結ぶ", owner_.lines);
    View_Legend = toggle("View_Legend", "凡例", owner_.legend);
    View_Keep_Size = toggle("View_Keep_Size", "点サイズを保持", owner_.keep_sizes);
    Grf_Exit = bar_item(bar, "Grf_Exit", "終了");
    // The menu bar's captions carry no mnemonics; these keys reach the
    // commands from the keyboard (F5 as 更新 of the output-data window).
    ReDraw->setShortcut(QKeySequence::Refresh);
    Print->setShortcut(QKeySequence::Print);
    Grf_Save->setShortcut(QKeySequence::Save);
    Grf_Exit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_W));
    connect(Gset, &QAction::triggered, this, &TDraw_Graph::GsetClick);
    connect(ReDraw, &QAction::triggered, this, &TDraw_Graph::ReDrawClick);
    connect(Prtset, &QAction::triggered, this, &TDraw_Graph::PrtsetClick);
    connect(Print, &QAction::triggered, this, &TDraw_Graph::PrintClick);
    connect(Grf_Save, &QAction::triggered, this, &TDraw_Graph::Grf_SaveClick);
    connect(Grf_Exit, &QAction::triggered, this, &TDraw_Graph::Grf_ExitClick);
    connect(View_Reset, &QAction::triggered, this, [this] { Chart1->reset_zoom(); });
    connect(View_Lines, &QAction::toggled, this, [this](bool on) {
        owner_.lines = on;
        draw();
    });
    connect(View_Legend, &QAction::toggled, this, [this](bool on) {
        owner_.legend = on;
        draw();
    });
    connect(View_Keep_Size, &QAction::toggled, this, [this](bool on) {
        owner_.keep_sizes = on;
        if (!on) owner_.kept_sizes.clear();
    });

    auto* client = new QWidget(this);
    auto* lay = new QVBoxLayout(client);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    auto* panel = new QWidget(client);
    panel->setFixedHeight(graph_panel_height);
    auto* panel_lay = new QHBoxLayout(panel);
    panel_lay->setContentsMargins(6, 0, 6, 0);
    panel_lay->addWidget(make_label(nullptr, u8("データファイル名"), panel));
    L_DF_Name = make_label("L_DF_Name", QString(), panel);
    panel_lay->addWidget(L_DF_Name, 1);
    L_left_out = make_label("L_left_out", QString(), panel);
    panel_lay->addWidget(L_left_out);
    L_range = make_label("L_range", QString(), panel);
    panel_lay->addWidget(L_range);
    lay->addWidget(panel);
    Chart1 = new GraphChartView(client);
    Chart1->setMinimumSize(200, 150);
    lay->addWidget(Chart1, 1);
    setCentralWidget(client);
    connect(Chart1, &GraphChartView::point_clicked, this, &TDraw_Graph::Chart1ClickSeries);
    L_coord = make_label("L_coord", QString(), this);
    statusBar()->addWidget(L_coord, 1);
    connect(Chart1, &GraphChartView::coordinates_changed, L_coord, &QLabel::setText);

    // The client area between the menu bar and the status line is 680 x 422.
    resize(graph_client_width,
           graph_client_height + menuBar()->sizeHint().height() + statusBar()->sizeHint().height());
    draw();
}

TDraw_Graph::~TDraw_Graph() = default;

const ChartDesc& TDraw_Graph::shown() const {
    return Chart1->desc();
}

void TDraw_Graph::draw() {
    Engine& e = owner_.engine();
    Chart1->release_points();
    PlotSnapshot plots = snapshot_plots(e);
    L_DF_Name->setText(QString::fromStdString(plots.dat_fname));
    drawn_axes_ = owner_.axes;
    // The description keeps the snapshot's values and draws from them.
    ChartDesc d = build_chart(std::move(plots), drawn_axes_, e.settings.grf_cnt);
    d.lines = owner_.lines;
    d.legend = owner_.legend;
    owner_.clk.pnt_size = default_point_size;
    if (owner_.keep_sizes) {
        for (ChartSeries& s : d.series)
            if (auto k = owner_.kept_sizes.find(s.name); k != owner_.kept_sizes.end())
                s.point_size = k->second;
    }
    for (size_t k = 0; k < d.overflow_kinds.size(); ++k) {
        owner_.host().message_box("プロットデータがバッファーサイズを越えました",
                                  "ＱＶエラーメッセージ", Buttons::Ok, Icon::None, Answer::Ok);
    }
    const bool any = std::any_of(d.series.begin(), d.series.end(),
                                 [](const ChartSeries& s) { return !s.kept.empty(); });
    Chart1->show_chart(std::move(d), drawn_axes_);
    if (any) mark_plot_data(e);
    show_notes();
}

void TDraw_Graph::show_notes() {
    const ChartDesc& d = shown();
    L_left_out->setText(d.left_out > 0 ? u8("描けない点 %1 個を省きました").arg(d.left_out)
                                       : QString());
    L_range->setText(u8(range_note(d)));
}

void TDraw_Graph::GsetClick() {
    const PlotSnapshot plots = snapshot_plots(owner_.engine());
    TGAxis_Set dialog(owner_.axes, plots, &shown(), owner_.host(), this);
    owner_.run_dialog(dialog);
    draw();
}

void TDraw_Graph::ReDrawClick() {
    draw();
}

void TDraw_Graph::Chart1ClickSeries(int s, int p) {
    const ChartDesc& d = Chart1->desc();
    if (s < 0 || static_cast<size_t>(s) >= d.series.size()) return;
    const ChartSeries& ser = d.series[static_cast<size_t>(s)];
    if (p < 0 || static_cast<size_t>(p) >= ser.points.size()) return;

    ClickExchange& clk = owner_.clk;
    clk.clk_axis = ser.axis;
    clk.clk_color = color_table[static_cast<size_t>(ser.color)].value;
    clk.clk_name = ser.name;
    Engine& e = owner_.engine();
    const PlotSnapshot now = snapshot_plots(e);
    const std::optional<int> kind = clicked_kind(now, ser);
    if (!kind) return;
    // The clicked point's own values, whatever the order of the kind's x.
    clk.clk_x = ser.points[static_cast<size_t>(p)].x;
    clk.clk_y = ser.points[static_cast<size_t>(p)].y;

    TPColor dialog(clk, owner_.host(), this);
    owner_.run_dialog(dialog);

    const int color = color_index_of_value(clk.clk_color);
    ChartDesc next = d;
    replot_series(next, static_cast<size_t>(s), now.kinds[static_cast<size_t>(*kind)], color,
                  clk.clk_axis, clk.pnt_size, e.settings.grf_cnt, drawn_axes_);
    Chart1->show_chart(std::move(next), drawn_axes_);
    store_right_range(shown(), owner_.axes);
    set_kind_style(e, *kind, clk.clk_name, color, clk.clk_axis);
    if (owner_.keep_sizes) owner_.kept_sizes[clk.clk_name] = clk.pnt_size;
    show_notes();
}

void TDraw_Graph::print_chart(QPrinter& printer) {
    QPainter painter(&printer);
    const QRect page = painter.viewport();
    const QRect target(page.x() + static_cast<int>(page.width() * margin_left),
                       page.y() + static_cast<int>(page.height() * margin_top),
                       static_cast<int>(page.width() * (1.0 - margin_left - margin_right)),
                       static_cast<int>(page.height() * (1.0 - margin_top - margin_bottom)));
    Chart1->render(&painter, target, Chart1->viewport()->rect(), Qt::KeepAspectRatio);
}

bool TDraw_Graph::save_image(const QString& path, QSize size, int dpi) {
    QString why;
    if (save_chart(*Chart1, path, why, size, dpi)) return true;
    owner_.host().message_box(u8("画像が保存できません: %1").arg(why).toStdString(),
                              "ＱＶエラーメッセージ", Buttons::Ok, Icon::Error, Answer::Ok);
    return false;
}

void TDraw_Graph::PrtsetClick() {
    if (!printer_) printer_ = std::make_unique<QPrinter>();
    QPageSetupDialog dialog(printer_.get(), this);
    owner_.run_dialog(dialog);
}

void TDraw_Graph::PrintClick() {
    if (!printer_) printer_ = std::make_unique<QPrinter>();
    QPrintDialog dialog(printer_.get(), this);
    if (owner_.run_dialog(dialog) == QDialog::Accepted) print_chart(*printer_);
}

void TDraw_Graph::Grf_SaveClick() {
    QFileDialog dialog(this, u8("画像保存"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters({u8("PNG画像 (*.png)"), u8("SVG画像 (*.svg)")});
    if (owner_.run_dialog(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    QString path = dialog.selectedFiles().front();
    // A name without an extension takes that of the chosen filter.
    const bool svg_filter = dialog.selectedNameFilter().contains(QStringLiteral("*.svg"));
    if (!path.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive) &&
        !path.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive)) {
        path += svg_filter ? QStringLiteral(".svg") : QStringLiteral(".png");
    }
    const int screen_dpi =
        screen() ? static_cast<int>(std::lround(screen()->logicalDotsPerInch())) : 96;
    TImage_Size size(Chart1->size(), screen_dpi, this);
    if (owner_.run_dialog(size) != QDialog::Accepted) return;
    save_image(path, size.chosen_size(), size.chosen_dpi());
}

void TDraw_Graph::Grf_ExitClick() {
    close();
}

}  // namespace qv
