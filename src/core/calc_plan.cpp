// SPDX-License-Identifier: GPL-3.0-or-later
// Evaluation of a compiled resolution table over doubles.
#include "core/calc_plan.h"

#include <cerrno>
#include <cmath>
#include <cstdint>

#include "core/arith.h"
#include "core/exact_round.h"
#include "core/functions.h"
#include "core/number_parse.h"
#include "core/numdchk.h"
#include "core/parameters.h"
#include "core/table_row.h"

namespace qv {

namespace {

// Every intermediate value reads back from its 14-digit text.
constexpr int inner_digits = 14;
static_assert(inner_digits == 14, "FlatCode::run rounds with round_digits_14");
constexpr int max_arguments = 5;

// One operation of a row on finite operands: false where calcd would report
// (a division by zero, an unknown operator, a result that is not finite).
[[gnu::always_inline]] inline bool operate(char op, double a, double b, double& v) {
    return apply_arith(op, a, b, v) == ArithResult::ok && std::isfinite(v);
}

}  // namespace

CalcPlan::CalcPlan(const ResolutionTable& table, int rows) : capacity_(table.capacity()) {
    auto operand = [&](const SlotView& slot) {
        Operand o;
        o.type = static_cast<char>(slot.kind);
        const std::string_view text = slot.text;
        if (text.empty()) {
            // A sign before an operand splits as an empty number and the
            // operand ("-i" is "" - i): the empty text reads as calcd reads it.
            if (slot.kind == SlotKind::number) {
                o.value = atof(text);
                o.literal = is_numeric_class(numdchk(text)) && std::isfinite(o.value);
            }
            return o;
        }
        o.name = static_cast<int>(names_.size());
        names_.emplace_back(text);
        o.literal = is_numeric_class(numdchk(text));
        o.value = atof(text);
        if (!std::isfinite(o.value)) o.literal = false;
        return o;
    };
    rows_.reserve(static_cast<size_t>(rows));
    for (int k = 0; k < rows; ++k) {
        const RowView v = decode_row(table, k);
        Row r;
        r.left = operand(v.left);
        r.right = operand(v.right);
        r.right.empty = v.single;
        r.op = v.op;
        r.side = static_cast<char>(v.side);
        r.parent = v.parent;
        r.function = v.function();
        rows_.push_back(r);
    }
    work_ = rows_;
    slots_.resize(names_.size());
}

// An operand's value: a number (literal or delivered) or the parameter its
// text names. as_number: the slot holds a number, as its type says.
bool CalcPlan::read(Engine& e, const Operand& o, bool as_number, double& v, NumClass& cls) const {
    if (as_number) {
        if (!o.literal) return false;
        v = o.value;
        cls = num_real;
        return true;
    }
    if (o.name < 0) return false;
    const size_t i = static_cast<size_t>(o.name);
    if (held_) {
        const HeldRead& r = (*held_reads_)[i];
        if (r.slot < 0) return false;
        const HeldValue& h = held_[r.slot];
        if (!h.valid) return false;
        v = r.minus ? -h.value : h.value;
        cls = num_real;
        return true;
    }
    return pv_number(e, names_[i], v, cls, &slots_[i]);
}

bool CalcPlan::call(Engine& e, int fnrow, double& v) const {
    if (fnrow < 0) fnrow = 0;
    const int rows = static_cast<int>(work_.size());
    if (fnrow >= rows) return false;
    const Row& f = work_[static_cast<size_t>(fnrow)];
    const int c = static_cast<unsigned char>(f.op);
    if (c < 1 || c > max_arguments || fnrow + c - 1 >= rows) return false;
    double args[max_arguments] = {};
    NumClass cls = num_other;
    for (int i = 1; i < c; ++i) {
        const Operand& r = work_[static_cast<size_t>(fnrow + i)].right;
        if (!read(e, r, r.type == slot_number, args[i - 1], cls)) return false;
    }
    const Operand& last = work_[static_cast<size_t>(fnrow + c - 1)].left;
    if (!read(e, last, last.type == slot_arg_number, args[c - 1], cls)) return false;
    const int saved = errno;
    errno = 0;
    const double value = fnc_apply(f.function, args);
    const int err = fnc_error(args, c, value);
    errno = saved;
    if (err != 0) return false;
    v = round_digits(value, inner_digits);
    return true;
}

bool CalcPlan::run(Engine& e, double& result) {
    const int rows = static_cast<int>(rows_.size());
    if (rows == 0) {
        result = 0.0;
        e.calc.last_exact = 0.0;
        return true;
    }
    for (int k = 0; k < rows; ++k)
        work_[static_cast<size_t>(k)] = rows_[static_cast<size_t>(k)];
    bool cleared = false;
    double value = 0.0;
    double exact = 0.0;  // the last operation's value before its rounding
    for (int k = rows - 1; k >= 0; --k) {
        Row& row = work_[static_cast<size_t>(k)];
        const char ltype = row.left.type;
        NumClass lc = num_other, rc = num_other;
        if (ltype == slot_number || ltype == slot_name) {
            if (!read(e, row.left, ltype == slot_number, value, lc)) return false;
            if (row.right.empty) {  // a single operand, not rounded
                if (!std::isfinite(value)) return false;
                exact = value;
                break;
            }
            double b = 0.0;
            const char rtype = row.right.type;
            if (rtype != slot_number && rtype != slot_name) return false;
            if (!read(e, row.right, rtype == slot_number, b, rc)) return false;
            if (!is_numeric_class(lc) || !is_numeric_class(rc)) return false;
            if (!std::isfinite(value) || !std::isfinite(b)) return false;
            double v = 0.0;
            if (!operate(row.op, value, b, v)) return false;
            cleared = true;
            exact = v;
            value = round_digits(v, inner_digits);
        } else if (ltype == slot_arg_number || ltype == slot_arg_name) {
            const int fnrow = row.right.type == slot_call ? k : row.parent;
            if (!call(e, fnrow, value)) return false;
            exact = value;
        } else {
            return false;
        }

        // Deliver the value to the parent row, as a number.
        const int p = row.parent;
        if (p < 0) break;
        if (p >= rows || p >= capacity_) return false;
        Row& pr = work_[static_cast<size_t>(p)];
        Operand* to = nullptr;
        if (row.side == side_left) {
            to = &pr.left;
            const bool argument = to->type == slot_call || to->type == slot_link;
            to->type = argument ? slot_arg_number : slot_number;
        } else if (row.side == side_right) {
            to = &pr.right;
            // A function row's right slot names the function; the text path
            // would read the value there in its place.
            if (to->type == slot_call) return false;
            to->type = slot_number;
        } else {
            return false;
        }
        to->literal = true;
        to->value = value;
        to->name = -1;
    }
    if (cleared) e.msg.clear();
    e.calc.last_exact = exact;
    result = value;
    return true;
}

bool CalcPlan::flatten(const std::vector<HeldRead>& reads, FlatPlan& flat) const {
    flat = FlatPlan{};
    const int rows = static_cast<int>(rows_.size());
    if (rows == 0) return false;
    // The types and sources of the operands as a run changes them.
    std::vector<Row> work = rows_;
    std::vector<FlatPlan::Source> left(rows_.size()), right(rows_.size());
    std::vector<bool> left_in(rows_.size()), right_in(rows_.size());
    auto source = [&](const Operand& o, bool as_number, bool delivered, const FlatPlan::Source& d,
                      FlatPlan::Source& out) {
        if (delivered) {
            out = d;
            return true;
        }
        if (as_number) {
            if (!o.literal) return false;
            out.kind = FlatPlan::Source::literal;
            out.value = o.value;
            return true;
        }
        if (o.name < 0 || static_cast<size_t>(o.name) >= reads.size()) return false;
        const HeldRead& r = reads[static_cast<size_t>(o.name)];
        if (r.slot < 0) return false;
        out.kind = FlatPlan::Source::held;
        out.index = r.slot;
        out.minus = r.minus;
        return true;
    };
    for (int k = rows - 1; k >= 0; --k) {
        const size_t ku = static_cast<size_t>(k);
        Row& row = work[ku];
        const char ltype = row.left.type;
        FlatPlan::Step step;
        if (ltype == slot_arg_number || ltype == slot_arg_name) {
            // A function row, read as call reads it.
            int fnrow = row.right.type == slot_call ? k : row.parent;
            if (fnrow < 0) fnrow = 0;
            if (fnrow >= rows) return false;
            const Row& f = work[static_cast<size_t>(fnrow)];
            const int c = static_cast<unsigned char>(f.op);
            if (c < 1 || c > max_arguments || fnrow + c - 1 >= rows) return false;
            step.op = 'f';
            step.function = f.function;
            step.count = c;
            for (int i = 1; i < c; ++i) {
                const size_t a = static_cast<size_t>(fnrow + i);
                const Operand& r = work[a].right;
                if (!source(r, r.type == slot_number, right_in[a], right[a], step.args[i - 1]))
                    return false;
            }
            const size_t l = static_cast<size_t>(fnrow + c - 1);
            const Operand& last = work[l].left;
            if (!source(last, last.type == slot_arg_number, left_in[l], left[l], step.args[c - 1]))
                return false;
        } else if (ltype != slot_number && ltype != slot_name) {
            return false;
        } else if (!source(row.left, ltype == slot_number, left_in[ku], left[ku], step.a)) {
            return false;
        }
        if (step.op == 'f') {
            // delivered below as a computed value
        } else if (row.right.empty) {
            step.single = true;
            flat.steps.push_back(step);
            break;
        } else {
            const char rtype = row.right.type;
            if (rtype != slot_number && rtype != slot_name) return false;
            if (!source(row.right, rtype == slot_number, right_in[ku], right[ku], step.b))
                return false;
            if (row.op != '+' && row.op != '-' && row.op != '*' && row.op != '/' && row.op != '%')
                return false;
            step.op = row.op;
            flat.clears = true;
        }
        const int p = row.parent;
        if (p >= 0) {
            if (p >= rows || p >= capacity_) return false;
            const size_t pu = static_cast<size_t>(p);
            Row& pr = work[pu];
            FlatPlan::Source d;
            d.kind = FlatPlan::Source::delivered;
            d.index = static_cast<int>(flat.regs.size());
            flat.regs.push_back(0.0);
            if (row.side == side_left) {
                pr.left.type = (pr.left.type == slot_call || pr.left.type == slot_link)
                                   ? slot_arg_number
                                   : slot_number;
                left[pu] = d;
                left_in[pu] = true;
            } else if (row.side == side_right) {
                if (pr.right.type == slot_call) return false;
                pr.right.type = slot_number;
                right[pu] = d;
                right_in[pu] = true;
            } else {
                return false;
            }
            step.to = d.index;
        }
        flat.steps.push_back(step);
        if (p < 0) break;
    }
    return !flat.steps.empty() && (flat.steps.back().single || flat.steps.back().to < 0);
}

}  // namespace qv
