// SPDX-License-Identifier: GPL-3.0-or-later
// Common factors and common denominators of the terms of a seq.
#include <algorithm>
#include <new>

#include "core/error_report.h"
#include "core/text_util.h"
#include "symbolic/seq_text.h"
#include "symbolic/term_form.h"

namespace qv {

using seqtext::is_sign;
using seqtext::one_of;

namespace {

struct Factor {
    std::string text;  // with its leading '*'
    bool bracketed = false;
    bool matched = false;
};

std::vector<Factor> term_factors(const std::string& term) {
    std::string t = term;
    if (!t.empty() && is_sign(t[0])) {
        t[0] = '*';
    } else {
        t.insert(0, 1, '*');
    }
    std::vector<Factor> out;
    for (auto& f : seqtext::split_factors(t)) {
        const bool br = f.find_first_of("([") != std::string::npos;
        out.push_back({std::move(f), br, false});
    }
    return out;
}

// The factor of u that a reference factor meets. A plain factor is looked for
// at its first occurrence only, so *a is not found in *ab*a; a factor with
// brackets is compared by its whole text, not by its length.
Factor* meet(std::vector<Factor>& u, const Factor& f) {
    for (auto& g : u) {
        if (g.matched) continue;
        if (f.bracketed) {
            if (g.text == f.text) return &g;
        } else if (!g.bracketed && g.text.compare(0, f.text.size(), f.text) == 0) {
            return g.text.size() == f.text.size() ? &g : nullptr;
        }
    }
    return nullptr;
}

// The terms of seq for getcmv and getdvd: their number, 0 for an empty seq,
// unsplit when it is no seq (or the memory failure).
SymCode terms_of(Engine& e, std::string& seq, TermArray& t, SymCode unsplit) {
    if (seq.empty()) return SymCode{0};
    const SymCode n = split_seq(e, seq, t);
    return failed(n) ? pass_as(n, unsplit) : n;
}

}  // namespace

SymCode getcmv(Engine& e, std::string& seq, std::string& out) {
    try {
        out.clear();
        TermArray t;
        const SymCode n = terms_of(e, seq, t, cmv_unsplit);
        if (count_of(n) <= 0) return n;

        std::vector<std::vector<Factor>> terms;
        terms.reserve(t.size());
        size_t ref = 0;
        for (size_t i = 0; i < t.size(); ++i) {
            terms.push_back(term_factors(t[i]));
            if (t[i].size() + (is_sign(t[i][0]) ? 0 : 1) <
                t[ref].size() + (is_sign(t[ref][0]) ? 0 : 1)) {
                ref = i;
            }
        }
        std::vector<Factor*> hits(terms.size());
        for (const Factor& f : terms[ref]) {
            bool common = true;
            for (size_t i = 0; i < terms.size() && common; ++i) {
                if (i == ref) continue;
                hits[i] = meet(terms[i], f);
                common = hits[i] != nullptr;
            }
            if (!common) continue;
            for (size_t i = 0; i < terms.size(); ++i)
                if (i != ref) hits[i]->matched = true;
            out += f.text;
        }
        return SymCode{static_cast<int>(out.size())};
    } catch (const std::bad_alloc&) {
        return report_alloc_failure(e, "GETCMV");
    }
}

SymCode getdvd(Engine& e, std::string& seq, std::string& out, int size) {
    try {
        out.clear();
        TermArray t;
        const SymCode n = terms_of(e, seq, t, dvd_failed);
        if (failed(n)) return n;

        std::vector<std::string> list;
        std::vector<char> marked;
        size_t list_len = 0;
        for (const std::string& term : t) {
            // Function-call brackets are hidden so that a '/' among the
            // arguments is not taken for a division of the term.
            std::string m = term;
            for (size_t i = 1; i < m.size(); ++i) {
                if (m[i] != '(' || one_of(term[i - 1], "+-*/")) continue;
                const size_t close = matching_close(term, i);
                const size_t end = close == std::string::npos ? m.size() : close;
                std::fill(m.begin() + static_cast<long>(i) + 1, m.begin() + static_cast<long>(end),
                          ' ');
                i = end;
            }
            std::vector<std::string> divisors;
            int depth = 0;
            for (size_t i = 0; i < m.size(); ++i) {
                const char c = m[i];
                if (c == '(' || c == '[') ++depth;
                if (c == ')' || c == ']') --depth;
                if (c != '/' || depth != 0) continue;
                size_t end = i + 1;
                if (end < m.size() && m[end] == '(') {
                    const size_t close = matching_close(term, end);
                    end = close == std::string::npos ? m.size() : close + 1;
                } else {
                    int d = 0;
                    for (; end < m.size(); ++end) {
                        const char x = m[end];
                        if (d == 0 && (x == '*' || x == '/')) break;
                        if (x == '(' || x == '[') ++d;
                        if (x == ')' || x == ']') --d;
                    }
                }
                divisors.emplace_back(term, i + 1, end - i - 1);
                i = end - 1;
            }
            // The least common multiple, by the identity of the divisor texts.
            for (auto& d : divisors) {
                bool found = false;
                for (size_t k = 0; k < list.size() && !found; ++k) {
                    if (!marked[k] && list[k] == d) {
                        marked[k] = 1;
                        found = true;
                    }
                }
                if (found) continue;
                if (list_len + d.size() + 2 >= static_cast<size_t>(size)) return dvd_failed;
                list_len += d.size() + 1;
                list.push_back(std::move(d));
                marked.push_back(1);
            }
            std::fill(marked.begin(), marked.end(), 0);
        }
        for (const auto& d : list) {
            out += d;
            out += '&';
        }
        return SymCode{0};
    } catch (const std::bad_alloc&) {
        return report_alloc_failure(e, "GETDVD");
    }
}

}  // namespace qv
