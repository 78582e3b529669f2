// SPDX-License-Identifier: GPL-3.0-or-later
// The output-data window TOut_Data (データ) and OutDataWindows, which owns it
// and serves the main window's command データ.
#pragma once

#include <functional>
#include <memory>

#include <QMainWindow>
#include <QPointer>
#include <QStringList>

#include "core/engine.h"
#include "graph/data_file.h"
#include "graph/output_table.h"
#include "ui/draw_graph.h"

class QAction;
class QLabel;
class QMenu;
class QPrinter;
class QTableView;

namespace qv {

class QtHost;
class OutTableModel;
class TOut_Data;

// The dialog filters of the data files ("CSVファイル|*.CSV|...") in the form
// QFileDialog takes, each pattern also in lower case ("CSVファイル (*.CSV
// *.csv)"), "*.*" as "*" so names without a dot are listed too.
QStringList file_dialog_filters(const char* filters);

// The separator a file chosen in the open dialog is read with: filter 0 comma,
// 1 blank; with the all-files filter a name ending in .TXT (any case) is read
// blank-separated, any other comma-separated.
DataSep separator_of(int filter_index, const QString& path);

// The output-data window of a session, while it is open, and the command
// データ(&D).
class OutDataWindows : public QObject {
    Q_OBJECT
  public:
    OutDataWindows(Engine& e, QtHost& host, QWidget* main_window);
    ~OutDataWindows() override;

    Engine& engine() { return e_; }
    QtHost& host() { return host_; }

    // Open window, or nullptr (dat_open 0).
    TOut_Data* window() const { return window_; }

    // Dialogs (file, print) are run through r; tests answer them.
    void set_dialog_runner(DialogRunner r) { runner_ = std::move(r); }
    int run_dialog(QDialog& d);

    // True while a run's worker may write the plot buffers.
    void set_run_active(std::function<bool()> f) { run_active_ = std::move(f); }
    bool run_active() const { return run_active_ && run_active_(); }

    // The path chosen in the last open or save dialog; the next dialog starts
    // in its folder.
    QString dat_path;

  public slots:
    // データ: creates the window (which fills the table) on first use, else
    // only shows and raises it.
    void Data1Click();

  private:
    Engine& e_;
    QtHost& host_;
    QWidget* main_;
    QPointer<TOut_Data> window_;
    DialogRunner runner_;
    std::function<bool()> run_active_;
};

class TOut_Data : public QMainWindow {
    Q_OBJECT
  public:
    TOut_Data(OutDataWindows& owner, QWidget* parent = nullptr);
    ~TOut_Data() override;

    QMenu *File1, *Edit1, *Print1;
    QAction *Open1, *Save1, *read, *Exit1, *Copy1, *printtset, *Print2;
    QLabel* L_File_Name;
    QLabel *Label_max, *Label_min, *Label_dcnt, *Label_name;
    QTableView* StringGrid1;

    // The table shown now.
    const OutputTable& table() const { return table_; }
    // The text of grid cell (col, row) as shown: row 0 is the header row,
    // column 0 the row-number column (the grid's fixed row and column).
    QString cell(int col, int row) const;

    // The grid as tab-separated text, as copied to the clipboard.
    QString clipboard_text() const;
    // Prints the table on printer, the name row repeated on every page.
    void print_table(QPrinter& printer);

  public slots:
    void Open1Click();
    void Save1Click();
    void readClick();
    void Exit1Click();
    void Copy1Click();
    void printtsetClick();
    void Print2Click();
    // A click on grid cell (col, row): the column's statistics; nothing stays
    // selected.
    void StringGrid1SelectCell(int col, int row);

  private:
    // Whether showing a table sets the column widths from its longest cells.
    enum class Widths { Keep, Fit };
    // 更新 and the creation: the table over the plot buffers.
    void fill_from_buffers(Widths widths);
    void show_table(OutputTable t, Widths widths);
    void show_stats(int col);
    void show_file_name();
    bool eventFilter(QObject* watched, QEvent* event) override;

    OutDataWindows& owner_;
    OutputTable table_;
    OutTableModel* model_ = nullptr;
    QString corner_;  // cell (0, 0)
    std::unique_ptr<QPrinter> printer_;
};

}  // namespace qv
