// SPDX-License-Identifier: GPL-3.0-or-later
// A body statement the compiled loop does not take, run in place on the
// statement path: what the step keeps of it.
#pragma once

#include <cstddef>
#include <string>

namespace qv {

// One statement of a compiled loop's body that runs through anlys_syn from
// its kept plan, as the statement path runs it, while the rest of the pass
// stays compiled. The loop writes its held values as their lines before it
// and reads them back after it.
struct PathStmt {
    std::string text;  // as the statement path hands it to anlys_syn
    int blk = 0;
    int lift = 0;        // the levels of loops and blocks around it inside the loop's body
    size_t top = 0;      // the body statement of the loop it lies in
    bool writes = true;  // may store parameters (false: nroot(), ln_solv() and labels alone)
    bool plots = true;   // may add plot points
    // Shows its text and nothing else: nroot() run from its plan, which
    // reads no parameter and shows no box.
    bool silent = false;
};

// Where the statement path stands once it has read a top-level statement of
// a loop made by a goto: the read position and line after it, the statement
// and its block flag, and the last status text its read showed.
struct PathPlace {
    int pos = 0;
    int line_no = 0;
    std::string stmt;
    int blk = 0;
    std::string status;
};

}  // namespace qv
