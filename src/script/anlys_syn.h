// SPDX-License-Identifier: GPL-3.0-or-later
// anlys_syn: statement kinds, result codes and the analysis of one statement.
#pragma once

#include <string>
#include <string_view>

#include "core/engine.h"

namespace qv {

// Statement kinds, as bits of the set one statement holds.
inline constexpr unsigned STM_LABEL = 0x001;
inline constexpr unsigned STM_IF = 0x002;
inline constexpr unsigned STM_GOTO = 0x004;
inline constexpr unsigned STM_WRITE = 0x008;
inline constexpr unsigned STM_STOP = 0x010;
inline constexpr unsigned STM_EXPR = 0x020;
inline constexpr unsigned STM_READ = 0x040;
inline constexpr unsigned STM_PLOT = 0x080;
inline constexpr unsigned STM_FOR = 0x100;
inline constexpr unsigned STM_NROOT = 0x200;
inline constexpr unsigned STM_LNSOLV = 0x400;
inline constexpr unsigned STM_SIGMA = 0x800;

// Statement result codes besides the error codes of stmt_message.
inline constexpr int stmt_next = 0;          // go on with the next statement
inline constexpr int stmt_left_block = 1;    // a goto left the current block (the jump is made)
inline constexpr int stmt_interrupted = -1;  // pause, cancel or stop()

// Blocks and loop bodies nest at most this deep; deeper ones end the run with
// code_too_deep instead of exhausting the stack.
inline constexpr int max_stmt_depth = 256;
inline constexpr int code_too_deep = -45;

// Whether a statement carries the label target ("name:"), outside quoted
// strings. at_start (as goto reads the expression data): the first occurrence
// counts when it opens the statement or a blank follows it; otherwise an
// occurrence anywhere counts. A name followed by blanks and ':' counts too, so
// "L1 : x = 1" carries "L1:".
bool carries_label(std::string_view stmt, std::string_view target, bool at_start);

// A for() whose change computes a new value for its variable but stores the
// text it had (too few digits to move it on): the loop ends with this code.
inline constexpr int code_loop_stuck = -92;

// The message shown for a statement result code ("未定義のエラーです" for a
// code without one).
const char* stmt_message(int code);

// Analyses and runs one statement; mode 1: the text holds a brace block.
// Shows the message of its result before returning: "中断しました" in the
// status bar for -1, a report for an error code.
int anlys_syn(Engine& e, std::string_view stmt, int mode);

// As above, keeping what the analysis found in plan (when it may be kept) and
// running from plan when it is ready: for the statements of a loop body.
struct StmtPlan;
int anlys_syn(Engine& e, std::string_view stmt, int mode, StmtPlan* plan);

// Runs the statements of a brace body in order; the first non-zero result
// ends it. -42 when the body cannot be cut into statements.
int run_block(Engine& e, std::string_view body);

// Goes on with a statement that a pause left inside one of its loops or
// blocks: level is its frame in s. Shows the message of its result as
// anlys_syn does.
struct Suspension;
int resume_level(Engine& e, Suspension& s, size_t level);

}  // namespace qv
