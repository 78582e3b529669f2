// SPDX-License-Identifier: GPL-3.0-or-later
// CompiledLoop: the passes of a for() loop over held values, handing back to the statement path.
#include "script/fast_loop.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>

#include "core/deliver_result.h"
#include "core/exact_round.h"
#include "core/index_names.h"
#include "core/number_format.h"
#include "core/number_parse.h"
#include "core/numdchk.h"
#include "core/parameters.h"
#include "core/solv_calc.h"
#include "script/anlys_syn.h"
#include "script/plot_stmt.h"
#include "script/sigma_stmt.h"
#include "script/stmt_plan.h"
#include "script/stmt_text.h"
#include "script/suspend.h"
#include "script/write_stmt.h"

namespace qv {

namespace {

// The most plot() points a loop holds before it adds them to the buffers.
constexpr size_t plot_batch_most = 256;

bool same_bits(double a, double b) {
    return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b);
}

// if_holds for two finite values, without its long double difference: that
// difference has the sign of the exact one (rounding never turns a difference
// of finite doubles into zero or flips its sign), which is the doubles' order.
[[gnu::always_inline]] inline int holds(int op, double a, double b) {
    switch (op) {
        case if_eq:
            return a == b;
        case if_ne:
            return a != b;
        case if_ge:
            return a >= b;
        case if_le:
            return a <= b;
        case if_gt:
            return a > b;
        case if_lt:
            return a < b;
        default:
            return false;
    }
}

// Whether the line of name in the store the run writes into is text.
bool line_is(Engine& e, const std::string& name, const std::string& text) {
    auto check = [&](const ParamTable& t) {
        const int i = t.find(name);
        return i >= 0 && t.line(static_cast<size_t>(i)) == text;
    };
    return batch_mode(e) ? check(*e.batch) : e.params.read(check);
}

constexpr unsigned kind_bit(StmtKind k) {
    return 1u << k;
}

// A side of a condition computes and stores nothing.
bool plain_side(const std::string& text) {
    return !text.empty() && text.find('=') == std::string::npos;
}

// A change that left its variable as the last change wrote it goes to the
// statement path, which judges whether it is stuck, where the stored digits
// took the value back or where it computed one (the rounding of its last
// operation to 14 digits may have): all but a lone operand (i = i).
bool may_be_stuck(bool computed, double v, double stored) {
    return stored != v || computed;
}

// Which of a plan's names it reads as parameters: a link's text (s+a[i] of
// s+a[i]+b[i]) is the text of a row whose value it takes. Every name, for a
// plan without a flat form.
std::vector<bool> names_read(const CalcPlan& plan) {
    const size_t n = plan.names().size();
    std::vector<CalcPlan::HeldRead> each(n);
    for (size_t k = 0; k < n; ++k)
        each[k].slot = static_cast<int>(k);
    FlatPlan flat;
    if (!plan.flatten(each, flat)) return std::vector<bool>(n, true);
    std::vector<bool> read(n, false);
    auto see = [&](const FlatPlan::Source& src) {
        if (src.kind == FlatPlan::Source::held) read[static_cast<size_t>(src.index)] = true;
    };
    for (const FlatPlan::Step& step : flat.steps) {
        for (int i = 0; step.op == 'f' && i < step.count; ++i)
            see(step.args[i]);
        if (step.op == 'f') continue;
        see(step.a);
        if (!step.single) see(step.b);
    }
    return read;
}

}  // namespace

int CompiledLoop::slot_of(const std::string& name) {
    const auto [it, fresh] = slot_by_name_.try_emplace(name, static_cast<int>(slots_.size()));
    if (fresh) {
        Slot s;
        s.name = name;
        slots_.push_back(std::move(s));
    }
    return it->second;
}

CompiledLoop::Made CompiledLoop::compile_calc(Engine& e, const std::string& text, bool output,
                                              Calc& c) {
    StmtCalc sc;
    if (!calc_plan_of(e, text, sc)) return Made::not_yet;
    if (sc.has_name != output) return Made::never;
    c.plan = sc.plan;
    c.rows = sc.rows;
    c.out = -1;
    c.out_ref = -1;
    if (output && sc.name.find('[') != std::string::npos) {
        size_t ref = 0;
        const Made m = index_ref(e, sc.name, true, ref);
        if (m != Made::yes) return m;
        c.out_ref = static_cast<int>(ref);
    } else if (output) {
        c.out = slot_of(sc.name);
    }
    return Made::yes;
}

