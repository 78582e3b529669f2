// SPDX-License-Identifier: GPL-3.0-or-later
// The statements of a run and its labels, read once and replayed.
#include "script/seq_plans.h"

#include "script/control_flow.h"
#include "script/get_stmt.h"
#include "script/goto_loop.h"
#include "script/stmt_plan.h"

namespace qv {

namespace {

SeqPlans* current(Engine& e) {
    SeqPlans* p = e.run.plans.get();
    return p && p->rd_buf == e.settings.rd_buf && p->pn_buf == e.settings.pn_buf ? p : nullptr;
}

// The status texts a read showed: every one for a host that records them, the
// last for one that shows only the last.
void show_again(Engine& e, const std::vector<std::string>& shown) {
    if (shown.empty()) return;
    if (e.host.shows_last_texts()) {
        e.host.set_status_text(shown.back());
        return;
    }
    for (const std::string& t : shown)
        e.host.set_status_text(t);
}

}  // namespace

void refresh_plans(Engine& e) {
    RunState& r = e.run;
    if (!r.seq_plans) {
        r.plans.reset();
        return;
    }
    if (r.plans && r.plans->text == r.seq_text && current(e)) return;
    auto p = std::make_shared<SeqPlans>();
    p->text = r.seq_text;
    p->rd_buf = e.settings.rd_buf;
    p->pn_buf = e.settings.pn_buf;
    r.plans = std::move(p);
}

StmtCode next_stmt(Engine& e, StmtPlan*& plan) {
    RunState& r = e.run;
    plan = nullptr;
    SeqPlans* p = current(e);
    if (!p || r.rd_pos < 0) return get_stmt(e, r.rd_pos, r.stmt_buf, e.settings.rd_buf, r.blk_flag);
    if (const auto it = p->reads.find(r.rd_pos); it != p->reads.end()) {
        ReadStmt& s = it->second;
        show_again(e, s.shown);
        e.line_no += s.lines;
        r.rd_pos = s.next;
        r.stmt_buf = s.stmt;
        r.blk_flag = s.blk;
        plan = s.plan.get();
        return StmtCode{s.length};
    }
    const int from = r.rd_pos;
    const int lines_before = e.line_no;
    ReadStmt s;
    const StmtCode n = get_stmt(e, r.rd_pos, r.stmt_buf, e.settings.rd_buf, r.blk_flag, &s.shown);
    if (failed(n)) return n;
    s.stmt = r.stmt_buf;
    s.blk = r.blk_flag;
    s.length = count_of(n);
    s.next = r.rd_pos;
    s.lines = e.line_no - lines_before;
    s.plan = std::make_shared<StmtPlan>();
    plan = p->reads.insert_or_assign(from, std::move(s)).first->second.plan.get();
    return n;
}

StmtCode find_label_planned(Engine& e, std::string_view target) {
    SeqPlans* p = current(e);
    if (!p) return find_label(e, target);
    const std::string key(target);
    if (const auto it = p->labels.find(key); it != p->labels.end()) {
        show_again(e, it->second.shown);
        e.run.rd_pos = it->second.pos;
        return StmtCode{it->second.lines};
    }
    LabelAt at;
    const StmtCode lines = find_label(e, target, &at.shown);
    if (lines == label_not_found) return lines;
    at.pos = e.run.rd_pos;
    at.lines = count_of(lines);
    p->labels.emplace(key, std::move(at));
    return lines;
}

}  // namespace qv
