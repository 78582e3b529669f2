// SPDX-License-Identifier: GPL-3.0-or-later
// Text helpers of the symbolic routines: brackets, exponent signs, whole names.
#include "symbolic/seq_text.h"

#include <cstring>

#include "core/text_util.h"

namespace qv::seqtext {

void drop_blanks(std::string& t) {
    if (std::memchr(t.data(), ' ', t.size()) != nullptr ||
        std::memchr(t.data(), '\t', t.size()) != nullptr) {
        delsp_f(t);
    }
}

bool is_exponent_sign(std::string_view t, size_t pos) {
    if (pos < 1 || (t[pos - 1] != 'e' && t[pos - 1] != 'E')) return false;
    size_t j = pos - 1;
    size_t digits = 0;
    while (j > 0 && is_digit(t[j - 1])) {
        --j;
        ++digits;
    }
    // A lone name e or E before a sign is a name, not a mantissa.
    if (digits == 0) return false;
    return j == 0 || one_of(t[j - 1], "(*+-./");
}

void factor_views(std::string_view term, std::vector<std::string_view>& out) {
    out.clear();
    int round = 0, square = 0;
    size_t start = 0;
    for (size_t i = 0; i < term.size(); ++i) {
        const char c = term[i];
        if (c == '(') {
            ++round;
        } else if (c == ')') {
            --round;
        } else if (c == '[') {
            ++square;
        } else if (c == ']') {
            --square;
        } else if (c == '*' && i > 0 && round <= 0 && square <= 0) {
            out.push_back(term.substr(start, i - start));
            start = i;
        }
    }
    out.push_back(term.substr(start));
}

std::vector<std::string> split_factors(std::string_view term) {
    std::vector<std::string_view> views;
    factor_views(term, views);
    return {views.begin(), views.end()};
}

size_t find_name(std::string_view t, std::string_view name, size_t from) {
    if (name.empty()) return std::string_view::npos;
    for (size_t p = t.find(name, from); p != std::string_view::npos; p = t.find(name, p + 1)) {
        const size_t end = p + name.size();
        if (p > 0 && (is_name_char(t[p - 1]) || t[p - 1] == '.')) continue;
        if (end < t.size()) {
            const char c = t[end];
            if (is_name_char(c) || c == '(') continue;
            if (c == '[' && name.back() != ']') continue;
        }
        return p;
    }
    return std::string_view::npos;
}

size_t find_at_depth0(std::string_view t, std::string_view pat, std::string_view delims) {
    if (pat.empty()) return std::string_view::npos;
    int depth = 0;
    for (size_t i = 0; i < t.size(); ++i) {
        const char c = t[i];
        if (depth == 0 && t.compare(i, pat.size(), pat) == 0) {
            const size_t end = i + pat.size();
            if (end == t.size() || one_of(t[end], delims)) return i;
        }
        if (c == '(' || c == '[') {
            ++depth;
        } else if (c == ')' || c == ']') {
            --depth;
        }
    }
    return std::string_view::npos;
}

}  // namespace qv::seqtext
