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

// A FlatPlan's steps made ready to run: registers, literals and the held
// values the steps read in one array, so that every operand is an index into
// it, and each step has one code for its operation (each call its function's
// routine). run computes what the steps describe, bit for bit, and gives up
// wherever they give up. It is inline: it is the inner loop of every compiled
// pass.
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
        return fetch_arg(lone_, values_.data(), held, result);
    }
    // Such a code's operand when it is a literal.
    bool lone_literal(double& v) const {
        if (!only_operand_ || lone_.at < 0) return false;
        v = values_[static_cast<size_t>(lone_.at)];
        return true;
    }
    // Such a code's operand when it is a held slot read without a sign.
    bool lone_held(int& slot) const {
        if (!only_operand_ || lone_.at >= 0 || lone_.minus) return false;
        slot = ~lone_.at;
        return true;
    }

    // The code adds a constant integer to the held slot `slot` (s + k, k + s
    // or s - k, as a loop's change i = i + 1): step is what it adds. run
    // gives the same for an integer held value well below 10^14, as that
    // sum is exact and its own rounding.
    bool steps_slot(int slot, double& step) const;
    // run empties the message buffer when it succeeds.
    bool clears() const { return clears_; }

  private:
    // at >= 0: values_[at]; at < 0: the held slot ~at, negated with minus.
    struct Arg {
        int32_t at = 0;
        bool minus = false;
    };
    // The operations, each also with its first or its second operand the
    // value the step before delivered (_a, _b), which stays in a register.
    enum Code : uint8_t {
        add,
        sub,
        mul,
        div,
        rem,
        add_a,
        sub_a,
        mul_a,
        div_a,
        rem_a,
        add_b,
        sub_b,
        mul_b,
        div_b,
        rem_b,
        call,
        single,
        unknown
    };
    struct Op {
        Code code = add;
        uint8_t count = 0;     // call: the arguments in args
        int32_t a = 0, b = 0;  // the operands' places in values_
        int32_t to = 0;        // the place it delivers to
        FunctionApply fn = nullptr;
        int32_t args[max_function_args] = {};
        int32_t scratch = 0;  // call: where the arguments are put in a row
    };
    // A held value the steps read, copied to its place before they run.
    struct Read {
        int32_t slot = 0;
        int32_t at = 0;
        bool minus = false;
    };
    // a op b for one of the five operations; false for a division by zero.
    template <Code C>
    [[gnu::always_inline]] static bool arith(double a, double b, double& v) {
        if constexpr (C == add) v = a + b;
        if constexpr (C == sub) v = a - b;
        if constexpr (C == mul) v = a * b;
        if constexpr (C == div) {
            if (b == 0.0) return false;
            v = a / b;
        }
        if constexpr (C == rem) v = arith_remainder(a, b);
        return true;
    }
    // a op b rounded to 14 digits into value, false where the step gives up.
    // Inline in each case of the steps: each operation has its own jump by
    // the scale of its value, which the processor predicts step by step.
    template <Code C>
    [[gnu::always_inline]] static bool step(double a, double b, double& value) {
        double v = 0.0;
        return arith<C>(a, b, v) && round_finite_14(v, value);
    }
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

    // The code is one operation on two operands, each a literal or a held
    // value (c + 1, i % 3): run takes them where they are, without the loops.
    template <Code C>
    [[gnu::always_inline]] bool run_one(Engine& e, const double* vals, const HeldValue* held,
                                        double& result) const {
        double a = 0.0, b = 0.0, v = 0.0;
        if (!fetch_arg(one_a_, vals, held, a) || !fetch_arg(one_b_, vals, held, b) ||
            !arith<C>(a, b, v) || !round_finite_14(v, result))
            return false;
        if (clears_) e.msg.clear();
        return true;
    }

    // run for a code of several steps.
    bool run_steps(Engine& e, const HeldValue* held, double& result);

    std::vector<Op> ops_;
    Code one_ = unknown;  // the operation of such a code, unknown for the others
    Arg one_a_, one_b_;
    std::vector<double> values_;  // the registers, the literals, the held reads, the result
    std::vector<Read> reads_;
    Arg lone_;
    bool clears_ = false;  // a step computed: the message buffer is emptied
    bool only_operand_ = false;
    size_t registers_ = 0;  // values_ below this are registers
};

