// SPDX-License-Identifier: GPL-3.0-or-later
// The run of the expression data from the main window: the commands F4 to F8,
// the controls a run disables, and stopping a run when the window goes.
#include <QAction>
#include <QEventLoop>
#include <QMenu>
#include <QMetaObject>
#include <QToolButton>

#include "ui/form_main.h"
#include "ui/run_view.h"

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
}

void TForm_Main::enable_controls(bool on) {
    commands_->set_running(!on);
    if (!on && run_view_) run_view_->started();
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
    if (run_view_) run_view_->cancelled();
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
