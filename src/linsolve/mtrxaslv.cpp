// SPDX-License-Identifier: GPL-3.0-or-later
// Cramer's rule on text: det(A) and det(A_j) written out by cofactor expansion,
// cleared of zeros, expanded into term form and reduced by common factors.
#include <algorithm>
#include <new>
#include <optional>
#include <string_view>

#include "core/error_report.h"
#include "linsolve/linsolve.h"
#include "symbolic/expand.h"
#include "symbolic/normal_form.h"

namespace qv {

namespace {

int fail(Engine& e, const char* text, int code) {
    report_error(e, report_kind_error, text);
    return code;
}

// A memory failure keeps its code; every other failure of a step becomes
// the step's code.
int pass_as(int r, int code) {
    return r == code_alloc_failure ? r : code;
}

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
int first_level(Engine& e, const std::vector<std::string>& row0, int n, int64_t l,
                const LevelMessages& msg, std::string& out) {
    out.assign(1, '(');
    // pieces are checked as a whole: the same as after each of their characters
    auto over = [&](std::string_view piece, int64_t limit) {
        out.append(piece);
        return !piece.empty() && static_cast<int64_t>(out.size()) >= limit;
    };
    if (over(row0[0], l - 5)) return fail(e, msg.first, -1);
    out += ")*$0";
    for (int k = 1; k < n; ++k) {
        const std::string& el = row0[static_cast<size_t>(k)];
        if (el.empty()) return fail(e, msg.empty, -2);
        if (zero_element(el)) continue;
        out += k % 2 == 0 ? "+(" : "-(";
        if (over(el, l - 5)) return fail(e, msg.later, -1);
        out += ")*$";
        if (over(std::to_string(k), l - 4)) return fail(e, msg.digits, -1);
    }
    return static_cast<int>(out.size());
}

// The full expansion of the determinant of m: the first level, then n - 1
// passes. Returns 0 or the failing step's code.
int write_out(Engine& e, const StringMatrix& m, int n, int64_t l, const LevelMessages& msg,
              std::string& det) {
    if (int r = first_level(e, m[0], n, l, msg, det); r < 0) return r;
    for (int pass = 1; pass < n; ++pass) {
        const int r = smtrix(e, m, n, det, l);
        if (r < 0) return pass_as(r, -2);
    }
    return 0;
}

// del0trm takes a sum of zero products away entirely ("(a)*0-(b)*0" leaves
// nothing); that determinant is 0, not a missing expression.
int clear_zeros(Engine& e, std::string& det) {
    const int r = del0trm(e, det);
    if (r >= 0 && det.empty()) det.assign(1, '0');
    return r;
}

}  // namespace

int mtrxaslv(Engine& e, const StringMatrix& a, int n, const std::vector<std::string>& b,
             const std::vector<std::string>& names) {
    try {
        if (n <= 0) return 0;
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
            return 1;
        }

        const int64_t l = det_capacity(am, n, bv);
        const int size = static_cast<int>(l);
        std::string den;
        if (int r = write_out(e, am, n, l, denominator_messages, den); r < 0) return r;

        StringMatrix m = am;
        std::string num;
        // det(A) cleared and expanded: the same for every variable, so made
        // once, in the order of the first variable's steps
        std::optional<std::string> reduced;
        for (size_t j = 0; j < un; ++j) {
            // column j holds the right sides; an element is as long as its text
            for (size_t i = 0; i < un; ++i) {
                if (j > 0) m[i][j - 1] = am[i][j - 1];
                m[i][j] = bv[i];
            }
            if (int r = write_out(e, m, n, l, numerator_messages, num); r < 0) return r;

            // every variable starts from the same unreduced det(A)
            std::string d = reduced ? *reduced : den;
            if (int r = clear_zeros(e, num); r < 0) return pass_as(r, -3);
            if (!reduced) {
                if (int r = clear_zeros(e, d); r < 0) return pass_as(r, -3);
            }
            if (int r = expand(e, num, size); r < 0) return pass_as(r, -4);
            if (!reduced) {
                if (int r = expand(e, d, size); r < 0) return pass_as(r, -4);
                reduced = d;
            }
            if (d == "+0" || d == "0") {
                return fail(e, "式が足りません（独立でない式があります）", 0);
            }
            if (int r = delcomv(e, num, d); r < 0) return pass_as(r, -1);
            emit(j, num, d);
        }
        return 0;
    } catch (const std::bad_alloc&) {
        return report_alloc_failure(e, "MTRXASLV");
    }
}

}  // namespace qv
