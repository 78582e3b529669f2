// SPDX-License-Identifier: GPL-3.0-or-later
// TForm_Main, the main window, with its command table.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <QMainWindow>

#include "core/engine.h"
#include "script/run_control.h"
#include "ui/command_table.h"
#include "ui/dialogs.h"
#include "ui/param_area_view.h"
#include "ui/qt_host.h"

class QDragEnterEvent;
class QDropEvent;
class QKeyEvent;
class QPrinter;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QSplitter;
class QStatusBar;
class QToolBar;

namespace qv {

class CalcHistory;
class GraphWindows;
class THelp_Window;
class RunView;

// The main window's commands, in the order of its command table.
namespace cmd {
enum : int {
    Read_Seq,
    Read_Para,
    Rd_Exe,
    Save_ovr,
    Save_Seq,
    Save_Para,
    PrintSet,
    Print1,
    Exit1,
    Cut,
    Copy,
    Paste,
    Seq_Clr,
    Seq_Ins,
    Para_Clr,
    Para_Del,
    Pop2_psort,
    Calc,
    Step,
    Exe,
    Exe_pause,
    Exe_restart,
    Exe_Cancel,
    Draw,
    DGSet,
    plt_dat_clr,
    Data1,
    Setting,
    Font1,
    Help1,
    Pop1_Forming,
    Pop1_subst,
    Pop1_sqcpoy,
    Pop1_cb_disp,
    Pop1_lnsolv,
    History1,
    Hist_Clr,
    Focus_Seq,
    Focus_Data,
    Focus_Para,
    count
};
}  // namespace cmd

// The main window: the expression box and the result box, the expression data
// and the parameter area side by side, the menus, the toolbar and the status
// bar. It owns the engine of the session, the host the engine talks to and the
// run control whose worker runs the expression data. Its commands come from
// one table (form_main_table.cpp); those not built yet are shown disabled.
class TForm_Main : public QMainWindow {
    Q_OBJECT
  public:
    explicit TForm_Main(QWidget* parent = nullptr);
    ~TForm_Main() override;

    Engine& engine() { return *engine_; }
    QtHost& host() { return *host_; }
    ParamAreaView& param_view() { return *param_view_; }
    RunControl& run_control() { return *run_; }
    CommandSet& commands() { return *commands_; }
    QString status_text() const;  // the simple text of StatusBar1
    CalcHistory& history() { return *history_; }

    // A command's controls (null where it has none).
    QAction* item(int command) const { return (*commands_)[command].item; }
    QToolButton* button(int command) const { return (*commands_)[command].button; }
    QAction* popup_item(int command) const { return (*commands_)[command].popup; }

    QLineEdit* edit_seq() const { return Edit_Seq; }
    QLineEdit* edit_val() const { return Edit_Val; }
    QPlainTextEdit* rich_edit_seq() const { return RichEdit_seq; }
    QPlainTextEdit* memo_para() const { return Memo_para; }
    QLabel* label_seq() const { return Label_seq; }
    QLabel* label_val() const { return Label_val; }
    QLabel* label_sts() const { return Label_sts; }
    QLabel* l_file_name() const { return L_File_Name; }
    QLabel* l_pf_name() const { return L_PF_Name; }
    QLabel* status_label_text() const { return status_text_; }
    QMenu* popup_menu1() const { return PopupMenu1; }
    QMenu* popup_menu2() const { return PopupMenu2; }
    QToolBar* tool_bar() const { return ToolBar1; }

    // The standard dialogs the commands show; tests replace them.
    Dialogs& dialogs() { return dialogs_; }
    QPrinter& printer();

    // The current expression-data file (empty before the first read or save).
    const QString& current_file() const { return current_file_; }

    // Reads an expression-data file as the read command does after its
    // dialog (the command line, a dropped file); false when it cannot be read.
    // refused: some size setting of the file was above its limit (kept, and
    // shown in a box).
    bool load_seq_file(const QString& path, bool* refused = nullptr);
    // The program's arguments: one optional expression-data file, read at
    // start (relative to the current directory).
    void open_start_file(const QStringList& args);
    // Reads a parameter file into the parameter area.
    bool load_par_file(const QString& path);
    // Shows a page of the manual in the help window, made on first use;
    // false (reported) when the manual is not found.
    bool show_help(const QString& page);
    THelp_Window* help_window() const { return help_window_.get(); }

    // Prints the expression data with the file's name as the title.
    void print_seq(QPrinter& printer);

  public slots:
    void CalcClick();
    void TB_calcClick();
    void EditCut1Execute();
    void EditCopy1Execute();
    void EditPaste1Execute();
    void Pop2_psortClick();
    void Exit1Click();

    // The graph window's commands.
    void DrawClick();
    void DGSetClick();
    void plt_dat_clrClick();