CompiledLoop::Made CompiledLoop::compile_stmts(Engine& e, const BodyStmts& body,
                                               std::vector<Stmt>& out, bool in_block) {
    if (body.end != stmt_next) return Made::never;
    for (const BodyStmt& b : body.stmts) {
        const StmtPlan* p = b.plan.get();
        if (!p || !p->ready) return Made::not_yet;
        Stmt s;
        s.head = &p->head;
        s.keep = b.plan;
        Made m = Made::yes;
        const size_t calcs_before = calcs_.size(), refs_before = refs_.size();
        auto side = [&](const std::string& text, Calc& c) {
            if (!plain_side(text)) return Made::never;
            return compile_calc(e, text, false, c);
        };
        auto cond = [&] {
            s.test.op = p->if_op;
            Made r = side(p->if_left, s.test.left);
            if (r == Made::yes) r = side(p->if_right, s.test.right);
            return r;
        };
        // A label has no effect of its own.
        const unsigned kinds = p->kinds & ~kind_bit(k_label);
        if (kinds == kind_bit(k_expr)) {
            s.kind = Stmt::assign;
            m = compile_calc(e, p->expr, p->expr.find('=') != std::string::npos, s.calc);
        } else if (kinds == kind_bit(k_if) && b.blk == 0) {
            s.kind = Stmt::cond;
            m = cond();
        } else if (kinds == (kind_bit(k_if) | kind_bit(k_expr)) && b.blk == 0) {
            s.kind = Stmt::cond_assign;
            m = cond();
            if (m == Made::yes)
                m = compile_calc(e, p->expr, p->expr.find('=') != std::string::npos, s.calc);
        } else if ((kinds & kind_bit(k_if)) && !(kinds & kind_bit(k_plot)) && b.blk == 0) {
            // Only the condition runs while it fails; plot() is left out, as its
            // analysis opens its kind before the condition is tested.
            s.kind = Stmt::cond_other;
            m = cond();
        } else if (kinds == kind_bit(k_if) && b.blk == 1 && !in_block) {
            s.kind = Stmt::cond_block;
            m = cond();
            if (m == Made::yes) {
                // A block that is not cut or not analysed yet, or that holds
                // other statements, goes to the statement path when its
                // condition holds.
                const Made inner =
                    p->block ? compile_stmts(e, *p->block, s.block, true) : Made::not_yet;
                if (inner != Made::yes) {
                    s.kind = Stmt::cond_slow;
                    s.block.clear();
                    if (inner == Made::not_yet) retry_ = true;
                }
            }
        } else if (kinds == kind_bit(k_write) && b.blk == 0 && !in_block) {
            // (In a block its failure would be shown by the block's statement too.)
            s.kind = Stmt::write;
            s.p = p;
            if (!p->write.values.empty()) {
                for (std::string_view piece : split_top_level(p->write.values, ',')) {
                    s.values.emplace_back();
                    if ((m = side(std::string(piece), s.values.back())) != Made::yes) break;
                }
            }
        } else if (((kinds == kind_bit(k_for) && b.blk == 1) ||
                    (kinds == (kind_bit(k_for) | kind_bit(k_expr)) && b.blk == 0)) &&
                   !in_block) {
            s.kind = Stmt::loop;
            m = compile_loop(e, *p, s);
        } else if (kinds == kind_bit(k_sigma) && b.blk == 0 && !in_block) {
            s.kind = Stmt::loop;
            m = compile_sigma(e, *p, s);
        } else if (kinds == kind_bit(k_plot) && b.blk == 0) {
            s.kind = Stmt::plot;
            s.p = p;
            m = side(p->plot_x, s.calc);
            if (m == Made::yes) m = side(p->plot_y, s.plot_y);
        } else {
            m = Made::never;
        }
        if (m == Made::never) {
            // The statement path runs it in place, from its plan.
            calcs_.resize(calcs_before);
            refs_.resize(refs_before);
            s = Stmt{};
            s.head = &p->head;
            s.keep = b.plan;
            m = compile_path(b, s);
        }
        if (m != Made::yes) return m;
        out.push_back(std::move(s));
    }
    return Made::yes;
}

// A for() in the body, once the statement path has run it: its header as
// exe_for reads it, its body as a loop body.
CompiledLoop::Made CompiledLoop::compile_loop(Engine& e, const StmtPlan& p, Stmt& s) {
    if (!p.for_plan) return Made::not_yet;
    auto n = std::make_unique<Nested>();
    Made m = Made::yes;
    if (!p.for_init.empty()) {
        if (p.for_init.find('=') == std::string::npos) return Made::never;
        n->has_init = true;
        if ((m = compile_calc(e, p.for_init, true, n->init)) != Made::yes) return m;
        // The initial value is stored and taken back as a name's.
        if (n->init.out_ref >= 0) return Made::never;
    }
    n->endless = p.for_end.empty();
    if (!n->endless) {
        // (The statement has split it before: its plan is made after that.)
        std::string cond = p.for_end;
        if (failed(anl_if(e, IfMode::condition_only, cond, 0, n->left, n->right, n->end.op)) ||
            !plain_side(n->left) || !plain_side(n->right))
            return Made::never;
        if ((m = compile_calc(e, n->left, false, n->end.left)) != Made::yes) return m;
        if ((m = compile_calc(e, n->right, false, n->end.right)) != Made::yes) return m;
    }
    n->has_change = !p.for_change.empty();
    if (n->has_change) {
        if (p.for_change.find('=') == std::string::npos) return Made::never;
        if ((m = compile_calc(e, p.for_change, true, n->change)) != Made::yes) return m;
        if (n->change.out < 0) return Made::never;  // an indexed loop variable
        n->var = n->change.out;
    }
    if ((m = compile_stmts(e, for_body(*p.for_plan), s.block, false)) != Made::yes) return m;
    s.nested = std::move(n);
    return Made::yes;
}

// A sigma() in the body, once the statement path has run it: its loop as
// exe_sigma keeps it, the summand its one body statement (a calculation), and
// a plain name for the sum.
CompiledLoop::Made CompiledLoop::compile_sigma(Engine& e, const StmtPlan& p, Stmt& s) {
    if (!p.sigma_loop) return Made::not_yet;
    const SigmaArgs& a = p.sigma;
    const NumClass cls = numdchk(a.name);
    if (a.name.empty() || a.name[0] == '-' || cls == num_integer || cls == num_real ||
        static_cast<int>(a.name.size()) >= e.settings.pn_buf ||
        a.init.find('=') == std::string::npos)
        return Made::never;
    const ForLoop& l = sigma_loop(*p.sigma_loop);
    auto n = std::make_unique<Nested>();
    n->sigma = true;
    n->has_init = n->has_change = true;
    Made m = compile_calc(e, a.init, true, n->init);
    if (m != Made::yes) return m;
    if (n->init.out_ref >= 0) return Made::never;  // stored as a name's
    n->endless = l.endless;
    if (!n->endless) {
        if (!plain_side(l.left) || !plain_side(l.right)) return Made::never;
        n->end.op = l.op;
        if ((m = compile_calc(e, l.left, false, n->end.left)) != Made::yes) return m;
        if ((m = compile_calc(e, l.right, false, n->end.right)) != Made::yes) return m;
    }
    if ((m = compile_calc(e, l.change, true, n->change)) != Made::yes) return m;
    if (n->change.out < 0) return Made::never;
    n->var = n->change.out;
    if ((m = compile_stmts(e, l.body, s.block, false)) != Made::yes) return m;
    if (s.block.size() != 1 ||
        (s.block[0].kind != Stmt::assign && s.block[0].kind != Stmt::cond_assign))
        return Made::never;
    if (a.name.find('[') != std::string::npos) {
        size_t ref = 0;
        if ((m = index_ref(e, a.name, true, ref)) != Made::yes) return m;
        n->out_ref = static_cast<int>(ref);
    } else {
        n->out = slot_of(a.name);
    }
    s.nested = std::move(n);
    return Made::yes;
}

