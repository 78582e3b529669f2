// SPDX-License-Identifier: GPL-3.0-or-later
// Labels and goto, if() and for(), stop(): the statements that steer a run.
#include "script/control_flow.h"

#include <cmath>

#include "core/error_report.h"
#include "core/number_parse.h"
#include "core/parameters.h"
#include "core/solv_calc.h"
#include "script/anlys_syn.h"
#include "script/fast_loop.h"
#include "script/get_stmt.h"
#include "script/stmt_plan.h"
#include "script/stmt_text.h"
#include "script/suspend.h"

namespace qv {

bool assign(Engine& e, std::string_view text) {
    std::string out;
    return ok(solv_calc(e, text, calc_silent, out));
}

// goto -> "goto" blank+ name
StmtCode anl_goto(Engine& e, std::string& text, size_t pos, std::string& target) {
    if (!keyword_starts_word(text, pos)) return set_detail(e, anl_inside_word, "INVALID goto");
    blank_out(text, pos, pos + 4);
    size_t i = pos + 4;
    if (i >= text.size() || text[i] != ' ') return set_detail(e, goto_no_target, "INVALID goto");
    while (i < text.size() && is_blank(text[i]))
        ++i;
    if (i >= text.size()) return set_detail(e, goto_no_target, "DESTINATION MISSING");
    size_t end = i;
    while (end < text.size() && !is_blank(text[end]))
        ++end;
    target = text.substr(i, end - i) + ":";
    blank_out(text, i, end);
    return goto_parsed;
}

StmtCode find_label(Engine& e, std::string_view target, std::vector<std::string>* shown) {
    // A missing label is the goto's error: it is reported at the goto's line,
    // not at the count the search ended with.
    const int goto_line = e.line_no;
    e.line_no = 0;
    int pos = 0;
    std::string stmt;
    int blk = 0;
    while (true) {
        const int start = pos;
        const int lines_before = e.line_no;
        if (failed(get_stmt(e, pos, stmt, e.settings.rd_buf, blk, shown))) {
            e.line_no = goto_line;
            return set_detail(e, label_not_found, "DESTINATION NOT FOUND");
        }
        if (carries_label(stmt, target, true)) {
            e.run.rd_pos = start;
            // The lines before the labelled statement: reading goes on from
            // there, so line_no stays the number of the physical line also
            // when blank lines or a multi-line statement come first.
            return StmtCode{lines_before};
        }
    }
}

// if -> "if(" left op right ")"
StmtCode anl_if(Engine& e, IfMode mode, std::string& text, size_t pos, std::string& left,
                std::string& right, int& op) {
    std::string cond;
    if (mode == IfMode::in_statement) {
        if (!keyword_starts_word(text, pos)) return set_detail(e, anl_inside_word, "INVALID if( )");
        const size_t close = matching_bracket(text, pos + 2);
        if (close == std::string::npos)
            return set_detail(e, if_unpaired, "UNPAIRED BRACKET : if()");
        cond = text.substr(pos + 3, close - pos - 3);
        blank_out(text, pos, close + 1);
    } else {
        cond = text;
    }
    // The first of these texts found anywhere decides, so ">=" wins over ">".
    static constexpr std::pair<std::string_view, int> ops[] = {
        {"==", if_eq}, {"!=", if_ne}, {">=", if_ge}, {"<=", if_le}, {">", if_gt}, {"<", if_lt},
    };
    for (const auto& [t, code] : ops) {
        const size_t p = cond.find(t);
        if (p == std::string::npos) continue;
        left = without_blanks(std::string_view(cond).substr(0, p));
        right = without_blanks(std::string_view(cond).substr(p + t.size()));
        op = code;
        if (left.empty()) return set_detail(e, stmt_bad_if, "LEFT PARAMETER MISSING : if()");
        if (right.empty()) return set_detail(e, stmt_bad_if, "RIGHT PARAMETER MISSING : if()");
        return if_split;
    }
    return set_detail(e, if_no_operator, "INVALID OPERATOR : if()");
}

IfResult exe_if(Engine& e, std::string_view left, std::string_view right, int op) {
    // The operands are compared as the texts they are shown as, so values equal
    // in the displayed digits are equal.
    double a = 0, b = 0;
    if (failed(solv_calc_value(e, left, a))) return if_uncomputed;
    if (failed(solv_calc_value(e, right, b))) return if_uncomputed;
    return if_holds(op, a, b) ? if_true : if_false;
}

// for -> "for(" initial ";" end ";" change ")"
StmtCode anl_for(Engine& e, std::string& text, size_t pos, std::string& init, std::string& end,
                 std::string& change) {
    if (!keyword_starts_word(text, pos)) return anl_inside_word;
    const size_t close = matching_bracket(text, pos + 3);
    if (close == std::string::npos) return set_detail(e, for_unpaired, "UNPAIRED BRACKET");
    const std::string header = text.substr(pos + 4, close - pos - 4);
    blank_out(text, pos, close + 1);
    const size_t s1 = header.find(';');
    if (s1 == std::string::npos)
        return set_detail(e, for_no_initial, "INITIAL CONDITION NOT DEFINED");
    const size_t s2 = header.find(';', s1 + 1);
    if (s2 == std::string::npos) return set_detail(e, for_no_end, "END CONDITION NOT DEFINED");
    init = without_blanks(std::string_view(header).substr(0, s1));
    end = without_blanks(std::string_view(header).substr(s1 + 1, s2 - s1 - 1));
    change = without_blanks(std::string_view(header).substr(s2 + 1));
    return for_parsed;
}

namespace {

IfResult end_test(Engine& e, const ForLoop& loop) {
    return loop.endless ? if_true : exe_if(e, loop.left, loop.right, loop.op);
}

// f on the parameter store the run writes into.
template <class F>
auto on_store(Engine& e, F&& f) {
    return batch_mode(e) ? f(static_cast<const ParamTable&>(*e.batch)) : e.params.read(f);
}

// The change condition. Values are stored at `digit` digits, so near
// 1.0000E5 "i = i + 1" stores the value it started from: such a loop would
// never end. A change that computes a new value but stores the text the
// variable had, after a whole pass that left it as the last change wrote it,
// ends the loop; one that computes the same value (i = i) is the user's own
// choice.
StmtCode change_step(Engine& e, ForLoop& loop) {
    if (loop.change.empty()) return stmt_next;
    if (loop.change.find('=') == std::string::npos)
        return set_detail(e, for_bad_change, "INVALID CHANGE CONDITION");
    // Whether the variable's line is still the one the last change wrote
    // (compared where it stands: a pass copies no line).
    const bool kept =
        !loop.var.empty() && !loop.written.empty() && on_store(e, [&](const ParamTable& t) {
            const int i = t.find(loop.var);
            return i >= 0 && t.line(static_cast<size_t>(i)) == loop.written;
        });
    std::string out;
    const CalcCode changed = solv_calc(e, loop.change, calc_silent, out);
    if (failed(changed)) return set_detail(e, for_bad_change, "CHANGE CONDITION SET FAILURE");
    const bool same = on_store(e, [&](const ParamTable& t) {
        static const std::string none;
        const std::string& after = static_cast<size_t>(count_of(changed)) < t.size()
                                       ? t.line(static_cast<size_t>(count_of(changed)))
                                       : none;
        const bool equal = after == loop.written;
        if (!equal) loop.written.assign(after);
        const size_t eq = after.find(" = ");
        if (eq == std::string::npos) {
            loop.var.clear();
        } else {
            loop.var.assign(after, 0, eq);
        }
        return equal;
    });
    // Stuck too where the change's last operation moved the value but its
    // rounding to 14 digits took it back (i = i + 1 at 1E14).
    const double computed = e.calc.last_value;
    const bool stuck = kept && same && std::isfinite(computed) &&
                       (number_value(out) != computed || e.calc.last_exact != computed);
    if (stuck) {
        return set_detail(e, code_loop_stuck, "LOOP VARIABLE UNCHANGED : " + loop.var);
    }
    return stmt_next;
}

}  // namespace

// What a for() statement keeps from one run to the next.
struct ForPlan {
    BodyStmts body;
    CompiledLoop compiled;
};

const BodyStmts& for_body(const ForPlan& plan) {
    return plan.body;
}

StmtCode exe_for(Engine& e, std::string_view init, std::string_view end, std::string_view change,
                 std::string_view body, std::shared_ptr<ForPlan>* keep) {
    if (!init.empty()) {
        if (init.find('=') == std::string_view::npos) {
            return set_detail(e, stmt_bad_for, "INVALID INITIAL CONDITION");
        }
        if (!assign(e, init)) return set_detail(e, stmt_bad_for, "INITIAL CONDITION SET FAILURE");
    }
    // The end condition is the same text on every pass: split it once.
    ForLoop loop;
    loop.endless = end.empty();
    if (!loop.endless) {
        std::string cond(end);
        if (failed(anl_if(e, IfMode::condition_only, cond, 0, loop.left, loop.right, loop.op))) {
            return set_detail(e, stmt_bad_for, "INVALID END CONDITION");
        }
    }
    const IfResult test = end_test(e, loop);
    if (test == if_uncomputed) return set_detail(e, stmt_bad_for, "END CONDITION SET FAILURE");
    if (test != if_true) return stmt_next;
    loop.change = change;
    if (!keep) {
        loop.body = cut_body(e, body);
        return loop_on(e, loop, nullptr);
    }
    // Cutting depends on the text alone.
    if (!*keep) {
        *keep = std::make_shared<ForPlan>();
        (*keep)->body = cut_body(e, body);
    }
    const std::shared_ptr<ForPlan> plan = *keep;
    loop.body = plan->body;
    return loop_on(e, loop, nullptr, &plan->compiled);
}

StmtCode for_on(Engine& e, const StmtPlan& plan, const NestedTakeover& at) {
    // The loop as exe_for made it when the statement ran.
    ForLoop loop;
    loop.endless = plan.for_end.empty();
    if (!loop.endless) {
        std::string cond = plan.for_end;
        anl_if(e, IfMode::condition_only, cond, 0, loop.left, loop.right, loop.op);
    }
    loop.change = plan.for_change;
    const std::shared_ptr<ForPlan> kept = plan.for_plan;
    loop.body = kept->body;
    loop.var = at.var;
    loop.written = at.written;
    return loop_on(e, loop, nullptr, &kept->compiled, &at.at);
}

StmtCode loop_on(Engine& e, ForLoop& loop, const ResumeAt* at, CompiledLoop* kept,
                 const LoopTakeover* start) {
    StmtCode result = stmt_next;
    CompiledLoop local;
    CompiledLoop& compiled = kept ? *kept : local;
    while (true) {
        // Passes run compiled where they can; the statement path goes on
        // from where they leave the loop.
        const LoopTakeover go = start ? *start : at ? LoopTakeover{} : compiled.run(e, loop);
        // The frames of a pause before the passes: a statement they ran on
        // the statement path may have left some inside it.
        const size_t before = start || !at ? go.frames : suspended_frames(e);
        start = nullptr;
        if (go.phase == LoopTakeover::finished) break;
        if (go.phase == LoopTakeover::failed) {
            // As the statement's analysis would have ended it.
            result = show_stmt_result(e, go.code);
            break;
        }
        if (go.phase <= LoopTakeover::block_ran) {
            size_t stopped = 0;
            if (!at && go.phase == LoopTakeover::pass_start && stop_here(e)) {
                // An empty body never reaches a statement that could see a pause.
                result = stmt_interrupted;
            } else if (go.phase == LoopTakeover::in_block) {
                // The if() of statement `next` goes on inside its block.
                stopped = go.next;
                result = block_from(e, *loop.body.stmts[go.next].plan, go.inner);
                if (result == stmt_next)
                    result = run_stmts(e, loop.body, nullptr, stopped, go.next + 1);
            } else if (go.phase == LoopTakeover::in_loop) {
                // The for() or sigma() of statement `next` goes on inside its loop.
                stopped = go.next;
                result = for_from(e, *loop.body.stmts[go.next].plan, *go.nested);
                if (result == stmt_next)
                    result = run_stmts(e, loop.body, nullptr, stopped, go.next + 1);
            } else if (go.phase == LoopTakeover::ran) {
                // Statement `next` ran on the statement path and ended the body.
                stopped = go.next;
                result = go.code;
            } else if (go.phase == LoopTakeover::block_ran) {
                stopped = go.next;
                result = block_ran(e, *loop.body.stmts[go.next].plan, go.inner, go.code, before);
            } else {
                result = run_stmts(e, loop.body, at, stopped, go.next);
                at = nullptr;
            }
            if (result != stmt_next) {
                if (result == stmt_interrupted && e.run.pause_hit) {
                    SuspendFrame f;
                    f.kind = SuspendFrame::in_loop;
                    f.loop = loop;
                    f.next = stopped;
                    f.inside = suspended_frames(e) > before;
                    suspend_at(e, std::move(f));
                }
                break;
            }
        }
        if (go.phase <= LoopTakeover::at_change) {
            if ((result = change_step(e, loop)) != stmt_next) {
                if (result == code_loop_stuck)
                    return result;  // a loop around it sees stmt_for_failed
                break;
            }
        }
        if (end_test(e, loop) != if_true) break;  // a failing end test here simply ends the loop
    }
    if (result == stmt_interrupted) return stmt_interrupted;
    if (ok(result)) return stmt_next;
    if (stmt_reported(result)) return result;
    return stmt_for_failed;
}

// stop -> "stop(" mode "," ["\"" message "\""] ")"
StmtCode anl_stop(Engine& e, std::string& text, size_t pos, StopArgs& args) {
    if (!keyword_starts_word(text, pos)) return anl_inside_word;
    const size_t close = matching_bracket(text, pos + 4);
    if (close == std::string::npos)
        return set_detail(e, stop_bad_args, "UNPAIRED BRACKET : stop()");
    const std::string inner = text.substr(pos + 5, close - pos - 5);
    blank_out(text, pos, close + 1);

    const size_t comma = inner.find(',');
    if (comma == std::string::npos)
        return set_detail(e, stop_bad_args, "INVALID ARGUMENT : stop()");
    args = StopArgs{};
    args.mode = without_blanks(std::string_view(inner).substr(0, comma));
    const size_t q1 = inner.find('"', comma + 1);
    if (q1 == std::string::npos) return stop_plain;
    const size_t q2 = inner.find('"', q1 + 1);
    if (q2 == std::string::npos) return set_detail(e, stop_bad_args, "INVALID ARGUMENT : stop()");
    const std::string_view msg = std::string_view(inner).substr(q1 + 1, q2 - q1 - 1);

    // "%%" pairs are literal percents first; every other '%' opens a
    // placeholder that the next such '%' closes.
    struct Tok {
        char c;
        bool literal_percent;
    };
    std::vector<Tok> toks;
    for (size_t i = 0; i < msg.size(); ++i) {
        if (msg[i] == '%' && i + 1 < msg.size() && msg[i + 1] == '%') {
            toks.push_back({'%', true});
            ++i;
        } else {
            toks.push_back({msg[i], false});
        }
    }
    auto opens = [&](size_t i) { return toks[i].c == '%' && !toks[i].literal_percent; };
    for (size_t i = 0; i < toks.size(); ++i) {
        if (!opens(i)) {
            args.texts.back() += toks[i].c;
            continue;
        }
        if (i + 1 == toks.size()) return set_detail(e, stop_bad_args, "NO VARIABLEs : stop()");
        size_t j = i + 1;
        std::string var;
        while (j < toks.size() && !opens(j))
            var += toks[j++].c;
        if (j == toks.size()) return set_detail(e, stop_bad_args, "INVALID ARGUMENT2 : stop()");
        args.vars.push_back(std::move(var));
        args.texts.emplace_back();
        i = j;
    }
    return args.vars.empty() ? stop_plain : stop_with_values;
}

StopResult exe_stop(Engine& e, const StopArgs& args) {
    std::string shown = args.texts[0];
    for (size_t k = 0; k < args.vars.size(); ++k) {
        if (failed(solv_calc(e, args.vars[k], calc_silent, e.calc.last_result)))
            return stop_uncomputed;
        shown += e.calc.last_result;
        shown += args.texts[k + 1];
    }
    switch (static_cast<StopMode>(atol(args.mode))) {
        case StopMode::end:
            e.host.message_box(shown, "終了します", Buttons::Ok, Icon::None, Answer::Ok);
            return stop_end;
        case StopMode::go_on:
            e.host.message_box(shown, "続行します", Buttons::Ok, Icon::None, Answer::Ok);
            return stop_go_on;
        case StopMode::ask:
            return e.host.message_box(shown, "中止しますか？", Buttons::YesNo, Icon::None,
                                      Answer::Yes) == Answer::Yes
                       ? stop_end
                       : stop_go_on;
        default:
            return stop_go_on;
    }
}

BodyStmts cut_body(Engine& e, std::string_view body) {
    BodyStmts out;
    StmtCut cut;
    cut.src = body;
    cut.size = static_cast<int>(text_units(body)) + 2;
    const std::string& piece = cut.out;
    while (true) {
        // Each statement starts from depth 0.
        cut.paren = cut.brace = cut.blk = 0;
        const StmtCode r = cut_stmt(e, cut);
        if (r == cut_done) {
            out.stmts.push_back({piece, cut.blk, std::make_shared<StmtPlan>()});
            continue;
        }
        if (failed(r) && r != cut_at_end) {
            out.end = stmt_body_uncut;
        } else if (piece.find_first_not_of(" \t}") != std::string::npos && !holds_end_mark(piece)) {
            out.end = code_unterminated;  // a last piece without its ';'
        }
        return out;
    }
}

StmtCode run_stmts(Engine& e, BodyStmts& body, const ResumeAt* at, size_t& stopped, size_t from) {
    size_t k = at ? at->s.frames[at->level].next : from;
    if (at && k >= body.stmts.size()) step_once(e);
    for (; k < body.stmts.size(); ++k) {
        BodyStmt& st = body.stmts[k];
        StmtCode r = stmt_next;
        if (at && at->s.frames[at->level].inside) {
            r = resume_level(e, at->s, at->level + 1);
        } else {
            r = anlys_syn(e, st.text, stmt_mode(st.blk), st.plan.get());
            if (at) step_once(e);
        }
        at = nullptr;
        if (r != stmt_next) {
            stopped = k;
            return r;
        }
    }
    if (body.end == code_unterminated) set_msg(e, "UNTERMINATED STATEMENT IN BLOCK");
    stopped = k;
    return body.end;
}

}  // namespace qv
