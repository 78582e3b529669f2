// SPDX-License-Identifier: GPL-3.0-or-later
// The control-flow statements: goto, if(), for() and stop().
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/engine.h"
#include "core/result_codes.h"

namespace qv {

// Operators of a condition, by code.
inline constexpr int if_eq = 1;  // ==
inline constexpr int if_ne = 2;  // !=
inline constexpr int if_ge = 3;  // >=
inline constexpr int if_le = 4;  // <=
inline constexpr int if_gt = 5;  // >
inline constexpr int if_lt = 6;  // <

// "goto name" at pos: blanks it and gives the target "name:". goto_parsed,
// anl_inside_word, or goto_no_target (no blank after goto, or no name).
inline constexpr StmtCode goto_parsed{2};
inline constexpr StmtCode goto_no_target{-2};
StmtCode anl_goto(Engine& e, std::string& text, size_t pos, std::string& target);

// Reads the expression data from the top for the statement that carries the
// label target; rd_pos is set to where that statement starts. Returns the new
// line_no as its count, or label_not_found when no statement carries it. shown, when
// given, gets every status text the search shows.
inline constexpr StmtCode label_not_found{-1};
StmtCode find_label(Engine& e, std::string_view target, std::vector<std::string>* shown = nullptr);

// Splits a condition into operands and an operator code: in IfMode::in_statement
// mode "if(" condition ")" at pos, blanked; in IfMode::condition_only mode text is
// the condition alone. if_split, anl_inside_word, if_unpaired (no ")"),
// stmt_bad_if for a missing operand, if_no_operator when no operator is found.
enum class IfMode : int { in_statement, condition_only };
inline constexpr StmtCode if_split{2};
inline constexpr StmtCode if_unpaired{-2};
inline constexpr StmtCode if_no_operator{-30};
StmtCode anl_if(Engine& e, IfMode mode, std::string& text, size_t pos, std::string& left,
                std::string& right, int& op);

// What a condition gives: it holds or not, or an operand cannot be computed.
// An answer, no code: the statement that asked turns if_uncomputed into its
// own failure.
enum class IfResult : int { if_false, if_true, if_uncomputed };
using enum IfResult;

// Compares the two operands as their formatted results.
IfResult exe_if(Engine& e, std::string_view left, std::string_view right, int op);
// The comparison of exe_if on the two values.
inline bool if_holds(int op, double a, double b) {
    const long double d = static_cast<long double>(a) - static_cast<long double>(b);
    switch (op) {
        case if_eq:
            return d == 0;
        case if_ne:
            return d != 0;
        case if_ge:
            return d >= 0;
        case if_le:
            return d <= 0;
        case if_gt:
            return d > 0;
        case if_lt:
            return d < 0;
        default:
            return false;
    }
}

// Computes an assignment of a loop (the start of for(), the start and each
// step of sigma()) without showing it; false when it fails.
bool assign(Engine& e, std::string_view text);

// "for(" initial ";" end ";" change ")" at pos, blanked. for_parsed,
// anl_inside_word, or the failure.
inline constexpr StmtCode for_parsed{1};
inline constexpr StmtCode for_unpaired{-2};    // no ")"
inline constexpr StmtCode for_no_initial{-3};  // no ';' after the initial condition
inline constexpr StmtCode for_no_end{-4};      // no ';' after the end condition
// The change condition is no assignment or cannot be computed: the loop ends
// with stmt_for_failed.
inline constexpr StmtCode for_bad_change{-2};
StmtCode anl_for(Engine& e, std::string& text, size_t pos, std::string& init, std::string& end,
                 std::string& change);

// Runs a for() loop over body (statements ended by ';'). 0, stmt_interrupted,
// stmt_bad_for the first conditions failed, stmt_for_failed the loop failed,
// code_loop_stuck when a change cannot move the loop variable at the stored
// digits. keep, when given, holds the body cut into statements with their
// analyses and the compiled form of the loop from one run of the statement to
// the next (a loop inside a loop), for the same texts.
struct ForPlan;
StmtCode exe_for(Engine& e, std::string_view init, std::string_view end, std::string_view change,
                 std::string_view body, std::shared_ptr<ForPlan>* keep = nullptr);

// A stop() message cut at its placeholders: texts[0] vars[0] texts[1] ...
struct StopArgs {
    std::string mode;
    std::vector<std::string> texts{std::string()};
    std::vector<std::string> vars;  // the expression of each placeholder
};

// "stop(" mode ", \"message\")" at pos, blanked. stop_with_values,
// stop_plain, anl_inside_word, or stop_bad_args (no ")", no ',', a message or
// placeholder not closed).
inline constexpr StmtCode stop_plain{0};        // a message without placeholders, or none
inline constexpr StmtCode stop_with_values{1};  // placeholders to compute
inline constexpr StmtCode stop_bad_args{-2};
StmtCode anl_stop(Engine& e, std::string& text, size_t pos, StopArgs& args);

// The modes of stop(): the box ends the run, the run goes on after it, or
// the box asks whether to end it. Other modes go on without a box.
enum class StopMode : long { end, go_on, ask };

// What stop() asks of the run after its box: to go on or to end; or a
// placeholder could not be computed. An answer, no code: the statement turns
// it into its result.
enum class StopResult : int { stop_go_on, stop_end, stop_uncomputed };
using enum StopResult;

// Shows the stop() box for its mode.
StopResult exe_stop(Engine& e, const StopArgs& args);

// The statements of a body cut once, so a loop does not cut it again on every
// pass; end is 0, stmt_body_uncut when the text after the last statement
// cannot be cut, code_unterminated when text is left after the last ';'.
struct StmtPlan;
struct BodyStmt {
    std::string text;
    int blk = 0;
    std::shared_ptr<StmtPlan> plan;  // filled by the first analysis
};
struct BodyStmts {
    std::vector<BodyStmt> stmts;
    StmtCode end{};
};
BodyStmts cut_body(Engine& e, std::string_view body);

// The body a for() statement keeps, cut into statements.
const BodyStmts& for_body(const ForPlan& plan);

// A for() loop once its initial condition has run: the end condition split
// once, the change and the body.
struct ForLoop {
    bool endless = false;  // an empty end condition
    std::string left, right;
    int op = 0;
    std::string change;
    BodyStmts body;
    std::string var, written;  // the name the change wrote last and its line (empty before)
};

// Where a paused run goes on: frames[level] of s is the loop or block being
// continued (script/suspend.h).
struct Suspension;
struct ResumeAt {
    Suspension& s;
    size_t level;
};

// Runs the loop's passes: from the first statement of a new pass, or with at
// from where a paused run left it. Result as exe_for. compiled, when given,
// is the loop's compiled form kept from an earlier run of the same loop.
// start, when given, is where the loop's compiled passes left it inside a
// loop around it.
class CompiledLoop;
struct LoopTakeover;
struct NestedTakeover;
StmtCode loop_on(Engine& e, ForLoop& loop, const ResumeAt* at, CompiledLoop* compiled = nullptr,
                 const LoopTakeover* start = nullptr);

// The loop of a for() statement already run with its plan, going on where
// the compiled passes of the loop around it left it; result as exe_for.
StmtCode for_on(Engine& e, const StmtPlan& plan, const NestedTakeover& at);

// Runs the statements of body in order, from statement `from` or with at from
// where a paused run left it; the first non-zero result ends it. stopped is
// the index of the statement that ended it (the size at the end of the body).
StmtCode run_stmts(Engine& e, BodyStmts& body, const ResumeAt* at, size_t& stopped,
                   size_t from = 0);

}  // namespace qv
