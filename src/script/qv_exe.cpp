// SPDX-License-Identifier: GPL-3.0-or-later
// run_seq, the run loop on the worker, and TQv_exe, the worker thread itself.
#include "script/qv_exe.h"

#include <algorithm>
#include <memory>
#include <new>
#include <utility>

#include "core/error_report.h"
#include "core/parameters.h"
#include "graph/plot_buffers.h"
#include "script/anlys_syn.h"
#include "script/file_table.h"
#include "script/get_stmt.h"
#include "script/goto_loop.h"
#include "script/seq_plans.h"
#include "script/stmt_plan.h"
#include "script/suspend.h"

namespace qv {

namespace {

// A top-level statement that a pause stopped: kept with the frames its levels
// recorded, outermost first.
void keep_suspension(Engine& e, StmtCode code) {
    RunState& r = e.run;
    if (code != stmt_interrupted || !r.pause_hit) return;
    if (!r.suspended) r.suspended = std::make_shared<Suspension>();
    r.suspended->stmt = r.stmt_buf;
    r.suspended->blk = r.blk_flag;
    std::reverse(r.suspended->frames.begin(), r.suspended->frames.end());
}

StmtCode run_loop(Engine& e, Suspension* held) {
    RunState& r = e.run;
    StmtCode code = stmt_next;
    if (held) {
        // The statement a pause stopped goes on where it was left (from its
        // start when the pause came before it).
        r.stmt_buf = held->stmt;
        r.blk_flag = held->blk;
        code = held->frames.empty() ? anlys_syn(e, r.stmt_buf, stmt_mode(r.blk_flag))
                                    : resume_level(e, *held, 0);
        keep_suspension(e, code);
        if (r.run_mode == RunMode::step) return seq_stepped;
        if (failed(code)) return code;
    }
    do {
        StmtPlan* plan = nullptr;
        const int from = r.rd_pos;
        const StmtCode n = next_stmt(e, plan);
        if (n == code_unterminated) return n;
        if (failed(n) && n != get_end_of_data) return seq_read_error;
        if (n == get_end_of_data) return seq_done;
        const int after = r.rd_pos;
        code = anlys_syn(e, r.stmt_buf, stmt_mode(r.blk_flag), plan);
        keep_suspension(e, code);
        if (r.run_mode == RunMode::step) return seq_stepped;
        // A goto back to a label (also from an if() block): the passes of
        // that loop run compiled where they can.
        if ((code == stmt_next || code == stmt_left_block) && plan && plan->ready &&
            r.rd_pos != after && r.run_mode == RunMode::continuous) {
            bool ran = false;
            code = run_goto_loop(e, from, ran);
            if (ran) {
                keep_suspension(e, code);
                if (r.run_mode == RunMode::step) return seq_stepped;
            }
        }
    } while (ok(code));
    return code;
}

void show_end(Engine& e, StmtCode code) {
    if (already_reported(code)) return;  // its box was shown
    switch (code) {
        case stmt_interrupted:
            e.host.set_status_text("中断しました");
            break;
        case seq_done:
            e.host.set_status_text("正常終了");
            report_error(e, report_kind_status, "正常終了");
            break;
        case seq_stepped:
            e.host.set_status_text("ステップ実行");
            break;
        default:
            report_error(e, report_kind_error, stmt_message(code));
            break;
    }
}

// The run's files written out before its end is shown: a step or a pause
// flushes them, any other end closes them. Output that could not be written
// fails a run that would have ended well ("ｗｒｉｔｅ文が実行できません" with the
// file and the reason); a run that failed otherwise shows its own failure and
// then this one.
StmtCode settle_files(Engine& e, StmtCode code) {
    const bool kept_open = code == seq_stepped;
    const bool written = kept_open ? flush_files(e) : finish_files(e);
    if (written) {
        show_end(e, code);
        return code;
    }
    if (kept_open) close_files(e);
    if (ok(code) || code == stmt_interrupted) {
        show_end(e, stmt_write_failed);
        return stmt_write_failed;
    }
    const std::string detail = std::exchange(e.msg, std::string());
    show_end(e, code);
    set_msg(e, detail);
    report_error(e, report_kind_error, stmt_message(stmt_write_failed));
    return code;
}

}  // namespace

StmtCode run_seq(Engine& e) {
    RunState& r = e.run;
    e.host.set_status_text(" ");
    const bool resume = std::exchange(r.resume, false);
    // A continuation is kept only by a run that ends paused.
    std::shared_ptr<Suspension> held = std::exchange(r.suspended, nullptr);
    r.pause_hit = false;
    r.step_pause = false;
    if (r.run_mode == RunMode::continuous && !resume) {
        e.line_no = 0;
        if (e.settings.plt_add == 0) plt_clear_run(e);
        r.rd_pos = 0;
        held.reset();
        close_files(e);  // a paused run started again: its files are emptied again
    } else if (!r.under_way && r.rd_pos == 0 && !held) {
        // A step at the top begins a run as F5 does: the points of an earlier
        // run are not plotted twice.
        if (e.settings.plt_add == 0) plt_clear_run(e);
        close_files(e);
    }

    StmtCode code = seq_read_error;
    bool snapshot = false;
    try {
        r.seq_text = e.host.expression_text();
        refresh_plans(e);
        // In after-calculation mode assignments go to a copy of the parameter
        // area; a copy that cannot be made refuses the run (reported).
        const bool ready = e.settings.after != 1 || ok(batch_begin(e));
        snapshot = ready && e.settings.after == 1;
        if (ready) {
            code = run_loop(e, held.get());
            if (code == stmt_interrupted && r.run_mode == RunMode::step) code = seq_stepped;
            code = settle_files(e, code);
        }
    } catch (const std::bad_alloc&) {
        code = report_alloc_failure(e, "RUN_SEQ");
    }

    r.stmt_buf = std::string();
    r.seq_text = std::string();
    if (snapshot) {
        batch_end(e);
        e.params.set_modified(false);
    }
    if (code != seq_stepped) r.suspended.reset();
    if (failed(code)) {
        r.run_mode = RunMode::continuous;
        e.line_no = 0;
        // An error ends the run: the next step starts at the top, where
        // line_no 0 counts from. (stop() and F8 leave their own position.)
        if (code != stmt_interrupted) r.rd_pos = 0;
    }
    // A step or a pause keeps the run's files open: a write() file is emptied
    // (and asked about) once per run, not once per worker.
    r.under_way = code == seq_stepped;
    if (!r.under_way) close_files(e);
    return code;
}

void TQv_exe::start() {
    thread_ = std::thread([this] { Execute(); });
}

void TQv_exe::wait() {
    if (thread_.joinable()) thread_.join();
}

void TQv_exe::Execute() {
    result_ = run_seq(e_);
    if (on_terminate_) on_terminate_();
}

}  // namespace qv
