// SPDX-License-Identifier: GPL-3.0-or-later
// RunControl: the run commands F4 to F8 and what the window provides to them.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

#include "core/engine.h"
#include "core/result_codes.h"
#include "script/qv_exe.h"

namespace qv {

// What the window provides to the run commands.
struct RunHooks {
    // Disables (false) or enables (true) every command that could start
    // another run or change the files.
    std::function<void(bool)> enable_controls;
    // Runs f on the window's thread: the worker's end (end_run) comes through
    // here. It must not wait for f. Without it f runs on the worker's thread.
    std::function<void(std::function<void()>)> deliver;
};

// The run commands of the main window over one engine: continuous run (F5),
// step (F4), pause (F6), resume (F7) and cancel (F8). One worker at a time: a
// command that would start another while one is still ending does nothing and
// returns false.
class RunControl {
  public:
    explicit RunControl(Engine& e, RunHooks hooks = {}) : e_(e), hooks_(std::move(hooks)) {}
    RunControl(const RunControl&) = delete;
    RunControl& operator=(const RunControl&) = delete;
    // A worker still running is asked to stop before its next statement.
    ~RunControl() {
        if (busy_) e_.run.stop_req = 1;
        wait();
    }

    bool exe();   // F5: from the first statement
    bool step();  // F4: the next statement
    // F6: stop before the next statement, also inside a loop or block; a step
    // or resume goes on there.
    void pause();
    // F7: after a pause or a step, goes on continuously from the next
    // statement (inside the loop or block where a pause left it); otherwise
    // the same as F5.
    bool restart();
    void cancel();  // F8: stop, and the next run starts at the top

    bool busy() const { return busy_; }  // a worker has not ended yet
    // Waits for the worker's thread (with the default delivery end_run has
    // run by then). Returns run_seq's final code.
    StmtCode wait();

  private:
    bool start_run(bool resume);
    void end_run();
    void enable_controls(bool on);
    void to_top();  // the next run starts at the first statement

    Engine& e_;
    RunHooks hooks_;
    std::unique_ptr<TQv_exe> worker_;
    std::mutex m_;  // orders cancel against the worker's end
    std::atomic<bool> busy_{false};
    bool cancel_pending_ = false;  // reset the position once the worker has ended
    StmtCode last_code_{};
};

}  // namespace qv
