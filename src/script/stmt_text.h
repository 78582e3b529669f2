// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace qv {

// Lengths of statement texts are limited in the units the expression data has
// in its files (code page 932): one for ASCII and half-width katakana, two for
// every other character. A UTF-8 text is measured so, and its byte at i adds
// char_units(text, i) (0 for the continuation bytes of a character).
int char_units(std::string_view text, size_t i);
size_t text_units(std::string_view text);

inline bool is_blank(char c) {
    return c == ' ' || c == '\t';
}

// The keyword rule of the statements: a keyword stands at the start of the
// working text or right after a blank or a TAB.
bool keyword_starts_word(std::string_view text, size_t pos);

// The index of the ')' that closes the '(' at open (nested brackets counted),
// or npos.
size_t matching_bracket(std::string_view text, size_t open);

// Overwrites text[from, to) with blanks: a parser consumes what it has read.
void blank_out(std::string& text, size_t from, size_t to);

// text without its blanks and TABs.
std::string without_blanks(std::string_view text);

}  // namespace qv
