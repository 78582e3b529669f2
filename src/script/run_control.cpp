// SPDX-License-Identifier: GPL-3.0-or-later
// The run commands F4 to F8 over the worker: start_run, end_run, enable_controls.
#include "script/run_control.h"

#include "script/file_table.h"
#include "script/suspend.h"

namespace qv {

bool RunControl::exe() {
    if (busy_) return false;
    e_.run.run_mode = RunMode::continuous;
    return start_run(false);
}

bool RunControl::step() {
    if (busy_) return false;
    e_.run.run_mode = RunMode::step;
    return start_run(false);
}

void RunControl::pause() {
    e_.run.run_mode = RunMode::step;
    e_.run.stop_req = 1;
    enable_controls(true);
}

bool RunControl::restart() {
    if (busy_) return false;
    const bool paused = e_.run.run_mode == RunMode::step;
    e_.run.run_mode = RunMode::continuous;
    return start_run(paused);
}

void RunControl::cancel() {
    {
        std::lock_guard lock(m_);
        e_.run.run_mode = RunMode::cancelled;
        e_.run.stop_req = 1;
        // The worker owns the position while it runs; it is reset when it ends.
        if (busy_) {
            cancel_pending_ = true;
        } else {
            // A paused run ends here: say so as a run cancelled while it ran.
            const bool paused = e_.run.under_way || e_.run.suspended || e_.run.rd_pos != 0;
            to_top();
            if (paused) {
                e_.host.set_status_text("中断しました");
                e_.host.set_status_label("終了");
            }
        }
    }
    enable_controls(true);
}

StmtCode RunControl::wait() {
    if (worker_) {
        worker_->wait();
        last_code_ = worker_->result();
        worker_.reset();
    }
    return last_code_;
}

bool RunControl::start_run(bool resume) {
    wait();  // the previous worker has ended (busy_ is false): collect its thread
    e_.run.stop_req = 0;
    enable_controls(false);
    e_.run.resume = resume;
    {
        std::lock_guard lock(m_);
        busy_ = true;
    }
    worker_ = std::make_unique<TQv_exe>(e_);
    worker_->set_on_terminate([this] {
        if (hooks_.deliver) {
            hooks_.deliver([this] { end_run(); });
        } else {
            end_run();
        }
    });
    worker_->start();
    return true;
}

void RunControl::end_run() {
    std::lock_guard lock(m_);
    if (cancel_pending_) {
        to_top();
        cancel_pending_ = false;
    }
    e_.host.set_status_label(
        e_.run.run_mode == RunMode::step ? "行番号: " + std::to_string(e_.line_no) : "終了");
    e_.run.stop_req = 1;
    enable_controls(true);
    busy_ = false;
}

void RunControl::to_top() {
    e_.run.rd_pos = 0;
    e_.line_no = 0;
    e_.run.suspended.reset();  // nothing goes on inside a statement either
    e_.run.under_way = false;
    close_files(e_);  // the files of a paused run
}

void RunControl::enable_controls(bool on) {
    if (hooks_.enable_controls) hooks_.enable_controls(on);
}

}  // namespace qv