    // Files, printing and the areas.
    void Read_SeqClick();
    void Read_ParaClick();
    void Rd_ExeClick();
    void Save_ovrClick();
    void Save_SeqClick();
    void Save_ParaClick();
    void PrintSetClick();
    void Print1Click();
    void Font1Click();
    void Seq_ClrClick();
    void Seq_InsClick();
    void Para_ClrClick();
    void Para_DelClick();
    void SettingClick();
    void Help1Click();  // the manual's contents

    // The calculation history: its list, and emptying it.
    void History1Click();
    void Hist_ClrClick();
    // The focus keys: 式, 式データ, パラメータ.
    void Focus_SeqClick();
    void Focus_DataClick();
    void Focus_ParaClick();

    // The run of the expression data: F4, F5, F6, F7, F8.
    void StepClick();
    void ExeClick();
    void Exe_pauseClick();
    void Exe_restartClick();
    void Exe_CancelClick();

    // The symbolic commands of PopupMenu1 (symbolic_commands.cpp).
    void Pop1_FormingClick();
    void Pop1_lnsolvClick();
    void Pop1_sqcpoyClick();
    void Pop1_cb_dispClick();
    void Pop1_substClick();

    // After the settings dialog has closed: the last result in the display
    // form now chosen.
    void settings_closed();

  signals:
    // A run's worker has ended and the window shows how (end_run has run).
    void run_ended();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    void build_toolbar();
    void build_client();
    void build_popups();
    void build_status_bar();
    void build_commands();
    // The popup of Edit_Seq, the editor's colours and its view of a run.
    void build_symbolic();
    void connect_run();
    // The controls a run disables and enables again (end_run, pause, cancel).
    void enable_controls(bool on);
    // Stops a running worker and waits for its end.
    void stop_run();
    bool confirm_exit();
    // The edit areas a command replaces or has saved: the parameter area, or
    // the expression data with it (an expression-data file holds both).
    enum class Areas { Params, SeqAndParams };
    // The files the read and save commands ask for: expression data (.SEQ) or
    // parameters (.PAR).
    enum class FileKind { Seq, Par };
    // Asks before the edits of the areas that a command would replace are
    // lost; true when nothing is lost or the user agrees.
    bool confirm_discard(Areas areas, const char* question);
    bool seq_modified() const;
    bool para_modified() const;
    void mark_saved(Areas areas);
    QString ask_file(FileRequest::Kind kind, FileKind file, const QString& start);
    // Writes the expression-data file; false after a failure (reported).
    bool write_seq_file();
    bool read_lines(const QString& path, std::vector<std::string>& lines);
    bool save_lines(const QString& path, const std::vector<std::string>& lines);
    std::vector<std::string> seq_lines() const;

    // The calculation command; a result goes into the history.
    void compute_expression();
    void add_to_history(const QString& expr, const QString& result);
    // Up and Down in Edit_Seq; true when the key was taken.
    bool history_key(QKeyEvent* key);
    // Ctrl+Tab and Ctrl+Shift+Tab in the three edit areas; true when taken.
    bool focus_key(QObject* watched, QKeyEvent* key);
    bool Edit_SeqKeyPress(QKeyEvent* key);
    bool Memo_paraKeyPress(QKeyEvent* key);
    void show_results();

    QToolBar* ToolBar1 = nullptr;
    QLabel* Label_seq = nullptr;  // 式
    QLineEdit* Edit_Seq = nullptr;
    QLabel* Label_val = nullptr;  // 計算結果
    QLineEdit* Edit_Val = nullptr;
    QSplitter* Splitter1 = nullptr;
    QLabel* Label_seq_head = nullptr;  // 式データ
    QLabel* L_File_Name = nullptr;
    QPlainTextEdit* RichEdit_seq = nullptr;
    QLabel* Label_para_head = nullptr;  // パラメータ
    QLabel* L_PF_Name = nullptr;
    QPlainTextEdit* Memo_para = nullptr;
    QStatusBar* StatusBar1 = nullptr;
    QLabel* Label_sts = nullptr;
    QMenu* PopupMenu1 = nullptr;  // the expression data's
    QMenu* PopupMenu2 = nullptr;  // the parameter area's

    QLabel* status_text_ = nullptr;
    std::unique_ptr<CommandSet> commands_;
    std::unique_ptr<QtHost> host_;
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<ParamAreaView> param_view_;  // before the engine goes
    std::unique_ptr<RunControl> run_;            // first to go: its worker uses the rest
    GraphWindows* graphs_ = nullptr;             // a child of the window
    RunView* run_view_ = nullptr;                // a child of the window
    bool close_allowed_ = false;
    Dialogs dialogs_;
    std::unique_ptr<QPrinter> printer_;  // made on first use, kept for its setup
    QString current_file_;
    std::unique_ptr<THelp_Window> help_window_;
    std::unique_ptr<CalcHistory> history_;
};

}  // namespace qv