CompiledLoop::Made CompiledLoop::compile(Engine& e, ForLoop& loop) {
    body_.clear();
    slots_.clear();
    slot_by_name_.clear();
    calcs_.clear();
    refs_.clear();
    arrays_.forget();
    retry_ = false;
    has_change_ = !loop.change.empty();
    var_ = -1;
    int_step_ = false;
    if (has_change_) {
        // change_step refuses a change without '='.
        if (loop.change.find('=') == std::string::npos) return Made::never;
        const Made m = compile_calc(e, loop.change, true, change_);
        if (m != Made::yes) return m;
        if (change_.out < 0) return Made::never;  // an indexed loop variable
        var_ = change_.out;
    }
    if (!loop.endless) {
        if (!plain_side(loop.left) || !plain_side(loop.right)) return Made::never;
        end_.op = loop.op;
        Made m = compile_calc(e, loop.left, false, end_.left);
        if (m == Made::yes) m = compile_calc(e, loop.right, false, end_.right);
        if (m != Made::yes) return m;
    }
    const Made m = compile_stmts(e, loop.body, body_, false);
    if (m != Made::yes) return m;
    place_paths(body_, 0, 0);
    loop_vars_.clear();
    if (has_change_ && !sum_) loop_vars_.push_back(var_);

    auto add = [&](Calc& c) { calcs_.push_back(&c); };
    if (has_change_) add(change_);
    if (!loop.endless) {
        add(end_.left);
        add(end_.right);
    }
    auto walk = [&](auto& self, std::vector<Stmt>& stmts) -> void {
        for (Stmt& s : stmts) {
            if (s.kind == Stmt::path) continue;
            if (s.kind == Stmt::loop) {
                Nested& n = *s.nested;
                if (n.var >= 0) loop_vars_.push_back(n.var);
                if (n.has_init) add(n.init);
                if (!n.endless) {
                    add(n.end.left);
                    add(n.end.right);
                }
                if (n.has_change) add(n.change);
                self(self, s.block);
                continue;
            }
            if (s.kind == Stmt::plot) {
                add(s.calc);
                add(s.plot_y);
                continue;
            }
            if (s.kind == Stmt::write) {
                for (Calc& c : s.values)
                    add(c);
                continue;
            }
            if (s.kind != Stmt::assign) {
                add(s.test.left);
                add(s.test.right);
            }
            if (s.kind == Stmt::assign || s.kind == Stmt::cond_assign) add(s.calc);
            self(self, s.block);
        }
    };
    walk(walk, body_);

    // Every name a plan reads, bound to its held slot (an indexed one on
    // every run). The index plans met here join calcs_ and are bound in turn.
    for (size_t ci = 0; ci < calcs_.size(); ++ci) {
        Calc* c = calcs_[ci];
        c->reads.clear();
        c->indexed.clear();
        const std::vector<std::string> names = c->plan->names();
        const std::vector<bool> read = names_read(*c->plan);
        for (size_t k = 0; k < names.size(); ++k) {
            const std::string& n = names[k];
            CalcPlan::HeldRead r;
            if (n.find('[') != std::string::npos) {
                if (!read[k]) {
                    c->reads.push_back(r);  // a link's text: no slot
                    continue;
                }
                size_t ref = 0;
                const Made m = index_ref(e, n, false, ref);
                if (m != Made::yes) return m;
                c = calcs_[ci];
                c->indexed.emplace_back(c->reads.size(), ref);
                r.minus = n[0] == '-';
                // The element's value is copied into a slot of its own, so the
                // plan can be flat.
                r.slot = static_cast<int>(slots_.size());
                slots_.emplace_back();
            } else if (!n.empty()) {
                const bool minus = n[0] == '-';
                const std::string key = minus ? n.substr(1) : n;
                const NumClass cls = numdchk(key);
                if (!key.empty() && cls != num_integer && cls != num_real) {
                    r.slot = slot_of(key);
                    r.minus = minus;
                }
            }
            c->reads.push_back(r);
        }
        // Indexed reads are fixed slots the bound element is copied into, so
        // their plan flattens too.
        c->has_flat = c->plan->flatten(c->reads, c->flat);
        if (c->has_flat) c->code.build(c->flat);
        // The text path leaves the counts of the last index it computed: that
        // of the indexed name it reads last, in the order of the flat steps.
        if (c->indexed.size() > 1 && !c->has_flat) return Made::never;
        c->last_ref = c->indexed.empty() ? -1 : static_cast<int>(c->indexed.back().second);
        if (c->indexed.size() > 1) c->last_ref = last_indexed_read(*c);
        c->simple = c->has_flat && c->out_ref < 0 && c->indexed.empty();
        c->rounds_14 = c->simple && c->code.result_rounded();
    }
    // An index that is one name (a[i]) is that name's held value as it
    // stands, which its plan would give.
    for (auto& r : refs_) {
        for (IndexGroup& g : r->groups) {
            const Calc& c = g.index;
            const std::vector<std::string>& names = c.plan->names();
            if (c.indexed.empty() && c.reads.size() == 1 && names.size() == 1 &&
                names[0] == g.text && c.reads[0].slot >= 0 && !c.reads[0].minus)
                g.bare = c.reads[0].slot;
        }
    }
    konsts_.clear();
    auto lone = [&](Cond& c) {
        auto side = [](const Calc& s) { return s.simple && s.code.only_operand(); };
        c.lone = side(c.left) && side(c.right);
        c.konst_side = 0;
        c.konst_ok = false;
        if (c.lone) return;
        if (c.left.simple && c.left.code.lone_literal(c.konst_raw))
            c.konst_side = 1;
        else if (c.right.simple && c.right.code.lone_literal(c.konst_raw))
            c.konst_side = 2;
        if (c.konst_side != 0) konsts_.push_back(&c);
    };
    if (!loop.endless) lone(end_);
    int_step_ = has_change_ && change_.simple && change_.code.steps_slot(var_, step_);
    counted_ = false;
    if (int_step_ && !loop.endless && end_.lone) {
        int slot = -1;
        if (end_.left.code.lone_held(slot) && slot == var_ &&
            end_.right.code.lone_literal(bound_raw_)) {
            counted_ = true;
            count_left_ = true;
        } else if (end_.right.code.lone_held(slot) && slot == var_ &&
                   end_.left.code.lone_literal(bound_raw_)) {
            counted_ = true;
            count_left_ = false;
        }
    }
    auto conds = [&](auto& self, std::vector<Stmt>& stmts) -> void {
        for (Stmt& s : stmts) {
            if (s.kind == Stmt::loop) {
                if (!s.nested->endless) lone(s.nested->end);
            } else if (s.kind != Stmt::assign && s.kind != Stmt::plot && s.kind != Stmt::write &&
                       s.kind != Stmt::path) {
                lone(s.test);
            }
            self(self, s.block);
        }
    };
    conds(conds, body_);
    // Each for() level inside runs its body one statement level deeper.
    auto depth = [](auto& self, const std::vector<Stmt>& stmts) -> int {
        int most = 0;
        for (const Stmt& s : stmts)
            if (s.kind == Stmt::loop) most = std::max(most, 1 + self(self, s.block));
        return most;
    };
    nest_depth_ = depth(depth, body_);
    held_.assign(slots_.size(), HeldValue{});
    compiled_slots_ = slots_.size();
    return Made::yes;
}