// Literals and delivered values are finite by construction (a literal that is
// not is no literal, and every delivered value passed its step's checks), so
// only a held value is checked: one that is not valid or not finite gives up,
// as the steps give up on it. The steps have no effect but on their own
// registers, so checking the held values first gives up where they would.
[[gnu::always_inline]] inline bool FlatCode::run_steps(Engine& e, const HeldValue* held,
                                                       double& result) {
    double* const vals = values_.data();
    for (const Read& r : reads_) {
        const HeldValue& h = held[r.slot];
        const double v = r.minus ? -h.value : h.value;
        if (!h.valid || !std::isfinite(v)) return false;
        vals[r.at] = v;
    }
    double value = 0.0;
    for (const Op& op : ops_) {
        switch (op.code) {
            case add:
                if (!step<add>(vals[op.a], vals[op.b], value)) return false;
                break;
            case sub:
                if (!step<sub>(vals[op.a], vals[op.b], value)) return false;
                break;
            case mul:
                if (!step<mul>(vals[op.a], vals[op.b], value)) return false;
                break;
            case div:
                if (!step<div>(vals[op.a], vals[op.b], value)) return false;
                break;
            case rem:
                if (!step<rem>(vals[op.a], vals[op.b], value)) return false;
                break;
            case add_a:
                if (!step<add>(value, vals[op.b], value)) return false;
                break;
            case sub_a:
                if (!step<sub>(value, vals[op.b], value)) return false;
                break;
            case mul_a:
                if (!step<mul>(value, vals[op.b], value)) return false;
                break;
            case div_a:
                if (!step<div>(value, vals[op.b], value)) return false;
                break;
            case rem_a:
                if (!step<rem>(value, vals[op.b], value)) return false;
                break;
            case add_b:
                if (!step<add>(vals[op.a], value, value)) return false;
                break;
            case sub_b:
                if (!step<sub>(vals[op.a], value, value)) return false;
                break;
            case mul_b:
                if (!step<mul>(vals[op.a], value, value)) return false;
                break;
            case div_b:
                if (!step<div>(vals[op.a], value, value)) return false;
                break;
            case rem_b:
                if (!step<rem>(vals[op.a], value, value)) return false;
                break;
            case single:
                value = vals[op.a];
                if (clears_) e.msg.clear();
                result = value;
                return true;
            case unknown:
                return false;
            default:
                // (build makes no other code: the dispatch needs no range check.)
                __builtin_unreachable();
            case call: {
                // (The arguments' place is in values_: no array on the stack.)
                double* const args = vals + op.scratch;
                for (int i = 0; i < op.count; ++i)
                    args[i] = vals[op.args[i]];
                int& err = errno;
                const int saved = err;
                err = 0;
                const double v = op.fn(args);
                // fnc_error has a say only where the library said something or
                // the value is not finite (the arguments are).
                const bool ok = (err == 0 && std::isfinite(v)) || fnc_error(args, op.count, v) == 0;
                err = saved;
                if (!ok) return false;
                // (fnc_error may let a value that is not finite pass.)
                value = round_digits_14(v);
                vals[op.to] = value;
                continue;
            }
        }
        vals[op.to] = value;
    }
    if (clears_) e.msg.clear();
    result = value;
    return true;
}

// A lone operand and a single operation inline, longer codes out of line.
[[gnu::always_inline]] inline bool FlatCode::run(Engine& e, const HeldValue* held, double& result) {
    const double* const vals = values_.data();
    if (only_operand_) return fetch_arg(lone_, vals, held, result);
    switch (one_) {
        case add:
            return run_one<add>(e, vals, held, result);
        case sub:
            return run_one<sub>(e, vals, held, result);
        case mul:
            return run_one<mul>(e, vals, held, result);
        case div:
            return run_one<div>(e, vals, held, result);
        case rem:
            return run_one<rem>(e, vals, held, result);
        default:
            break;
    }
    return run_steps(e, held, result);
}

}  // namespace qv
