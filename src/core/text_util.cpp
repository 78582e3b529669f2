// SPDX-License-Identifier: GPL-3.0-or-later
// Text helpers shared by every layer: blanks, searches, brackets.
#include "core/text_util.h"

#include <algorithm>

namespace qv {

int delsp_f(std::string& text) {
    std::erase_if(text, is_blank);
    return static_cast<int>(text.size());
}

std::string without_blanks(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text)
        if (!is_blank(c)) out += c;
    return out;
}

int sqz_blank(std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == '\t') c = ' ';
        if (c == ' ' && (out.empty() || out.back() == ' ')) continue;
        out.push_back(c);
    }
    text = std::move(out);
    return static_cast<int>(text.size());
}

void drop_line_ends(std::string& text) {
    std::erase_if(text, [](char c) { return c == '\n' || c == '\r'; });
}

int srchstr(std::string_view buf, std::string_view pat) {
    return srchstr_at(buf, 0, pat);
}

int srchstr_at(std::string_view buf, size_t start, std::string_view pat) {
    if (pat.empty() || start > buf.size() || buf.size() - start < pat.size()) return srch_none;
    const size_t p = buf.find(pat, start);
    return p == std::string_view::npos ? srch_none : static_cast<int>(p);
}

int srch_delim(std::string_view text, std::string_view pat, std::string_view delims) {
    if (text.empty() || pat.empty()) return srch_none;
    size_t from = 0;
    while (true) {
        const size_t p = text.find(pat, from);
        if (p == std::string_view::npos) return srch_none;
        const size_t end = p + pat.size();
        if (end == text.size() || delims.find(text[end]) != std::string_view::npos) {
            return static_cast<int>(p);
        }
        from = end;
    }
}

void str_prepend(std::string& text, std::string_view front) {
    text.insert(0, front);
}

size_t matching_close(std::string_view text, size_t open, SkipPiece skip) {
    const bool square = open < text.size() && text[open] == '[';
    const char o = square ? '[' : '(';
    const char c = square ? ']' : ')';
    int depth = 0;
    for (size_t i = open; i < text.size(); ++i) {
        if (skip) {
            const size_t past = skip(text, i);
            if (past == std::string_view::npos) {
                skip = nullptr;
            } else if (past != i) {
                i = past - 1;
                continue;
            }
        }
        if (text[i] == o) {
            ++depth;
        } else if (text[i] == c && --depth == 0) {
            return i;
        }
    }
    return std::string_view::npos;
}

}  // namespace qv