bool CompiledLoop::enter(Engine& e, ForLoop& loop) {
    if (!e.run.compiled_loops || e.run.run_mode != RunMode::continuous || e.run.stop_req ||
        e.run.step_pause)
        return false;
    // Held values are read back as their lines would read: the value at the
    // digits written, which every display form writes (a value the integer
    // forms cannot hold is written in the exponent form with those digits).
    const Settings& st = e.settings;
    if (st.digit < 2 || st.digit != shown_digits(st)) return false;
    // The plans are those of tables built under these sizes (a loop may be
    // kept from one run to the next).
    if (made_ != Made::not_yet && (st.sol_siz != sol_siz_ || st.pn_buf != pn_buf_))
        made_ = Made::not_yet;
    if (made_ == Made::not_yet) {
        made_ = compile(e, loop);
        sol_siz_ = st.sol_siz;
        pn_buf_ = st.pn_buf;
    }
    if (made_ != Made::yes) return false;
    // The statement path would refuse a level past the deepest nesting.
    if (e.run.depth + 1 + nest_depth_ > max_stmt_depth) return false;
    batch_ = batch_mode(e);
    if (!batch_) changes_ = e.params.changes();
    const uint64_t layout = param_layout(e);
    layout_ = layout;
    for (Calc* c : calcs_) {
        c->names = c->plan->registered(layout);
        if (c->names < 0) return false;
    }
    digits_ = shown_digits(st);
    // (Not for sigma()'s change, a plain assignment.)
    stepping_ = has_change_ && !sum_ && int_step_ && digits_ == 14;
    // The bound passes the check every calculation's value meets.
    bound_ok_ =
        counted_ && !end_head_ &&
        !(std::fabs(bound_raw_) > 1.0e308 && !std::isfinite(round_digits(bound_raw_, digits_)));
    if (bound_ok_) bound_ = rounded(bound_raw_);
    for (Cond* c : konsts_) {
        c->konst_ok = !(std::fabs(c->konst_raw) > 1.0e308 &&
                        !std::isfinite(round_digits(c->konst_raw, digits_)));
        if (c->konst_ok) c->konst_value = rounded(c->konst_raw);
    }
    for (size_t i = 0; i < slots_.size(); ++i) {
        Slot& s = slots_[i];
        double v = 0.0;
        NumClass cls = num_other;
        // (An element's stand-in has no name.)
        const bool ok = !s.name.empty() && pv_number(e, s.name, v, cls, &s.where) &&
                        (cls == num_integer || cls == num_real);
        held_[i] = {v, ok};
        s.dirty = false;
    }
    auto lines = [&](const ParamTable& t) {
        for (Slot& s : slots_) {
            const int i = s.name.empty() ? -1 : t.find(s.name);
            s.line = i < 0 ? std::string() : t.line(static_cast<size_t>(i));
        }
    };
    if (batch_) {
        lines(*e.batch);
    } else if (!e.params.read([&](const ParamTable& t) {
                   lines(t);
                   // No edit came between reading the values and their lines.
                   return e.params.changes() == changes_;
               })) {
        return false;
    }
    foreign_ = false;
    written_moved_ = false;
    written_known_ = false;
    if (has_change_ && !sum_ && !(loop.var.empty() && loop.written.empty())) {
        // The line the last change wrote is the variable's line as it stands
        // (a loop whose change has not run yet has none).
        const Slot& var = slots_[static_cast<size_t>(var_)];
        if (loop.var != var.name || loop.written.empty() || !held_[var_].valid ||
            !line_is(e, var.name, loop.written))
            return false;
        written_ = held_[var_].value;
        written_known_ = true;
    }
    head_pending_ = false;
    shown_.drop();
    every_text_ = !e.host.shows_last_texts();
    ++points_sent_;  // the statement path may have added points meanwhile
    return true;
}

