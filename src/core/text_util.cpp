// SPDX-License-Identifier: GPL-3.0-or-later
// Text helpers shared by every layer: blanks, searches, brackets, UTF-8 characters.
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

std::vector<std::string_view> split_at(std::string_view text, char sep) {
    std::vector<std::string_view> pieces;
    while (true) {
        const size_t at = text.find(sep);
        pieces.push_back(text.substr(0, at));
        if (at == std::string_view::npos) return pieces;
        text.remove_prefix(at + 1);
    }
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

size_t utf8_char_length(std::string_view text, size_t pos) {
    if (pos >= text.size()) return 0;
    auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char b = byte(pos);
    if (b < 0x80) return 1;
    // The range of the second byte excludes the overlong forms, the
    // surrogates and what lies past U+10FFFF; later bytes are 80..BF.
    size_t len = 0;
    unsigned char lo = 0x80, hi = 0xBF;
    if (b >= 0xC2 && b <= 0xDF) {
        len = 2;
    } else if (b >= 0xE0 && b <= 0xEF) {
        len = 3;
        if (b == 0xE0) lo = 0xA0;
        if (b == 0xED) hi = 0x9F;
    } else if (b >= 0xF0 && b <= 0xF4) {
        len = 4;
        if (b == 0xF0) lo = 0x90;
        if (b == 0xF4) hi = 0x8F;
    } else {
        return 0;
    }
    if (text.size() - pos < len) return 0;
    for (size_t i = 1; i < len; ++i) {
        const unsigned char c = byte(pos + i);
        if (c < (i == 1 ? lo : 0x80) || c > (i == 1 ? hi : 0xBF)) return 0;
    }
    return len;
}

size_t utf8_char_count(std::string_view text) {
    return static_cast<size_t>(
        std::count_if(text.begin(), text.end(), [](char b) { return !is_utf8_continuation(b); }));
}

std::string utf8_prefix(std::string_view text, size_t n) {
    size_t i = 0;
    size_t chars = 0;
    while (i < text.size() && chars < n) {
        ++i;
        while (i < text.size() && is_utf8_continuation(text[i]))
            ++i;
        ++chars;
    }
    return std::string(text.substr(0, i));
}

}  // namespace qv
