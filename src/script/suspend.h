// SPDX-License-Identifier: GPL-3.0-or-later
// A run paused inside a statement: where each of its loops and blocks was
// left, so that the next step or resume goes on there.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "core/engine.h"
#include "script/control_flow.h"
#include "script/sigma_stmt.h"
#include "script/stmt_text.h"

namespace qv {

// One loop or block of the paused statement, a sigma() in its summand, or a
// labelled piece that a goto chose but that had not been analysed yet.
struct SuspendFrame {
    enum Kind { in_loop, in_block, in_sigma, at_piece };
    Kind kind = in_block;
    ForLoop loop;         // loop: the whole loop; block: only its body
    SigmaAt sigma;        // sigma: its loop and the sum so far, at its summand
    size_t next = 0;      // the body statement the run goes on with
    bool inside = false;  // that statement was left inside itself: the next frame
    std::string piece;    // piece: its text and mode
    StmtMode mode = StmtMode::plain;
    bool restarted = false;  // the level runs a labelled piece in place of its statement
};

// The top-level statement that was being run and its frames. While the
// worker unwinds, frames are added innermost first; keep_suspension turns them
// round.
struct Suspension {
    std::string stmt;
    int blk = 0;
    std::vector<SuspendFrame> frames;
};

// The test at every statement boundary: a pause, a cancel, or a resumed step
// whose statement has run. It notes that the run stopped at a boundary, which
// the levels around it record as they return.
inline bool stop_here(Engine& e) {
    if (!e.run.stop_req && !e.run.step_pause) return false;
    e.run.pause_hit = true;
    return true;
}

inline size_t suspended_frames(const Engine& e) {
    return e.run.suspended ? e.run.suspended->frames.size() : 0;
}

inline void suspend_at(Engine& e, SuspendFrame f) {
    if (!e.run.suspended) e.run.suspended = std::make_shared<Suspension>();
    e.run.suspended->frames.push_back(std::move(f));
}

// A step that went on inside a statement runs one statement there: the next
// boundary pauses again.
inline void step_once(Engine& e) {
    if (e.run.run_mode == RunMode::step) e.run.step_pause = true;
}

}  // namespace qv