void CompiledLoop::publish(Engine& e) {
    send_points(e);
    out_lines_.clear();
    out_slots_.clear();
    for (size_t i = 0; i < slots_.size(); ++i) {
        Slot& s = slots_[i];
        if (!s.dirty) continue;
        out_lines_.push_back(held_result_line(e, s.name, s.raw, held_[i].value, &s.where, &s.line));
        out_slots_.push_back(i);
        s.dirty = false;
    }
    if (!out_lines_.empty() || !dirty_.empty()) {
        uint64_t c = 0;
        HeldElements elems;
        for (uint32_t n : dirty_)
            elems.appends += arrays_[n].state == HeldArrays::Element::none;
        size_t next = 0;
        // Each element's line made as it is written.
        elems.next = [&](HeldElement& h, std::string& line) {
            if (next == dirty_.size()) return false;
            HeldArrays::Element& el = arrays_[dirty_[next++]];
            const std::string& base = arrays_.base(el.array);
            char index[24];
            const auto [end, ec] = std::to_chars(index, index + sizeof index, el.index);
            line.reserve(base.size() + static_cast<size_t>(end - index) + 5 + value_buf);
            line += base;
            line += '[';
            line.append(index, static_cast<size_t>(end - index));
            line += "] = ";
            append_result(e, el.raw, line, text_);
            h = {base, el.index, el.value, &el.line};
            el.state = HeldArrays::Element::as_written;
            el.written = el.raw;
            return true;
        };
        if (!write_held_elements(e, out_lines_.data(), out_lines_.size(), elems, changes_, c)) {
            // Someone else wrote since: each line is written only over the
            // text the loop read or wrote there last.
            const size_t m = dirty_.size();
            elem_names_.assign(m, std::string());
            elem_overs_.assign(m, std::string());
            elem_where_.assign(m, ParamSlot{});
            const size_t first = out_lines_.size();
            for (size_t j = 0; j < m; ++j) {
                HeldArrays::Element& el = arrays_[dirty_[j]];
                elem_names_[j] = arrays_.name(el);
                if (el.state == HeldArrays::Element::as_read) {
                    if (const std::string* read = arrays_.read_line(dirty_[j]))
                        elem_overs_[j] = *read;
                }
                if (el.state == HeldArrays::Element::as_written)
                    elem_overs_[j] = elem_names_[j] + " = " + format_result(e, el.written);
                if (el.line >= 0) elem_where_[j] = {layout_, el.line};
                out_lines_.push_back(held_result_line(e, elem_names_[j], el.raw, el.value,
                                                      &elem_where_[j], &elem_overs_[j],
                                                      el.state == HeldArrays::Element::none));
            }
            c = write_held(e, out_lines_.data(), out_lines_.size());
            for (size_t j = 0; j < m; ++j) {
                if (!out_lines_[first + j].written) continue;
                HeldArrays::Element& el = arrays_[dirty_[j]];
                el.state = HeldArrays::Element::as_written;
                el.written = el.raw;
                el.line = -1;
            }
            out_lines_.resize(first);
        }
        for (uint32_t n : dirty_)
            arrays_[n].dirty = false;
        dirty_.clear();
        arrays_.forget_ahead();
        if (!batch_) {
            // Someone else wrote since the values were read: the lines are
            // read again.
            if (c - 1 != changes_) foreign_ = true;
            changes_ = c;
        }
        appends_ = 0;
        for (size_t k = 0; k < out_lines_.size(); ++k) {
            const HeldLine& h = out_lines_[k];
            if (h.written) slots_[out_slots_[k]].line = *h.name + " = " + h.text;
        }
    }
    show_pending(e);
}

void CompiledLoop::show_pending(Engine& e) {
    if (head_pending_) {
        e.host.set_expr_box(*head_);
        head_pending_ = false;
    }
    shown_.show(e);
}

void CompiledLoop::drop_elements() {
    arrays_.clear();
    dirty_.clear();
    appends_ = 0;
}

void CompiledLoop::leave(Engine& e, ForLoop& loop) {
    show_calc(e);
    publish(e);
    // The elements an index chose are read afresh when the loop comes back.
    drop_elements();
    if (written_moved_) {
        const std::string& name = slots_[static_cast<size_t>(var_)].name;
        loop.var = name;
        loop.written = name + " = " + format_result(e, written_raw_);
        written_moved_ = false;
    }
}

// calc of a simple lone operand, and its value as its line reads back: most
// are integers (a counter, a bound), so only an integer's case is inline.
[[gnu::always_inline]] inline bool CompiledLoop::lone_value(const Calc& c, double& v) {
    if (!c.code.run_operand(held_.data(), v)) return false;
    if (beyond_1e308(v) && text_past_largest(v, digits_)) return false;
    last_calc_ = &c;
    last_value_ = v;
    const double a = std::fabs(v);
    if (digits_ == 14 && a < 1.0E14 && a == static_cast<double>(static_cast<int64_t>(a)))
        v = a == 0.0 ? 0.0 : v;
    else
        v = round_digits(v, digits_);
    return true;
}

[[gnu::always_inline]] inline int CompiledLoop::test_lone(Cond& c) {
    double a = 0.0, b = 0.0;
    if (!lone_value(c.left, a) || !lone_value(c.right, b)) return -1;
    return holds(c.op, a, b);
}

void CompiledLoop::show_calc(Engine& e) {
    if (!last_calc_) return;
    e.calc.row_count = last_calc_->rows;
    e.calc.name_count = last_calc_->names;
    e.calc.last_value = last_value_;
    last_calc_ = nullptr;
}

bool CompiledLoop::calc_bound(Engine& e, Calc& c, double& v) {
    show_calc(e);
    if ((c.out_ref >= 0 || !c.indexed.empty()) && !bind_elements(e, c)) return false;
    const bool ok =
        c.has_flat ? c.code.run(e, held_.data(), v) : c.plan->run_held(e, held_.data(), c.reads, v);
    // A value that rounds past the largest double is refused by the statement path.
    if (!ok || (beyond_1e308(v) && text_past_largest(v, digits_))) return false;
    e.calc.row_count = c.rows;
    e.calc.name_count = c.names;
    if (c.last_ref >= 0) {
        const Calc& index = refs_[static_cast<size_t>(c.last_ref)]->groups.back().index;
        e.calc.row_count = index.rows;
        e.calc.name_count = index.names;
    }
    e.calc.last_value = v;
    // (An index computed above is no longer the last calculation.)
    last_calc_ = nullptr;
    return true;
}

inline void CompiledLoop::store(int slot, double raw, double held) {
    const size_t i = static_cast<size_t>(slot);
    held_[i] = {held, true};
    slots_[i].raw = raw;
    slots_[i].dirty = true;
}

// test with the literal side's value known: the other side computed, the
// literal as calc leaves it.
[[gnu::always_inline]] inline int CompiledLoop::test_konst(Engine& e, Cond& c) {
    double v = 0.0;
    if (c.konst_side == 1) {
        last_calc_ = &c.left;
        last_value_ = c.konst_raw;
        if (!calc(e, c.right, v)) return -1;
        return holds(c.op, c.konst_value, rounded(c.right, v));
    }
    if (!calc(e, c.left, v)) return -1;
    last_calc_ = &c.right;
    last_value_ = c.konst_raw;
    return holds(c.op, rounded(c.left, v), c.konst_value);
}

[[gnu::noinline]] int CompiledLoop::test(Engine& e, Cond& c) {
    if (c.konst_ok) return test_konst(e, c);
    double a = 0.0, b = 0.0;
    if (!calc(e, c.left, a)) return -1;
    if (!calc(e, c.right, b)) return -1;
    // As exe_if compares the values the result texts read back as.
    return holds(c.op, rounded(c.left, a), rounded(c.right, b));
}

