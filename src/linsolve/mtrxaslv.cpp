// SPDX-License-Identifier: GPL-3.0-or-later
// Cramer's rule on text: det(A) and det(A_j) written out by cofactor expansion,
// cleared of zeros, expanded into term form and reduced by common factors.
#include <algorithm>
#include <new>
#include <optional>
#include <string_view>
#include <unordered_map>

#include "core/error_report.h"
#include "core/numdchk.h"
#include "core/text_util.h"
#include "linsolve/linsolve.h"
#include "symbolic/del0trm.h"
#include "symbolic/expand.h"
#include "symbolic/normal_form.h"
#include "symbolic/seq_ops.h"
#include "symbolic/seq_text.h"
#include "symbolic/term_form.h"

namespace qv {

namespace {

// The messages of the first level, for the denominator and the numerator.
struct LevelMessages {
    const char* first;
    const char* empty;
    const char* later;
    const char* digits;
};
constexpr LevelMessages denominator_messages{
    "det_lng Over1 : mtrxaslv", "Illegal Matrix a[0][N] : matrxaslv", "det_lng Over2 : mtrxaslv",
    "det_lng Over3 : mtrxaslv"};
constexpr LevelMessages numerator_messages{"det_lng Over4 : mtrxaslv", "Illegal Matrix ma[0][?]",
                                           "det_lng Over5 : mtrxaslv", "det_lng Over6 : mtrxaslv"};

// level -> "(" a00 ")*$0" { sign "(" a0k ")*$" k }, zeros after the first left out
LinCode first_level(Engine& e, const std::vector<std::string>& row0, int n, int64_t l,
                    const LevelMessages& msg, std::string& out) {
    out.assign(1, '(');
    // pieces are checked as a whole: the same as after each of their characters
    auto over = [&](std::string_view piece, int64_t limit) {
        out.append(piece);
        return !piece.empty() && static_cast<int64_t>(out.size()) >= limit;
    };
    if (over(row0[0], l - 5)) return report_fail(e, mtrx_too_long, msg.first);
    out += ")*$0";
    for (int k = 1; k < n; ++k) {
        const std::string& el = row0[static_cast<size_t>(k)];
        if (el.empty()) return report_fail(e, mtrx_unwritten, msg.empty);
        if (zero_element(el)) continue;
        out += k % 2 == 0 ? "+(" : "-(";
        if (over(el, l - 5)) return report_fail(e, mtrx_too_long, msg.later);
        out += ")*$";
        if (over(std::to_string(k), l - 4)) return report_fail(e, mtrx_too_long, msg.digits);
    }
    return LinCode{static_cast<int>(out.size())};
}

// The full expansion of the determinant of m: the first level, then n - 1
// passes. Returns 0 or the failing step's code; full is set when a text
// outgrew the capacity l.
LinCode write_out(Engine& e, const StringMatrix& m, int n, int64_t l, const LevelMessages& msg,
                  std::string& det, bool& full) {
    if (LinCode r = first_level(e, m[0], n, l, msg, det); failed(r)) {
        full = r == mtrx_too_long;
        return r;
    }
    for (int pass = 1; pass < n; ++pass) {
        // every failure of a pass over the texts written here is one of length
        const LinCode r = smtrix(e, m, n, det, l);
        if (failed(r)) {
            full = !already_reported(r);
            return pass_as(r, mtrx_unwritten);
        }
    }
    return LinCode{0};
}

// del0trm takes a sum of zero products away entirely ("(a)*0-(b)*0" leaves
// nothing); that determinant is 0, not a missing expression.
SymCode clear_zeros(Engine& e, std::string& det) {
    const SymCode r = del0trm(e, det);
    if (ok(r) && det.empty()) det.assign(1, '0');
    return r;
}

// Sorted factors, opposite terms cancelled, like terms combined, unit
// factors dropped: the normal form expand gives every intermediate result.
SymCode normalise(Engine& e, std::string& a, int size) {
    if (a.empty()) {
        a.assign(1, '0');
        return SymCode{0};
    }
    if (!seqtext::is_sign(a[0])) a.insert(0, 1, '+');
    TermArray strm;
    const SymCode n = srtfac(e, a, strm, term_count_for(static_cast<size_t>(size)), size);
    if (failed(n)) return n;
    std::string out;
    if (SymCode r = canctrm(e, out, size, strm, count_of(n)); failed(r)) return r;
    if (out.empty()) {
        a.assign(1, '0');
        return SymCode{0};
    }
    if (SymCode r = comtrm(e, out, size); failed(r)) return r;
    del1fac(out);
    a = out.empty() ? "0" : std::move(out);
    return SymCode{0};
}

// An upper bound of the rows a resolution table needs for text: a row per
// operator and per argument separator, and one more.
size_t rows_needed(std::string_view text) {
    size_t rows = 1;
    for (char c : text)
        if (seqtext::one_of(c, "+-*/,(")) ++rows;
    return rows;
}

// A name alone, which expand gives back as it stands.
bool plain_name(std::string_view t) {
    if (t.empty() || !(is_alpha(t[0]) || t[0] == '_')) return false;
    return std::all_of(t.begin(), t.end(),
                       [](char c) { return is_alpha(c) || is_digit(c) || c == '_'; });
}

// expand of a determinant text. A text that one resolution table holds is
// expanded at once; a larger one (a system of five or more equations) is
// expanded as the sum of products it is: each product's factors on their
// own, bracket by bracket, then multiplied and added in term form.
// The expansions of the minors already made: a minor's text recurs in the
// cofactor expansion (the same columns struck in another order) and in every
// numerator whose right sides it does not hold. Only successful expansions are
// kept, so that a failure is reported every time.
struct MinorCache {
    std::unordered_map<std::string, std::string> expanded;
    size_t bytes = 0;
    static constexpr size_t most_bytes = size_t{1024} << 20;
};

// The engine's term routines report nothing when a text outgrows its size:
// that failure is reported here, as one of a text too long.
SymCode reported(Engine& e, SymCode r, int reports_before) {
    if (ok(r) || expand_passes_up(r) || e.error_reports != reports_before) return r;
    return report_fail(e, expand_too_long, "leng over : expand");
}

// A failure of normalise: reported here when its step did not, and then one
// of length; a reported one is the failure of a step.
SymCode normalise_failed(Engine& e, SymCode r, int reports_before) {
    const SymCode q = reported(e, r, reports_before);
    return q == expand_too_long || expand_passes_up(q) ? q : expand_step_failed;
}

// The nesting that a determinant text of a system of sensible size reaches:
// a minor per row, with the brackets of its elements.
constexpr int det_depth_most = 256;

SymCode expand_det(Engine& e, std::string& det, int size, MinorCache& cache, int level = 0) {
    const int reports = e.error_reports;
    if (rows_needed(det) + 1 < static_cast<size_t>(std::max(e.settings.sol_siz, 2))) {
        return reported(e, expand(e, det, size), reports);
    }
    // the terms at bracket depth 0 (getstrm leaves a bracket that opens the
    // text unmasked; a determinant text starts with one)
    TermArray terms;
    int depth = 0;
    size_t start = 0;
    for (size_t i = 0; i < det.size(); ++i) {
        const char c = det[i];
        if (c == '(') ++depth;
        if (c == ')') --depth;
        if (i > start && depth == 0 && seqtext::is_sign(c) && !seqtext::is_exponent_sign(det, i)) {
            terms.emplace_back(det, start, i - start);
            start = i;
        }
    }
    if (start < det.size()) terms.emplace_back(det, start);
    std::string sum;
    for (std::string& term : terms) {
        const bool minus = term[0] == '-';
        if (seqtext::is_sign(term[0])) term[0] = '*';
        if (term[0] != '*') term.insert(0, 1, '*');
        std::string acc = "+1";
        for (const std::string& f : seqtext::split_factors(term)) {
            std::string part = f.substr(1);  // without its '*'
            if (part.size() >= 2 && part[0] == '(' && matching_close(part, 0) == part.size() - 1) {
                part = part.substr(1, part.size() - 2);
            }
            // a lone name (a symbolic coefficient) is its own expansion
            if (!plain_name(part)) {
                if (auto hit = cache.expanded.find(part); hit != cache.expanded.end()) {
                    part = hit->second;
                } else {
                    // A factor that is the whole text again (an unpaired
                    // bracket keeps it from splitting) would be split without
                    // end: the elements are no expression.
                    if (part.size() >= det.size() || level >= det_depth_most) {
                        return report_fail(e, expand_illegal, "Illegal Matrix element : mtrxaslv");
                    }
                    std::string key = part;
                    if (SymCode r = expand_det(e, part, size, cache, level + 1); failed(r))
                        return r;
                    if (cache.bytes + key.size() + part.size() <= MinorCache::most_bytes) {
                        cache.bytes += key.size() + part.size();
                        cache.expanded.emplace(std::move(key), part);
                    }
                }
            }
            if (failed(product(e, acc, part, size)))
                return report_fail(e, expand_too_long, "leng over : expand");
            if (SymCode r = normalise(e, acc, size); failed(r))
                return normalise_failed(e, r, reports);
        }
        if (minus && acc != "0") {
            if (SymCode r = sinvrt(e, acc, size); failed(r)) return r;
        }
        if (acc != "0") {
            if (!acc.empty() && !seqtext::is_sign(acc[0])) sum += '+';
            sum += acc;
        }
        if (sum.size() >= static_cast<size_t>(size))
            return report_fail(e, expand_too_long, "leng over : expand");
    }
    if (SymCode r = normalise(e, sum, size); failed(r)) return normalise_failed(e, r, reports);
    det = std::move(sum);
    return SymCode{0};
}

// The integer constants of an expanded determinant, two or more of them,
// summed exactly into one written last (icalcseq); a single one keeps its
// place.
SymCode sum_constants(Engine& e, std::string& seq, int size) {
    // One pass, no copy: a constant is a term of a sign and digits alone;
    // terms end at the signs at depth 0 that are no exponent's.
    int constants = 0;
    int depth = 0;
    size_t start = 0;
    bool digits_only = true;
    for (size_t i = 0; i <= seq.size(); ++i) {
        const bool end = i == seq.size() || (i > start && depth == 0 && seqtext::is_sign(seq[i]) &&
                                             !seqtext::is_exponent_sign(seq, i));
        if (end) {
            const size_t body = start + (seqtext::is_sign(seq[start]) ? 1 : 0);
            if (digits_only && i > body && ++constants == 2) return icalcseq(e, seq, size);
            start = i;
            digits_only = true;
            if (i == seq.size()) break;
            continue;
        }
        const char c = seq[i];
        if (c == '(') ++depth;
        if (c == ')') --depth;
        if (i > start || !seqtext::is_sign(c)) digits_only = digits_only && is_digit(c);
    }
    return SymCode{0};
}

}  // namespace

LinCode mtrxaslv(Engine& e, const StringMatrix& a, int n, const std::vector<std::string>& b,
                 const std::vector<std::string>& names) {
    SolveAttempt once;
    return mtrxaslv(e, a, n, b, names, once);
}

LinCode mtrxaslv(Engine& e, const StringMatrix& a, int n, const std::vector<std::string>& b,
                 const std::vector<std::string>& names, SolveAttempt& attempt) {
    attempt.capacity_reached = false;
    attempt.failed = attempt.first;
    try {
        if (n <= 0) return mtrx_done;
        const size_t un = static_cast<size_t>(n);
        // a caller's short matrix reads as empty elements, never out of range
        StringMatrix am(un, std::vector<std::string>(un));
        for (size_t i = 0; i < un && i < a.size(); ++i)
            for (size_t j = 0; j < un && j < a[i].size(); ++j)
                am[i][j] = a[i][j];
        std::vector<std::string> bv(un), nv(un);
        std::copy_n(b.begin(), std::min(un, b.size()), bv.begin());
        std::copy_n(names.begin(), std::min(un, names.size()), nv.begin());

        auto emit = [&](size_t j, const std::string& num, const std::string& den) {
            e.host.append_expression_line(nv[j] + "  =");
            e.host.append_expression_line(num);
            e.host.append_expression_line("/");
            e.host.append_expression_line(den);
            e.host.append_expression_line(";");
        };
        if (n == 1) {
            emit(0, bv[0], am[0][0]);
            return mtrx_single;
        }

        attempt.needed = det_capacity_needed(am, n, bv);
        const int64_t l = attempt.capacity > 0 ? std::min(attempt.capacity, det_text_most)
                                               : std::min(attempt.needed, det_capacity_most);
        attempt.used = l;
        const int size = static_cast<int>(l);
        bool& full = attempt.capacity_reached;
        std::string den;
        if (LinCode r = write_out(e, am, n, l, denominator_messages, den, full); failed(r))
            return r;

        StringMatrix m = am;
        std::string num;
        // det(A) cleared and expanded: the same for every variable, so made
        // once, in the order of the first variable's steps
        std::optional<std::string> reduced;
        MinorCache minors;
        // the text did not fit: a larger capacity may hold it
        auto expanded = [&](SymCode r) {
            full = r == expand_too_long;
            return pass_as(r, mtrx_unexpanded);
        };
        for (size_t j = attempt.first; j < un; ++j) {
            attempt.failed = j;
            // column j holds the right sides; an element is as long as its text
            for (size_t i = 0; i < un; ++i) {
                if (j > 0) m[i][j - 1] = am[i][j - 1];
                m[i][j] = bv[i];
            }
            if (LinCode r = write_out(e, m, n, l, numerator_messages, num, full); failed(r))
                return r;

            // every variable starts from the same unreduced det(A)
            std::string d = reduced ? *reduced : den;
            if (SymCode r = clear_zeros(e, num); failed(r)) return pass_as(r, mtrx_zeros_left);
            if (!reduced) {
                if (SymCode r = clear_zeros(e, d); failed(r)) return pass_as(r, mtrx_zeros_left);
            }
            if (SymCode r = expand_det(e, num, size, minors); failed(r)) return expanded(r);
            // The products' integer constants are left side by side by the
            // term form: summed exactly, a determinant that is zero reads "0".
            if (failed(sum_constants(e, num, size))) return mtrx_unexpanded;
            if (!reduced) {
                if (SymCode r = expand_det(e, d, size, minors); failed(r)) return expanded(r);
                if (failed(sum_constants(e, d, size))) return mtrx_unexpanded;
                reduced = d;
            }
            if (d == "+0" || d == "0") {
                return report_fail(e, mtrx_done, "式が足りません（独立でない式があります）");
            }
            if (SymCode r = delcomv(e, num, d); failed(r)) return pass_as(r, mtrx_uncancelled);
            emit(j, num, d);
        }
        return mtrx_done;
    } catch (const std::bad_alloc&) {
        return report_alloc_failure(e, "MTRXASLV");
    }
}

}  // namespace qv
