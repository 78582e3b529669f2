// SPDX-License-Identifier: GPL-3.0-or-later
// calcd and calc_md: a resolution table computed from its last row back to the root.
#include "core/calcd.h"

#include <cmath>
#include <string_view>

#include "core/arith.h"
#include "core/error_report.h"
#include "core/functions.h"
#include "core/number_format.h"
#include "core/number_parse.h"
#include "core/numdchk.h"
#include "core/parameters.h"
#include "core/table_row.h"

namespace qv {

namespace {

// Every intermediate value is written with 14 significant digits.
constexpr int inner_digits = 16;

CalcCode calc_error(Engine& e, CalcCode code) {
    return report_fail(e, code, "計算エラー");
}

// An operand that is not a number, or whose value is not finite ("1e400").
CalcCode bad_number(Engine& e, const std::string& name, const std::string& value) {
    set_msg(e, "Illegal NUMERIC DATA : " + name + " = " + value);
    return calc_error(e, calcd_bad_operand);
}

}  // namespace

CalcCode calcd(Engine& e, double& result, ResolutionTable& table, int rows) {
    if (rows <= 0) {
        result = 0.0;
        return CalcCode{0};
    }
    if (rows > table.capacity()) rows = table.capacity();
    std::string lname, rname, lval, rval;
    // The last operation's value before its rounding, where the last step is one.
    double exact = 0.0;
    bool exact_last = false;
    for (int k = rows - 1; k >= 0; --k) {
        const RowView row = decode_row(table, k);
        bool computed = false;
        lname.clear();
        rname.clear();
        if (row.left.kind == SlotKind::number) {
            lval.assign(row.left.text);
        } else if (row.left.kind == SlotKind::name) {
            lname.assign(row.left.text);
            if (failed(get_pv(e, lname, lval, value_buf))) return calcd_param_unread;
        } else if (row.left.is_argument()) {
            const CalcCode r = fncval(e, row.call_row(k), lval, value_buf, inner_digits, table);
            if (failed(r)) return r;
            computed = true;
        } else {
            set_msg(e, "Illegal Solution side0 : Level " + std::to_string(k));
            return calc_error(e, calcd_malformed);
        }

        if (!computed) {
            if (row.single) {  // a single operand
                if (!std::isfinite(atof(lval))) return bad_number(e, lname, lval);
                exact_last = false;
                break;
            }
            if (row.right.kind == SlotKind::number) {
                rval.assign(row.right.text);
            } else if (row.right.kind == SlotKind::name) {
                rname.assign(row.right.text);
                if (failed(get_pv(e, rname, rval, value_buf))) return calcd_param_unread;
            } else {
                set_msg(e, "Illegal Solution side1 : Level " + std::to_string(k));
                return calc_error(e, calcd_malformed);
            }
            const NumClass lc = numdchk(lval, &lval);
            const NumClass rc = numdchk(rval, &rval);
            if (!is_numeric_class(rc)) return bad_number(e, rname, rval);
            if (!is_numeric_class(lc)) return bad_number(e, lname, lval);
            const double a = atof(lval);
            const double b = atof(rval);
            if (!std::isfinite(b)) return bad_number(e, rname, rval);
            if (!std::isfinite(a)) return bad_number(e, lname, lval);
            double v = 0.0;
            const char op = row.op;
            switch (apply_arith(op, a, b, v)) {
                case ArithResult::ok:
                    break;
                case ArithResult::zero_divide:
                    return set_detail(e, calcd_zero_divide, "0 DIVIDE ERROR");
                case ArithResult::unknown_operator:
                    // The bit operators are known but have no meaning on values.
                    set_msg(e, std::string_view("^<>|~&").find(op) != std::string_view::npos
                                   ? "INVALID OPERATOR"
                                   : "Illegal Operator");
                    return calc_error(e, calcd_bad_operand);
            }
            e.msg.clear();
            if (ftoa_f(v, lval, inner_digits, value_buf, DispForm::exponent, digits_given) !=
                ftoa_ok) {
                return calc_error(e, calcd_not_text);
            }
            exact = v;
            exact_last = true;
        } else {
            exact_last = false;
        }

        // Deliver the value to the parent row.
        const Delivery d = deliver_value(table, k, table.capacity(), lval);
        if (d == Delivery::Root) break;
        if (d == Delivery::BadParent) {
            set_msg(e, "Illegal Side " + table.left[static_cast<size_t>(k)]);
            return calc_error(e, calcd_malformed);
        }
        if (d == Delivery::BadSide) {
            set_msg(e, "Illegal Side " + table.left[static_cast<size_t>(row.parent)]);
            return calc_error(e, calcd_malformed);
        }
    }
    result = atof(lval);
    e.calc.last_exact = exact_last ? exact : result;
    return CalcCode{0};
}

CalcCode calc_md(Engine& e, std::string_view text, std::string& out) {
    auto next_factor = [&](size_t from) {
        const size_t p = text.find_first_of("*/", from);
        return p == std::string_view::npos ? text.size() : p;
    };
    size_t end = next_factor(0);
    const NumClass first_class = numdchk(text.substr(0, end));
    if (!is_numeric_class(first_class)) {
        return report_fail(e, md_invalid, "invalid num1 : calc_md");
    }
    if (end == text.size()) {
        out.assign(text);
        return first_class == num_integer ? md_integer : md_fraction;
    }
    double v = atof(text.substr(0, end));
    while (end < text.size()) {
        const char op = text[end];
        const size_t start = end + 1;
        end = next_factor(start);
        const std::string_view f = text.substr(start, end - start);
        if (!is_numeric_class(numdchk(f))) {
            return report_fail(e, md_invalid, "invalid num2 : calc_md");
        }
        v = op == '*' ? v * atof(f) : v / atof(f);
    }
    std::string s;
    if (ftoa_f(v, s, e.settings.digit, value_buf, DispForm::exponent, digits_given) != ftoa_ok)
        return md_unwritable;

    auto [mant, expo] = short_exponent_form(s);
    if (expo.empty()) {
        out = mant;
        return mant.find('.') == std::string::npos ? md_integer : md_fraction;
    }
    const long x = atol(std::string_view(expo).substr(1));
    const size_t dot = mant.find('.');
    const long f = dot == std::string::npos ? 0 : static_cast<long>(mant.size() - dot - 1);
    if (x < f) {
        out = mant + expo;
        return md_fraction;
    }
    if (dot != std::string::npos) mant.erase(dot, 1);
    out = mant + std::string(static_cast<size_t>(x - f), '0');
    return md_integer;
}

}  // namespace qv
