// SPDX-License-Identifier: GPL-3.0-or-later
// Products, quotients and negation of seqs.
#include "symbolic/seq_ops.h"

#include <algorithm>
#include <new>

#include "core/error_report.h"
#include "core/text_util.h"
#include "symbolic/seq_text.h"
#include "symbolic/term_form.h"

namespace qv {

using seqtext::body;
using seqtext::is_sign;

namespace {

bool negative(const std::string& term) {
    return !term.empty() && term[0] == '-';
}

}  // namespace

SymCode product(Engine& e, std::string& a, const std::string& b, int size) {
    try {
        const size_t limit = static_cast<size_t>(std::max(size, 0));
        std::string bb = b;
        TermArray ta, tb;
        const SymCode na = split_seq(e, a, ta);
        if (already_reported(na)) return na;
        const SymCode nb = split_seq(e, bb, tb);
        if (already_reported(nb)) return nb;
        if (failed(na) || failed(nb)) return product_unsplit;

        auto is_single = [](const TermArray& t, const char* v) {
            return t.size() == 1 && t[0] == v;
        };
        if (is_single(ta, "-1")) {
            a = bb;
            return sinvrt(e, a, size);
        }
        if (is_single(tb, "-1")) return sinvrt(e, a, size);
        if (is_single(ta, "1") || is_single(ta, "+1")) {
            if (bb.size() >= limit) return out_of_room(e, product_too_long);
            a = bb;
            return SymCode{static_cast<int>(a.size())};
        }
        if (is_single(tb, "1") || is_single(tb, "+1")) return SymCode{static_cast<int>(a.size())};

        std::string out;
        for (const auto& x : ta) {
            const std::string_view bx = body(x);
            for (const auto& y : tb) {
                const std::string_view by = body(y);
                if (out.size() + bx.size() + by.size() + 3 >= limit)
                    return out_of_room(e, product_too_long);
                out += negative(x) == negative(y) ? '+' : '-';
                out += bx;
                out += '*';
                out += by;
            }
        }
        seqtext::drop_blanks(out);
        a = std::move(out);
        return SymCode{static_cast<int>(a.size())};
    } catch (const std::bad_alloc&) {
        return report_alloc_failure(e, "PRODUCT");
    }
}

SymCode divid(Engine& e, std::string& a, const std::string& b, int size) {
    try {
        const size_t limit = static_cast<size_t>(std::max(size, 0));
        std::string divisor = b;
        TermArray tb;
        const SymCode nb = split_seq(e, divisor, tb);
        if (already_reported(nb)) return nb;
        if (count_of(nb) <= 0) return divid_unsplit;

        char qsign = '+';
        bool simple = false;
        if (count_of(nb) == 1) {
            if (negative(divisor)) qsign = '-';
            if (!divisor.empty() && is_sign(divisor[0])) divisor.erase(0, 1);
            // A divisor holding a quotient needs its brackets too: x/(a/b)
            // is not x/a/b.
            simple = divisor.find_first_of("*/") == std::string::npos;
        } else if (divisor[0] == '+') {
            divisor.erase(0, 1);
        }
        if (!simple) divisor = "(" + divisor + ")";

        TermArray ta;
        const SymCode na = split_seq(e, a, ta);
        if (already_reported(na)) return na;
        if (failed(na)) return divid_unsplit;

        std::string out;
        for (const auto& x : ta) {
            if (out.size() + x.size() + divisor.size() + 5 >= limit)
                return out_of_room(e, report_fail(e, divid_too_long, "seqlng Over : divid"));
            out += (negative(x) != (qsign == '-')) ? '-' : '+';
            out += body(x);
            out += '/';
            out += divisor;
        }
        seqtext::drop_blanks(out);
        a = std::move(out);
        return SymCode{static_cast<int>(a.size())};
    } catch (const std::bad_alloc&) {
        return report_alloc_failure(e, "DIVID");
    }
}

SymCode sinvrt(Engine& e, std::string& seq, int capacity) {
    try {
        const size_t len = seq.size();
        TermArray t;
        const SymCode n = getstrm(e, seq, t, term_count_for(len), static_cast<int>(len) + 2);
        if (already_reported(n)) return n;
        if (count_of(n) <= 0) return sinvrt_no_term;
        seq.clear();
        for (auto& term : t) {
            if (term[0] == '+') {
                term[0] = '-';
            } else if (term[0] == '-') {
                term[0] = '+';
            } else {
                str_prepend(term, "-");
            }
            if (term.size() + seq.size() + 1 >= static_cast<size_t>(std::max(capacity, 0))) {
                return out_of_room(e, report_fail(e, sinvrt_too_long, "seq leng over : sinvrt"));
            }
            seq += term;
        }
        return n;
    } catch (const std::bad_alloc&) {
        return report_alloc_failure(e, "SINVRT");
    }
}

}  // namespace qv