inline void CompiledLoop::show_head(Engine& e, const std::string* head) {
    if (every_text_) [[unlikely]] {
        e.host.set_expr_box(*head);
        return;
    }
    head_ = head;
    head_pending_ = true;
}

void CompiledLoop::show_every_result(Engine& e, double v) {
    show_result_text(e, format_result(e, v));
}

inline void CompiledLoop::show_result(Engine& e, double v) {
    if (every_text_) [[unlikely]] {
        show_every_result(e, v);
        return;
    }
    shown_.hold(v);
}

// A statement computes everything it needs before it shows or stores
// anything, so the statement path can run it from its start when a plan
// gives up; the boxes get their texts in the statement path's order.
// plot() as exe_plot runs it, where no box or report can come: the kind is
// looked up (once a batch) before X and Y are computed, and the point joins
// the batch; a kind without room left hands over, after the batch is sent.
CompiledLoop::Done CompiledLoop::plot(Engine& e, Stmt& s) {
    const StmtPlan& p = *s.p;
    if (s.plot_looked != points_sent_) {
        int room = 0;
        s.plot_kind = plot_kind_room(e, p.plot_y, room);
        s.plot_looked = points_sent_;
        const size_t k = static_cast<size_t>(s.plot_kind);
        if (s.plot_kind >= 0) {
            if (kind_room_.size() <= k) {
                kind_room_.resize(k + 1);
                room_looked_.resize(k + 1);
            }
            if (room_looked_[k] != points_sent_) {
                kind_room_[k] = room;
                room_looked_[k] = points_sent_;
            }
        }
    }
    if (s.plot_kind < 0 || kind_room_[static_cast<size_t>(s.plot_kind)] <= 0)
        return Done::take_stmt;
    double x = 0.0, y = 0.0;
    if (!calc(e, s.calc, x) || !calc(e, s.plot_y, y)) return Done::take_stmt;
    // The values their result texts read back as (a zero has no sign).
    auto point = [&](double v) { return v == 0.0 ? 0.0 : rounded(v); };
    points_.push_back(
        {s.plot_kind, point(x), point(y), &p.plot_x, &p.plot_y, p.plot_color, p.plot_axis});
    --kind_room_[static_cast<size_t>(s.plot_kind)];
    show_head(e, s.head);
    if (points_.size() >= plot_batch_most) send_points(e);
    return Done::ok;
}

void CompiledLoop::send_points(Engine& e) {
    if (points_.empty()) return;
    add_plot_points(e, points_.data(), points_.size());
    points_.clear();
    ++points_sent_;
}

// write() as exe_write runs it, once the run holds the file open (no box, no
// new entry): the values computed first, then the text written by the
// statement's own routine. A failed write is the statement's result.
CompiledLoop::Done CompiledLoop::write(Engine& e, Stmt& s) {
    const WriteArgs& args = s.p->write;
    FileEntry* file = write_stream(e, args);
    if (!file) return Done::take_stmt;
    written_values_.resize(s.values.size());
    for (size_t i = 0; i < s.values.size(); ++i) {
        double v = 0.0;
        if (!calc(e, s.values[i], v)) return Done::take_stmt;
        // The value its result text reads back as (a zero has no sign).
        written_values_[i] = v == 0.0 ? 0.0 : rounded(v);
    }
    show_head(e, s.head);
    if (failed(write_computed(e, args, written_values_, file))) {
        failed_ = stmt_write_failed;
        return Done::failed;
    }
    return Done::ok;
}

CompiledLoop::Done CompiledLoop::nested_takeover(Engine& e, const Nested& n, LoopTakeover at,
                                                 double sum) {
    auto t = std::make_shared<NestedTakeover>();
    t->at = std::move(at);
    t->at.frames = frames_;
    t->sum = sum;
    if (n.written_known) {
        const std::string& name = slots_[static_cast<size_t>(n.var)].name;
        t->var = name;
        t->written = name + " = " + format_result(e, n.written_raw);
    }
    nested_out_ = std::move(t);
    return Done::take_loop;
}

// A for() as exe_for and loop_on run it: the initial condition and the first
// end test before the statement shows anything (a failure there is the
// statement's to report, so the initial value is taken back), then whole
// passes with the boundary, frame and stuck-loop checks of the loop around.
// Where a pass leaves, the statement path goes on inside this loop.
// sigma() as exe_sigma runs it: the initial condition before the statement
// shows anything, then the passes with the checks of a for() inside (without
// the stuck-loop check, as sigma's own), then the sum shown and stored. A sum
// its text cannot hold is the statement path's to report.
CompiledLoop::Done CompiledLoop::exec_sigma(Engine& e, Stmt& s) {
    Nested& n = *s.nested;
    // An indexed name is resolved before anything runs, and the sum goes
    // there whatever its index does meanwhile.
    if (n.out_ref >= 0 && !resolve(e, *refs_[static_cast<size_t>(n.out_ref)], n.out, -1))
        return Done::take_stmt;
    double v = 0.0;
    if (!calc(e, n.init, v)) return Done::take_stmt;
    show_head(e, s.head);
    store(n.init.out, v, rounded(n.init, v));
    double sum = 0.0;
    int t = 1;
    if (!n.endless && (t = test_any(e, n.end)) < 0)
        return nested_takeover(e, n, {LoopTakeover::at_end}, sum);
    while (t == 1) {
        if (stop_asked(e)) return nested_takeover(e, n, {}, sum);
        if (!batch_) {
            if (e.params.changes() != changes_) return nested_takeover(e, n, {}, sum);
            if (e.params.take_view_request()) {
                publish(e);
                if (foreign_) return nested_takeover(e, n, {}, sum);
            }
        }
        size_t inner = 0;
        if (exec(e, s.block.front(), inner) != Done::ok)
            return nested_takeover(e, n, {LoopTakeover::in_body, 0}, sum);
        show_calc(e);  // the summand's value, as the statement path leaves it
        sum += e.calc.last_value;
        if (!calc(e, n.change, v)) return nested_takeover(e, n, {LoopTakeover::at_change}, sum);
        store(n.var, v, rounded(n.change, v));
        if (!n.endless && (t = test_any(e, n.end)) < 0)
            return nested_takeover(e, n, {LoopTakeover::at_end}, sum);
    }
    if (result_refused(e, sum, true)) return nested_takeover(e, n, {LoopTakeover::finished}, sum);
    show_calc(e);
    e.calc.last_value = sum;
    show_result(e, sum);
    if (n.out_ref >= 0)
        store_element(n.out, sum, rounded(sum));
    else
        store(n.out, sum, rounded(sum));
    return Done::ok;
}

