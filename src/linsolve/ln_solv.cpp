// SPDX-License-Identifier: GPL-3.0-or-later
// The 線形解放 command: the selected equations are cut, brought into normal
// form over the chosen variables and handed to the determinant solver.
#include "linsolve/ln_solv.h"

#include <algorithm>
#include <limits>
#include <new>

#include "core/error_report.h"
#include "core/text_util.h"
#include "linsolve/linsolve.h"
#include "symbolic/expand.h"
#include "symbolic/normal_form.h"
#include "symbolic/seq_text.h"
#include "symbolic/term_form.h"

namespace qv {

namespace {

constexpr int int_most = std::numeric_limits<int>::max();

SymCode box(Engine& e, const char* text) {
    warning_box(e.host, text, "式整理");
    return cmd_refused;
}

}  // namespace

int element_capacity(const std::vector<LinearEquation>& eqs, int n) {
    size_t longest = 0;
    for (const auto& q : eqs)
        longest = std::max(longest, q.left.size());
    const int64_t cap = 2 * static_cast<int64_t>(std::max(n, 0)) * static_cast<int64_t>(longest);
    return static_cast<int>(std::min<int64_t>(cap, int_most));
}

SymCode normalise_equation(Engine& e, LinearEquation& q, const std::vector<std::string>& names,
                           int size) {
    const int n = static_cast<int>(names.size());
    if (SymCode r = flatseq(e, q.left, q.right, size, names); failed(r)) return r;
    if (SymCode r = formseq(e, q.left, q.right, names, n, size); failed(r)) return r;
    return icalcseq(e, q.right, size);
}

namespace {

// The coefficient matrix and right sides of the normalised equations: set_a's
// first negative code, seta_bad_term for a right side that still holds a
// variable, else 0.
LinCode fill_system(Engine& e, const std::vector<LinearEquation>& eqs,
                    const std::vector<std::string>& names, int cap, StringMatrix& a,
                    std::vector<std::string>& b) {
    const int n = static_cast<int>(names.size());
    const size_t un = names.size();
    a.assign(un, std::vector<std::string>(un));
    b.assign(un, {});
    for (size_t k = 0; k < un && k < eqs.size(); ++k) {
        const LinCode r = set_a(e, eqs[k].left, names, n, a, cap, static_cast<int>(k));
        if (failed(r)) return r;
        // A variable left on the constant side (inside a call, a divisor or
        // a bracket) would stand in its own solution.
        for (const auto& v : names) {
            if (!v.empty() && seqtext::has_name(eqs[k].right, v))
                return report_fail(e, seta_bad_term, "Illegal Term : ln_solv");
        }
        b[k] = eqs[k].right;
    }
    return LinCode{0};
}

}  // namespace

LinCode solve_linear(Engine& e, const std::vector<LinearEquation>& eqs,
                     const std::vector<std::string>& names, int cap) {
    StringMatrix a;
    std::vector<std::string> b;
    if (LinCode r = fill_system(e, eqs, names, cap, a, b); failed(r)) return r;
    return mtrxaslv(e, a, static_cast<int>(names.size()), b, names);
}

LinCode solve_linear_enlarging(Engine& e, const std::vector<LinearEquation>& eqs,
                               const std::vector<std::string>& names, int cap) {
    StringMatrix a;
    std::vector<std::string> b;
    if (LinCode r = fill_system(e, eqs, names, cap, a, b); failed(r)) return r;
    SolveAttempt attempt;
    while (true) {
        const LinCode r = mtrxaslv(e, a, static_cast<int>(names.size()), b, names, attempt);
        if (ok(r) || !attempt.capacity_reached || attempt.used >= det_text_most) return r;
        if (e.host.message_box("バッファーを拡大して再度計算しますか？", "式整理",
                               Buttons::OkCancel, Icon::Exclamation, Answer::Ok) != Answer::Ok) {
            return r;
        }
        attempt.capacity = det_capacity_enlarged(attempt.used, attempt.needed);
        attempt.first = attempt.failed;
    }
}

// text -> { left "=" right ";" }, exactly n of them
SymCode split_equations(Engine& e, const std::string& text, int n,
                        std::vector<LinearEquation>& eqs) {
    eqs.assign(static_cast<size_t>(std::max(n, 0)), {});
    int k = 0;
    bool right = false;
    for (char c : text) {
        if (k >= n) return box(e, "式と変数の個数が一致しません");
        LinearEquation& q = eqs[static_cast<size_t>(k)];
        if (c == '=') {
            // a second "=" would leave part of the equation nowhere
            if (right) return box(e, "等式ではありません");
            right = true;
        } else if (c == ';') {
            if (!right) return box(e, "等式ではありません");
            ++k;
            right = false;
        } else {
            (right ? q.right : q.left) += c;
        }
    }
    if (k != n) return box(e, "式と変数の個数が一致しません");
    return SymCode{0};
}

SymCode normalise_enlarging(Engine& e, std::vector<LinearEquation>& eqs,
                            const std::vector<std::string>& names, size_t length) {
    constexpr long long most = int_most / 4;
    const long long base = std::min<long long>(
        static_cast<long long>(std::min<size_t>(length, most) + 1) * equation_room, most);
    const std::vector<LinearEquation> given = eqs;
    for (int k = 0;; ++k) {
        const int size = static_cast<int>(k < 40 ? std::min(most, base << k) : most);
        const int reports = e.error_reports;
        SymCode code{0};
        eqs = given;
        for (auto& q : eqs) {
            code = normalise_equation(e, q, names, size);
            if (failed(code)) break;
        }
        // The term routines report nothing when a side outgrows its buffer:
        // only such a failure is mended by a larger one.
        if (ok(code) || expand_passes_up(code) || e.error_reports != reports || size >= most)
            return code;
        if (e.host.message_box("バッファーを拡大して再度計算しますか？", "式整理",
                               Buttons::OkCancel, Icon::Exclamation, Answer::Ok) != Answer::Ok) {
            return code;
        }
    }
}

SymCode ln_solv(Engine& e, VariableDialog& dialog) {
    if (e.host.selected_text().empty()) return SymCode{0};
    vinp_list(e, dialog);
    if (e.symbolic.sel_state != sel_confirmed) return SymCode{0};
    const std::vector<std::string> names = e.symbolic.sel_names;
    const int n = e.symbolic.sel_count;

    std::vector<LinearEquation> eqs;
    try {
        std::string sel = e.host.selected_text();
        const size_t length = sel.size();
        delsp_f(sel);
        drop_line_ends(sel);
        if (SymCode r = split_equations(e, sel, n, eqs); failed(r)) return r;
        if (SymCode r = normalise_enlarging(e, eqs, names, length); failed(r)) return r;
    } catch (const std::bad_alloc&) {
        return report_alloc_failure(e, "ln_solv");
    }
    try {
        const LinCode r = solve_linear_enlarging(e, eqs, names, element_capacity(eqs, n));
        return ok(r) ? SymCode{0} : carry_as<SymCode>(r);
    } catch (const std::bad_alloc&) {
        return report_alloc_failure(e, "線形解放");
    }
}

}  // namespace qv
