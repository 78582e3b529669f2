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
    values_.assign(plan.regs.size(), 0.0);
    auto arg = [&](const FlatPlan::Source& s) {
        Arg a;
        switch (s.kind) {
            case FlatPlan::Source::literal:
                a.at = static_cast<int32_t>(values_.size());
                values_.push_back(s.value);
                break;
            case FlatPlan::Source::held:
                a.at = ~static_cast<int32_t>(s.index);
                a.minus = s.minus;
                break;
            case FlatPlan::Source::delivered:
                a.at = static_cast<int32_t>(s.index);
                break;
        }
        return a;
    };
    ops_.reserve(plan.steps.size());
    for (const FlatPlan::Step& st : plan.steps) {
        Op op;
        op.to = st.to;
        if (st.op == 'f') {
            op.code = call;
            op.count = static_cast<uint8_t>(st.count);
            const FunctionDecl* f = function_decl(st.function);
            op.fn = f ? f->apply : no_function;
            for (int i = 0; i < st.count; ++i)
                op.args[i] = arg(st.args[i]);
        } else if (st.single) {
            op.code = single;
            op.args[0] = arg(st.a);
        } else {
            op.op = st.op;
            op.args[0] = arg(st.a);
            op.args[1] = arg(st.b);
        }
        ops_.push_back(op);
    }
    clears_ = plan.clears;
    only_operand_ = ops_.size() == 1 && ops_[0].code == single && !clears_;
}

}  // namespace qv
