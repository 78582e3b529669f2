// SPDX-License-Identifier: GPL-3.0-or-later
// One normalised equation into one row of the coefficient matrix.
#include <algorithm>
#include <new>

#include "core/error_report.h"
#include "core/number_parse.h"
#include "core/numdchk.h"
#include "core/text_util.h"
#include "linsolve/linsolve.h"
#include "symbolic/seq_text.h"
#include "symbolic/term_form.h"

namespace qv {

namespace {

// The factors of a term at bracket depth 0, each with the '*' or '/' in front
// of it; the first keeps the term's sign.
std::vector<std::string> factors_of(const std::string& term) {
    std::vector<std::string> out;
    int depth = 0;
    size_t start = 0;
    for (size_t i = 0; i < term.size(); ++i) {
        const char c = term[i];
        if (c == '(' || c == '[') ++depth;
        if (c == ')' || c == ']') --depth;
        if (depth == 0 && i > 0 && (c == '*' || c == '/')) {
            out.emplace_back(term, start, i - start);
            start = i;
        }
    }
    out.emplace_back(term, start);
    return out;
}

// The coefficient of variable v in term: the term without the factor v. The
// variable must be one multiplying factor, and no chosen name may occur
// anywhere else in the term (x*y, x*x, x/a*sin(x) are not linear in x).
// Returns false for a term that is not a coefficient times one variable.
bool coefficient(const std::string& term, const std::string& v,
                 const std::vector<std::string>& names, std::string& coef) {
    std::vector<std::string> f = factors_of(term);
    std::string sign;
    if (!f[0].empty() && seqtext::is_sign(f[0][0])) {
        sign.assign(1, f[0][0]);
        f[0].erase(0, 1);
    }
    size_t at = f.size();
    for (size_t i = 0; i < f.size(); ++i) {
        const std::string_view body =
            i == 0 ? std::string_view(f[i]) : std::string_view(f[i]).substr(1);
        if (body == v && (i == 0 || f[i][0] == '*')) {
            if (at != f.size()) return false;  // v twice
            at = i;
        }
    }
    if (at == f.size()) return false;
    f.erase(f.begin() + static_cast<long>(at));
    std::string rest;
    for (const auto& x : f)
        rest += x;
    for (const auto& name : names)
        if (!name.empty() && seqtext::has_name(rest, name)) return false;
    if (rest.empty()) {
        rest.assign(1, '1');
    } else if (rest[0] == '*') {
        rest.erase(0, 1);
    } else if (rest[0] == '/') {
        rest.insert(0, 1, '1');
    }
    coef = sign + rest;
    return true;
}

}  // namespace

// left -> term { sign term }, split at the signs outside brackets that are not
// a number's exponent sign; every term is a coefficient times one variable
LinCode set_a(Engine& e, const std::string& left, const std::vector<std::string>& names, int n,
              StringMatrix& a, int cap, int r) {
    try {
        if (left.empty()) return LinCode{0};
        if (n <= 0 || r < 0 || r >= n) return LinCode{0};
        const size_t un = static_cast<size_t>(n);
        if (a.size() < un) a.resize(un);
        for (auto& row : a)
            if (row.size() < un) row.resize(un);

        std::string text = left;
        TermArray terms;
        const SymCode count = split_seq(e, text, terms);
        if (already_reported(count)) return pass_as(count, seta_too_long);
        if (count == strm_too_many) return report_fail(e, seta_too_many, "STRM_SIZ Over : set_a");
        if (failed(count)) return report_fail(e, seta_too_long, "SEQ_LNG Over : set_a");
        if (count_of(count) == 0) return LinCode{0};
        // a lone unsigned term keeps no sign: x enters as 1
        const size_t first = left.find_first_not_of(" \t");
        if (count_of(count) == 1 && first != std::string::npos && !seqtext::is_sign(left[first])) {
            terms[0].erase(0, 1);
        }

        // The coefficients of an element never together exceed the left side,
        // so an element capacity below that only refuses systems that can be
        // solved: it is raised to hold them.
        const int64_t elem = std::max<int64_t>(cap, static_cast<int64_t>(text.size()) + 3);
        std::vector<std::string> chosen(names.begin(), names.begin() + std::min(un, names.size()));
        std::vector<size_t> var_of(terms.size(), un);
        std::vector<std::string> coef(terms.size());
        for (size_t t = 0; t < terms.size(); ++t) {
            // a zero term (a left side "0") adds to no element
            const std::string_view body = seqtext::body(terms[t]);
            const NumClass cls = numdchk(body);
            if ((cls == num_integer || cls == num_real) && atof(body) == 0.0) {
                var_of[t] = un + 1;
                continue;
            }
            for (size_t j = 0; j < chosen.size() && var_of[t] == un; ++j)
                if (coefficient(terms[t], chosen[j], chosen, coef[t])) var_of[t] = j;
            if (var_of[t] == un) return report_fail(e, seta_bad_term, "Illegal Term : set_a");
        }

        auto& row = a[static_cast<size_t>(r)];
        for (size_t j = 0; j < un; ++j) {
            int64_t running = static_cast<int64_t>(row[j].size());
            for (size_t t = 0; t < terms.size(); ++t) {
                if (var_of[t] != j) continue;
                running += static_cast<int64_t>(coef[t].size());
                if (running >= elem - 2)
                    return report_fail(e, seta_elem_over, "m_lng over : set_a");
                row[j] += coef[t];
            }
        }
        for (auto& el : row)
            if (el.empty()) el.assign(1, '0');
        return LinCode{n};
    } catch (const std::bad_alloc&) {
        return report_alloc_failure(e, "SET_A");
    }
}

}  // namespace qv