CompiledLoop::Done CompiledLoop::exec_loop(Engine& e, Stmt& s) {
    Nested& n = *s.nested;
    if (n.sigma) return exec_sigma(e, s);
    int t = 1;
    if (n.has_init) {
        double v = 0.0;
        if (!calc(e, n.init, v)) return Done::take_stmt;
        const size_t i = static_cast<size_t>(n.init.out);
        const HeldValue was = held_[i];
        const double raw = slots_[i].raw;
        const bool dirty = slots_[i].dirty;
        store(n.init.out, v, rounded(n.init, v));
        if (!n.endless && (t = test_any(e, n.end)) < 0) {
            held_[i] = was;
            slots_[i].raw = raw;
            slots_[i].dirty = dirty;
            return Done::take_stmt;
        }
    } else if (!n.endless && (t = test_any(e, n.end)) < 0) {
        return Done::take_stmt;
    }
    show_head(e, s.head);
    if (t != 1) return Done::ok;
    n.written_known = false;
    for (;;) {
        if (stop_asked(e)) return nested_takeover(e, n, {});
        if (!batch_) {
            if (e.params.changes() != changes_) return nested_takeover(e, n, {});
            if (e.params.take_view_request()) {
                publish(e);
                if (foreign_) return nested_takeover(e, n, {});
            }
        }
        for (size_t j = 0; j < s.block.size(); ++j) {
            if (stop_asked(e)) return nested_takeover(e, n, {LoopTakeover::in_body, j});
            size_t inner = 0;
            Stmt& b = s.block[j];
            switch (b.kind == Stmt::assign ? assign(e, b) : exec(e, b, inner)) {
                case Done::ok:
                    continue;
                case Done::take_stmt:
                    return nested_takeover(e, n, {LoopTakeover::in_body, j});
                case Done::take_block:
                    return nested_takeover(e, n, {LoopTakeover::in_block, j, inner});
                case Done::failed:
                    return nested_takeover(e, n, {LoopTakeover::failed, j, 0, failed_});
                case Done::take_loop:
                    return nested_takeover(
                        e, n, {LoopTakeover::in_loop, j, 0, StmtCode{}, std::move(nested_out_)});
                case Done::ran:
                    return nested_takeover(e, n, {LoopTakeover::ran, j, 0, ran_code_});
                case Done::ran_in_block:
                    return nested_takeover(e, n, {LoopTakeover::block_ran, j, inner, ran_code_});
                case Done::after:
                    return nested_takeover(e, n, {LoopTakeover::in_body, j + 1});
            }
        }
        if (n.has_change) {
            // As the loop's own change below.
            const HeldValue cur = held_[static_cast<size_t>(n.var)];
            const bool first = !n.written_known;
            double v = 0.0;
            if (!cur.valid || (!first && (cur.value == 0.0 || n.written == 0.0)) ||
                !calc(e, n.change, v))
                return nested_takeover(e, n, {LoopTakeover::at_change});
            const double stored = rounded(n.change, v);
            const bool kept = !first && same_bits(cur.value, n.written);
            const bool same = !first && same_bits(stored, n.written);
            if (stored == 0.0 ||
                (kept && same && may_be_stuck(n.change.rounds_14 || !n.change.simple, v, stored)))
                return nested_takeover(e, n, {LoopTakeover::at_change});
            store(n.var, v, stored);
            if (!same) {
                n.written = stored;
                n.written_raw = v;
                n.written_known = true;
            }
        }
        if (!n.endless) {
            const int go = test_any(e, n.end);
            if (go < 0) return nested_takeover(e, n, {LoopTakeover::at_end});
            if (go != 1) return Done::ok;
        }
    }
}

[[gnu::always_inline]] inline void CompiledLoop::store_result(const Calc& c, double v) {
    if (c.out_ref >= 0) [[unlikely]]
        store_element(c.out, v, rounded(v));
    else if (c.out >= 0)
        store(c.out, v, rounded(c, v));
}

[[gnu::always_inline]] inline CompiledLoop::Done CompiledLoop::assign(Engine& e, Stmt& s) {
    double v = 0.0;
    if (!calc(e, s.calc, v)) return Done::take_stmt;
    show_head(e, s.head);
    show_result(e, v);
    store_result(s.calc, v);
    return Done::ok;
}

CompiledLoop::Done CompiledLoop::exec(Engine& e, Stmt& s, size_t& inner) {
    if (s.kind == Stmt::loop) return exec_loop(e, s);
    if (s.kind == Stmt::path) return path_step(e, s);
    if (s.kind == Stmt::plot) return plot(e, s);
    if (s.kind == Stmt::write) return write(e, s);
    double v = 0.0;
    int t = 1;
    if (s.kind != Stmt::assign &&
        (t = s.test.konst_ok ? test_konst(e, s.test) : test_any(e, s.test)) < 0)
        return Done::take_stmt;
    switch (s.kind) {
        case Stmt::assign:
        case Stmt::cond_assign:
            if (t == 1 && !calc(e, s.calc, v)) return Done::take_stmt;
            show_head(e, s.head);
            if (t == 1) {
                show_result(e, v);
                store_result(s.calc, v);
            }
            return Done::ok;
        case Stmt::cond:
            show_head(e, s.head);
            return Done::ok;
        case Stmt::cond_slow:
            if (t == 1) {
                if (retry_) made_ = Made::not_yet;  // its block may be analysed now
                return Done::take_stmt;
            }
            show_head(e, s.head);
            return Done::ok;
        case Stmt::cond_other:
            if (t == 1) return Done::take_stmt;
            show_head(e, s.head);
            return Done::ok;
        case Stmt::cond_block:
        case Stmt::plot:  // (run above)
        case Stmt::write:
        case Stmt::loop:
        case Stmt::path:
            break;
    }
    show_head(e, s.head);
    if (t != 1) return Done::ok;
    for (inner = 0; inner < s.block.size(); ++inner) {
        size_t unused = 0;
        Stmt& b = s.block[inner];
        if (stop_asked(e)) return Done::take_block;
        // An assignment, the common statement of a block, without the call.
        const Done d = b.kind == Stmt::assign ? assign(e, b) : exec(e, b, unused);
        if (d == Done::ok) continue;
        if (d == Done::ran) return Done::ran_in_block;
        if (d == Done::after) ++inner;  // the block goes on after that statement
        return Done::take_block;
    }
    return Done::ok;
}

