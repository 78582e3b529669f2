// SPDX-License-Identifier: GPL-3.0-or-later
// One normalised equation into one row of the coefficient matrix.
#include <new>

#include "core/error_report.h"
#include "core/text_util.h"
#include "linsolve/linsolve.h"
#include "symbolic/seq_text.h"

namespace qv {

namespace {

int fail(Engine& e, const char* text, int code) {
    report_error(e, report_kind_error, text);
    return code;
}

// A sign right after 'e' or 'E' is an exponent sign when the digits in front
// of the letter (there may be none) start the text or follow ( * + - . /.
bool exponent_sign(const std::string& t, size_t i) {
    if (i == 0 || (t[i - 1] != 'e' && t[i - 1] != 'E')) return false;
    size_t j = i - 1;
    while (j > 0 && is_digit(t[j - 1]))
        --j;
    return j == 0 || seqtext::one_of(t[j - 1], "(*+-./");
}

// Cuts the variable's first occurrence and the '*' that joins it out of the
// term; what is left is the coefficient.
std::string take_variable(std::string& term, size_t p) {
    bool star_in_front = false;
    if (p > 0 && term[p - 1] == '*') {
        term[p - 1] = ' ';
        star_in_front = true;
    }
    size_t q = p;
    for (; q < term.size() && term[q] != '*'; ++q)
        term[q] = ' ';
    if (!star_in_front && q < term.size()) term[q] = ' ';
    delsp_f(term);
    if (term.empty()) return "1";
    if (term.size() == 1 && seqtext::is_sign(term[0])) return term + "1";
    return term;
}

}  // namespace

// left -> term { sign term }, every sign a boundary unless it is an exponent's
int set_a(Engine& e, const std::string& left, const std::vector<std::string>& names, int n,
          StringMatrix& a, int cap, int r) {
    try {
        if (left.empty()) return 0;
        if (n <= 0 || r < 0 || r >= n) return 0;
        const size_t un = static_cast<size_t>(n);
        if (a.size() < un) a.resize(un);
        for (auto& row : a)
            if (row.size() < un) row.resize(un);

        // Signs inside brackets cut terms too: the left side of a normalised
        // equation holds plain products.
        const size_t len = left.size();
        const size_t max_bounds = len / 2 + 1;
        const size_t term_buf = std::max(len + 1, static_cast<size_t>(e.settings.algbf_lng));
        std::vector<std::string> terms;
        size_t start = 0;
        size_t bounds = 0;
        for (size_t i = 1; i <= len; ++i) {
            if (i < len && (!seqtext::is_sign(left[i]) || exponent_sign(left, i))) continue;
            if (i < len && ++bounds >= max_bounds) return fail(e, "STRM_SIZ Over : set_a", -2);
            if (i - start >= term_buf) return fail(e, "SEQ_LNG Over : set_a", -3);
            terms.emplace_back(left, start, i - start);
            start = i;
        }

        auto& row = a[static_cast<size_t>(r)];
        for (size_t j = 0; j < un; ++j) {
            const std::string empty;
            const std::string& name = j < names.size() ? names[j] : empty;
            int64_t running = static_cast<int64_t>(row[j].size());
            for (auto& term : terms) {
                const int p = srchstr(term, name);
                if (p < 0) continue;
                // the term stays cut: a later variable sees only what is left
                const std::string coef = take_variable(term, static_cast<size_t>(p));
                running += static_cast<int64_t>(coef.size());
                if (running >= static_cast<int64_t>(cap) - 2) {
                    return fail(e, "m_lng over : set_a", -1);
                }
                row[j] += coef;
            }
        }
        for (auto& el : row)
            if (el.empty()) el.assign(1, '0');
        return n;
    } catch (const std::bad_alloc&) {
        return report_alloc_failure(e, "SET_A");
    }
}

}  // namespace qv
