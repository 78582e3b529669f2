// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>

#include <QMainWindow>

#include "core/engine.h"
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
// bar. It owns the engine of the session and the host the engine talks to.
// Commands that are not built yet are shown disabled.
class TForm_Main : public QMainWindow {
    Q_OBJECT
  public:
    explicit TForm_Main(QWidget* parent = nullptr);
    ~TForm_Main() override;

    Engine& engine() { return *engine_; }
    QtHost& host() { return *host_; }
    ParamAreaView& param_view() { return *param_view_; }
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

    // After the settings dialog has closed: the last result in the display
    // form now chosen.
    void settings_closed();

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
    bool confirm_exit();

    bool Edit_SeqKeyPress(QKeyEvent* key);
    bool Memo_paraKeyPress(QKeyEvent* key);
    void show_results();

    QLabel* status_text_ = nullptr;
    std::unique_ptr<QtHost> host_;
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<ParamAreaView> param_view_;  // before the engine goes
    bool close_allowed_ = false;
};

}  // namespace qv
