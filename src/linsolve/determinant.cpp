// SPDX-License-Identifier: GPL-3.0-or-later
// Cofactor expansion on text: a determinant is written as products of a
// bracketed coefficient and a minor marker "$c0:c1:..." (the struck columns,
// the column of row 0 first), and each pass expands every marker by one row.
#include <algorithm>
#include <charconv>
#include <limits>
#include <new>
#include <string_view>

#include "core/error_report.h"
#include "core/number_parse.h"
#include "core/numdchk.h"
#include "linsolve/linsolve.h"
#include "symbolic/seq_text.h"

namespace qv {

LinCode copy_mtrx(const StringMatrix& from, StringMatrix& to, int n) {
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            to[static_cast<size_t>(i)][static_cast<size_t>(j)] =
                from[static_cast<size_t>(i)][static_cast<size_t>(j)];
    return LinCode{0};
}

LinCode delcolm(Engine& e, StringMatrix& m, int n, int c) {
    if (c < 0 || c >= n) return report_fail(e, delcolm_bad_column, "del colm error");
    for (int i = 0; i < n; ++i)
        m[static_cast<size_t>(i)][static_cast<size_t>(c)].clear();
    return LinCode{0};
}

namespace {

// Where sdet writes: the text itself, or only its length when the caller
// already knows the text cannot be used and needs only to know whether the
// expansion would overflow.
struct Sink {
    std::string* text = nullptr;
    int64_t length = 0;
    void put(std::string_view s) {
        if (text) text->append(s);
        length += static_cast<int64_t>(s.size());
    }
};

// The places of the matrix's non-zero elements, for telling a minor that is
// zero whatever its elements are: one whose rows cannot each take a column of
// their own holding a non-zero element (no perfect matching). Such a minor's
// products would all be cleared as zeros later; left out, the text of a sparse
// system no longer grows with the products it does not have.
class ZeroPattern {
  public:
    ZeroPattern(const StringMatrix& m, int n) : n_(static_cast<size_t>(std::max(n, 0))) {
        nonzero_.assign(n_ * n_, 0);
        for (size_t i = 0; i < n_ && i < m.size(); ++i)
            for (size_t j = 0; j < n_ && j < m[i].size(); ++j) {
                const bool nz = !m[i][j].empty() && !zero_element(m[i][j]);
                nonzero_[i * n_ + j] = nz ? 1 : 0;
                if (!nz) sparse_ = true;
            }
    }
    bool sparse() const { return sparse_; }

    // Whether rows from..n-1 can be matched to the columns not in struck.
    bool regular(size_t from, const std::vector<char>& struck) const {
        match_.assign(n_, -1);
        for (size_t r = from; r < n_; ++r) {
            seen_.assign(n_, 0);
            if (!augment(r, struck)) return false;
        }
        return true;
    }

  private:
    bool augment(size_t r, const std::vector<char>& struck) const {
        for (size_t c = 0; c < n_; ++c) {
            if (struck[c] || !nonzero_[r * n_ + c] || seen_[c]) continue;
            seen_[c] = 1;
            if (match_[c] < 0 || augment(static_cast<size_t>(match_[c]), struck)) {
                match_[c] = static_cast<int>(r);
                return true;
            }
        }
        return false;
    }

