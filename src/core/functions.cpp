// SPDX-License-Identifier: GPL-3.0-or-later
// fncval and rootn: the values of the built-in functions, math errors from errno.
#include "core/functions.h"

#include <cerrno>
#include <cmath>
#include <limits>

#include "core/error_report.h"
#include "core/function_table.h"
#include "core/number_format.h"
#include "core/number_parse.h"
#include "core/parameters.h"
#include "core/table_row.h"

namespace qv {

namespace {

// The n-th root of a positive x by Newton's method from 10^(log10(x)/n). The
// iteration stops at the first step that does not grow, which for a negative
// or fractional n or an x near the ends of the range can be far from the root
// or never come; pow gives the root there.
double positive_root(double x, double n) {
    const double direct = std::pow(x, 1.0 / n);
    double g = std::pow(10.0, std::log10(x) / n);
    for (int i = 0; i < 1001; ++i) {
        const double next = ((n - 1) / n) * g + x / (n * std::pow(g, n - 1));
        const double r = (next - g) / g;
        if (r <= 1E-14) {
            const bool near =
                std::isfinite(next) && next > 0 && std::fabs(next - direct) <= 1e-12 * direct;
            return near ? next : direct;
        }
        g = next;
    }
    return direct;
}

}  // namespace

double rootn(double x, double n) {
    if (x == 0) return 0.0;
    if (n == 0) return 1.0;
    if (x < 0) {
        // Only an odd root of a negative number is real.
        if (n == std::trunc(n) && std::fmod(n, 2.0) != 0) return -positive_root(-x, n);
        errno = EDOM;
        return std::nan("");
    }
    return positive_root(x, n);
}

namespace {

// An argument: a number in the slot, or a parameter name read with get_pv.
CalcCode argument(Engine& e, bool is_number, std::string_view text, double& v) {
    if (is_number) {
        v = atof(text);
        return CalcCode{0};
    }
    std::string value;
    if (failed(get_pv(e, text, value, value_buf))) return fnc_arg_unread;
    v = atof(value);
    return CalcCode{0};
}

}  // namespace

double fnc_apply(int number, const double* a) {
    const FunctionDecl* f = function_decl(number);
    return f ? f->apply(a) : 0.0;  // numbers the parser accepts but no function uses
}

int fnc_error(const double* args, int count, double v) {
    int err = errno;
    // An underflow is a value (0 or a denormal), not a failure.
    if (err == ERANGE && std::isfinite(v) && std::fabs(v) < std::numeric_limits<double>::min())
        err = 0;
    // A value that is not finite is a math error also when the library does
    // not say so ("ABS(1e400)", "PAI(1e308)"): named as the library names one.
    if (err == 0 && !std::isfinite(v)) err = std::isnan(v) ? EDOM : ERANGE;
    for (int i = 0; i < count && err == 0; ++i)
        if (!std::isfinite(args[i])) err = std::isnan(args[i]) ? EDOM : ERANGE;
    return err;
}

CalcCode fncval(Engine& e, int fnrow, std::string& out, int size, int digits,
                const ResolutionTable& table) {
    if (fnrow < 0) fnrow = 0;
    const int rows = table.capacity();
    if (fnrow >= rows) return fnc_bad_call;
    const RowView call = decode_row(table, fnrow);
    const int c = call.argument_count();
    if (c > max_function_args) return fnc_bad_call;
    if (c < 1 || fnrow + c - 1 >= rows) return fnc_bad_call;

    double args[max_function_args] = {};
    for (int i = 1; i < c; ++i) {
        const SlotView r = right_slot(table, fnrow + i);
        if (failed(argument(e, r.kind == SlotKind::number, r.text, args[i - 1])))
            return fnc_arg_unread;
    }
    const SlotView last = left_slot(table, fnrow + c - 1);
    if (failed(argument(e, last.kind == SlotKind::arg_number, last.text, args[c - 1])))
        return fnc_arg_unread;

    const int number = call.function();

    errno = 0;
    const double v = fnc_apply(number, args);
    const int err = fnc_error(args, c, v);
    if (err != 0) {
        set_msg(e,
                "FUNC No." + std::to_string(number) + " -> error number = " + std::to_string(err));
        return report_fail(e, fnc_math_error, "数学関数エラー");
    }
    if (ftoa_f(v, out, digits, size, DispForm::exponent, digits_given) != ftoa_ok)
        return fnc_not_text;
    return CalcCode{0};
}

}  // namespace qv
