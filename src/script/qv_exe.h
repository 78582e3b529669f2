// SPDX-License-Identifier: GPL-3.0-or-later
// TQv_exe, the worker thread of a run, and run_seq, the loop it runs.
#pragma once

#include <functional>
#include <thread>

#include "core/engine.h"
#include "core/result_codes.h"

namespace qv {

// One run on the worker: reads and runs the statements of the expression data
// until its end, an error, stop(), a pause or a cancel, shows how it ended and,
// unless it ended at a step or a pause, closes the run's files. RunMode::continuous
// starts at the top (unless e.run.resume asks to go on); RunMode::step runs one
// statement, and at the top of a run not under way starts it as F5 does. Both
// go on from rd_pos, first inside the statement a pause left
// (e.run.suspended), which only a run that ends paused keeps. Returns the final
// code: seq_done, seq_stepped (a step ran, or a step was interrupted),
// stmt_interrupted, seq_read_error (reported by get_stmt), else an error.
inline constexpr StmtCode seq_done{0};
inline constexpr StmtCode seq_stepped{1};
inline constexpr StmtCode seq_read_error{-10};
StmtCode run_seq(Engine& e);

// The worker thread of a run. It is made suspended; start() runs run_seq on a
// new thread and then the on-terminate callback, on that thread.
class TQv_exe {
  public:
    explicit TQv_exe(Engine& e) : e_(e) {}
    TQv_exe(const TQv_exe&) = delete;
    TQv_exe& operator=(const TQv_exe&) = delete;
    ~TQv_exe() { wait(); }

    // Set before start(), so it is in place before the worker can finish.
    void set_on_terminate(std::function<void()> f) { on_terminate_ = std::move(f); }
    void start();
    void wait();  // until the thread has returned

    StmtCode result() const { return result_; }  // valid after wait()

  private:
    void Execute();

    Engine& e_;
    std::function<void()> on_terminate_;
    std::thread thread_;
    StmtCode result_{};
};

}  // namespace qv