    size_t n_;
    std::vector<char> nonzero_;
    bool sparse_ = false;
    mutable std::vector<int> match_;
    mutable std::vector<char> seen_;
};

// minor -> { sign "(" element ")" [ "*" marker ":" column ] }; with a pattern,
// a column whose minor is zero by its pattern gives no product
LinCode expand_row(Engine& e, const StringMatrix& work, int n, int d, std::string_view marker,
                   Sink& out, int64_t cap, const ZeroPattern* pattern = nullptr) {
    if (d < 0 || d >= n) return LinCode{0};
    const auto& row = work[static_cast<size_t>(d)];
    int filled = 0;
    for (int k = 0; k < n; ++k)
        if (!row[static_cast<size_t>(k)].empty()) ++filled;
    if (filled == 0) return LinCode{0};
    const bool last = filled == 1 && d == n - 1;

    // Every piece checked here is non-empty, so checking after the piece is
    // the same as checking after each of its characters.
    const int64_t limit = cap - 2;
    auto over = [&] { return out.length >= limit; };
    int p = 0;
    char digits[16];
    std::vector<char> struck;
    if (pattern && !last) {
        struck.assign(static_cast<size_t>(n), 0);
        for (int k = 0; k < n; ++k)
            struck[static_cast<size_t>(k)] = row[static_cast<size_t>(k)].empty() ? 1 : 0;
    }
    for (int k = 0; k < n; ++k) {
        const std::string& el = row[static_cast<size_t>(k)];
        if (el.empty()) continue;
        // the sign comes from the element's place among the columns left
        const int place = p++;
        if (zero_element(el)) continue;
        if (!struck.empty()) {
            struck[static_cast<size_t>(k)] = 1;
            const bool zero_minor = !pattern->regular(static_cast<size_t>(d) + 1, struck);
            struck[static_cast<size_t>(k)] = 0;
            if (zero_minor) continue;
        }
        if (over()) return report_fail(e, sdet_too_long, "small determinant length exceeds detlng");
        out.put(place % 2 == 0 ? "+(" : "-(");
        out.put(el);
        if (over()) return report_fail(e, sdet_too_long, "small determinant length exceeds detlng");
        out.put(")");
        if (last) break;
        out.put("*");
        out.put(marker);
        if (over()) return report_fail(e, sdet_too_long, "small determinant length exceeds detlng");
        out.put(":");
        const auto r = std::to_chars(digits, digits + sizeof digits, k);
        out.put(std::string_view(digits, static_cast<size_t>(r.ptr - digits)));
        if (over()) return report_fail(e, sdet_too_long, "small determinant length exceeds detlng");
    }
    return LinCode{
        static_cast<int>(std::min<int64_t>(out.length, std::numeric_limits<int>::max()))};
}

struct Marker {
    size_t pos;  // the '$'
    size_t end;  // the next '+', '-', ')' or the end of the text
};

// Reads the struck columns of a marker and strikes them in work. Returns the
// depth (number of indices) or smtrix_bad_marker for an index that is not a
// column.
LinCode strike(Engine& e, std::string_view marker, StringMatrix& work, int n,
               std::vector<int>& struck) {
    struck.clear();
    size_t i = 1;  // after the '$'
    while (true) {
        const size_t colon = marker.find(':', i);
        const std::string_view idx =
            marker.substr(i, colon == std::string_view::npos ? std::string_view::npos : colon - i);
        int c = -1;
        const auto r = std::from_chars(idx.data(), idx.data() + idx.size(), c);
        const bool ok = !idx.empty() && r.ec == std::errc() && r.ptr == idx.data() + idx.size() &&
                        c >= 0 && c < n;
        // more indices than rows would leave no row to expand along
        if (!ok || static_cast<int>(struck.size()) + 1 >= n) {
            return report_fail(e, smtrix_bad_marker,
                               colon == std::string_view::npos ? "Process Error : smtrix"
                                                               : "Process Error:smtrix");
        }
        if (failed(delcolm(e, work, n, c))) return smtrix_bad_marker;
        struck.push_back(c);
        if (colon == std::string_view::npos) break;
        i = colon + 1;
    }
    return LinCode{static_cast<int>(struck.size())};
}

}  // namespace

namespace {

// a x b, a + b saturating at the longest text: the bound only has to tell
// whether a system fits.
int64_t mul_sat(int64_t a, int64_t b) {
    int64_t r = 0;
    return __builtin_mul_overflow(a, b, &r) || r > det_text_most ? det_text_most : r;
}
int64_t add_sat(int64_t a, int64_t b) {
    return std::min(a + b, det_text_most);
}

// Terms of an element: the signs outside brackets, after its first character.
int64_t terms_in(std::string_view s) {
    int64_t n = 1;
    int depth = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '(') ++depth;
        if (s[i] == ')') --depth;
        if (i > 0 && depth == 0 && seqtext::is_sign(s[i]) && !seqtext::is_exponent_sign(s, i)) ++n;
    }
    return n;
}

}  // namespace

bool zero_element(const std::string& el) {
    const NumClass cls = numdchk(el);
    return (cls == num_integer || cls == num_real) && atof(el) == 0.0;
}

int64_t det_capacity(const StringMatrix& a, int n, const std::vector<std::string>& b) {
    return std::min(det_capacity_needed(a, n, b), det_capacity_most);
}

int64_t det_capacity_enlarged(int64_t l, int64_t needed) {
    return std::min(std::max(needed, l > det_text_most / 2 ? det_text_most : 2 * l), det_text_most);
}

int64_t det_capacity_needed(const StringMatrix& a, int n, const std::vector<std::string>& b) {
    if (n <= 0 || a.empty()) return 0;
    const size_t un = static_cast<size_t>(n);
    auto element = [&](size_t i, size_t j) -> std::string_view {
        return i < a.size() && j < a[i].size() ? std::string_view(a[i][j]) : std::string_view();
    };
    int64_t s = 0;
    for (size_t k = 0; k < un; ++k)
        s += static_cast<int64_t>(element(0, k).size());
    const int64_t nn = static_cast<int64_t>(n) * n * 6;
    const int64_t first_row = mul_sat(s / 2 + 1, nn);

    // Row i of a numerator holds a's elements or the right side b[i].
    const int64_t digits = static_cast<int64_t>(std::to_string(n).size()) + 1;
    int64_t written = 0;       // the nested text of the cofactor expansion
    int64_t products = 1;      // the terms of the full expansion
    int64_t product_len = 24;  // the length of one of them, with its coefficient
    int64_t minors = 1;        // minors at depth d: n (n-1) ... (n-d)
    for (size_t i = 0; i < un; ++i) {
        int64_t len = i < b.size() ? static_cast<int64_t>(b[i].size()) : 0;
        int64_t terms = i < b.size() ? terms_in(b[i]) : 1;
        for (size_t j = 0; j < un; ++j) {
            len = std::max(len, static_cast<int64_t>(element(i, j).size()));
            terms = std::max(terms, terms_in(element(i, j)));
        }
        minors = mul_sat(minors, n - static_cast<int64_t>(i));
        written = add_sat(written,
                          mul_sat(minors, len + 12 + 2 * (static_cast<int64_t>(i) + 1) * digits));
        products = mul_sat(products, terms);
        product_len = add_sat(product_len, len + 2);
    }
    products = mul_sat(products, minors);  // minors is n! now
    const int64_t expanded = mul_sat(products, product_len);
    const int64_t need = add_sat(mul_sat(add_sat(written, expanded), 2), 64);
    return std::max(first_row, need);
}

