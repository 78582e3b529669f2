// SPDX-License-Identifier: GPL-3.0-or-later
// The normal form of equations: fractions cleared, common factors cancelled,
// terms sorted into the variable side and the constant side.
#include "symbolic/normal_form.h"

#include <algorithm>
#include <climits>
#include <new>

#include "core/error_report.h"
#include "core/text_util.h"
#include "symbolic/expand.h"
#include "symbolic/seq_ops.h"
#include "symbolic/seq_text.h"
#include "symbolic/term_form.h"

namespace qv {

using seqtext::is_sign;

namespace {

std::vector<std::string> divisor_entries(const std::string& dlist) {
    std::vector<std::string> out;
    size_t start = 0;
    for (size_t p = dlist.find('&'); p != std::string::npos; p = dlist.find('&', start)) {
        if (p > start) out.push_back(dlist.substr(start, p - start));
        start = p + 1;
    }
    if (start < dlist.size()) out.push_back(dlist.substr(start));
    return out;
}

// (a+b) -> a+b; a bracket that does not enclose the whole text stays.
std::string strip_brackets(const std::string& d) {
    if (d.size() >= 2 && d[0] == '(' && matching_close(d, 0) == d.size() - 1) {
        return d.substr(1, d.size() - 2);
    }
    return d;
}

void signed_append(std::string& out, const std::string& term) {
    if (!term.empty() && !is_sign(term[0])) out += '+';
    out += term;
}

}  // namespace

SymCode ratseq(Engine& e, std::string& seq, int size, std::string& dlist, int dsize) {
    dlist.clear();
    const SymCode x = expand(e, seq, size);
    if (failed(x)) return x;
    const SymCode d = getdvd(e, seq, dlist, dsize);
    if (failed(d)) return pass_as(d, ratseq_failed);
    if (dlist.empty()) return SymCode{0};
    const SymCode r = fproduct(e, seq, size, dlist);
    return failed(r) ? pass_as(r, ratseq_failed) : r;
}

SymCode fproduct(Engine& e, std::string& seq, int size, const std::string& dlist) {
    try {
        TermArray t;
        const SymCode n = getstrm(e, seq, t, term_count_for(seq.size()), size);
        if (failed(n)) return pass_as(n, fprod_unsplit);
        const std::vector<std::string> divisors = divisor_entries(dlist);

        std::string out;
        TermArray parts, next, sub;
        for (const std::string& term : t) {
            // Once a product has made the term a sum, each divisor is applied
            // to every summand on its own: +a/y times (b+c)&y& is +a*b+a*c.
            parts.assign(1, term);
            for (const std::string& d : divisors) {
                next.clear();
                const std::string division = "/" + d;
                for (std::string& part : parts) {
                    const size_t p = seqtext::find_at_depth0(part, division, "*/");
                    if (p != std::string::npos) {
                        part.erase(p, division.size());
                        next.push_back(std::move(part));
                        continue;
                    }
                    const SymCode r = product(e, part, strip_brackets(d), size);
                    if (failed(r)) return pass_as(r, fprod_product_failed);
                    const SymCode m = getstrm(e, part, sub, term_count_for(part.size()), size);
                    if (failed(m)) return pass_as(m, fprod_product_failed);
                    for (auto& s : sub)
                        next.push_back(std::move(s));
                }
                parts.swap(next);
            }
            for (const auto& part : parts)
                signed_append(out, part);
        }
        delsp_f(out);
        if (out.size() >= static_cast<size_t>(std::max(size, 0)))
            return out_of_room(e, fprod_too_long);
        seq = std::move(out);
        return SymCode{static_cast<int>(seq.size())};
    } catch (const std::bad_alloc&) {
        return report_alloc_failure(e, "FPRODUCT");
    }
}

SymCode delcomv(Engine& e, std::string& left, std::string& right,
                const std::vector<std::string>& keep) {
    try {
        auto zero = [](const std::string& s) { return s == "0" || s == "+0"; };
        if (zero(left) || zero(right)) return delcomv_none;
        std::string lc, rc;
        const SymCode a = getcmv(e, left, lc);
        if (failed(a)) return a;
        const SymCode b = getcmv(e, right, rc);
        if (failed(b)) return b;
        if (lc.empty() || rc.empty()) return delcomv_none;

        // A factor repeated on the left needs as many matches on the right.
        std::vector<std::string> rf = seqtext::split_factors(rc);
        std::vector<char> used(rf.size(), 0);
        std::vector<std::string> common;
        for (auto& f : seqtext::split_factors(lc)) {
            for (size_t i = 0; i < rf.size(); ++i) {
                if (!used[i] && rf[i] == f) {
                    used[i] = 1;
                    common.push_back(std::move(f));
                    break;
                }
            }
        }
        // Dividing both sides by a factor that holds a variable would lose the
        // solutions where it is zero (x*a = x*b is not a = b).
        std::erase_if(common, [&](const std::string& f) {
            return std::any_of(keep.begin(), keep.end(), [&](const std::string& v) {
                return !v.empty() && seqtext::has_name(f, v);
            });
        });
        if (common.empty()) return delcomv_none;

        const size_t longer = std::max(left.size(), right.size());
        const int s =
            static_cast<int>(std::max(longer + 2, static_cast<size_t>(e.settings.algbf_lng)));
        auto remove = [&](std::string& side, const char* error) {
            TermArray t;
            const SymCode n = getstrm(e, side, t, term_count_for(longer), s);
            if (failed(n)) return pass_as(n, delcomv_failed);
            std::string out;
            for (std::string& term : t) {
                char sign = '\0';
                if (is_sign(term[0])) {
                    sign = term[0];
                    term[0] = '*';
                } else {
                    term.insert(0, 1, '*');
                }
                // Whole factors at depth 0 only: never a piece of a bracket.
                std::vector<std::string> f = seqtext::split_factors(term);
                for (const auto& c : common) {
                    const auto it = std::find(f.begin(), f.end(), c);
                    if (it == f.end()) return report_fail(e, delcomv_failed, error);
                    f.erase(it);
                }
                std::string rebuilt;
                for (const auto& x : f)
                    rebuilt += x;
                if (rebuilt.empty()) rebuilt = "+1";
                if (sign) rebuilt[0] = sign;
                if (rebuilt[0] == '*') rebuilt.erase(0, 1);
                if (rebuilt.size() == 1 && is_sign(rebuilt[0])) rebuilt += '1';
                out += rebuilt;
            }
            side = std::move(out);
            return SymCode{0};
        };
        if (SymCode r = remove(left, "DELCOMV1 error"); failed(r)) return r;
        if (SymCode r = remove(right, "DELCOMV2 error"); failed(r)) return r;
        return delcomv_removed;
    } catch (const std::bad_alloc&) {
        return report_alloc_failure(e, "DELCOMV");
    }
}

namespace {

// A divisor list as one term: x&(a+b)& -> +x*(a+b) with its factors sorted;
// an empty list gives "+".
SymCode denominator(Engine& e, std::string& d, size_t w) {
    if (d.empty()) {
        d = "+";
        return SymCode{0};
    }
    std::replace(d.begin(), d.end(), '&', '*');
    if (d.back() == '*') d.pop_back();
    d.insert(0, 1, '+');
    TermArray t;
    const SymCode n = srtfac(e, d, t, term_count_for(w), static_cast<int>(w));
    if (failed(n)) return pass_as(n, flatseq_failed);
    std::string joined;
    for (const auto& x : t)
        joined += x;
    if (joined.empty()) joined = "+";
    if (joined.size() >= w) return flatseq_failed;
    d = std::move(joined);
    return SymCode{0};
}

// A bracketed denominator is expanded; a fraction inside it is one level
// more than is cleared.
SymCode expand_denominator(Engine& e, std::string& d, size_t w) {
    std::string spare;
    const SymCode r = ratseq(e, d, static_cast<int>(w), spare, static_cast<int>(w));
    if (failed(r)) return r;
    if (!spare.empty()) {
        e.host.message_box("DIVID タイムオーバー", "FLATSEQ", Buttons::Ok, Icon::Exclamation,
                           Answer::Ok);
        return flatseq_failed;
    }
    return SymCode{0};
}

}  // namespace

SymCode flatseq(Engine& e, std::string& left, std::string& right, int size,
                const std::vector<std::string>& vars) {
    try {
        // The denominators are expanded within w: a product of several
        // bracketed divisors is as long as a side may become, so w grows with
        // the sides' buffer (and with every retry that enlarges it).
        const size_t w = std::max({2 * std::max(left.size(), right.size()) + 1,
                                   static_cast<size_t>(e.settings.algbf_lng),
                                   static_cast<size_t>(std::max(size, 0))});
        std::string dl, dr;
        if (SymCode r = ratseq(e, left, size, dl, static_cast<int>(w)); failed(r)) return r;
        if (SymCode r = ratseq(e, right, size, dr, static_cast<int>(w)); failed(r)) return r;
        const bool l_bracket = dl.find('(') != std::string::npos;
        const bool r_bracket = dr.find('(') != std::string::npos;
        if (SymCode r = denominator(e, dl, w); failed(r)) return r;
        if (SymCode r = denominator(e, dr, w); failed(r)) return r;

        if (dl != dr) {
            if (SymCode r = delcomv(e, dl, dr); failed(r)) return r;
            if (SymCode r = delcomv(e, left, right, vars); failed(r)) return r;
            if (l_bracket) {
                if (SymCode r = expand_denominator(e, dl, w); failed(r)) return r;
            }
            if (r_bracket) {
                if (SymCode r = expand_denominator(e, dr, w); failed(r)) return r;
            }
            // Cross-multiplication by what is left of the other denominator.
            if (dr != "+") {
                if (SymCode r = product(e, left, dr, size); failed(r)) return r;
            }
            if (dl != "+") {
                if (SymCode r = product(e, right, dl, size); failed(r)) return r;
            }
        }
        if (SymCode r = delcomv(e, left, right, vars); failed(r)) return r;
        del1fac(left);
        del1fac(right);
        return SymCode{0};
    } catch (const std::bad_alloc&) {
        return report_alloc_failure(e, "FLATSEQ");
    }
}

namespace {

// A term holds v when v is one of its multiplying factors at bracket depth 0:
// +2*x, +x*b, +x/a, but not +2*xy, +xy*2, +a/x or +sin(x).
bool has_variable(const std::string& term, const std::string& v) {
    if (v.empty()) return false;
    int depth = 0;
    size_t start = !term.empty() && is_sign(term[0]) ? 1 : 0;
    bool multiplies = true;
    for (size_t i = start; i <= term.size(); ++i) {
        const char c = i < term.size() ? term[i] : '\0';
        if (c == '(' || c == '[') ++depth;
        if (c == ')' || c == ']') --depth;
        if (depth != 0 || (c != '*' && c != '/' && c != '\0')) continue;
        if (multiplies && term.compare(start, i - start, v) == 0 && i - start == v.size()) {
            return true;
        }
        multiplies = c == '*';
        start = i + 1;
    }
    return false;
}

std::string reversed(const std::string& term) {
    if (!term.empty() && term[0] == '+') return "-" + term.substr(1);
    if (!term.empty() && term[0] == '-') return "+" + term.substr(1);
    return "-" + term;
}

// Removes the zero constant terms at depth 0: +0 before a sign or at the end,
// and a whole term +0*x or +0/x.
void drop_zero_terms(std::string& s) {
    int depth = 0;
    size_t i = 0;
    while (i < s.size()) {
        if (i >= 1 && depth == 0 && s.compare(i, 2, "+0") == 0 &&
            !seqtext::is_exponent_sign(s, i)) {
            const char after = i + 2 < s.size() ? s[i + 2] : '\0';
            if (after == '\0' || is_sign(after)) {
                s.erase(i, 2);
                continue;
            }
            if (after == '*' || after == '/') {
                size_t j = i + 2;
                int d = 0;
                for (; j < s.size(); ++j) {
                    const char c = s[j];
                    if (c == '(' || c == '[') ++d;
                    if (c == ')' || c == ']') --d;
                    if (d == 0 && is_sign(c) && !seqtext::is_exponent_sign(s, j)) break;
                }
                s.erase(i, j - i);
                continue;
            }
            i += 2;
            continue;
        }
        const char c = s[i];
        if (c == '(' || c == '[') ++depth;
        if (c == ')' || c == ']') --depth;
        ++i;
    }
}

// How an attempt of formseq ends: no_room when a side does not fit the
// caller's buffer.
enum class Attempt { done, grow, fail, no_room };

// One attempt of formseq with its buffer size s: grow when a larger buffer
// would help, fail when it would not (a side longer than the caller's buffer,
// a failure the called routine has reported); memory failures pass in code.
Attempt form_attempt(Engine& e, std::string left, std::string right,
                     const std::vector<std::string>& names, int count, int s, int size,
                     std::string& a, std::string& b, SymCode& code) {
    const size_t ll = left.size();
    const size_t rl = right.size();
    const int n = static_cast<int>(std::max(ll / 2, rl / 2)) + 1;
    const size_t used = std::min(static_cast<size_t>(std::max(count, 0)), names.size());
    auto is_var_term = [&](const std::string& term) {
        for (size_t i = 0; i < used; ++i)
            if (has_variable(term, names[i])) return true;
        return false;
    };
    code = SymCode{0};
    a.clear();
    b.clear();
    TermArray t;
    SymCode r = getstrm(e, left, t, n, s);
    if (failed(r)) {
        code = r;
        return r == strm_too_long ? Attempt::grow : Attempt::fail;
    }
    for (const auto& term : t) {
        if (is_var_term(term)) {
            signed_append(a, term);
        } else {
            b += reversed(term);
        }
    }
    r = getstrm(e, right, t, n, s);
    if (failed(r)) {
        code = r;
        return r == strm_too_long ? Attempt::grow : Attempt::fail;
    }
    for (const auto& term : t) {
        if (is_var_term(term)) {
            a += reversed(term);
        } else {
            signed_append(b, term);
        }
    }
    for (std::string* side : {&a, &b}) {
        if (*side == "+") side->clear();
        r = comtrm(e, *side, s);
        if (failed(r)) {
            code = r;
            return r == comtrm_term_too_long || r == comtrm_too_long ? Attempt::grow
                                                                     : Attempt::fail;
        }
        if (*side == "+") *side = "0";
        drop_zero_terms(*side);
        delsp_f(*side);
        del1fac(*side);
        if (side->empty()) *side = "0";
        if (side->size() >= static_cast<size_t>(std::max(size, 0))) return Attempt::no_room;
    }
    return Attempt::done;
}

}  // namespace

SymCode formseq(Engine& e, std::string& left, std::string& right,
                const std::vector<std::string>& names, int count, int size) {
    try {
        std::string a, b;
        // The buffers double with every attempt; an attempt that failed for
        // any other reason than their size fails the same way every time.
        const long long base = std::max({static_cast<long long>(2 * left.size() + 6),
                                         static_cast<long long>(right.size() + 1),
                                         static_cast<long long>(e.settings.algbf_lng)});
        constexpr long long most = INT_MAX / 2;
        for (int k = 0;; ++k) {
            while (k >= e.symbolic.rep_lim) {
                const Answer ans =
                    e.host.message_box("繰返し制限を拡大して再度計算しますか？", "式整理",
                                       Buttons::OkCancel, Icon::Exclamation, Answer::Ok);
                if (ans != Answer::Ok) {
                    e.symbolic.out_of_room = false;  // declined, not short of room
                    return formseq_failed;
                }
                e.symbolic.rep_lim = e.symbolic.rep_lim > INT_MAX / 2
                                         ? INT_MAX
                                         : std::max(1, e.symbolic.rep_lim * 2);
            }
            const long long s = k < 40 ? std::min(most, base << k) : most;
            SymCode code{0};
            const Attempt r =
                form_attempt(e, left, right, names, count, static_cast<int>(s), size, a, b, code);
            if (already_reported(code)) return code;
            // The attempts that grew their own buffers do not count.
            e.symbolic.out_of_room = r == Attempt::no_room;
            if (r == Attempt::done) {
                left = std::move(a);
                right = std::move(b);
                return SymCode{0};
            }
            if (r != Attempt::grow || s >= most) return formseq_failed;
        }
    } catch (const std::bad_alloc&) {
        return report_alloc_failure(e, "FORMSEQ");
    }
}

}  // namespace qv
