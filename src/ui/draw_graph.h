// SPDX-License-Identifier: GPL-3.0-or-later
// The graph window TDraw_Graph and GraphWindows, which owns it with the axis
// settings and serves the main window's graph commands.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include <QMainWindow>
#include <QPointer>

#include "core/engine.h"
#include "graph/axis_settings.h"
#include "graph/graph_model.h"
#include "ui/pcolor.h"

class QAction;
class QDialog;
class QLabel;
class QMenu;
class QPrinter;

namespace qv {

class GraphChartView;
class QtHost;
class TDraw_Graph;

// Runs a modal dialog and returns its result; tests answer the dialogs
// through one of their own.
using DialogRunner = std::function<int(QDialog&)>;

// The graph state of a session: the axis settings, the window while it is
// open, and the main window's commands 描画, 設定 and グラフ・データクリア.
class GraphWindows : public QObject {
    Q_OBJECT
  public:
    GraphWindows(Engine& e, QtHost& host, QWidget* main_window);
    ~GraphWindows() override;

    Engine& engine() { return e_; }
    QtHost& host() { return host_; }
    AxisSettings axes;
    ClickExchange clk;
    // Choices of the graph window's 表示 menu, kept while the session lasts;
    // all off by default, as the window first draws.
    bool lines = false;                     // lines join each kind's points in x order
    bool legend = false;                    // a legend of the kinds
    bool keep_sizes = false;                // point sizes chosen by a click stay for later drawings
    std::map<std::string, int> kept_sizes;  // by the kind's name

    // Open graph window, or nullptr (grf_open 0).
    TDraw_Graph* graph() const { return graph_; }

    void set_dialog_runner(DialogRunner r) { runner_ = std::move(r); }
    int run_dialog(QDialog& d);

  public slots:
    // 描画: creates and draws the window on first use, else only raises it.
    void Draw();
    // 設定: the axis dialog, without a redraw.
    void DGSet();
    // グラフ・データクリア: empties the plot buffers.
    void plt_dat_clr();

  private:
    Engine& e_;
    QtHost& host_;
    QWidget* main_;
    QPointer<TDraw_Graph> graph_;
    DialogRunner runner_;
};

class TDraw_Graph : public QMainWindow {
    Q_OBJECT
  public:
    TDraw_Graph(GraphWindows& owner, QWidget* parent = nullptr);
    ~TDraw_Graph() override;

    QMenu *Grf_Print, *Grf_View;
    QAction *Gset, *ReDraw, *Prtset, *Print, *Grf_Save, *Grf_Exit;
    QAction *View_Reset, *View_Lines, *View_Legend, *View_Keep_Size;
    QLabel* L_DF_Name;
    QLabel* L_left_out;  // points a log axis cannot show
    QLabel* L_range;     // manual ranges drawn automatic
    QLabel* L_coord;     // the values under the mouse, in the status line
    GraphChartView* Chart1;

    // A full drawing from the plot buffers under the axis settings.
    void draw();
    // What the chart shows now.
    const ChartDesc& shown() const;

    // Prints the chart on printer, within the page margins 15, 21, 15, 21 percent.
    void print_chart(QPrinter& printer);
    // Saves the picture (at size, when given, with dpi recorded); reports a
    // failure in a box. False when it failed.
    bool save_image(const QString& path, QSize size = {}, int dpi = 0);

  public slots:
    void GsetClick();
    void ReDrawClick();
    void PrtsetClick();
    void PrintClick();
    void Grf_SaveClick();
    void Grf_ExitClick();
    // A click on drawn point p of series s.
    void Chart1ClickSeries(int s, int p);

  private:
    void show_notes();

    GraphWindows& owner_;
    AxisSettings drawn_axes_;  // the settings of the last full drawing
    std::unique_ptr<QPrinter> printer_;
};

}  // namespace qv
