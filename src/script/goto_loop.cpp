// SPDX-License-Identifier: GPL-3.0-or-later
// GotoLoop: the passes of a label-and-goto loop run as a compiled loop.
#include "script/goto_loop.h"

#include "script/anlys_syn.h"
#include "script/seq_plans.h"
#include "script/stmt_plan.h"

namespace qv {

namespace {

// A loop longer than this is left to the statement path.
constexpr size_t most_statements = 1000;

constexpr unsigned bit(StmtKind k) {
    return 1u << k;
}

// The loop from the label at label_pos (line_no lines before it) to the goto
// statement at goto_pos, when every statement between has been read and
// analysed and none holds a block.
void make(SeqPlans& plans, GotoLoop& g, int goto_pos, int label_pos, int line_no) {
    g.never = true;
    const auto find = [&](int pos) -> ReadStmt* {
        const auto it = plans.reads.find(pos);
        return it == plans.reads.end() ? nullptr : &it->second;
    };
    const ReadStmt* jump = find(goto_pos);
    if (!jump || !jump->plan || !jump->plan->ready || jump->blk != 0) return;
    const StmtPlan& jp = *jump->plan;
    if ((jp.kinds & ~bit(k_label)) != (bit(k_if) | bit(k_goto))) return;
    int pos = label_pos;
    int line = line_no;
    while (pos != goto_pos) {
        const ReadStmt* s = find(pos);
        if (!s || !s->plan || !s->plan->ready || s->blk != 0 || pos < 0 ||
            g.loop.body.stmts.size() >= most_statements)
            return;
        g.before.push_back({pos, line});
        g.loop.body.stmts.push_back({s->stmt, s->blk, s->plan});
        line += s->lines;
        pos = s->next;
        if (pos < 0) return;
    }
    g.before.push_back({goto_pos, line});
    g.after = {jump->next, line + jump->lines};
    g.loop.left = jp.if_left;
    g.loop.right = jp.if_right;
    g.loop.op = jp.if_op;
    g.compiled.end_as_statement(&jp.head);
    g.never = false;
}

}  // namespace

int run_goto_loop(Engine& e, int goto_pos) {
    RunState& r = e.run;
    SeqPlans* plans = r.plans.get();
    // The status texts of the reads and the label searches are left out: only
    // a host that shows the last texts sees the same.
    if (!plans || !r.compiled_loops || !e.host.shows_last_texts() || r.blk_flag != 0) return 0;
    std::shared_ptr<GotoLoop>& slot = plans->goto_loops[goto_pos];
    if (!slot) {
        slot = std::make_shared<GotoLoop>();
        make(*plans, *slot, goto_pos, r.rd_pos, e.line_no);
    }
    GotoLoop& g = *slot;
    if (g.never || g.before.empty() || g.before.front().pos != r.rd_pos) return 0;
    const LoopTakeover go = g.compiled.run(e, g.loop);
    const size_t body = g.loop.body.stmts.size();
    auto at = [&](const GotoLoop::At& a) {
        r.rd_pos = a.pos;
        e.line_no = a.line_no;
    };
    switch (go.phase) {
        case LoopTakeover::finished:
            at(g.after);
            return 0;
        case LoopTakeover::failed: {
            // As the statement path has it once it has read the statement.
            const size_t k = go.next < body ? go.next : body;
            at(k + 1 < g.before.size() ? g.before[k + 1] : g.after);
            return show_stmt_result(e, go.code);
        }
        case LoopTakeover::in_body:
        case LoopTakeover::in_block:
            at(g.before[go.next < body ? go.next : body]);
            return 0;
        case LoopTakeover::at_change:
        case LoopTakeover::at_end:
            at(g.before[body]);
            return 0;
        case LoopTakeover::pass_start:
            at(g.before.front());
            return 0;
    }
    return 0;
}

}  // namespace qv