LoopTakeover CompiledLoop::run(Engine& e, ForLoop& loop) {
    frames_ = suspended_frames(e);
    moved_ = false;
    if (!enter(e, loop)) return {LoopTakeover::pass_start, 0, 0, StmtCode{}, nullptr, frames_};
    LoopTakeover out;
    for (;;) {
        if (stop_asked(e)) break;
        if (!batch_) {
            // The window edited the area: its lines are read again.
            if (e.params.changes() != changes_) break;
            if (e.params.take_view_request()) {
                publish(e);
                if (foreign_) break;
            }
        }
        if (arrays_.size() >= element_limit || arrays_.rows_made() >= row_limit) [[unlikely]] {
            // Past this many, the elements are written and read afresh.
            publish(e);
            if (foreign_) break;
            drop_elements();
        }
        size_t k = 0, inner = 0;
        Done d = Done::ok;
        for (; k < body_.size(); ++k) {
            if (stop_asked(e)) {
                d = Done::take_stmt;
                break;
            }
            // An assignment, the common statement of a body, without the call.
            Stmt& st = body_[k];
            if ((d = st.kind == Stmt::assign ? assign(e, st) : exec(e, st, inner)) != Done::ok)
                break;
            if (sum_) {
                show_calc(e);  // the summand's value, as the statement path leaves it
                *sum_ += e.calc.last_value;
            }
        }
        if (d == Done::take_stmt) {
            out = {LoopTakeover::in_body, k, 0};
            break;
        }
        if (d == Done::take_block) {
            out = {LoopTakeover::in_block, k, inner};
            break;
        }
        if (d == Done::failed) {
            out = {LoopTakeover::failed, k, 0, failed_};
            break;
        }
        if (d == Done::take_loop) {
            out = {LoopTakeover::in_loop, k, 0, StmtCode{}, std::move(nested_out_)};
            break;
        }
        if (d == Done::ran) {
            out = {LoopTakeover::ran, k, 0, ran_code_};
            break;
        }
        if (d == Done::ran_in_block) {
            out = {LoopTakeover::block_ran, k, inner, ran_code_};
            break;
        }
        if (d == Done::after) {
            out = {LoopTakeover::in_body, k + 1, 0};
            break;
        }
        if (stepping_ && written_known_ && counts_on(held_[static_cast<size_t>(var_)])) {
            // An integer counter well below 10^14 plus an integer: the sum is
            // exact, its own text and never the text it had, so the change
            // below comes to this without its steps.
            const double cur = held_[static_cast<size_t>(var_)].value;
            const double v = cur + step_;
            if (change_.code.clears()) e.msg.clear();
            last_calc_ = &change_;
            last_value_ = v;
            if (v == 0.0) {
                out = {LoopTakeover::at_change, 0, 0};
                break;
            }
            store(var_, v, v);
            if (!same_bits(v, written_)) {
                written_ = v;
                written_raw_ = v;
                written_moved_ = true;
            }
            if (bound_ok_) {
                // The end test as test_lone makes it, the counter read back
                // as itself.
                const Calc& right = end_.right;
                last_calc_ = &right;
                last_value_ = count_left_ ? bound_raw_ : v;
                const bool go = count_left_ ? holds(end_.op, v, bound_) : holds(end_.op, bound_, v);
                if (go) continue;
                out = {LoopTakeover::finished, 0, 0};
                break;
            }
        } else if (has_change_ && sum_) {
            // sigma()'s change is a plain assignment.
            double v = 0.0;
            if (!calc(e, change_, v)) {
                out = {LoopTakeover::at_change, 0, 0};
                break;
            }
            store(var_, v, rounded(change_, v));
        } else if (has_change_) {
            // change_step over held values: the texts of two stored values
            // are equal exactly when the values are, but for the two zeros,
            // which the statement path compares as texts. The first change of
            // a loop follows no line of its own.
            const HeldValue cur = held_[static_cast<size_t>(var_)];
            const bool first = !written_known_;
            double v = 0.0;
            if (!cur.valid || (!first && (cur.value == 0.0 || written_ == 0.0)) ||
                !calc(e, change_, v)) {
                out = {LoopTakeover::at_change, 0, 0};
                break;
            }
            const double stored = rounded(change_, v);
            const bool kept = !first && same_bits(cur.value, written_);
            const bool same = !first && same_bits(stored, written_);
            // A stuck loop is reported by the statement path.
            if (stored == 0.0 ||
                (kept && same && may_be_stuck(change_.rounds_14 || !change_.simple, v, stored))) {
                out = {LoopTakeover::at_change, 0, 0};
                break;
            }
            store(var_, v, stored);
            if (!same) {
                written_ = stored;
                written_raw_ = v;
                written_moved_ = true;
                written_known_ = true;
            }
        }
        if (end_head_ && loop.endless) {
            if (stop_asked(e)) {
                out = {LoopTakeover::at_end, 0, 0};
                break;
            }
            show_head(e, end_head_);
        } else if (!loop.endless) {
            if (end_head_ && stop_asked(e)) {
                out = {LoopTakeover::at_end, 0, 0};
                break;
            }
            const int t = test_any(e, end_);
            if (t >= 0 && end_head_) show_head(e, end_head_);
            if (t == 1 && then_head_) show_head(e, then_head_);
            if (t < 0) {
                out = {LoopTakeover::at_end, 0, 0};
                break;
            }
            if (t != 1) {
                out = {LoopTakeover::finished, 0, 0};
                break;
            }
        }
    }
    leave(e, loop);
    out.frames = frames_;
    out.moved = moved_;
    return out;
}

}  // namespace qv