LinCode sdet(Engine& e, const StringMatrix& work, int n, int d, const std::string& marker,
             std::string& out, int64_t cap) {
    out.clear();
    Sink sink{&out, 0};
    return expand_row(e, work, n, d, marker, sink, cap);
}

LinCode smtrix(Engine& e, const StringMatrix& m, int n, std::string& det, int64_t l) {
    try {
        const size_t len = det.size();
        const size_t un = static_cast<size_t>(std::max(n, 0));

        // Marker scan.
        std::vector<Marker> markers;
        const size_t max_markers = len / 3 + 1;
        for (size_t i = det.find('$'); i != std::string::npos; i = det.find('$', i + 1)) {
            if (markers.size() >= max_markers)
                return report_fail(e, smtrix_markers_over, "DOL_SIZ Over : smtrix");
            size_t end = det.find_first_of("+-)", i);
            if (end == std::string::npos) end = len;
            if (static_cast<int64_t>(end - i) >= l + 1)
                return report_fail(e, smtrix_bad_marker, "dollng Over : smtrix");
            markers.push_back({i, end});
        }

        // Expansion of every marker. Once the expansions so far are longer
        // than the text may grow, the rebuild below is bound to stop before it
        // needs the rest: those are only measured, never kept.
        StringMatrix work(un, std::vector<std::string>(un));
        copy_mtrx(m, work, n);
        const ZeroPattern pattern(m, n);
        const ZeroPattern* zeros = pattern.sparse() ? &pattern : nullptr;
        std::vector<std::string> expansions(markers.size());
        std::vector<char> kept(markers.size(), 0);
        std::vector<int> struck;
        int64_t total = 0;
        for (size_t k = 0; k < markers.size(); ++k) {
            const std::string_view text =
                std::string_view(det).substr(markers[k].pos, markers[k].end - markers[k].pos);
            const LinCode depth = strike(e, text, work, n, struck);
            LinCode r{0};
            if (ok(depth)) {
                Sink sink;
                if (total < l) {
                    sink.text = &expansions[k];
                    kept[k] = 1;
                }
                r = expand_row(e, work, n, count_of(depth), text, sink, l + 1, zeros);
                total += sink.length;
            }
            // the work matrix is the matrix again for the next marker
            for (int c : struck)
                for (size_t i = 0; i < un; ++i)
                    work[i][static_cast<size_t>(c)] = m[i][static_cast<size_t>(c)];
            if (failed(depth) || failed(r)) return smtrix_bad_marker;
        }

        // Rebuild: each marker becomes "(" expansion ")", or "0" when empty.
        std::string out;
        size_t at = 0;
        auto copy = [&](size_t to, int64_t limit) {
            const bool any = to > at;
            out.append(det, at, to - at);
            at = to;
            return !(any && static_cast<int64_t>(out.size()) >= limit);
        };
        for (size_t k = 0; k < markers.size(); ++k) {
            if (!copy(markers[k].pos, l - 1))
                return report_fail(e, smtrix_too_long, "detbf detlng Over1 : smtrix");
            const std::string& x = expansions[k];
            if (!kept[k]) return report_fail(e, smtrix_too_long, "detbf detlng Over2 : smtrix");
            if (x.empty()) {
                out += '0';
            } else {
                out += '(';
                out += x;
                if (static_cast<int64_t>(out.size()) >= l - 1) {
                    return report_fail(e, smtrix_too_long, "detbf detlng Over2 : smtrix");
                }
                out += ')';
            }
            at = markers[k].end;
            // the closing brackets up to the next sign
            size_t stop = det.find_first_of("+-$", at);
            if (stop == std::string::npos) stop = len;
            if (!copy(stop, l))
                return report_fail(e, smtrix_too_long, "detbf detlng Over3 : smtrix");
        }
        if (!copy(len, l)) return report_fail(e, smtrix_too_long, "detbf detlng Over4 : smtrix");

        det.clear();
        for (size_t i = 0; i < out.size(); ++i) {
            if (out[i] == '+' && i > 0 && out[i - 1] == '(') continue;
            det += out[i];
        }
        return LinCode{static_cast<int>(det.size())};
    } catch (const std::bad_alloc&) {
        return report_alloc_failure(e, "SMTRIX");
    }
}

}  // namespace qv
