// SPDX-License-Identifier: GPL-3.0-or-later
// Combining, cancelling, cleaning and sorting the terms of a seq.
#include <algorithm>
#include <new>
#include <string_view>
#include <unordered_map>

#include "core/error_report.h"
#include "core/number_format.h"
#include "core/number_parse.h"
#include "core/numdchk.h"
#include "core/parameters.h"
#include "core/text_util.h"
#include "symbolic/coef_arith.h"
#include "symbolic/seq_text.h"
#include "symbolic/term_form.h"

namespace qv {

using seqtext::is_sign;
using seqtext::one_of;

SymCode comtrm(Engine& e, std::string& seq, int size) {
    try {
        if (seq.empty()) return SymCode{0};
        const size_t len = seq.size();
        const int s = static_cast<int>(len) + 25;
        TermArray t;
        const SymCode n = getstrm(e, seq, t, term_count_for(len), s);
        if (already_reported(n)) return n;
        if (failed(n)) return comtrm_unsplit;

        // The rest of a term (its text after the coefficient) is kept in the
        // term's own buffer, which is written anew from the sums below.
        struct Coef {
            SymCode kind = cnum_number;  // a getcnum result, or merged
            mpz_class isum;
            double dsum = 0.0;
            std::string_view rest;
        };
        constexpr SymCode merged{-1};  // added into an earlier term
        std::vector<Coef> c(static_cast<size_t>(count_of(n)));
        std::string num, rest;
        for (size_t i = 0; i < c.size(); ++i) {
            std::string& term = t[i];
            if (is_sign(term[0]) && (term.size() == 1 || !is_digit(term[1]))) {
                // The coefficient is the sign alone: the rest is the term
                // with '*' in place of its sign.
                c[i].kind = cnum_integer;
                c[i].isum = term[0] == '-' ? -1 : 1;
                term[0] = '*';
                c[i].rest = term;
                continue;
            }
            double dv = 0.0;
            const SymCode k = getcnum(e, term, num, rest, s, c[i].isum, dv);
            if (already_reported(k)) return k;
            if (failed(k)) return comtrm_unsplit;
            c[i].kind = k;
            if (k != cnum_integer) c[i].isum = 0;
            if (k == cnum_real) c[i].dsum = dv;
            if (k != cnum_number) {
                term.swap(rest);
                c[i].rest = term;
            }
        }

        // Every later term with the same rest is added into the first one,
        // which keeps its place.
        std::unordered_map<std::string_view, size_t> first;
        first.reserve(c.size());
        for (size_t j = 0; j < c.size(); ++j) {
            if (c[j].kind == cnum_number) continue;
            const auto [it, fresh] = first.try_emplace(c[j].rest, j);
            if (fresh) continue;
            Coef& acc = c[it->second];
            if (c[j].kind == cnum_real) {
                acc.dsum += c[j].dsum;
            } else {
                acc.isum += c[j].isum;
            }
            t[j].clear();
            c[j].kind = merged;
        }

        for (size_t i = 0; i < c.size(); ++i) {
            if (c[i].kind == cnum_number || c[i].kind == merged) continue;
            std::string number;
            if (c[i].isum == 0 && c[i].dsum == 0.0) {
                t[i].clear();
                continue;
            }
            if (c[i].dsum != 0.0) {
                number = coef_text(c[i].dsum + integer_value(c[i].isum));
                if (number.empty()) return comtrm_unsplit;
            } else {
                number = integer_text(c[i].isum);
            }
            if (number[0] != '-') number.insert(0, 1, '+');
            number += c[i].rest;
            if (number.size() >= static_cast<size_t>(s))
                return out_of_room(e, comtrm_term_too_long);
            t[i] = std::move(number);
        }

        size_t total = 0;
        for (const auto& term : t)
            total += term.size();
        if (total + 1 >= static_cast<size_t>(size)) return out_of_room(e, comtrm_too_long);
        std::string out;
        out.reserve(total);
        for (const auto& term : t)
            out += term;
        seq = std::move(out);
        return SymCode{static_cast<int>(seq.size())};
    } catch (const std::bad_alloc&) {
        return report_alloc_failure(e, "COMTRM");
    }
}

namespace {

// The sign of a "+1*" at p is the exponent sign of a number such as 2.5e+1*x,
// also of a number in brackets or after an operator, (1.5E-1*e); a mantissa
// after a letter belongs to a name (x1e-1*y is x1e minus y).
bool unit_is_exponent(const std::string& s, size_t p) {
    if (p < 2 || (s[p - 1] != 'e' && s[p - 1] != 'E')) return false;
    size_t j = p - 1;
    while (j > 0 && (is_digit(s[j - 1]) || s[j - 1] == '.'))
        --j;
    if (j == p - 1) return false;
    return j == 0 || !(is_alpha(s[j - 1]) || s[j - 1] == '_');
}

}  // namespace

// One pass over the text, so that a long seq costs its length, not its
// length per removed unit: "+1*" and "-1*" lose the "1*" (not the exponent of
// a number such as 2.5e+1*x), "*1" before "*", "+", "-" or the end goes
// (not "*12", "*1.5", "*1e-3"). Passes repeat until nothing changes:
// +1*1*a needs two.
int del1fac(std::string& seq) {
    seqtext::drop_blanks(seq);
    std::string out;
    while (true) {
        out.clear();
        out.reserve(seq.size());
        const size_t n = seq.size();
        for (size_t i = 0; i < n;) {
            const char c = seq[i];
            if (is_sign(c) && i + 2 < n && seq[i + 1] == '1' && seq[i + 2] == '*' &&
                !unit_is_exponent(seq, i)) {
                out += c;
                i += 3;
                continue;
            }
            if (c == '*' && i + 1 < n && seq[i + 1] == '1' &&
                (i + 2 == n || seq[i + 2] == '*' || is_sign(seq[i + 2]))) {
                i += 2;
                continue;
            }
            out += c;
            ++i;
        }
        if (out.size() == seq.size()) break;
        seq.swap(out);
    }
    return static_cast<int>(seq.size());
}

namespace {

// The first factor of a term that is the number zero (0, 0.0, 0e+5; not 2e+0,
// 1e-0 or 0.5), joined by '*' to what follows or to what precedes it: the
// zero's first character, npos when there is none. A sign counts as the start
// of a factor only when it is not a number's exponent sign.
size_t zero_factor(const std::string& t) {
    const size_t n = t.size();
    for (size_t i = 0; i < n; ++i) {
        if (t[i] != '0' && t[i] != '.') continue;
        const bool starts = i == 0 || one_of(t[i - 1], "*/") ||
                            (is_sign(t[i - 1]) && !seqtext::is_exponent_sign(t, i - 1));
        if (!starts) continue;
        size_t j = i;
        while (j < n && (is_digit(t[j]) || t[j] == '.' || t[j] == 'e' || t[j] == 'E' ||
                         (is_sign(t[j]) && seqtext::is_exponent_sign(t, j))))
            ++j;
        const std::string_view num = std::string_view(t).substr(i, j - i);
        const NumClass cls = numdchk(num);
        if ((cls != num_integer && cls != num_real) || atof(num) != 0.0) continue;
        const bool star_after = j < n && t[j] == '*';
        const bool star_before = i > 0 && t[i - 1] == '*' && (j == n || one_of(t[j], "+-*/"));
        if (star_after || star_before) return i;
    }
    return std::string::npos;
}

}  // namespace

SymCode canctrm(Engine& e, std::string& out, int size, TermArray& strm, int n) {
    const size_t count = std::min(strm.size(), static_cast<size_t>(std::max(n, 0)));
    std::vector<char> gone(count, 0);

    // Equal bodies of opposite sign cancel pairwise, earliest first. The
    // terms of one body are chained in order from the first one.
    constexpr size_t none = static_cast<size_t>(-1);
    std::vector<size_t> next(count, none);
    std::vector<size_t> heads;
    {
        std::unordered_map<std::string_view, size_t> last;
        last.reserve(count);
        for (size_t i = 0; i < count; ++i) {
            if (strm[i].empty()) continue;
            const auto [it, fresh] = last.try_emplace(std::string_view(strm[i]).substr(1), i);
            if (fresh) {
                heads.push_back(i);
            } else {
                next[it->second] = i;
                it->second = i;
            }
        }
    }
    for (const size_t head : heads) {
        if (next[head] == none) continue;
        for (size_t i = head; i != none; i = next[i]) {
            if (gone[i] || !is_sign(strm[i][0])) continue;
            for (size_t j = next[i]; j != none; j = next[j]) {
                if (gone[j] || !is_sign(strm[j][0]) || strm[j][0] == strm[i][0]) continue;
                gone[i] = gone[j] = 1;
                break;
            }
        }
    }

    // Terms with a zero factor go, unless the zero stands inside a bracket.
    for (size_t i = 0; i < count; ++i) {
        const std::string& t = strm[i];
        if (gone[i] || t.empty()) continue;
        const size_t zero = zero_factor(t);
        if (zero == std::string::npos) continue;
        int depth = 0;
        for (size_t k = zero + 1; k < t.size(); ++k) {
            if (t[k] == '(') ++depth;
            if (t[k] == ')') --depth;
        }
        if (depth != 0) return report_fail(e, canc_zero_in_bracket, "strm[?] = 0 DIVID Term");
        gone[i] = 1;
    }

    out.clear();
    for (size_t i = 0; i < count; ++i) {
        if (gone[i] || strm[i].empty()) continue;
        if (out.size() + strm[i].size() + 1 >= static_cast<size_t>(size))
            return out_of_room(e, canc_too_long);
        out += strm[i];
    }
    return SymCode{static_cast<int>(out.size())};
}

SymCode icalcseq(Engine& e, std::string& seq, int size) {
    try {
        if (seq.empty()) return SymCode{0};
        auto over = [&] {
            e.host.message_box("seq buffer size over", "icalcseq", Buttons::Ok, Icon::Exclamation,
                               Answer::Ok);
            return out_of_room(e, icalc_over);
        };
        TermArray t;
        const SymCode n =
            getstrm(e, seq, t, term_count_for(static_cast<size_t>(std::max(size, 0))), size);
        if (already_reported(n)) return report_alloc_failure(e, "FORMSEQ");
        if (failed(n)) return over();

        mpz_class sum, k;
        std::string out;
        for (const auto& term : t) {
            if (numdchk(term) == num_integer && read_integer(term, k)) {
                sum += k;
            } else {
                out += term;
            }
        }
        if (sum > 0) out += '+';
        if (sum != 0) out += integer_text(sum);
        if (out.empty()) out.assign(1, '0');
        if (out.size() + 1 >= static_cast<size_t>(size)) return over();
        seq = std::move(out);
        return SymCode{0};
    } catch (const std::bad_alloc&) {
        return report_alloc_failure(e, "FORMSEQ");
    }
}

namespace {

// Sorts the factors in byte order, equal ones keeping their order; false when
// they were in order already. A product of sorted terms is nearly in order, so
// insertion does the work until it has moved too far.
bool sort_factors(std::vector<std::string_view>& f) {
    const auto less = [](std::string_view a, std::string_view b) { return a.compare(b) < 0; };
    size_t moves = 0;
    const size_t budget = 8 * f.size();
    bool moved = false;
    for (size_t i = 1; i < f.size(); ++i) {
        if (!less(f[i], f[i - 1])) continue;
        moved = true;
        const std::string_view x = f[i];
        size_t j = i;
        while (j > 0 && less(x, f[j - 1])) {
            f[j] = f[j - 1];
            --j;
            ++moves;
        }
        f[j] = x;
        if (moves > budget) {
            std::stable_sort(f.begin(), f.end(), less);
            break;
        }
    }
    return moved;
}

}  // namespace

SymCode srtfac(Engine& e, std::string& seq, TermArray& strm, int n, int s) {
    try {
        if (seq.empty()) {
            strm.clear();
            return SymCode{0};
        }
        if (!is_sign(seq[0])) {
            if (seq.size() + 2 >= static_cast<size_t>(s)) return out_of_room(e, srtfac_unsplit);
            seq.insert(0, 1, '+');
        }
        const SymCode count = getstrm(e, seq, strm, n, s);
        if (already_reported(count)) return count;
        if (failed(count)) return srtfac_unsplit;
        // The factors are views into the term; a term already in order (as
        // most of an expanded product are) is left as it stands.
        std::vector<std::string_view> f;
        std::string sorted;
        for (auto& term : strm) {
            const char sign = term[0];
            term[0] = '*';
            seqtext::factor_views(term, f);
            if (f.size() > static_cast<size_t>(n)) return out_of_room(e, srtfac_too_many);
            if (f.size() > 1 && sort_factors(f)) {
                sorted.clear();
                for (const auto& x : f)
                    sorted += x;
                term.swap(sorted);
            }
            term[0] = sign;
        }
        return count;
    } catch (const std::bad_alloc&) {
        return report_alloc_failure(e, "DIVID");
    }
}

}  // namespace qv
