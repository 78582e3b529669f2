// SPDX-License-Identifier: GPL-3.0-or-later
// Helpers on statement texts shared by the statement parsers.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/result_codes.h"
#include "core/text_util.h"

namespace qv {

// Lengths of statement texts are limited in the units the expression data has
// in its files (code page 932): one for ASCII and half-width katakana, two for
// every other character. A UTF-8 text is measured so, and its byte at i adds
// char_units(text, i) (0 for the continuation bytes of a character).
int char_units(std::string_view text, size_t i);
size_t text_units(std::string_view text);

// The mode anlys_syn and the parsers of block statements take: a plain
// statement, or one that holds a brace block (the blk of get_stmt and cut_stmt).
enum class StmtMode : int { plain, block };
inline StmtMode stmt_mode(int blk) {
    return blk ? StmtMode::block : StmtMode::plain;
}

// The keyword rule of the statements: a keyword stands at the start of the
// working text or right after a blank or a TAB.
bool keyword_starts_word(std::string_view text, size_t pos);

// What every statement parser returns when its keyword breaks that rule (it
// stands inside a longer name).
inline constexpr StmtCode anl_inside_word{-1};

// The index of the ')' that closes the '(' at open (nested brackets counted,
// brackets inside quoted strings not), or npos.
size_t matching_bracket(std::string_view text, size_t open);

// Overwrites text[from, to) with blanks: a parser consumes what it has read.
void blank_out(std::string& text, size_t from, size_t to);

// The index just past the '"' that closes the string opening at text[open],
// or npos when the string is not closed. A backslash escapes the next byte,
// so "a\"b" is one string.
size_t closing_quote(std::string_view text, size_t open);

// Quoted strings are opaque to the searches of the statement reader: keywords,
// labels, comments, statement ends and the end mark are found only outside
// them. A '"' that is never closed opens no string (the text from there on is
// searched as it stands), so a stray quote changes nothing.
//
// The index just past the string that opens at text[i], or i when text[i]
// opens none.
size_t skip_quoted(std::string_view text, size_t i);

// The first needle in text at or after from that starts outside quoted
// strings, or npos.
size_t find_unquoted(std::string_view text, std::string_view needle, size_t from = 0);

// Whether text holds the end mark "end-of-seq" or "END-OF-SEQ" outside quoted
// strings: the line that ends the expression data of a .SEQ file, and a
// statement that is never run.
bool holds_end_mark(std::string_view text);

// text cut at every sep that stands outside brackets and outside double
// quotes: "i, POW(i,2)" gives "i" and " POW(i,2)". Blanks are kept; an empty
// text gives one empty piece.
std::vector<std::string_view> split_top_level(std::string_view text, char sep);

// The arguments of the call at pos whose '(' stands right before open: the text
// up to the first ')' outside brackets and quoted strings (read() and write()
// take theirs so). The call, from its keyword to that ')', is blanked in text.
// False, with text as it was, when no ')' ends it.
bool take_call_args(std::string& text, size_t pos, size_t open, std::string& args);

}  // namespace qv
