// SPDX-License-Identifier: GPL-3.0-or-later
// Symbolic evaluation of a resolution table: every row's operation is done on
// texts and its result brought into term form at once.
#include <algorithm>
#include <cmath>
#include <new>

#include "core/arith.h"
#include "core/error_report.h"
#include "core/function_table.h"
#include "core/number_format.h"
#include "core/number_parse.h"
#include "core/numdchk.h"
#include "core/parameters.h"
#include "core/table_row.h"
#include "core/text_util.h"
#include "symbolic/coef_arith.h"
#include "symbolic/expand.h"
#include "symbolic/expand_terms.h"
#include "symbolic/seq_ops.h"
#include "symbolic/seq_text.h"
#include "symbolic/term_form.h"

namespace qv {

using seqtext::is_sign;

namespace {

// The term at depth 0 that starts at the sign at i ends at the next sign at
// depth 0 that is not a number's exponent sign.
size_t term_end(const std::string& a, size_t i) {
    int depth = 0;
    for (size_t j = i + 1; j < a.size(); ++j) {
        const char c = a[j];
        if (c == '(' || c == '[') ++depth;
        if (c == ')' || c == ']') --depth;
        if (depth == 0 && is_sign(c) && !seqtext::is_exponent_sign(a, j)) return j;
    }
    return a.size();
}

// A term whose coefficient is zero (+0, -0.0, +0*x, as a constant left by
// concatenation or a sum of coefficients that cancelled) is zero and goes.
void drop_zero_terms(std::string& a) {
    std::string out;
    bool dropped = false;
    for (size_t i = 0; i < a.size();) {
        const size_t end = term_end(a, i);
        const std::string_view t = std::string_view(a).substr(i, end - i);
        size_t n = is_sign(t[0]) ? 1 : 0;
        const size_t start = n;
        while (n < t.size() && (is_digit(t[n]) || t[n] == '.' || t[n] == 'e' || t[n] == 'E' ||
                                (is_sign(t[n]) && seqtext::is_exponent_sign(t, n))))
            ++n;
        const std::string_view num = t.substr(start, n - start);
        const bool zero = n > start && (n == t.size() || t[n] == '*' || t[n] == '/') &&
                          numdchk(num) >= num_integer && atof(num) == 0.0;
        if (zero) {
            if (!dropped) out.assign(a, 0, i);
            dropped = true;
        } else if (dropped) {
            out.append(t);
        }
        i = end;
    }
    if (dropped) a = std::move(out);
}

// Sort the factors, cancel, combine like terms, drop zero terms and unit factors.
SymCode normalize(Engine& e, std::string& a, size_t slot, int nterms, TermArray& strm) {
    if (a.empty() || !is_sign(a[0])) {
        if (a.size() + 1 >= slot) return report_fail(e, expand_step_failed, "seqlng Over:expand");
        a.insert(0, 1, '+');
    }
    const int s = static_cast<int>(slot);
    const SymCode n = srtfac(e, a, strm, nterms, s);
    if (failed(n)) return pass_as(n, expand_step_failed);
    std::string out;
    const SymCode c = canctrm(e, out, s, strm, count_of(n));
    if (failed(c)) return pass_as(c, expand_step_failed);
    if (out.empty()) {
        a = "0";
        return SymCode{0};
    }
    const SymCode m = comtrm(e, out, s);
    if (failed(m)) return pass_as(m, expand_step_failed);
    drop_zero_terms(out);
    del1fac(out);
    a = out.empty() ? "0" : std::move(out);
    return SymCode{0};
}

// An operand written in brackets loses them.
SymCode unbracket(Engine& e, std::string& t, const char* message) {
    if (t.empty() || t[0] != '(') return SymCode{0};
    if (t.back() != ')') return report_fail(e, expand_illegal, message);
    t = t.substr(1, t.size() - 2);
    delsp_f(t);
    return SymCode{0};
}

// One number for the numeric case. numdchk alone also accepts sums of
// numbers such as +9+3 (a seq left by an earlier row, of which atof would read
// the first term only) and +E-4 (the name E minus 4, no mantissa).
bool is_number(std::string& t) {
    if (numdchk(t, &t) <= num_other) return false;
    for (size_t i = 1; i < t.size(); ++i)
        if (is_sign(t[i]) && t[i - 1] != 'e' && t[i - 1] != 'E') return false;
    const size_t digit = t.find_first_of("0123456789");
    return digit != std::string::npos && digit < t.find_first_of("eE");
}

// A divisor that expanded to zero (or a zero literal).
bool is_zero(const std::string& t) {
    std::string v = t;
    return is_number(v) && atof(v) == 0.0;
}

SymCode numeric(Engine& e, std::string& a, std::string& b, char op) {
    // Integers are exact at any size; a quotient with a remainder is a real.
    if (std::string v; integer_arith(op, a, b, v)) {
        a = std::move(v);
        return SymCode{0};
    }
    const double x = atof(a);
    const double y = atof(b);
    double v = 0.0;
    // A remainder is no operation of the term form.
    switch (op == '%' ? ArithResult::unknown_operator : apply_arith(op, x, y, v)) {
        case ArithResult::ok:
            break;
        case ArithResult::zero_divide:
            return report_fail(e, expand_illegal, "0 DIVIDE ERROR : expand");
        case ArithResult::unknown_operator:
            return report_fail(e, expand_illegal, "Illegal Operator:expand");
    }
    if (!std::isfinite(v)) return report_fail(e, expand_illegal, "NUMERIC OVERFLOW : expand");
    // Integral results exact in a double are written in full, everything
    // else with the 14 digits of intermediate values.
    a = coef_text(v);
    return SymCode{0};
}

std::string_view function_name(int number) {
    const FunctionDecl* f = function_decl(number);
    return f ? f->expand_name : std::string_view();
}

}  // namespace

SymCode fncname(const ResolutionTable& table, int k, std::string& out, int size) {
    if (k < 0 || k >= table.capacity()) return fncname_failed;
    const RowView call = decode_row(table, k);
    const int number = call.function_marked() ? call.function() : fn_unknown;
    const int n = call.argument_count();
    if (n < 1 || k + n - 1 >= table.capacity()) return fncname_failed;
    out = function_name(number);
    out += '(';
    for (int i = 1; i < n; ++i) {
        out += right_slot(table, k + i).text;
        out += ',';
    }
    out += left_slot(table, k + n - 1).text;
    out += ')';
    if (out.size() >= static_cast<size_t>(std::max(size, 0))) return fncname_failed;
    return SymCode{static_cast<int>(out.size())};
}

namespace {

SymCode run_expand(Engine& e, std::string& text, int size, bool by_terms) {
    try {
        const size_t len = text.size();
        const size_t buf = static_cast<size_t>(std::max(size, 0));
        size_t slot = 2 * len + 6;
        if (slot < 30) slot = 29;
        if (slot <= static_cast<size_t>(e.settings.pn_buf)) {
            slot = static_cast<size_t>(e.settings.pn_buf) + 1;
        }
        if (slot < buf) slot = buf;
        // Every intermediate seq is split into this array. It is sized from
        // the caller's buffer as well as from the input, so that a larger
        // buffer lets an expansion with more terms through.
        const int nterms = term_count_for(std::max(len, buf));
        // The table has the rows the text can need, sol_siz at least: a row
        // per operator, per argument separator and per bracket (a "-(" gains a
        // product), and the root.
        const size_t need =
            2 + static_cast<size_t>(std::count_if(text.begin(), text.end(), [](char c) {
                return seqtext::one_of(c, "+-*/^%&|<>~,(");
            }));
        const int table_rows = static_cast<int>(
            std::min<size_t>(std::max(need, static_cast<size_t>(std::max(e.settings.sol_siz, 1))),
                             static_cast<size_t>(max_linked_rows)));
        ResolutionTable table(table_rows, slot);
        TermArray strm;

        const SolvedCode built = solved(e, text, table);
        if (failed(built)) return pass_as(built, expand_unresolved);
        const int rows = count_of(built);
        if (rows == 0) return SymCode{0};
        const int s = static_cast<int>(slot);
        if (by_terms) {
            // Sums and products of names and plain numbers are worked out on
            // terms in one pass; whatever that does not cover takes the rows
            // below.
            const ExpandLimits limits{slot, static_cast<size_t>(nterms), buf};
            std::string out;
            if (expand_terms(table, rows, limits, out)) {
                text = std::move(out);
                return SymCode{0};
            }
        }

        std::string a, b;
        for (int k = rows - 1; k >= 0; --k) {
            const RowView row = decode_row(table, k);
            if (row.left.is_operand()) {
                a = row.left.text;
                if (a.size() >= slot)
                    return report_fail(e, expand_step_failed, "sol_leng over:expand");
                if (row.single) break;  // a single operand
                if (!row.right.is_operand())
                    return report_fail(e, expand_illegal, "Illegal Solution side1:expand");
                b = row.right.text;
                if (b.size() >= slot)
                    return report_fail(e, expand_pair_too_long, "sol_leng over:expand");
                if (SymCode r = unbracket(e, a, "illegal term(sbuf):expand"); failed(r)) return r;
                if (SymCode r = unbracket(e, b, "illegal term(sbuf1):expand"); failed(r)) return r;
                if (a.size() + b.size() + 1 >= slot)
                    return report_fail(e, expand_pair_too_long, "sol_leng over:expand");
                const char op = row.op;

                if (row.left.kind == SlotKind::number && row.right.kind == SlotKind::number &&
                    is_number(a) && is_number(b)) {
                    if (SymCode r = numeric(e, a, b, op); failed(r)) return r;
                } else {
                    SymCode r{0};
                    switch (op) {
                        case '*':
                            r = product(e, a, b, s);
                            break;
                        case '+':
                            if (b.empty() || !is_sign(b[0])) a += '+';
                            a += b;
                            break;
                        case '-':
                            r = sinvrt(e, b, s);
                            a += b;
                            break;
                        case '/':
                            if (is_zero(b))
                                return report_fail(e, expand_illegal, "0 DIVIDE ERROR : expand");
                            r = divid(e, a, b, s);
                            break;
                        default:
                            return report_fail(e, expand_bad_operator, "Illegal Operator:expand");
                    }
                    if (failed(r)) return pass_as(r, expand_step_failed);
                }
                if (SymCode r = normalize(e, a, slot, nterms, strm); failed(r)) return r;
            } else if (row.left.is_argument()) {
                const int fn = row.call_row(k);
                if (fn < 0 || fn >= rows || failed(fncname(table, fn, a, s))) return expand_illegal;
            } else {
                return report_fail(e, expand_illegal, "Illegal Solution side0:expand");
            }

            // Deliver the value to the row that waits for it.
            const Delivery d = deliver_value(table, k, rows, a);
            if (d == Delivery::Root) break;
            if (d == Delivery::BadParent)
                return report_fail(e, expand_illegal, "Illegal level : expand");
            if (d == Delivery::BadSide)
                return report_fail(e, expand_illegal, "Illegal Side(sol[]) :expand");
        }
        if (a.size() >= buf)
            return out_of_room(e, report_fail(e, expand_too_long, "leng over : expand"));
        text = std::move(a);
        return SymCode{0};
    } catch (const std::bad_alloc&) {
        return report_alloc_failure(e, "CALCD");
    }
}

}  // namespace

SymCode expand(Engine& e, std::string& text, int size) {
    return run_expand(e, text, size, true);
}

SymCode expand_by_text(Engine& e, std::string& text, int size) {
    return run_expand(e, text, size, false);
}

}  // namespace qv
