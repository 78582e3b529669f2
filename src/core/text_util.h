// SPDX-License-Identifier: GPL-3.0-or-later
// Text helpers shared by every layer: blanks, searches, brackets, UTF-8 characters.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qv {

// --- Characters

inline bool is_digit(char c) {
    return c >= '0' && c <= '9';
}
inline bool is_alpha(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
inline bool is_alnum(char c) {
    return is_digit(c) || is_alpha(c);
}
inline bool is_name_char(char c) {
    return is_alnum(c) || c == '_';
}

// --- Blanks and line ends

inline bool is_blank(char c) {
    return c == ' ' || c == '\t';
}

// Removes every blank and tab in place; returns the new length.
int delsp_f(std::string& text);

// text without its blanks and tabs.
std::string without_blanks(std::string_view text);

// Tabs become blanks and every run of blanks one blank; returns the new length.
int sqz_blank(std::string& text);

// Removes every CR and LF in place: a selection of several lines as one text.
void drop_line_ends(std::string& text);

// --- Searches

// Index of the first occurrence of pat in buf, or srch_none (also for an empty
// pat).
inline constexpr int srch_none = -1;
int srchstr(std::string_view buf, std::string_view pat);

// As srchstr, searching from start; the index is absolute.
int srchstr_at(std::string_view buf, size_t start, std::string_view pat);

// First occurrence of pat that ends the text or is followed by one of delims.
int srch_delim(std::string_view text, std::string_view pat, std::string_view delims);

void str_prepend(std::string& text, std::string_view front);

// The pieces of text between its seps: "a,,b" gives "a", "" and "b"; a text
// without sep is one piece, an empty text one empty piece.
std::vector<std::string_view> split_at(std::string_view text, char sep);

// --- Brackets

// The index of the bracket that closes the one at open: the ']' of a '['
// there, else the ')' of the first '(' from open on. Nested brackets of that
// kind are counted, the other kind is not. skip, when given, is asked at every
// index: it returns the index past a piece that hides its brackets there, i
// when no piece starts at i, npos when none starts at i or after it (it is not
// asked again). npos when the bracket is never closed.
using SkipPiece = size_t (*)(std::string_view text, size_t i);
size_t matching_close(std::string_view text, size_t open, SkipPiece skip = nullptr);

// Removes redundant round brackets in place; returns 0.
int del_bracket(std::string& text);

// --- UTF-8

// A continuation byte belongs to the character its lead byte starts.
inline bool is_utf8_continuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// The length in bytes of the well-formed UTF-8 character at pos (1 for ASCII),
// or 0 when none starts there: a continuation byte, a byte that leads nothing,
// an overlong form, a surrogate, a code point past U+10FFFF, a sequence cut
// short, or pos at the end.
size_t utf8_char_length(std::string_view text, size_t pos);

// The number of characters of a UTF-8 text: its bytes other than continuation bytes.
size_t utf8_char_count(std::string_view text);

// The first n characters of a UTF-8 text (a character is never cut in two).
std::string utf8_prefix(std::string_view text, size_t n);

}  // namespace qv
