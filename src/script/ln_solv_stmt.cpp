// SPDX-License-Identifier: GPL-3.0-or-later
// ln_solv(): parsing its variables and equations, and solving them.
#include "script/ln_solv_stmt.h"

#include <algorithm>
#include <new>
#include <vector>

#include "core/error_report.h"
#include "linsolve/ln_solv.h"
#include "script/stmt_text.h"
#include "symbolic/term_form.h"

namespace qv {

// ln_solv -> "ln_solv(" var {"," var} ")" "{" {left "=" right ";"} "}"
StmtCode anl_ln_solv(Engine& e, std::string& text, size_t pos, const std::string& body,
                     LnSolvArgs& args) {
    if (!keyword_starts_word(text, pos)) return set_detail(e, anl_inside_word, "INVALID ln_solv()");
    const size_t open = pos + 7;
    const size_t close = matching_bracket(text, open);
    const size_t brace = text.find('{', open);
    if (brace != std::string::npos && (close == std::string::npos || brace < close)) {
        return set_detail(e, ln_solv_unpaired, "'{' BEFORE ')'");
    }
    if (close == std::string::npos) return set_detail(e, ln_solv_unpaired, "UNPAIRED BRACKET");
    args.vars = without_blanks(std::string_view(text).substr(open + 1, close - open - 1));
    blank_out(text, pos, close + 1);
    args.equations = without_blanks(body);
    return ln_solv_parsed;
}

StmtCode exe_ln_solv(Engine& e, const LnSolvArgs& args) {
    const auto var_views = split_top_level(args.vars, ',');
    const std::vector<std::string> names(var_views.begin(), var_views.end());
    const int n = static_cast<int>(names.size());
    if (std::count(args.equations.begin(), args.equations.end(), ';') != n) {
        return set_detail(e, ln_solv_unmatched, "VARIABLE AND EQUATION UNMATCH");
    }
    std::vector<LinearEquation> eqs;
    try {
        for (std::string_view piece : split_top_level(args.equations, ';')) {
            if (static_cast<int>(eqs.size()) == n) break;  // the empty text after the last ';'
            const size_t eq = piece.find('=');
            // One "=" exactly: a second would leave part of the equation out.
            if (eq == std::string_view::npos || piece.find('=', eq + 1) != std::string_view::npos) {
                return set_detail(e, ln_solv_bad_equation,
                                  "INVALID EQUATION : " + std::string(piece));
            }
            eqs.push_back({std::string(piece.substr(0, eq)), std::string(piece.substr(eq + 1))});
        }
        if (static_cast<int>(eqs.size()) != n)
            return set_detail(e, ln_solv_unmatched, "VARIABLE AND EQUATION UNMATCH");
        if (failed(normalise_enlarging(e, eqs, names, args.equations.size())))
            return ln_solv_bad_equation;
    } catch (const std::bad_alloc&) {
        return report_alloc_failure(e, "ln_solv");
    }
    try {
        const LinCode r = solve_linear_enlarging(e, eqs, names, element_capacity(eqs, n));
        return failed(r) ? ln_solv_unsolved : ln_solv_done;
    } catch (const std::bad_alloc&) {
        return report_alloc_failure(e, "LN_SOLV");
    }
}

}  // namespace qv
