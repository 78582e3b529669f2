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

enum class Shape { yes, not_yet, never };

// The statement that jumps back: "if(...) goto L", "goto L", or "if(...){
// goto L; }" whose block is that goto alone (a statement without a label
// piece, so the goto leaves it for the label). then_head is the block's goto.
// The block is cut and analysed when the statement first runs from its plan.
Shape jump_shape(const ReadStmt& jump, ForLoop& loop, const std::string*& then_head) {
    const StmtPlan& jp = *jump.plan;
    const unsigned kinds = jp.kinds & ~bit(k_label);
    then_head = nullptr;
    if (jump.blk == 0 && kinds == bit(k_goto)) {
        loop.endless = true;
        return Shape::yes;
    }
    if (jump.blk == 0 && kinds == (bit(k_if) | bit(k_goto))) {
        loop.endless = false;
        return Shape::yes;
    }
    if (jump.blk != 1 || kinds != bit(k_if) || jump.stmt.find(':') != std::string::npos)
        return Shape::never;
    if (!jp.block) return Shape::not_yet;
    if (jp.block->end != stmt_next || jp.block->stmts.size() != 1) return Shape::never;
    const BodyStmt& inner = jp.block->stmts.front();
    if (inner.blk != 0 || !inner.plan) return Shape::never;
    if (!inner.plan->ready) return Shape::not_yet;
    if (inner.plan->kinds != bit(k_goto)) return Shape::never;
    loop.endless = false;
    then_head = &inner.plan->head;
    return Shape::yes;
}

// The loop from the label at label_pos (line_no lines before it) to the goto
// statement at goto_pos, when every statement between has been read and
// analysed (an if() block among them is run by the compiled loop as in a
// for() body). False when the goto statement is not analysed far enough yet.
bool make(SeqPlans& plans, GotoLoop& g, int goto_pos, int label_pos, int line_no) {
    g.never = true;
    const auto find = [&](int pos) -> ReadStmt* {
        const auto it = plans.reads.find(pos);
        return it == plans.reads.end() ? nullptr : &it->second;
    };
    const ReadStmt* jump = find(goto_pos);
    if (!jump || !jump->plan || !jump->plan->ready) return true;
    const std::string* then_head = nullptr;
    const Shape shape = jump_shape(*jump, g.loop, then_head);
    if (shape != Shape::yes) return shape == Shape::never;
    const StmtPlan& jp = *jump->plan;
    int pos = label_pos;
    int line = line_no;
    while (pos != goto_pos) {
        const ReadStmt* s = find(pos);
        if (!s || !s->plan || !s->plan->ready || pos < 0 ||
            g.loop.body.stmts.size() >= most_statements)
            return true;
        g.before.push_back({pos, line});
        g.loop.body.stmts.push_back({s->stmt, s->blk, s->plan});
        line += s->lines;
        g.places.push_back(
            {s->next, line, s->stmt, s->blk, s->shown.empty() ? std::string() : s->shown.back()});
        pos = s->next;
        if (pos < 0) return true;
    }
    g.before.push_back({goto_pos, line});
    g.after = {jump->next, line + jump->lines};
    if (!g.loop.endless) {
        g.loop.left = jp.if_left;
        g.loop.right = jp.if_right;
        g.loop.op = jp.if_op;
    }
    g.compiled.end_as_statement(&jp.head, then_head);
    g.compiled.path_places(&g.places);
    g.never = false;
    return true;
}

}  // namespace

StmtCode run_goto_loop(Engine& e, int goto_pos, bool& ran) {
    RunState& r = e.run;
    ran = false;
    SeqPlans* plans = r.plans.get();
    // The status texts of the reads and the label searches are left out: only
    // a host that shows the last texts sees the same.
    if (!plans || !r.compiled_loops || !e.host.shows_last_texts()) return stmt_next;
    std::shared_ptr<GotoLoop>& slot = plans->goto_loops[goto_pos];
    if (!slot) {
        slot = std::make_shared<GotoLoop>();
        if (!make(*plans, *slot, goto_pos, r.rd_pos, e.line_no)) {
            slot.reset();
            return stmt_next;
        }
    }
    GotoLoop& g = *slot;
    if (g.never || g.before.empty() || g.before.front().pos != r.rd_pos) return stmt_next;
    const LoopTakeover go = g.compiled.run(e, g.loop);
    const size_t body = g.loop.body.stmts.size();
    auto at = [&](const GotoLoop::At& a) {
        r.rd_pos = a.pos;
        e.line_no = a.line_no;
    };
    switch (go.phase) {
        case LoopTakeover::finished:
            at(g.after);
            return stmt_next;
        case LoopTakeover::failed: {
            // As the statement path has it once it has read the statement.
            const size_t k = go.next < body ? go.next : body;
            at(k + 1 < g.before.size() ? g.before[k + 1] : g.after);
            ran = true;
            return show_stmt_result(e, go.code);
        }
        case LoopTakeover::in_block: {
            // The if() of body statement `next` goes on inside its block, as
            // the statement path runs it once it has read the statement.
            const size_t k = go.next < body ? go.next : body - 1;
            BodyStmt& s = g.loop.body.stmts[k];
            ran = true;
            // (A statement run inside it read the statement and moved on.)
            if (go.moved) return block_from(e, *s.plan, go.inner);
            // The status bar shows the read of that statement, as when a box
            // comes in the block.
            if (const auto it = plans->reads.find(g.before[k].pos);
                it != plans->reads.end() && !it->second.shown.empty())
                e.host.set_status_text(it->second.shown.back());
            at(g.before[k + 1]);
            r.stmt_buf = s.text;
            r.blk_flag = s.blk;
            return block_from(e, *s.plan, go.inner);
        }
        case LoopTakeover::in_loop: {
            // The for() or sigma() of body statement `next` goes on inside its loop, as
            // the statement path runs it once it has read the statement.
            BodyStmt& s = g.loop.body.stmts[go.next];
            ran = true;
            if (go.moved) return for_from(e, *s.plan, *go.nested);
            if (const auto it = plans->reads.find(g.before[go.next].pos);
                it != plans->reads.end() && !it->second.shown.empty())
                e.host.set_status_text(it->second.shown.back());
            at(g.before[go.next + 1]);
            r.stmt_buf = s.text;
            r.blk_flag = s.blk;
            return for_from(e, *s.plan, *go.nested);
        }
        case LoopTakeover::ran:
            // Body statement `next` ran on the statement path, read as the
            // run loop reads it, and left reading where it goes on.
            ran = true;
            return go.code;
        case LoopTakeover::block_ran:
            ran = true;
            return block_ran(e, *g.loop.body.stmts[go.next].plan, go.inner, go.code, go.frames);
        case LoopTakeover::in_body:
            if (go.moved) {
                // The statement before ran and left reading where it goes on.
                ran = true;
                return stmt_next;
            }
            at(g.before[go.next < body ? go.next : body]);
            return stmt_next;
        case LoopTakeover::at_change:
        case LoopTakeover::at_end:
            at(g.before[body]);
            return stmt_next;
        case LoopTakeover::pass_start:
            at(g.before.front());
            return stmt_next;
    }
    return stmt_next;
}

}  // namespace qv
