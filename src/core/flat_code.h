// SPDX-License-Identifier: GPL-3.0-or-later
// The steps of a flat plan in the form the passes of a compiled loop run them.
#pragma once

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <vector>

#include "core/arith.h"
#include "core/calc_plan.h"
#include "core/engine.h"
#include "core/exact_round.h"
#include "core/function_table.h"
#include "core/functions.h"

namespace qv {

// A FlatPlan's steps made ready to run: literals and registers in one array,
// so that an operand is an index into it or a held slot, and each call has
// its function's routine. run computes what the steps describe, bit for bit,
// and gives up wherever they give up. It is inline: it is the inner loop of
// every compiled pass.
class FlatCode {
  public:
    void build(const FlatPlan& plan);
    bool run(Engine& e, const HeldValue* held, double& result);
    // The result is a computed value, so already what its 14-digit text
    // reads back as (not an operand taken as it stands).
    bool result_rounded() const { return !ops_.empty() && ops_.back().code != single; }
    // The code is one operand taken as it stands (a loop's bound, a side of
    // a condition): run reads it without the steps' loop.
    bool only_operand() const { return only_operand_; }
    // run for such a code: the operand alone.
    bool run_operand(const HeldValue* held, double& result) const {
        return fetch_arg(ops_[0].args[0], values_.data(), held, result);
    }

  private:
    // at >= 0: values_[at]; at < 0: the held slot ~at, negated with minus.
    struct Arg {
        int32_t at = 0;
        bool minus = false;
    };
    enum Code : uint8_t { arith, call, single };
    struct Op {
        Code code = arith;
        char op = '+';      // arith: the operator
        uint8_t count = 0;  // call: the arguments in args
        int32_t to = -1;    // the register it delivers to, -1 for the result
        FunctionApply fn = nullptr;
        Arg args[max_function_args];
    };
    [[gnu::always_inline]] static bool fetch_arg(const Arg& s, const double* vals,
                                                 const HeldValue* held, double& v) {
        if (s.at >= 0) {
            v = vals[s.at];
            return true;
        }
        const HeldValue& h = held[~s.at];
        v = s.minus ? -h.value : h.value;
        return h.valid && std::isfinite(v);
    }

    std::vector<Op> ops_;
    std::vector<double> values_;  // the registers, then the literals
    bool clears_ = false;         // a step computed: the message buffer is emptied
    bool only_operand_ = false;
};

// Literals and delivered values are finite by construction (a literal that is
// not is no literal, and every delivered value passed its step's checks), so
// only a held value is checked: one that is not valid or not finite gives up,
// as the steps give up on it.
[[gnu::always_inline]] inline bool FlatCode::run(Engine& e, const HeldValue* held, double& result) {
    double* const vals = values_.data();
    auto fetch = [&](const Arg& s, double& v) { return fetch_arg(s, vals, held, v); };
    if (only_operand_) return fetch(ops_[0].args[0], result);
    double value = 0.0;
    for (const Op& op : ops_) {
        if (op.code == call) {
            double args[max_function_args] = {};
            for (int i = 0; i < op.count; ++i)
                if (!fetch(op.args[i], args[i])) return false;
            int& err = errno;
            const int saved = err;
            err = 0;
            const double v = op.fn(args);
            // fnc_error has a say only where the library said something or
            // the value is not finite (the arguments are).
            const bool ok = (err == 0 && std::isfinite(v)) || fnc_error(args, op.count, v) == 0;
            err = saved;
            if (!ok) return false;
            value = round_digits_14(v);
        } else {
            if (!fetch(op.args[0], value)) return false;
            if (op.code == single) break;
            double b = 0.0;
            if (!fetch(op.args[1], b)) return false;
            double v = 0.0;
            if (apply_arith(op.op, value, b, v) != ArithResult::ok || !std::isfinite(v))
                return false;
            value = round_digits_14(v);
        }
        if (op.to >= 0) vals[op.to] = value;
    }
    if (clears_) e.msg.clear();
    result = value;
    return true;
}

}  // namespace qv
