// SPDX-License-Identifier: GPL-3.0-or-later
// A compiled loop's step that runs one body statement on the statement path,
// with the loop's held values written before it and read back after it.
#include <algorithm>
#include <string>
#include <vector>

#include "core/numdchk.h"
#include "core/parameters.h"
#include "script/anlys_syn.h"
#include "script/fast_loop.h"
#include "script/stmt_plan.h"
#include "script/suspend.h"

namespace qv {

namespace {

constexpr unsigned kind_bit(StmtKind k) {
    return 1u << k;
}

// The run's depth while a statement deeper in the loop's body runs: that of
// the statement path at that statement.
struct Lifted {
    int& depth;
    int by;
    Lifted(int& d, int n) : depth(d), by(n) { depth += by; }
    ~Lifted() { depth -= by; }
    Lifted(const Lifted&) = delete;
    Lifted& operator=(const Lifted&) = delete;
};

}  // namespace

CompiledLoop::Made CompiledLoop::compile_path(const BodyStmt& b, Stmt& s) {
    // sigma()'s own passes add the summand's value, a calculation's.
    if (sum_) return Made::never;
    const unsigned kinds = b.plan->kinds & ~kind_bit(k_label);
    // Run from its plan, nroot() has nothing left to do and ln_solv() adds its
    // solution to the expression data: neither stores a parameter or plots;
    // read() stores its name only.
    const unsigned quiet = kind_bit(k_nroot) | kind_bit(k_lnsolv);
    auto only = [&](unsigned set) { return kinds != 0 && (kinds & ~set) == 0; };
    auto p = std::make_unique<PathStmt>();
    p->text = b.text;
    p->blk = b.blk;
    p->writes = !only(quiet);
    p->plots = !only(quiet | kind_bit(k_read));
    p->silent = only(kind_bit(k_nroot));
    s.kind = Stmt::path;
    s.on_path = std::move(p);
    return Made::yes;
}

void CompiledLoop::place_paths(std::vector<Stmt>& stmts, int lift, size_t top) {
    for (size_t k = 0; k < stmts.size(); ++k) {
        Stmt& s = stmts[k];
        const size_t at = lift == 0 ? k : top;
        if (s.on_path) {
            s.on_path->lift = lift;
            s.on_path->top = at;
        }
        // A loop's body and an if()'s block run one level deeper.
        place_paths(s.block, lift + 1, at);
    }
}

// The statement runs as the statement path runs it at this point of the
// pass: the held values are its lines, the points made are in the buffers,
// the two boxes show what they would. A result other than going on is the
// statement path's to carry on with; otherwise the pass goes on compiled
// with what the statement left in the store.
CompiledLoop::Done CompiledLoop::path_step(Engine& e, Stmt& s) {
    const PathStmt& p = *s.on_path;
    if (p.silent) {
        // Only the texts it follows need to be out before it.
        show_pending(e);
    } else {
        if (!batch_ && e.params.changes() != changes_) return Done::take_stmt;
        show_calc(e);
        publish(e);
        if (foreign_) return Done::take_stmt;
    }
    RunState& r = e.run;
    if (places_) {
        // A top-level statement of a goto loop, as the run loop has read it.
        const PathPlace& at = (*places_)[p.top];
        r.rd_pos = at.pos;
        e.line_no = at.line_no;
        r.stmt_buf = at.stmt;
        r.blk_flag = at.blk;
        e.host.set_status_text(at.status);
    }
    const uint64_t changes = batch_ ? 0 : e.params.changes();
    StmtCode code = stmt_next;
    {
        const Lifted lifted(r.depth, p.lift);
        code = anlys_syn(e, p.text, stmt_mode(p.blk), s.keep.get());
    }
    if (p.plots) ++points_sent_;  // the kinds' room is looked up again
    if (code != stmt_next) {
        ran_code_ = code;
        return Done::ran;
    }
    if (places_) {
        // A goto inside it chose where the run reads next: the statement
        // path goes on from there once this top-level statement has run.
        const PathPlace& at = (*places_)[p.top];
        if (r.rd_pos != at.pos || e.line_no != at.line_no) {
            moved_ = true;
            return Done::after;
        }
    }
    if (p.silent || (batch_ ? !p.writes : e.params.changes() == changes)) return Done::ok;
    return read_back(e) ? Done::ok : Done::after;
}

// The held values read again after a statement wrote the store: the lines
// compared under one lock with those the loop read or wrote, and the names
// whose lines changed read as entering reads them; false where the pass
// cannot go on compiled: the store's layout changed, someone wrote while the
// lines were read, or a loop's variable got another line (the stuck-loop
// check compares lines).
bool CompiledLoop::read_back(Engine& e) {
    if (param_layout(e) != layout_) return false;
    drop_elements();
    arrays_.forget_ahead();
    const uint64_t changes = batch_ ? 0 : e.params.changes();
    moved_slots_.clear();
    bool var_moved = false;
    auto lines = [&](const ParamTable& t) {
        for (size_t i = 0; i < slots_.size(); ++i) {
            Slot& sl = slots_[i];
            if (sl.name.empty()) continue;  // an element's stand-in, bound at each use
            const size_t at = static_cast<size_t>(sl.where.index);
            if (!sl.line.empty() && sl.where.layout == t.layout() && sl.where.index >= 0 &&
                at < t.size() && t.line(at) == sl.line)
                continue;
            const int k = t.find(sl.name);
            static const std::string none;
            const std::string& now = k < 0 ? none : t.line(static_cast<size_t>(k));
            if (now == sl.line) continue;
            sl.line = now;
            moved_slots_.push_back(i);
            var_moved = var_moved || std::find(loop_vars_.begin(), loop_vars_.end(),
                                               static_cast<int>(i)) != loop_vars_.end();
        }
        return batch_ || e.params.changes() == changes;
    };
    if (!(batch_ ? lines(*e.batch) : e.params.read(lines)) || var_moved) return false;
    for (size_t i : moved_slots_) {
        Slot& sl = slots_[i];
        double v = 0.0;
        NumClass cls = num_other;
        const bool ok =
            pv_number(e, sl.name, v, cls, &sl.where) && (cls == num_integer || cls == num_real);
        held_[i] = {v, ok};
    }
    if (batch_) return true;
    // No one wrote between the lines and their values.
    if (e.params.changes() != changes) return false;
    changes_ = changes;
    foreign_ = false;
    return true;
}

}  // namespace qv
