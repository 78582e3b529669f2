// SPDX-License-Identifier: GPL-3.0-or-later
// Splitting seqs into terms and terms into coefficient and rest.
#include <algorithm>
#include <new>

#include "core/calcd.h"
#include "core/error_report.h"
#include "core/number_parse.h"
#include "core/numdchk.h"
#include "core/text_util.h"
#include "symbolic/coef_arith.h"
#include "symbolic/seq_text.h"
#include "symbolic/term_form.h"

namespace qv {

using seqtext::is_exponent_sign;
using seqtext::is_sign;

// seq -> term { ("+"|"-") term } at bracket depth 0
SymCode getstrm(Engine& e, std::string& text, TermArray& strm, int n, int s) {
    try {
        if (text.empty() || (seqtext::drop_blanks(text), text.empty())) {
            strm.clear();
            return SymCode{0};
        }

        // Brackets opened after the first character hide their signs from the
        // term boundaries (a bracket at the first character does not). The
        // term buffers of an earlier split are written over, not made anew.
        const size_t max_terms = n < 0 ? 0 : static_cast<size_t>(n);
        const size_t size = s < 0 ? 0 : static_cast<size_t>(s);
        size_t count = 0;
        auto put = [&](size_t from, size_t len) {
            if (count < strm.size()) {
                strm[count].assign(text, from, len);
            } else {
                strm.emplace_back(text, from, len);
            }
            ++count;
        };
        size_t start = 0;
        int depth = 0;
        for (size_t i = 1; i < text.size(); ++i) {
            const char c = text[i];
            if (c == '(') {
                ++depth;
                continue;
            }
            if (depth > 0) {
                if (c == ')') --depth;
                continue;
            }
            if (!is_sign(c) || is_exponent_sign(text, i)) continue;
            const size_t len = i - start;
            if (len + 1 >= size || count >= max_terms) {
                strm.resize(count);
                return out_of_room(e, len + 1 >= size ? strm_too_long : strm_too_many);
            }
            put(start, len);
            start = i;
        }
        if (text.size() - start >= size || count >= max_terms) {
            strm.resize(count);
            return out_of_room(e, text.size() - start >= size ? strm_too_long : strm_too_many);
        }
        put(start, std::string::npos);
        strm.resize(count);

        if (strm.size() == 1 && !is_sign(strm[0][0])) strm[0].insert(0, 1, '+');
        return SymCode{static_cast<int>(strm.size())};
    } catch (const std::bad_alloc&) {
        return report_alloc_failure(e, "GETSTRM");
    }
}

namespace {

SymCode ndlng_over(Engine& e) {
    return report_fail(e, cnum_too_long, "NDLNG Over:getcnum");
}

// A run of decimal integers joined by '*' (the first one signed), as an
// expanded product writes its coefficients: their exact product k, as coef_md
// computes it. False for anything else.
bool plain_integer_product(std::string_view run, mpz_class& k) {
    size_t i = 0;
    bool negative = false;
    if (!run.empty() && is_sign(run[0])) {
        negative = run[0] == '-';
        i = 1;
    }
    mpz_class factor;
    bool first = true;
    while (true) {
        const size_t end = std::min(run.find('*', i), run.size());
        const std::string_view digits = run.substr(i, end - i);
        if (digits.empty() || !is_digit(digits[0]) || !read_integer(digits, factor)) return false;
        if (first) {
            k = factor;
            first = false;
        } else {
            k *= factor;
        }
        if (end == run.size()) break;
        i = end + 1;
    }
    if (negative) k = -k;
    return true;
}

}  // namespace

SymCode getcnum(Engine& e, std::string& term, std::string& num, std::string& rest, int size,
                mpz_class& ival, double& dval) {
    try {
        num.clear();
        rest.clear();
        ival = 0;
        dval = 0.0;
        const size_t limit = size < 0 ? 0 : static_cast<size_t>(size);
        long long sign = 1;
        size_t p = 0;
        if (!term.empty() && is_sign(term[0])) {
            sign = term[0] == '-' ? -1 : 1;
            p = 1;
        }

        // The leading run of numeric factors (the sign belongs to the first).
        size_t run_end = std::string::npos;
        bool all_numbers = false;
        if (p < term.size() && is_digit(term[p])) {
            size_t pos = 0;
            while (true) {
                const size_t sep = term.find_first_of("*/", pos);
                const size_t end = sep == std::string::npos ? term.size() : sep;
                if (numdchk(std::string_view(term).substr(pos, end - pos)) <= num_other) break;
                run_end = end;
                if (sep == std::string::npos) {
                    all_numbers = true;
                    break;
                }
                pos = sep + 1;
            }
        }

        if (run_end == std::string::npos) {
            // No numeric coefficient (also for 2a, which the engine never
            // writes): the coefficient is the sign alone.
            ival = static_cast<long>(sign);
            rest = "*";
            rest.append(term, p);
            if (rest.size() >= limit) return ndlng_over(e);
            return cnum_integer;
        }

        std::string value;
        if (all_numbers) {
            const CalcCode r = coef_md(e, term, value);
            if (failed(r)) return report_fail(e, cnum_invalid, "invalid num coef 2 : getcnum");
            if (value.empty() || !is_sign(value[0])) value.insert(0, 1, '+');
            term = value;
            return cnum_number;
        }

        num.assign(term, 0, run_end);
        if (num.size() >= limit) return ndlng_over(e);
        rest.assign(term, run_end);
        if (plain_integer_product(num, ival)) {
            if (rest.size() >= limit) return ndlng_over(e);
            return cnum_integer;
        }
        const CalcCode r = coef_md(e, num, value);
        if (failed(r)) return report_fail(e, cnum_invalid, "invalid num coef: getcnum");
        rest.assign(term, run_end);
        if (rest.size() >= limit) return ndlng_over(e);
        if (r == md_integer && read_integer(value, ival)) return cnum_integer;
        dval = atof(value);
        return cnum_real;
    } catch (const std::bad_alloc&) {
        return report_alloc_failure(e, "GETCNUM");
    }
}

SymCode split_seq(Engine& e, std::string& seq, TermArray& strm) {
    const size_t bufsize = std::max(seq.size() + 1, static_cast<size_t>(e.settings.algbf_lng));
    return getstrm(e, seq, strm, term_count_for(seq.size()), static_cast<int>(bufsize));
}

}  // namespace qv
