// SPDX-License-Identifier: GPL-3.0-or-later
// Helpers on statement texts: lengths in code page 932 units, argument lists, quotes.
#include "script/stmt_text.h"

#include <algorithm>

namespace qv {

int char_units(std::string_view text, size_t i) {
    const auto b = [&](size_t k) {
        return k < text.size() ? static_cast<unsigned char>(text[k]) : 0u;
    };
    const unsigned c = b(i);
    if (c < 0x80) return 1;
    if (is_utf8_continuation(text[i])) return 0;
    // Half-width katakana U+FF61..U+FF9F: EF BD A1..BF and EF BE 80..9F.
    if (c == 0xEF) {
        const unsigned c1 = b(i + 1), c2 = b(i + 2);
        if ((c1 == 0xBD && c2 >= 0xA1 && c2 <= 0xBF) || (c1 == 0xBE && c2 >= 0x80 && c2 <= 0x9F))
            return 1;
    }
    return 2;
}

size_t text_units(std::string_view text) {
    size_t n = 0;
    for (size_t i = 0; i < text.size(); ++i)
        n += static_cast<size_t>(char_units(text, i));
    return n;
}

bool keyword_starts_word(std::string_view text, size_t pos) {
    return pos == 0 || (pos <= text.size() && is_blank(text[pos - 1]));
}

size_t matching_bracket(std::string_view text, size_t open) {
    // A quote that is never closed opens no string, and neither does any
    // quote after it: from there on the text is plain (see find_unquoted).
    return matching_close(text, open, [](std::string_view t, size_t i) {
        if (t[i] != '"') return i;
        return closing_quote(t, i);
    });
}

void blank_out(std::string& text, size_t from, size_t to) {
    for (size_t i = from; i < to && i < text.size(); ++i)
        text[i] = ' ';
}

size_t closing_quote(std::string_view text, size_t open) {
    for (size_t i = open + 1; i < text.size(); ++i) {
        if (text[i] == '\\') {
            ++i;
        } else if (text[i] == '"') {
            return i + 1;
        }
    }
    return std::string_view::npos;
}

size_t skip_quoted(std::string_view text, size_t i) {
    if (i >= text.size() || text[i] != '"') return i;
    const size_t end = closing_quote(text, i);
    return end == std::string_view::npos ? i : end;
}

size_t find_unquoted(std::string_view text, std::string_view needle, size_t from) {
    constexpr size_t npos = std::string_view::npos;
    if (needle.empty()) return from <= text.size() ? from : npos;
    // Whole-text searches (memchr speed) for the needle and the next quote; a
    // string is skipped only when the occurrence lies at or after its opening
    // quote, and the needle is searched again only when it lay inside it.
    size_t f = text.find(needle, from);
    size_t i = 0;  // outside strings from here on
    while (f != npos) {
        const size_t q = text.find('"', i);
        if (q == npos || f < q) return f;
        const size_t end = closing_quote(text, q);
        if (end == npos) return f;  // an open quote: the rest is plain text
        i = end;
        if (f < end) f = text.find(needle, std::max(end, from));
    }
    return npos;
}

bool holds_end_mark(std::string_view text) {
    return find_unquoted(text, "end-of-seq") != std::string_view::npos ||
           find_unquoted(text, "END-OF-SEQ") != std::string_view::npos;
}

std::vector<std::string_view> split_top_level(std::string_view text, char sep) {
    std::vector<std::string_view> pieces;
    int depth = 0;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') {
            const size_t end = closing_quote(text, i);
            if (end == std::string_view::npos) break;
            i = end - 1;
        } else if (c == '(' || c == '[') {
            ++depth;
        } else if ((c == ')' || c == ']') && depth > 0) {
            --depth;
        } else if (c == sep && depth == 0) {
            pieces.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    pieces.push_back(text.substr(start));
    return pieces;
}

bool take_call_args(std::string& text, size_t pos, size_t open, std::string& args) {
    const auto inner = split_top_level(std::string_view(text).substr(open), ')');
    if (inner.size() < 2) return false;
    args.assign(inner[0]);
    blank_out(text, pos, open + args.size() + 1);
    return true;
}

}  // namespace qv
