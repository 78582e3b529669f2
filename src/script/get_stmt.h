// SPDX-License-Identifier: GPL-3.0-or-later
// get_stmt and cut_stmt: reading statements, and their result codes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/engine.h"
#include "core/result_codes.h"

namespace qv {

// Results of cut_stmt.
inline constexpr StmtCode cut_done{1};               // a statement was completed
inline constexpr StmtCode cut_ran_out{0};            // the source ended first (or was empty)
inline constexpr StmtCode cut_at_end{-1};            // the index was already at or past the end
inline constexpr StmtCode cut_brace_in_bracket{-2};  // '{' or '}' inside parentheses
inline constexpr StmtCode cut_overflow{-3};          // the output would pass its size
inline constexpr StmtCode cut_semicolon{-4};  // ';' inside parentheses outside a for() header

// The data or a block body ends inside a statement: no ';' after its text, or
// a block never closed. Skipping it would end the run as if all had run.
inline constexpr StmtCode code_unterminated{-24};
inline constexpr const char* stmt_message_unterminated = "文が ; または } で終わっていません";

// Which ';' ends what cut_stmt copies.
enum class CutMode {
    Statement,  // a ';' outside every block: a whole statement, blocks and all
    Piece,      // every ';' outside parentheses, inside a block too
};

// One call of cut_stmt: what it reads, and the state it carries to the next.
struct StmtCut {
    std::string_view src;
    size_t idx = 0;  // where copying starts; moves past where it stopped
    int size = 0;    // out holds at most size - 1 units
    CutMode mode = CutMode::Statement;
    int paren = 0;  // running bracket depth
    int brace = 0;  // running brace depth
    int blk = 0;    // becomes 1 when a brace is met
    std::string out;
};

// Copies one statement of cut.src, from cut.idx on, into cut.out (without its
// terminating ';' or '}'). Returns one of the cut_ results.
StmtCode cut_stmt(Engine& e, StmtCut& cut);

// Results of get_stmt besides a statement's length and code_unterminated.
inline constexpr StmtCode get_end_of_data{-1};
// A line or statement too long, or unreadable (reported).
inline constexpr StmtCode get_unreadable{-2};
inline constexpr StmtCode get_unpaired{-20};  // unpaired brackets (reported)

// Reads the next statement of e.run.seq_text from rd_pos into stmt_buf, line
// by line (each line counted in line_no and shown in the status bar; "#"
// starts a comment; quoted strings are opaque; LF, CR LF or a lone CR end a
// line; a UTF-8 byte-order mark at the start is skipped). Returns its length
// as its count (0 for an empty statement), get_end_of_data (run_mode, line_no and rd_pos
// become 0), get_unreadable for a line or statement longer than size or
// unreadable, get_unpaired for unpaired brackets, code_unterminated (reported)
// when the data ends inside a statement. shown, when given, gets every status
// text it shows, in order.
StmtCode get_stmt(Engine& e, int& rd_pos, std::string& stmt_buf, int size, int& blk_flag,
                  std::vector<std::string>* shown = nullptr);

}  // namespace qv
