// SPDX-License-Identifier: GPL-3.0-or-later
// anlys_syn: keyword search, combination rules and dispatch of one statement.
#include "script/anlys_syn.h"

#include <algorithm>
#include <array>

#include "core/error_report.h"
#include "core/solv_calc.h"
#include "script/control_flow.h"
#include "script/get_stmt.h"
#include "script/plot_stmt.h"
#include "script/seq_plans.h"
#include "script/stmt_plan.h"
#include "script/stmt_table.h"
#include "script/stmt_text.h"
#include "script/suspend.h"

namespace qv {

namespace {

constexpr unsigned bit(StmtKind k) {
    return 1u << k;
}

using Parsed = StmtPlan;

StmtCode block_on(Engine& e, BodyStmts& stmts, const ResumeAt* at, size_t from = 0);

constexpr StmtCode end_of_seq{1};  // find_kinds: the statement holds the end mark

// Every "(" right after a blank loses that one blank, so "if (" is "if(";
// quoted strings keep their blanks.
void join_brackets(std::string& w) {
    std::string out;
    out.reserve(w.size());
    bool strings = true;  // see find_unquoted
    for (size_t i = 0; i < w.size(); ++i) {
        if (strings && w[i] == '"') {
            const size_t end = skip_quoted(w, i);
            strings = end != i;
            if (strings) {
                out.append(w, i, end - i);
                i = end - 1;
                continue;
            }
        }
        if (w[i] == '(' && !out.empty() && out.back() == ' ') out.pop_back();
        out += w[i];
    }
    w.swap(out);
}

StmtCode parse_write(Engine& e, std::string& w, size_t at, Parsed& p, StmtMode,
                     const std::string&) {
    return failed(anl_write(e, w, at, p.write)) ? stmt_bad_write : stmt_next;
}
StmtCode parse_read(Engine& e, std::string& w, size_t at, Parsed& p, StmtMode, const std::string&) {
    return failed(anl_read(e, w, at, p.read)) ? stmt_bad_read : stmt_next;
}
StmtCode parse_if(Engine& e, std::string& w, size_t at, Parsed& p, StmtMode, const std::string&) {
    return failed(anl_if(e, IfMode::in_statement, w, at, p.if_left, p.if_right, p.if_op))
               ? stmt_bad_if
               : stmt_next;
}
StmtCode parse_goto(Engine& e, std::string& w, size_t at, Parsed& p, StmtMode, const std::string&) {
    return failed(anl_goto(e, w, at, p.target)) ? stmt_bad_goto : stmt_next;
}
StmtCode parse_plot(Engine& e, std::string& w, size_t at, Parsed& p, StmtMode, const std::string&) {
    return failed(anl_plot(e, w, at, p.plot_x, p.plot_y, p.plot_color, p.plot_axis)) ? stmt_bad_plot
                                                                                     : stmt_next;
}
StmtCode parse_for(Engine& e, std::string& w, size_t at, Parsed& p, StmtMode, const std::string&) {
    return failed(anl_for(e, w, at, p.for_init, p.for_end, p.for_change)) ? stmt_bad_for
                                                                          : stmt_next;
}
StmtCode parse_nroot(Engine& e, std::string& w, size_t at, Parsed&, StmtMode mode,
                     const std::string& body) {
    NrootArgs args;
    return failed(anl_nroot(e, w, at, mode, body, args)) ? stmt_bad_nroot : stmt_next;
}
StmtCode parse_ln_solv(Engine& e, std::string& w, size_t at, Parsed& p, StmtMode,
                       const std::string& body) {
    return failed(anl_ln_solv(e, w, at, body, p.ln_solv)) ? stmt_bad_ln_solv : stmt_next;
}
StmtCode parse_sigma(Engine& e, std::string& w, size_t at, Parsed& p, StmtMode mode,
                     const std::string&) {
    // The summand is sigma's body: a block of its own would be lost.
    if (mode == StmtMode::block) return set_detail(e, stmt_bad_sigma, "BLOCK AFTER SIGMA()");
    return failed(anl_sigma(e, w, at, p.sigma)) ? stmt_bad_sigma : stmt_next;
}
StmtCode parse_stop(Engine& e, std::string& w, size_t at, Parsed& p, StmtMode, const std::string&) {
    return failed(anl_stop(e, w, at, p.stop)) ? stmt_bad_stop : stmt_next;
}

constexpr unsigned G = bit(k_goto), W = bit(k_write), S = bit(k_stop), E = bit(k_expr),
                   R = bit(k_read), P = bit(k_plot), F = bit(k_for), N = bit(k_nroot),
                   L = bit(k_lnsolv), SG = bit(k_sigma), I = bit(k_if);

// Kinds that cannot share a statement, then kinds in the wrong place.
StmtCode check_rules(const Parsed& p) {
    struct Combination {
        StmtKind kind;
        unsigned refused;
        StmtCode code;
    };
    static constexpr Combination combinations[] = {
        {k_goto, W | S | E | R | P | F | N | L | SG, stmt_with_goto},
        {k_write, G | S | E | R | P | N | L | SG, stmt_with_write},
        {k_stop, G | W | E | R | P | F | N | L | SG, stmt_with_stop},
        {k_expr, G | W | S | R | P, stmt_with_expr},
        {k_plot, G | W | S | E | R | N | L | SG, stmt_with_plot},
    };
    for (const auto& c : combinations)
        if (p.has(c.kind) && (p.kinds & c.refused)) return c.code;

    if (p.has(k_label) &&
        (p.any_before(I | G | W | S | E | R | P | F | SG, p.pos[k_label]) || (p.kinds & (N | L))))
        return stmt_label_misplaced;
    if (p.has(k_if) &&
        (p.any_before(G | W | S | E | R | P | F, p.pos[k_if]) || (p.kinds & (N | L))))
        return stmt_if_misplaced;
    if (p.has(k_for)) {
        if (p.any_before(W | E | R | P, p.pos[k_for])) return stmt_if_misplaced;
        if (p.kinds & (N | L)) return stmt_label_misplaced;
    }
    if (p.has(k_sigma) && (p.kinds & (G | W | S | E | P | F | N | L))) return stmt_with_plot;
    return stmt_next;
}

// A goto in a statement that holds a block looks for its label among the
// pieces of that statement first (every ';' ends a piece). piece_found with the
// piece, 0 when no piece holds it, stmt_goto_uncut when the statement cannot be
// cut.
constexpr StmtCode piece_found{1};
StmtCode label_in_statement(Engine& e, const std::string& target, std::string& piece) {
    const std::string& text = e.run.stmt_buf;
    StmtCut cut;
    cut.src = text;
    cut.size = static_cast<int>(text_units(text)) + 2;
    cut.mode = CutMode::Piece;
    while (true) {
        const StmtCode r = cut_stmt(e, cut);
        if (r == cut_done && !carries_label(cut.out, target, false)) continue;
        piece = std::move(cut.out);
        if (r == cut_done) return piece_found;
        return failed(r) && r != cut_at_end ? stmt_goto_uncut : stmt_next;
    }
}

// The runners: a statement result, or what runs after them.
constexpr StmtRan run_next_kind{StmtRan::next_kind};
constexpr StmtRan restart_at_label{StmtRan::restart_at_label};

StmtRan run_if(Engine& e, const Parsed& p, StmtMode mode, const std::string& body, std::string&) {
    const IfResult r = exe_if(e, p.if_left, p.if_right, p.if_op);
    if (r == if_uncomputed) return stmt_if_uncomputed;
    if (r == if_false) return stmt_next;
    if (mode != StmtMode::block) return run_next_kind;
    if (&body != &p.body) return run_block(e, body);
    if (!p.block) p.block = std::make_shared<BodyStmts>(cut_body(e, body));
    return block_on(e, *p.block, nullptr);
}
StmtRan run_goto(Engine& e, const Parsed& p, StmtMode, const std::string&, std::string& restart) {
    if (e.run.blk_flag) {
        const StmtCode r = label_in_statement(e, p.target, restart);
        if (r != stmt_next) return failed(r) ? StmtRan(r) : restart_at_label;
    }
    const StmtCode line = find_label_planned(e, p.target);
    if (line == label_not_found) return stmt_label_missing;
    e.line_no = count_of(line);
    return e.run.blk_flag ? stmt_left_block : stmt_next;
}
StmtRan run_write(Engine& e, const Parsed& p, StmtMode, const std::string&, std::string&) {
    return failed(exe_write(e, p.write)) ? stmt_write_failed : stmt_next;
}
StmtRan run_stop(Engine& e, const Parsed& p, StmtMode, const std::string&, std::string&) {
    const StopResult r = exe_stop(e, p.stop);
    if (r == stop_go_on) return stmt_next;
    e.run.stop_req = 1;
    return r == stop_end ? stmt_interrupted : stmt_bad_stop;
}
StmtRan run_read(Engine& e, const Parsed& p, StmtMode, const std::string&, std::string&) {
    return failed(exe_read(e, p.read)) ? stmt_read_failed : stmt_next;
}
StmtRan run_plot(Engine& e, const Parsed& p, StmtMode, const std::string&, std::string&) {
    const StmtCode r = exe_plot(e, p.plot_x, p.plot_y, p.plot_color, p.plot_axis);
    return r == plot_added ? stmt_next : r == plot_kept ? stmt_interrupted : stmt_plot_failed;
}
StmtRan run_for(Engine& e, const Parsed& p, StmtMode mode, const std::string& body, std::string&) {
    // The plan's own body, or its expression: the same text every run.
    const bool kept = mode != StmtMode::block || &body == &p.body;
    return exe_for(e, p.for_init, p.for_end, p.for_change,
                   mode == StmtMode::block ? body : p.expr + ";", kept ? &p.for_plan : nullptr);
}
StmtRan run_nroot(Engine&, const Parsed&, StmtMode, const std::string&, std::string&) {
    return stmt_next;  // its parser did all there is
}
StmtRan run_ln_solv(Engine& e, const Parsed& p, StmtMode, const std::string&, std::string&) {
    return failed(exe_ln_solv(e, p.ln_solv)) ? stmt_ln_solv_failed : stmt_next;
}
// sigma()'s result as the statement's, run from its start or resumed.
StmtCode sigma_result(StmtCode r) {
    return r == sigma_interrupted ? stmt_interrupted : failed(r) ? stmt_bad_sigma : stmt_next;
}
StmtRan run_sigma(Engine& e, const Parsed& p, StmtMode, const std::string&, std::string&) {
    return sigma_result(exe_sigma(e, p.sigma, &p.sigma_loop));
}

// A new keyword statement is one row here, in its place in the search.
constexpr StmtDecl stmt_table[] = {
    {k_write, "write(", "WRITE(", parse_write, run_write, 3},
    {k_read, "read(", "READ(", parse_read, run_read, 5},
    {k_if, "if(", "IF(", parse_if, run_if, 1},
    {k_goto, "goto ", "GOTO ", parse_goto, run_goto, 2},
    {k_plot, "plot(", "PLOT(", parse_plot, run_plot, 6},
    {k_for, "for(", "FOR(", parse_for, run_for, 7},
    {k_nroot, "nroot(", "NROOT(", parse_nroot, run_nroot, 9},
    {k_lnsolv, "ln_solv(", "LN_SOLV(", parse_ln_solv, run_ln_solv, 10},
    {k_sigma, "sigma(", "SIGMA(", parse_sigma, run_sigma, 11},
    {k_stop, "stop(", "STOP(", parse_stop, run_stop, 4},
};

// The expression runs between for and nroot.
constexpr int expr_dispatch = 8;

// The rows by their place in the dispatch.
constexpr auto dispatch_order = [] {
    std::array<const StmtDecl*, std::size(stmt_table)> rows{};
    for (size_t i = 0; i < rows.size(); ++i)
        rows[i] = &stmt_table[i];
    std::sort(rows.begin(), rows.end(),
              [](const StmtDecl* a, const StmtDecl* b) { return a->dispatch < b->dispatch; });
    return rows;
}();

constexpr bool dispatch_sound() {
    for (size_t i = 0; i < dispatch_order.size(); ++i) {
        if (dispatch_order[i]->dispatch == expr_dispatch) return false;
        if (i > 0 && dispatch_order[i]->dispatch == dispatch_order[i - 1]->dispatch) return false;
    }
    return true;
}
static_assert(dispatch_sound(), "each statement has its own place in the dispatch");

// Runs what was found, in the dispatch order: the first kind found decides
// the result, but for an if() that holds and has no block.
StmtRan execute(Engine& e, const Parsed& p, StmtMode mode, const std::string& body,
                std::string& restart) {
    bool expr_done = false;
    auto run_expr = [&]() {
        expr_done = true;
        std::string out;
        return failed(solv_calc(e, p.expr, calc_show, out)) ? stmt_calc_failed : stmt_next;
    };
    for (const StmtDecl* s : dispatch_order) {
        if (!expr_done && s->dispatch > expr_dispatch && p.has(k_expr)) return run_expr();
        if (!p.has(s->kind)) continue;
        const StmtRan r = s->run(e, p, mode, body, restart);
        if (r.then != StmtRan::next_kind) return r;
    }
    if (!expr_done && p.has(k_expr)) return run_expr();
    return stmt_next;
}

// The keyword search in the table's order (outside quoted strings); returns
// 0, end_of_seq or a parse code.
StmtCode find_kinds(Engine& e, std::string& w, Parsed& p, StmtMode mode, const std::string& body) {
    for (const StmtDecl& s : stmt_table) {
        // The label runs from the start to the first ':' and is looked for
        // after write and read; whatever it covers is no statement any more.
        if (s.kind == k_if) {
            if (const size_t colon = find_unquoted(w, ":"); colon != std::string::npos) {
                if (colon == 0) return stmt_bad_label;
                blank_out(w, 0, colon + 1);
                p.set(k_label, colon);
            }
        }
        // The end mark is looked for before stop.
        if (s.kind == k_stop && holds_end_mark(w)) return end_of_seq;
        for (const std::string_view kw : {s.lower, s.upper}) {
            const size_t at = find_unquoted(w, kw);
            if (at == std::string::npos) continue;
            if (const StmtCode r = s.parse(e, w, at, p, mode, body); failed(r)) return r;
            p.set(s.kind, at);
        }
    }

    const size_t first = w.find_first_not_of(" \t");
    if (first != std::string::npos) {
        p.expr = without_blanks(w);
        p.set(k_expr, first);
    }
    return stmt_next;
}

// A level that a pause leaves records whether it runs a labelled piece in
// place of its statement, so it gives the same result when it goes on.
StmtRan executed(Engine& e, const Parsed& p, StmtMode mode, const std::string& body,
                 std::string& piece, bool restarted) {
    const size_t before = suspended_frames(e);
    const StmtRan r = execute(e, p, mode, body, piece);
    if (r.then == StmtRan::done && r.code == stmt_interrupted && e.run.pause_hit &&
        suspended_frames(e) > before) {
        e.run.suspended->frames.back().restarted = restarted;
    }
    return r;
}

StmtCode analyse(Engine& e, std::string w, StmtMode mode, StmtPlan* plan, bool restarted) {
    if (plan && plan->ready && !restarted) {
        if (stop_here(e)) return stmt_interrupted;
        e.host.set_expr_box(plan->head);
        // The one effect of the analysis: plot() opens its kind.
        if (plan->has(k_plot) && failed(open_plot_kind(e, plan->plot_y))) return stmt_bad_plot;
        std::string piece;
        const StmtRan r = executed(e, *plan, mode, plan->body, piece, false);
        if (r.then != StmtRan::restart_at_label) return r.code;
        w = std::move(piece);
        restarted = true;
    }
    while (true) {
        if (stop_here(e)) {
            if (restarted) {
                SuspendFrame f;
                f.kind = SuspendFrame::at_piece;
                f.piece = w;
                f.mode = mode;
                f.restarted = true;
                suspend_at(e, std::move(f));
            }
            return stmt_interrupted;
        }
        join_brackets(w);
        std::string body;
        if (mode == StmtMode::block) {
            // No '{' (a lone '}'): no block body.
            if (const size_t b = w.find('{'); b != std::string::npos) {
                body = w.substr(b + 1);
                w.resize(b);
            }
        }
        e.host.set_expr_box(w);
        const std::string head = plan && !restarted ? w : std::string();

        Parsed p;
        StmtCode r = find_kinds(e, w, p, mode, body);
        if (r == end_of_seq) return stmt_next;
        if (failed(r)) return r;
        if ((r = check_rules(p)) != stmt_next) return r;
        if (plan && !restarted) {
            *plan = p;
            plan->head = head;
            plan->body = body;
            plan->ready = true;
        }

        std::string piece;
        const StmtRan ran = executed(e, p, mode, body, piece, restarted);
        if (ran.then == StmtRan::restart_at_label) {
            // The labelled piece of this statement runs in place of it; what
            // follows the piece is skipped, so the block is left.
            w = std::move(piece);
            restarted = true;
            continue;
        }
        return restarted && ran.code == stmt_next ? stmt_left_block : ran.code;
    }
}

// Nesting of statement analysis, counted while one level runs.
struct Depth {
    int& d;
    explicit Depth(int& depth) : d(++depth) {}
    ~Depth() { --d; }
};

}  // namespace

std::span<const StmtDecl> stmt_decls() {
    return stmt_table;
}

StmtCode show_stmt_result(Engine& e, StmtCode r) {
    if (r == stmt_interrupted) {
        e.host.set_status_text("中断しました");
    } else if (failed(r) && !stmt_reported(r)) {
        report_error(e, report_kind_error, stmt_message(r));
    }
    return r;
}

namespace {

// A block of statements, recorded as a frame when a pause leaves it.
StmtCode block_on(Engine& e, BodyStmts& stmts, const ResumeAt* at, size_t from) {
    const size_t before = suspended_frames(e);
    size_t stopped = 0;
    const StmtCode r = run_stmts(e, stmts, at, stopped, from);
    if (r == stmt_interrupted && e.run.pause_hit) {
        SuspendFrame f;
        f.kind = SuspendFrame::in_block;
        f.loop.body = stmts;
        f.next = stopped;
        f.inside = suspended_frames(e) > before;
        suspend_at(e, std::move(f));
    }
    return r;
}

}  // namespace

const char* stmt_message(StmtCode code) {
    for (const StmtMessage& c : stmt_codes)
        if (c.code == code) return c.message;
    return "未定義のエラーです";
}

bool stmt_reported(StmtCode code) {
    for (const StmtMessage& c : stmt_codes)
        if (c.code == code) return c.reported;
    return false;
}

bool carries_label(std::string_view stmt, std::string_view target, bool at_start) {
    if (const size_t p = find_unquoted(stmt, target); p != std::string_view::npos) {
        const size_t after = p + target.size();
        if (!at_start || p == 0 || (after < stmt.size() && is_blank(stmt[after]))) return true;
    }
    // Each name written before a ':' (blanks between them allowed), so
    // "L1 : x = 1" and "{ L1 :" carry "L1:" too.
    if (target.empty()) return false;
    const std::string_view name = target.substr(0, target.size() - 1);
    bool strings = true;  // see find_unquoted
    for (size_t i = 0; i < stmt.size(); ++i) {
        if (strings && stmt[i] == '"') {
            const size_t end = skip_quoted(stmt, i);
            strings = end != i;
            if (strings) i = end - 1;
            continue;
        }
        if (stmt[i] != ':') continue;
        size_t end = i;
        while (end > 0 && is_blank(stmt[end - 1]))
            --end;
        size_t begin = end;
        while (begin > 0 && !is_blank(stmt[begin - 1]) && stmt[begin - 1] != '{' &&
               stmt[begin - 1] != '}' && stmt[begin - 1] != ';')
            --begin;
        if (stmt.substr(begin, end - begin) == name) return true;
    }
    return false;
}

StmtCode anlys_syn(Engine& e, std::string_view stmt, StmtMode mode) {
    return anlys_syn(e, stmt, mode, nullptr);
}

StmtCode anlys_syn(Engine& e, std::string_view stmt, StmtMode mode, StmtPlan* plan) {
    if (stmt.empty()) return stmt_next;
    const Depth depth(e.run.depth);

    StmtCode r = stmt_next;
    if (stop_here(e)) {
        r = stmt_interrupted;
    } else if (e.run.depth > max_stmt_depth) {
        // Reported once here; the statements around it pass the code on.
        set_msg(e, "NESTING TOO DEEP");
        return report_fail(e, code_too_deep, stmt_message(code_too_deep));
    } else {
        r = analyse(e, std::string(stmt), mode, plan, false);
    }
    return show_stmt_result(e, r);
}

StmtCode for_from(Engine& e, const StmtPlan& plan, const NestedTakeover& at) {
    const Depth depth(e.run.depth);
    if (plan.has(k_sigma)) {
        // As run_sigma gives its result; a pause leaves its own frame.
        return show_stmt_result(e, sigma_result(sigma_taken(e, plan, at)));
    }
    const size_t before = suspended_frames(e);
    const StmtCode r = for_on(e, plan, at);
    if (r == stmt_interrupted && e.run.pause_hit && suspended_frames(e) > before) {
        e.run.suspended->frames.back().restarted = false;
    }
    return show_stmt_result(e, r);
}

StmtCode block_from(Engine& e, StmtPlan& plan, size_t from) {
    const Depth depth(e.run.depth);
    const size_t before = suspended_frames(e);
    const StmtCode r = block_on(e, *plan.block, nullptr, from);
    if (r == stmt_interrupted && e.run.pause_hit && suspended_frames(e) > before) {
        e.run.suspended->frames.back().restarted = false;
    }
    return show_stmt_result(e, r);
}

StmtCode block_ran(Engine& e, StmtPlan& plan, size_t at, StmtCode r, size_t frames) {
    // As block_on records a pause and block_from shows the result.
    if (r == stmt_interrupted && e.run.pause_hit) {
        SuspendFrame f;
        f.kind = SuspendFrame::in_block;
        f.loop.body = *plan.block;
        f.next = at;
        f.inside = suspended_frames(e) > frames;
        suspend_at(e, std::move(f));
    }
    return show_stmt_result(e, r);
}

StmtCode run_block(Engine& e, std::string_view body) {
    BodyStmts stmts = cut_body(e, body);
    return block_on(e, stmts, nullptr);
}

StmtCode resume_level(Engine& e, Suspension& s, size_t level) {
    const Depth depth(e.run.depth);
    SuspendFrame& f = s.frames[level];
    const ResumeAt at{s, level};
    const size_t before = suspended_frames(e);
    StmtCode r = stmt_next;
    switch (f.kind) {
        case SuspendFrame::in_loop:
            r = loop_on(e, f.loop, &at);
            break;
        case SuspendFrame::in_block:
            r = block_on(e, f.loop.body, &at);
            break;
        case SuspendFrame::in_sigma:
            r = sigma_result(resume_sigma(e, at));
            break;
        case SuspendFrame::at_piece:
            r = analyse(e, f.piece, f.mode, nullptr, true);
            step_once(e);
            return show_stmt_result(e, r);  // analyse gave the level's result
    }
    if (r == stmt_interrupted && e.run.pause_hit && suspended_frames(e) > before) {
        e.run.suspended->frames.back().restarted = f.restarted;
    }
    return show_stmt_result(e, f.restarted && r == stmt_next ? stmt_left_block : r);
}

}  // namespace qv
