// SPDX-License-Identifier: GPL-3.0-or-later
// Result codes: every family's codes lie in its band, none carries the flag
// of a failure already reported, and only such a failure passes up as it is.
#include <gtest/gtest.h>

#include <concepts>
#include <type_traits>

#include "core/calcd.h"
#include "core/dlrslvd.h"
#include "core/error_report.h"
#include "core/function_table.h"
#include "core/functions.h"
#include "core/index_names.h"
#include "core/number_format.h"
#include "core/numdchk.h"
#include "core/parameters.h"
#include "core/power_rewrite.h"
#include "core/resolution_table.h"
#include "core/result_codes.h"
#include "core/solv_calc.h"
#include "core/text_util.h"
#include "core/unit_suffix.h"
#include "graph/plot_buffers.h"
#include "linsolve/linsolve.h"
#include "script/anlys_syn.h"
#include "script/control_flow.h"
#include "script/data_file_io.h"
#include "script/get_stmt.h"
#include "script/ln_solv_stmt.h"
#include "script/nroot_stmt.h"
#include "script/plot_stmt.h"
#include "script/qv_exe.h"
#include "script/read_stmt.h"
#include "script/sigma_stmt.h"
#include "script/stmt_text.h"
#include "script/write_stmt.h"
#include "support/fake_host.h"
#include "symbolic/commands.h"
#include "symbolic/del0trm.h"
#include "symbolic/expand.h"
#include "symbolic/normal_form.h"
#include "symbolic/seq_ops.h"
#include "symbolic/term_form.h"

