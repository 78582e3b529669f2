// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>
#include <vector>

#include <QMainWindow>
#include <QSet>

#include "core/engine.h"
#include "script/run_control.h"
#include "ui/param_area_view.h"
#include "ui/qt_host.h"

class QAction;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QSplitter;
class QStatusBar;
class QToolBar;
class QToolButton;

namespace qv {

// The main window: the expression box and the result box, the expression data
// and the parameter area side by side, the menus, the toolbar and the status
// bar. It owns the engine of the session, the host the engine talks to and the
// run control whose worker runs the expression data. Commands that are not
// built yet are shown disabled.
class TForm_Main : public QMainWindow {
    Q_OBJECT
  public:
    explicit TForm_Main(QWidget* parent = nullptr);
    ~TForm_Main() override;

    Engine& engine() { return *engine_; }
    QtHost& host() { return *host_; }
    ParamAreaView& param_view() { return *param_view_; }
    RunControl& run_control() { return *run_; }
    QString status_text() const;  // the simple text of StatusBar1

    // Menu bar.
    QMenu* File1;
    QAction *Read_Seq, *Read_Para, *Rd_Exe, *Save_ovr, *Save_Seq, *Save_Para, *PrintSet, *Print1,
        *Exit1;
    QMenu* Edit1;
    QAction *Cut, *Copy, *Paste, *Seq_Clr, *Seq_Ins, *Para_Clr, *Para_Del;
    QMenu* Calc1;
    QAction *Calc, *Step, *Exe, *Exe_pause, *Exe_restart, *Exe_Cancel;
    QMenu* N3;  // グラフ
    QAction *Draw, *DGSet, *plt_dat_clr;
    QAction* Data1;
    QMenu* Option1;
    QAction *Setting, *Font1;
    QAction* Help1;

    // Toolbar.
    QToolBar* ToolBar1;
    QToolButton *TB_open, *TB_open_para, *TB_open_exe, *TB_ovwrt, *TB_save, *TB_save_para,
        *TB_print, *TB_cut, *TB_copy, *TB_paste, *TB_calc, *TB_step, *TB_cont_exe, *TB_exe_pause,
        *TB_exe_rest, *TB_exe_can, *TB_seq_clr, *TB_seq_ins, *TB_pclr, *TB_pdel, *TB_graph,
        *TB_data, *TB_clr, *TB_font, *TB_set, *TB_help, *TB_exit;

    // Client area.
    QLabel* Label_seq;  // 式
    QLineEdit* Edit_Seq;
    QLabel* Label_val;  // 計算結果
    QLineEdit* Edit_Val;
    QSplitter* Splitter1;
    QLabel* Label_seq_head;  // 式データ
    QLabel* L_File_Name;
    QPlainTextEdit* RichEdit_seq;
    QLabel* Label_para_head;  // パラメータ
    QLabel* L_PF_Name;
    QPlainTextEdit* Memo_para;
    QStatusBar* StatusBar1;
    QLabel* Label_sts;

    // Popup menus of the expression data and of the parameter area.
    QMenu* PopupMenu1;
    QAction *Pop1_Forming, *Pop1_subst, *Pop1_sqcpoy, *Pop1_cb_disp, *Pop1_lnsolv, *Pop1_sqclr,
        *Pop1_sqins;
    QMenu* PopupMenu2;
    QAction *Pop2_psort, *Pop2_pclr, *Pop2_pdel;

  public slots:
    void CalcClick();
    void TB_calcClick();
    void EditCut1Execute();
    void EditCopy1Execute();
    void EditPaste1Execute();
    void Pop2_psortClick();
    void Exit1Click();

    // The run of the expression data: F4, F5, F6, F7, F8.
    void StepClick();
    void ExeClick();
    void Exe_pauseClick();
    void Exe_restartClick();
    void Exe_CancelClick();

    // After the settings dialog has closed: the last result in the display
    // form now chosen.
    void settings_closed();

  signals:
    // A run's worker has ended and the window shows how (end_run has run).
    void run_ended();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void build_menus();
    void build_toolbar();
    void build_client();
    void build_popups();
    void build_status_bar();
    void connect_commands();
    void make_available(QAction* menu_item, QToolButton* button);
    void connect_run();
    // The controls a run disables and enables again (end_run, pause, cancel);
    // those not built yet stay disabled.
    void enable_controls(bool on);
    // Stops a running worker and waits for its end.
    void stop_run();
    bool confirm_exit();

    bool Edit_SeqKeyPress(QKeyEvent* key);
    bool Memo_paraKeyPress(QKeyEvent* key);
    void show_results();

    QLabel* status_text_ = nullptr;
    std::unique_ptr<QtHost> host_;
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<ParamAreaView> param_view_;  // before the engine goes
    std::vector<QAction*> run_actions_;
    std::vector<QToolButton*> run_buttons_;
    QSet<const QObject*> available_;   // commands that are built
    std::unique_ptr<RunControl> run_;  // first to go: its worker uses the rest
    bool close_allowed_ = false;
};

}  // namespace qv
