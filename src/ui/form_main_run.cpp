// SPDX-License-Identifier: GPL-3.0-or-later
// The run of the expression data from the main window: the commands F4 to F8,
// the controls a run disables, and stopping a run when the window goes.
#include <QAction>
#include <QEventLoop>
#include <QMenu>
#include <QMetaObject>
#include <QToolButton>

#include "ui/form_main.h"

namespace qv {

void TForm_Main::connect_run() {
    RunHooks hooks;
    hooks.enable_controls = [this](bool on) { enable_controls(on); };
    // The worker's end is shown on the window's thread.
    hooks.deliver = [this](std::function<void()> end_run) {
        QMetaObject::invokeMethod(
            this,
            [this, end_run = std::move(end_run)] {
                end_run();
                emit run_ended();
            },
            Qt::QueuedConnection);
    };
    run_ = std::make_unique<RunControl>(*engine_, std::move(hooks));

    connect(Step, &QAction::triggered, this, &TForm_Main::StepClick);
    connect(Exe, &QAction::triggered, this, &TForm_Main::ExeClick);
    connect(Exe_pause, &QAction::triggered, this, &TForm_Main::Exe_pauseClick);
    connect(Exe_restart, &QAction::triggered, this, &TForm_Main::Exe_restartClick);
    connect(Exe_Cancel, &QAction::triggered, this, &TForm_Main::Exe_CancelClick);
    connect(TB_step, &QToolButton::clicked, this, &TForm_Main::StepClick);
    connect(TB_cont_exe, &QToolButton::clicked, this, &TForm_Main::ExeClick);
    connect(TB_exe_pause, &QToolButton::clicked, this, &TForm_Main::Exe_pauseClick);
    connect(TB_exe_rest, &QToolButton::clicked, this, &TForm_Main::Exe_restartClick);
    connect(TB_exe_can, &QToolButton::clicked, this, &TForm_Main::Exe_CancelClick);
    make_available(Step, TB_step);
    make_available(Exe, TB_cont_exe);
    make_available(Exe_pause, TB_exe_pause);
    make_available(Exe_restart, TB_exe_rest);
    make_available(Exe_Cancel, TB_exe_can);

    // Everything that could start another run or change the files while one
    // runs. Cancel, overwrite-save, the pause and cancel menu items, the
    // popup menus and the edit areas stay as they are.
    run_buttons_ = {TB_open,    TB_open_para, TB_open_exe, TB_save,      TB_save_para,
                    TB_print,   TB_exit,      TB_cut,      TB_copy,      TB_paste,
                    TB_calc,    TB_step,      TB_cont_exe, TB_exe_pause, TB_exe_rest,
                    TB_seq_clr, TB_pclr,      TB_clr,      TB_pdel,      TB_seq_ins,
                    TB_font,    TB_graph,     TB_data,     TB_set,       TB_help};
    run_actions_ = {File1->menuAction(),
                    Edit1->menuAction(),
                    Calc,
                    Step,
                    Exe,
                    Exe_restart,
                    Seq_Clr,
                    Para_Clr,
                    Para_Del,
                    Seq_Ins,
                    Draw,
                    DGSet,
                    plt_dat_clr,
                    Setting,
                    Font1,
                    N3->menuAction(),
                    Data1,
                    Help1};
}

void TForm_Main::enable_controls(bool on) {
    for (QToolButton* b : run_buttons_)
        b->setEnabled(on && available_.contains(b));
    for (QAction* a : run_actions_)
        a->setEnabled(on && available_.contains(a));
}

void TForm_Main::StepClick() {
    run_->step();
}

void TForm_Main::ExeClick() {
    run_->exe();
}

void TForm_Main::Exe_pauseClick() {
    run_->pause();
}

void TForm_Main::Exe_restartClick() {
    run_->restart();
}

void TForm_Main::Exe_CancelClick() {
    run_->cancel();
}

// The worker may be waiting for this thread (a box, the expression text), so
// its calls are served until its end has been delivered; boxes it still asks
// for are answered unseen. Input to the window waits meanwhile.
void TForm_Main::stop_run() {
    if (run_->busy()) {
        host_->set_closing(true);
        run_->cancel();
        QEventLoop loop;
        connect(this, &TForm_Main::run_ended, &loop, &QEventLoop::quit);
        if (run_->busy()) loop.exec(QEventLoop::ExcludeUserInputEvents);
        host_->set_closing(false);
    }
    run_->wait();
}

}  // namespace qv
