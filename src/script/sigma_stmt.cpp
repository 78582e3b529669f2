// SPDX-License-Identifier: GPL-3.0-or-later
// sigma(): parsing its arguments and summing over its loop.
#include "script/sigma_stmt.h"

#include "core/deliver_result.h"
#include "core/error_report.h"
#include "script/anlys_syn.h"
#include "script/control_flow.h"
#include "script/fast_loop.h"
#include "script/read_stmt.h"
#include "script/stmt_plan.h"
#include "script/stmt_text.h"
#include "script/suspend.h"

namespace qv {

// sigma -> name "=" "sigma(" var "," init "," end "," step "," summand ")"
StmtCode anl_sigma(Engine& e, std::string& text, size_t pos, SigmaArgs& args) {
    if (!(keyword_starts_word(text, pos) || (pos > 0 && text[pos - 1] == '='))) {
        return set_detail(e, anl_inside_word, "INVALID SIGMA()");
    }
    const size_t eq = pos == 0 ? std::string::npos : text.rfind('=', pos - 1);
    std::string rest = text.substr(pos + 6);
    blank_out(text, pos, text.size());
    int depth = 0;
    for (char c : rest) {
        if (c == '(') ++depth;
        if (c == ')' && --depth < 0) break;
    }
    // The keyword's own "(" is not in rest: its ")" brings the depth to -1.
    if (depth != -1) return set_detail(e, sigma_unpaired, "UNPAIRED BRACKET : SIGMA()");
    rest.resize(rest.rfind(')'));

    args.name = eq != std::string::npos ? take_output_name(text, eq) : std::string();
    const auto parts = split_top_level(rest, ',');
    if (parts.size() < 5) return set_detail(e, sigma_few_args, "FEW ARGUMENT : SIGMA()");
    args.var = without_blanks(parts[0]);
    args.init = without_blanks(parts[1]);
    args.end = without_blanks(parts[2]);
    args.step = without_blanks(parts[3]);
    const size_t from = static_cast<size_t>(parts[4].data() - rest.data());
    args.summand = without_blanks(std::string_view(rest).substr(from));
    if (args.var.empty() || args.summand.empty())
        return set_detail(e, sigma_few_args, "FEW ARGUMENT : SIGMA()");
    return sigma_parsed;
}

// What a sigma() statement keeps from one run to the next: its loop with the
// summand as the one body statement, and the loop's compiled form.
struct SigmaLoop {
    ForLoop loop;
    CompiledLoop compiled;
};

namespace {

IfResult end_test(Engine& e, const SigmaLoop& sl) {
    return sl.loop.endless ? if_true : exe_if(e, sl.loop.left, sl.loop.right, sl.loop.op);
}

// The sum delivered as a result, to 計算結果 and the name; one its display
// form cannot write, or whose text lies past the largest double, is refused.
StmtCode assign_sum(Engine& e, const SigmaAt& s) {
    ResultTo to;
    to.box = true;
    to.name = s.name;
    to.form_only = true;
    const CalcCode r = deliver_result(e, s.sum, to);
    if (r == calcd_not_text) {
        e.calc.last_result = "NaN";
        return sigma_unformatted;
    }
    // The assignment's own result is the statement's.
    return carry_as<StmtCode>(r);
}

// The passes from the summand of a pass whose end test held: with at, the
// summand a pause left (from its start, or inside it where its own frames
// go on). A pause in a summand records where the sum stands and gives
// sigma_interrupted; the statement goes on from there when resumed.
// With start, the pass goes on where the compiled passes of a loop around
// the statement left it.
StmtCode sigma_on(Engine& e, SigmaAt& s, const ResumeAt* at, const LoopTakeover* start = nullptr) {
    SigmaLoop& sl = *s.loop;
    BodyStmt& summand = sl.loop.body.stmts.front();
    // The compiled passes add to this sum only while these passes last.
    struct SumGuard {
        CompiledLoop& c;
        ~SumGuard() { c.sum_into(nullptr); }
    } guard{sl.compiled};
    sl.compiled.sum_into(&s.sum);
    while (true) {
        // The pass a paused run goes on in runs on the statement path.
        const LoopTakeover go = start ? *start : at ? LoopTakeover{} : sl.compiled.run(e, sl.loop);
        start = nullptr;
        if (go.phase == LoopTakeover::finished) break;
        if (go.phase == LoopTakeover::failed) {
            // As the summand's own analysis would have ended it.
            show_stmt_result(e, go.code);
            return sigma_loop_failed;
        }
        if (go.phase <= LoopTakeover::in_loop) {
            const size_t before = suspended_frames(e);
            StmtCode r = stmt_next;
            if (go.phase == LoopTakeover::in_loop) {
                // A sigma() summand goes on inside its own loop.
                r = for_from(e, *summand.plan, *go.nested);
            } else if (at && at->s.frames[at->level].inside) {
                r = resume_level(e, at->s, at->level + 1);
            } else {
                r = anlys_syn(e, summand.text, StmtMode::plain, summand.plan.get());
                if (at) step_once(e);
            }
            at = nullptr;
            if (r == stmt_interrupted) {
                if (e.run.pause_hit) {
                    SuspendFrame f;
                    f.kind = SuspendFrame::in_sigma;
                    f.sigma = s;
                    f.inside = suspended_frames(e) > before;
                    suspend_at(e, std::move(f));
                }
                return sigma_interrupted;
            }
            if (failed(r)) return sigma_loop_failed;
            s.sum += e.calc.last_value;
        }
        if (go.phase <= LoopTakeover::at_change && !assign(e, sl.loop.change))
            return set_detail(e, sigma_loop_failed, "CHANGE CONDITION SET FAILURE");
        if (end_test(e, sl) != if_true) break;
    }
    return assign_sum(e, s);
}

}  // namespace

StmtCode exe_sigma(Engine& e, const SigmaArgs& args, std::shared_ptr<SigmaLoop>* keep) {
    SigmaAt s;
    if (const StmtCode r = output_param(e, args.name, s.name, sigma_bad_name); failed(r)) return r;
    if (args.step.empty() || (args.step[0] != '+' && args.step[0] != '-')) {
        set_msg(e, args.step);
        return report_fail(e, sigma_no_sign, "SIGMA関数の増分に符号がありません");
    }

    if (args.init.find('=') == std::string::npos)
        return set_detail(e, sigma_bad_init, "INVALID INITIAL CONDITION");
    if (!assign(e, args.init))
        return set_detail(e, sigma_bad_init, "INITIAL CONDITION SET FAILURE");
    std::string left, right;
    int op = 0;
    if (!args.end.empty()) {
        std::string cond = args.end;
        if (failed(anl_if(e, IfMode::condition_only, cond, 0, left, right, op)))
            return set_detail(e, sigma_loop_failed, "INVALID END CONDITION");
    }

    std::shared_ptr<SigmaLoop>& kept = keep ? *keep : s.loop;
    if (!kept) {
        // The summand is analysed once and its passes run compiled where they can.
        kept = std::make_shared<SigmaLoop>();
        ForLoop& l = kept->loop;
        l.endless = args.end.empty();
        l.left = left;
        l.right = right;
        l.op = op;
        l.change = args.var + "=" + args.var + args.step;
        l.body.stmts.push_back({args.summand, 0, std::make_shared<StmtPlan>()});
    }
    s.loop = kept;
    if (end_test(e, *s.loop) != if_true) return assign_sum(e, s);
    return sigma_on(e, s, nullptr);
}

StmtCode resume_sigma(Engine& e, const ResumeAt& at) {
    SigmaAt s = at.s.frames[at.level].sigma;
    return sigma_on(e, s, &at);
}

const ForLoop& sigma_loop(const SigmaLoop& sl) {
    return sl.loop;
}

StmtCode sigma_taken(Engine& e, const StmtPlan& plan, const NestedTakeover& at) {
    SigmaAt s;
    if (const StmtCode r = output_param(e, plan.sigma.name, s.name, sigma_bad_name); failed(r))
        return r;
    s.loop = plan.sigma_loop;
    s.sum = at.sum;
    return sigma_on(e, s, nullptr, &at.at);
}

}  // namespace qv
