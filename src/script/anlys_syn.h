// SPDX-License-Identifier: GPL-3.0-or-later
// anlys_syn: statement kinds, result codes and the analysis of one statement.
#pragma once

#include <string>
#include <string_view>

#include "core/engine.h"
#include "core/error_report.h"
#include "core/result_codes.h"
#include "script/get_stmt.h"
#include "script/stmt_text.h"

namespace qv {

// Statement result codes besides the error codes of stmt_message.
inline constexpr StmtCode stmt_next{0};          // go on with the next statement
inline constexpr StmtCode stmt_left_block{1};    // a goto left the current block (the jump is made)
inline constexpr StmtCode stmt_interrupted{-1};  // pause, cancel or stop()

// Blocks and loop bodies nest at most this deep; deeper ones end the run with
// code_too_deep instead of exhausting the stack.
inline constexpr int max_stmt_depth = 256;

// Whether a statement carries the label target ("name:"), outside quoted
// strings. at_start (as goto reads the expression data): the first occurrence
// counts when it opens the statement or a blank follows it; otherwise an
// occurrence anywhere counts. A name followed by blanks and ':' counts too, so
// "L1 : x = 1" carries "L1:".
bool carries_label(std::string_view stmt, std::string_view target, bool at_start);

// Statement error codes; stmt_codes below gives each its message.
// Parse codes (stmt_bad_*) come from the analysis, run codes from the run.
inline constexpr StmtCode stmt_bad_write{-20};
inline constexpr StmtCode stmt_write_failed{-21};
inline constexpr StmtCode stmt_bad_label{-31};
inline constexpr StmtCode stmt_bad_if{-40};         // the if() cannot be parsed
inline constexpr StmtCode stmt_if_uncomputed{-41};  // an operand cannot be computed
inline constexpr StmtCode stmt_body_uncut{-42};     // a brace body cannot be cut into statements
inline constexpr StmtCode code_too_deep{-45};       // reported where it is raised
inline constexpr StmtCode stmt_bad_goto{-50};
inline constexpr StmtCode stmt_label_missing{-51};
inline constexpr StmtCode stmt_goto_uncut{-53};  // the statement around the goto cannot be cut
inline constexpr StmtCode stmt_bad_stop{-60};
inline constexpr StmtCode stmt_calc_failed{-71};
inline constexpr StmtCode stmt_bad_plot{-80};
inline constexpr StmtCode stmt_plot_failed{-81};
inline constexpr StmtCode stmt_bad_for{-90};
inline constexpr StmtCode stmt_for_failed{-91};
// A for() whose change computes a new value for its variable but stores the
// text it had (too few digits to move it on): the loop ends with this code.
inline constexpr StmtCode code_loop_stuck{-92};
// Kinds that cannot share one statement, and kinds in the wrong place.
inline constexpr StmtCode stmt_with_goto{-190};
inline constexpr StmtCode stmt_with_write{-110};
inline constexpr StmtCode stmt_with_stop{-120};
inline constexpr StmtCode stmt_with_expr{-130};
inline constexpr StmtCode stmt_label_misplaced{-150};
inline constexpr StmtCode stmt_if_misplaced{-160};
inline constexpr StmtCode stmt_with_plot{-170};
inline constexpr StmtCode stmt_bad_read{-180};
inline constexpr StmtCode stmt_read_failed{-181};
inline constexpr StmtCode stmt_bad_nroot{-200};
inline constexpr StmtCode stmt_bad_ln_solv{-210};
inline constexpr StmtCode stmt_ln_solv_failed{-211};
inline constexpr StmtCode stmt_bad_sigma{-220};

// Each statement code with its message and whether it was shown where it was
// raised.
struct StmtMessage {
    StmtCode code;
    const char* message;
    bool reported;
};
inline constexpr StmtMessage stmt_codes[] = {
    {stmt_bad_write, "不正な ｗｒｉｔｅ 文です", false},
    {stmt_write_failed, "ｗｒｉｔｅ文が実行できません", false},
    {stmt_bad_label, "ラベルが不正です", false},
    {stmt_bad_if, "不正なｉｆ文です : 1", false},
    {stmt_if_uncomputed, "不正なｉｆ文です : 2", false},
    {stmt_body_uncut, "不正なｉｆ文です : 3", false},
    {code_too_deep, "ブロックの入れ子が深すぎます", true},
    {code_unterminated, stmt_message_unterminated, false},
    {stmt_bad_goto, "不正な ｇｏｔｏ 文です", false},
    {stmt_goto_uncut, "不正な ｇｏｔｏ 文です", false},
    {stmt_label_missing, "行き先のラベルが見つかりません", false},
    {stmt_bad_stop, "不正な ｓｔｏｐ 文です", false},
    {stmt_calc_failed, "式が計算できません", false},
    {stmt_bad_plot, "不正なプロット文です", false},
    {stmt_plot_failed, "プロット文が実行できません", false},
    {stmt_bad_for, "不正なfor文です", false},
    {stmt_for_failed, "for文が実行できません", false},
    {code_loop_stuck, "for文の変数が変化しません : 有効桁数を増やしてください", false},
    {stmt_with_goto, "goto 文と共には使用できません", false},
    {stmt_with_write, "write 文と共には使用できません", false},
    {stmt_with_stop, "stop 文と共には使用できません", false},
    {stmt_with_expr, "= 文と共には使用できません", false},
    {stmt_label_misplaced, "ラベルの位置が不正です", false},
    {stmt_if_misplaced, "if()の位置が不正です", false},
    {stmt_with_plot, "ploth 文と共には使用できません", false},
    {stmt_bad_read, "不正な read 文です", false},
    {stmt_read_failed, "read 文が実行できません", false},
    {stmt_bad_nroot, "不正な nroot 文です", false},
    {stmt_bad_ln_solv, "不正な ln_solv 文です", false},
    {stmt_ln_solv_failed, "ln_solv 文が実行できません", false},
    {stmt_bad_sigma, "sigma \t関数内の引数が正しくありません", false},
};

// Every statement code lies in the statements' band, where no code carries
// the flag of a failure already reported.
constexpr bool stmt_codes_in_band() {
    for (const StmtMessage& c : stmt_codes)
        if (!in_band(stmt_band, code_number(c.code)) || already_reported(c.code)) return false;
    return true;
}
static_assert(stmt_codes_in_band(), "a statement code lies outside the statements' band");

// The message shown for a statement result code ("未定義のエラーです" for a
// code without one).
const char* stmt_message(StmtCode code);

// Whether the code's message was shown where the code was raised, so the
// statements around it only pass it on.
bool stmt_reported(StmtCode code);

// Analyses and runs one statement; mode is StmtMode::plain, or StmtMode::block when the
// text holds a brace block.
// Shows the message of its result before returning: "中断しました" in the
// status bar for -1, a report for an error code.
StmtCode anlys_syn(Engine& e, std::string_view stmt, StmtMode mode);

// As above, keeping what the analysis found in plan (when it may be kept) and
// running from plan when it is ready: for the statements of a loop body.
struct StmtPlan;
StmtCode anlys_syn(Engine& e, std::string_view stmt, StmtMode mode, StmtPlan* plan);

// Shows the message of a statement's result as the statement's analysis ends
// ("中断しました" for -1, a report for an error code not shown yet); r.
StmtCode show_stmt_result(Engine& e, StmtCode r);

// Runs the statements of a brace body in order; the first non-zero result
// ends it. stmt_body_uncut when the body cannot be cut into statements.
StmtCode run_block(Engine& e, std::string_view body);

// The rest of a loop-body if() whose condition held, as its analysis runs
// it: its block (plan.block) from statement `from` on. The statement's result.
StmtCode block_from(Engine& e, StmtPlan& plan, size_t from);

// A loop-body if() whose block statement `at` ran with the result r (shown),
// ended as its analysis ends it; frames: the pause frames before r's
// statement ran. The statement's result.
StmtCode block_ran(Engine& e, StmtPlan& plan, size_t at, StmtCode r, size_t frames);

// The rest of a loop-body for() or sigma() statement, as its analysis runs
// it: its loop from where the compiled passes of the loop around it left it.
// The statement's result.
struct NestedTakeover;
StmtCode for_from(Engine& e, const StmtPlan& plan, const NestedTakeover& at);

// Goes on with a statement that a pause left inside one of its loops or
// blocks: level is its frame in s. Shows the message of its result as
// anlys_syn does.
struct Suspension;
StmtCode resume_level(Engine& e, Suspension& s, size_t level);

}  // namespace qv
