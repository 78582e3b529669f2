// SPDX-License-Identifier: GPL-3.0-or-later
// A loop made of top-level statements, a label and an if() goto back to it, run compiled.
#pragma once

#include <memory>
#include <vector>

#include "core/engine.h"
#include "core/result_codes.h"
#include "script/control_flow.h"
#include "script/fast_loop.h"

namespace qv {

// The statements from a label to the statement "if(...) goto label" that
// jumps back to it, once each has run: they run as a compiled loop whose body
// is the statements before the goto and whose end test is the goto's
// condition. Where the statement path reading the data would be before each
// of them is kept, so a pass handed over goes on at the statement where it
// stands, with rd_pos and line_no as the statement path has them there.
struct GotoLoop {
    bool never = false;
    ForLoop loop;
    CompiledLoop compiled;
    struct At {
        int pos = 0;
        int line_no = 0;
    };
    std::vector<At> before;         // before each body statement, then before the goto
    At after;                       // after the goto statement
    std::vector<PathPlace> places;  // after reading each body statement
};

// Run after the top-level statement read from goto_pos jumped to its label
// (e.run.rd_pos and line_no are the label's): the passes that can run
// compiled. Leaves rd_pos and line_no where the statement path goes on, and
// returns 0, or with ran set the result of the statement it ran to its end
// (shown): one that failed, or an if() block it went on with.
StmtCode run_goto_loop(Engine& e, int goto_pos, bool& ran);

}  // namespace qv
