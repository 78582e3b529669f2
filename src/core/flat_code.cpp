// SPDX-License-Identifier: GPL-3.0-or-later
// FlatCode: a flat plan's steps laid out for running.
#include "core/flat_code.h"

namespace qv {

namespace {

// What fnc_apply gives for a number no function has.
double no_function(const double*) {
    return 0.0;
}

}  // namespace

void FlatCode::build(const FlatPlan& plan) {
    ops_.clear();
    reads_.clear();
    values_.assign(plan.regs.size(), 0.0);
    registers_ = plan.regs.size();
    // A held value read the same way twice has one place.
    auto place = [&](const FlatPlan::Source& s) {
        switch (s.kind) {
            case FlatPlan::Source::literal:
                values_.push_back(s.value);
                return static_cast<int32_t>(values_.size() - 1);
            case FlatPlan::Source::held:
                for (const Read& r : reads_)
                    if (r.slot == s.index && r.minus == s.minus) return r.at;
                values_.push_back(0.0);
                reads_.push_back({static_cast<int32_t>(s.index),
                                  static_cast<int32_t>(values_.size() - 1), s.minus});
                return reads_.back().at;
            case FlatPlan::Source::delivered:
                break;
        }
        return static_cast<int32_t>(s.index);
    };
    auto code_of = [](char op) {
        switch (op) {
            case '+':
                return add;
            case '-':
                return sub;
            case '*':
                return mul;
            case '/':
                return div;
            case '%':
                return rem;
            default:
                return unknown;
        }
    };
    ops_.reserve(plan.steps.size());
    std::vector<size_t> to_result;  // the steps that deliver the result
    for (const FlatPlan::Step& st : plan.steps) {
        Op op;
        if (st.to < 0) to_result.push_back(ops_.size());
        op.to = st.to;
        if (st.op == 'f') {
            op.code = call;
            op.count = static_cast<uint8_t>(st.count);
            const FunctionDecl* f = function_decl(st.function);
            op.fn = f ? f->apply : no_function;
            for (int i = 0; i < st.count; ++i)
                op.args[i] = place(st.args[i]);
            // Those past the count stay zero.
            op.scratch = static_cast<int32_t>(values_.size());
            values_.resize(values_.size() + max_function_args, 0.0);
        } else if (st.single) {
            op.code = single;
            op.a = op.b = place(st.a);
        } else {
            op.code = code_of(st.op);
            op.a = place(st.a);
            op.b = place(st.b);
            // An operand the step before delivered is taken from where that
            // step left it, not read back.
            const bool after = !ops_.empty() && ops_.back().code != single && ops_.back().to >= 0;
            const int32_t prev = after ? ops_.back().to : -1;
            const bool a_prev = st.a.kind == FlatPlan::Source::delivered && op.a == prev;
            const bool b_prev = st.b.kind == FlatPlan::Source::delivered && op.b == prev;
            if (op.code != unknown && a_prev)
                op.code = static_cast<Code>(op.code + (add_a - add));
            else if (op.code != unknown && b_prev)
                op.code = static_cast<Code>(op.code + (add_b - add));
        }
        ops_.push_back(op);
    }
    // The result's own place, written and never read.
    values_.push_back(0.0);
    for (size_t i : to_result)
        ops_[i].to = static_cast<int32_t>(values_.size() - 1);
    clears_ = plan.clears;
    only_operand_ = ops_.size() == 1 && ops_[0].code == single && !clears_;
    // One operation of literals and held values.
    one_ = unknown;
    if (ops_.size() == 1 && ops_[0].code <= rem && !plan.steps[0].single) {
        auto arg = [&](const FlatPlan::Source& s, int32_t at, Arg& out) {
            if (s.kind == FlatPlan::Source::delivered) return false;
            out = s.kind == FlatPlan::Source::held ? Arg{~static_cast<int32_t>(s.index), s.minus}
                                                   : Arg{at, false};
            return true;
        };
        if (arg(plan.steps[0].a, ops_[0].a, one_a_) && arg(plan.steps[0].b, ops_[0].b, one_b_))
            one_ = ops_[0].code;
    }
    lone_ = {};
    if (only_operand_) {
        const FlatPlan::Source& s = plan.steps[0].a;
        if (s.kind == FlatPlan::Source::held)
            lone_ = {~static_cast<int32_t>(s.index), s.minus};
        else
            lone_.at = ops_[0].a;
    }
}

bool FlatCode::steps_slot(int slot, double& step) const {
    if (ops_.size() != 1 || reads_.size() != 1 || reads_[0].slot != slot || reads_[0].minus)
        return false;
    const Op& op = ops_[0];
    const int32_t held = reads_[0].at;
    auto literal = [&](int32_t at) { return at != held && static_cast<size_t>(at) >= registers_; };
    double k = 0.0;
    if ((op.code == add || op.code == sub) && op.a == held && literal(op.b))
        k = op.code == add ? values_[static_cast<size_t>(op.b)]
                           : -values_[static_cast<size_t>(op.b)];
    else if (op.code == add && op.b == held && literal(op.a))
        k = values_[static_cast<size_t>(op.a)];
    else
        return false;
    if (!(std::fabs(k) < 0x1p31) || k != static_cast<double>(static_cast<int64_t>(k)) || k == 0.0)
        return false;
    step = k;
    return true;
}

}  // namespace qv