namespace qv {
namespace {

// The codes of statements.
constexpr StmtCode stmt_family[] = {
    stmt_interrupted,   stmt_bad_write,       stmt_write_failed,    stmt_bad_label,
    stmt_bad_if,        stmt_if_uncomputed,   stmt_body_uncut,      code_too_deep,
    stmt_bad_goto,      stmt_label_missing,   stmt_goto_uncut,      stmt_bad_stop,
    stmt_calc_failed,   stmt_bad_plot,        stmt_plot_failed,     stmt_bad_for,
    stmt_for_failed,    code_loop_stuck,      stmt_with_goto,       stmt_with_write,
    stmt_with_stop,     stmt_with_expr,       stmt_label_misplaced, stmt_if_misplaced,
    stmt_with_plot,     stmt_bad_read,        stmt_read_failed,     stmt_bad_nroot,
    stmt_bad_ln_solv,   stmt_ln_solv_failed,  stmt_bad_sigma,       goto_no_target,
    label_not_found,    if_unpaired,          if_no_operator,       for_unpaired,
    for_no_initial,     for_no_end,           for_bad_change,       stop_bad_args,
    write_unpaired,     write_no_text,        write_uncomputed,     write_bad_precision,
    write_file_failed,  cut_at_end,           cut_brace_in_bracket, cut_overflow,
    cut_semicolon,      code_unterminated,    get_end_of_data,      get_unreadable,
    get_unpaired,       read_unpaired,        read_no_index,        read_bad_name,
    read_bad_column,    read_bad_index,       read_no_data,         read_no_row,
    read_no_column,     read_not_number,      read_line_too_long,   read_store_failed,
    read_file_unopened, sigma_interrupted,    sigma_unpaired,       sigma_few_args,
    sigma_bad_name,     sigma_no_sign,        sigma_bad_init,       sigma_loop_failed,
    sigma_unformatted,  seq_read_error,       anl_inside_word,      ln_solv_unpaired,
    ln_solv_unmatched,  ln_solv_bad_equation, ln_solv_unsolved,     nroot_bad_args,
    plot_unpaired,      plot_name_too_long,   plot_kinds_full,      plot_x_uncomputed,
    plot_y_uncomputed,  plot_no_kind,         plot_kind_full};
// The named successes of statements: a count or a length may stand beside
// them, never a failure.
constexpr StmtCode stmt_successes[] = {
    stmt_next,  stmt_left_block, cut_done,         cut_ran_out, goto_parsed,  if_split,
    for_parsed, stop_plain,      stop_with_values, seq_done,    seq_stepped,  plot_parsed,
    plot_added, plot_kept,       read_parsed,      read_done,   sigma_parsed, write_parsed,
    write_done, ln_solv_parsed,  ln_solv_done,     nroot_parsed};
// The codes of a calculation.
constexpr CalcCode calc_typed[] = {
    calcd_malformed,        calcd_param_unread, calcd_bad_operand, calcd_not_text,
    calcd_zero_divide,      md_invalid,         md_unwritable,     solv_bad_output,
    solv_output_unresolved, fnc_arg_unread,     fnc_math_error,    fnc_not_text,
    fnc_bad_call,           ftoa_nan,           ftoa_infinity,     ftoa_small_buffer,
    ftoa_too_long,          su_not_number,      su_too_long,       ss_not_number,
    index_unusable,         param_store_full,   pv_unreadable,     pv_not_found,
    reg_name_too_long,      reg_bad_index,      batch_too_many,    batch_line_too_long};
// The values of the calculation's searches that mean none: a position
// (srchstr) and a function number (fncchk), no codes, yet inside the band
// and off the flag all the same.
constexpr int calc_none[] = {srch_none, fn_unknown};
// The codes of the resolution table.
constexpr SolvedCode solved_family[] = {
    solved_full,       solved_empty,      solved_invalid,         power_invalid,
    power_illegal,     split_bad_literal, split_bad_syntax,       split_bad_number,
    split_buffer_over, split_name_over,   split_unknown_function, split_bad_arguments,
    split_bad_operator};
// The codes of the symbolic engine.
constexpr SymCode symbolic_family[] = {
    del0_bad_char,        del0_bracket,         del0_zero_divide,     expand_step_failed,
    expand_pair_too_long, expand_bad_operator,  expand_too_long,      expand_unresolved,
    expand_illegal,       fncname_failed,       product_unsplit,      product_too_long,
    divid_unsplit,        divid_too_long,       sinvrt_no_term,       sinvrt_too_long,
    ratseq_failed,        fprod_unsplit,        fprod_product_failed, fprod_too_long,
    delcomv_failed,       flatseq_failed,       formseq_failed,       cmd_refused,
    forming_unformed,     forming_uncalculated, strm_too_many,        strm_too_long,
    cnum_too_long,        cnum_invalid,         comtrm_unsplit,       comtrm_term_too_long,
    comtrm_too_long,      canc_zero_in_bracket, canc_too_long,        icalc_over,
    srtfac_unsplit,       srtfac_too_many,      cmv_unsplit,          dvd_failed};
// The codes of linear systems.
constexpr LinCode linsolve_family[] = {
    seta_elem_over,   seta_too_many,       seta_too_long,     seta_bad_term,   delcolm_bad_column,
    sdet_too_long,    smtrix_markers_over, smtrix_bad_marker, smtrix_too_long, mtrx_too_long,
    mtrx_uncancelled, mtrx_unwritten,      mtrx_zeros_left,   mtrx_unexpanded};
// The codes of files.
constexpr FileCode file_family[] = {data_unreadable, data_refused, data_unopened, data_unwritten,
                                    data_declined};
// The plot buffers' state of a source the file overwrote.
constexpr int file_states[] = {src_overwritten};

// Every code lies in band b, which is its type's band when it has a type.
template <class C, size_t N>
constexpr bool all_in_band(CodeBand b, const C (&codes)[N]) {
    if constexpr (FamilyCode<C>) {
        if (code_family<C>::band.low != b.low || code_family<C>::band.high != b.high) return false;
    }
    for (C c : codes) {
        const int n = code_number(c);
        if (!in_band(b, n) || already_reported(n) || n == code_alloc_failure) return false;
    }
    return true;
}

static_assert(all_in_band(stmt_band, stmt_family), "a code of statements lies outside its band");
static_assert(
    [] {
        for (StmtCode c : stmt_successes)
            if (!ok(c) || already_reported(c)) return false;
        return true;
    }(),
    "a named success of statements is no success");
static_assert(all_in_band(calc_band, calc_none), "a value meaning none lies outside the band");
static_assert(all_in_band(calc_band, calc_typed), "a code of a calculation lies outside its band");
static_assert(all_in_band(solved_band, solved_family),
              "a code of the resolution table lies outside its band");
static_assert(all_in_band(symbolic_band, symbolic_family),
              "a code of the symbolic engine lies outside its band");
static_assert(all_in_band(linsolve_band, linsolve_family),
              "a code of linear systems lies outside its band");
static_assert(all_in_band(file_band, file_family), "a code of files lies outside its band");
static_assert(all_in_band(file_band, file_states), "a code of files lies outside its band");

// A code of one family neither compares with nor becomes a code of another, or
// a plain number, without a named conversion.
template <class A, class B>
constexpr bool families_apart() {
    return !std::equality_comparable_with<A, B> && !std::is_convertible_v<A, B> &&
           !std::is_convertible_v<B, A>;
}
static_assert(families_apart<StmtCode, int>() && families_apart<StmtCode, CalcCode>() &&
              families_apart<StmtCode, FileCode>() && families_apart<StmtCode, LinCode>() &&
              families_apart<StmtCode, SymCode>() && families_apart<StmtCode, SolvedCode>());
// What a condition or stop() answers is no code of any family.
static_assert(families_apart<IfResult, StmtCode>() && families_apart<IfResult, int>() &&
              families_apart<StopResult, StmtCode>() && families_apart<StopResult, int>() &&
              families_apart<IfResult, StopResult>());
static_assert(families_apart<FileCode, int>() && families_apart<FileCode, SymCode>() &&
              families_apart<CalcCode, int>() && families_apart<CalcCode, SymCode>() &&
              families_apart<CalcCode, FileCode>() && families_apart<SolvedCode, int>() &&
              families_apart<SolvedCode, CalcCode>() && families_apart<SolvedCode, SymCode>() &&
              families_apart<LinCode, int>() && families_apart<LinCode, SymCode>() &&
              families_apart<LinCode, SolvedCode>() && families_apart<LinCode, CalcCode>() &&
              families_apart<LinCode, FileCode>());
// A number class is no code, though two classes are negative.
static_assert(families_apart<NumClass, int>() && families_apart<NumClass, CalcCode>());
static_assert(carry_as<SymCode>(seta_bad_term) == SymCode{-4} &&
              pass_as(SymCode{code_alloc_failure}, seta_too_long) == code_alloc_failure &&
              pass_as(SymCode{-2}, seta_too_long) == seta_too_long &&
              as_shown(mtrx_unwritten) == -2);
static_assert(carry_as<StmtCode>(mtrx_unwritten) == StmtCode{-2} &&
              pass_as(LinCode{code_alloc_failure}, stmt_ln_solv_failed) == code_alloc_failure &&
              pass_as(CalcCode{-100}, stmt_calc_failed) == stmt_calc_failed &&
              as_shown(stmt_with_goto) == -190);

struct ResultCodes : ::testing::Test {
    testing::FakeHost host;
    Engine e{host};
};

// The box of a memory failure is shown once: the code it returns is passed up
// by every caller as it is and shown as -100, while a fresh failure, even one
// numbered -100 or in the range once kept for reported ones, becomes the
// caller's own code.
TEST_F(ResultCodes, OnlyAReportedFailurePassesUpAsItIs) {
    const SymCode r = report_alloc_failure(e, "GETSTRM");
    EXPECT_TRUE(already_reported(r));
    EXPECT_EQ(as_shown(r), -100);
    EXPECT_EQ(pass_as(r, expand_step_failed), r);
    EXPECT_EQ(pass_as(pass_as(r, srtfac_unsplit), expand_step_failed), r);
    // and through a routine of another family
    EXPECT_EQ(pass_as(pass_as(r, mtrx_unexpanded), expand_step_failed), r);
    for (int fresh : {-100, -101, -199, code_number(stmt_with_goto), code_number(stmt_bad_sigma),
                      code_number(expand_illegal)}) {
        EXPECT_FALSE(already_reported(fresh)) << fresh;
        EXPECT_EQ(pass_as(fresh, expand_step_failed), expand_step_failed) << fresh;
        EXPECT_EQ(shown_code(fresh), fresh);
    }
    for (int ok : {0, 1, 1 << 20, 1 << 21}) {
        EXPECT_FALSE(already_reported(ok)) << ok;
        EXPECT_EQ(shown_code(ok), ok);
    }
}

// On a real chain: getcnum's failure inside comtrm becomes comtrm's own code
// even though its box was shown, while memory running out while that box is
// shown makes getcnum show the memory box and return the flagged code, which
// comtrm passes up as it is.
TEST_F(ResultCodes, ComtrmPassesUpOnlyTheFlaggedFailureOfGetcnum) {
    const std::string seq = "+1/0*x+a";
    std::string fresh = seq;
    EXPECT_EQ(comtrm(e, fresh, 40), comtrm_unsplit);
    ASSERT_EQ(host.boxes().size(), 1u);
    EXPECT_EQ(host.boxes()[0].text, "invalid num coef: getcnum");

    host.clear();
    host.bad_alloc_at = "invalid num coef: getcnum";
    std::string flagged = seq;
    const SymCode r = comtrm(e, flagged, 40);
    EXPECT_EQ(r, code_alloc_failure);
    EXPECT_EQ(as_shown(r), -100);
    EXPECT_EQ(pass_as(r, expand_step_failed), r);
    const auto boxes = host.boxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1].caption, "GETCNUM");
    EXPECT_EQ(boxes[1].text, "メモリーアロケーションエラー");
}

// expand's own failures of the table pass up with the reported ones; its other
// failures do not.
TEST_F(ResultCodes, ExpandHandsUpItsTableFailures) {
    EXPECT_TRUE(expand_passes_up(expand_unresolved));
    EXPECT_TRUE(expand_passes_up(expand_illegal));
    EXPECT_TRUE(expand_passes_up(report_alloc_failure(e, "EXPAND")));
    for (SymCode c : symbolic_family) {
        if (c == expand_unresolved || c == expand_illegal) continue;
        EXPECT_FALSE(expand_passes_up(c)) << c;
    }
}

}  // namespace
}  // namespace qv
