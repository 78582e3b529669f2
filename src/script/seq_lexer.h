// SPDX-License-Identifier: GPL-3.0-or-later
// Spans of one line of expression data classified by the reader's own rules,
// so that an editor colours exactly what a run reads and what it skips.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "core/engine.h"

namespace qv {

enum class SeqSpanKind {
    comment,  // from the line's first "#" outside quoted texts on (get_stmt cuts it off)
    unread,   // after the line's first complete statement: never read
    keyword,  // a statement keyword where the analysis takes it as one
    label,    // "name:" at the start of a statement
    string,   // a quoted text
    number,   // a number (in a parameter value also with its unit suffix)
};

// A run of bytes of the line.
struct SeqSpan {
    size_t start = 0;
    size_t length = 0;
    SeqSpanKind kind = SeqSpanKind::comment;
    bool operator==(const SeqSpan&) const = default;
};

// What the reader carries from one physical line to the next: a statement
// that has not ended yet, with its bracket and brace depths.
struct SeqLineState {
    bool open = false;     // a statement has begun and goes on
    bool started = false;  // it has non-blank text already
    int paren = 0;
    int brace = 0;
    int blk = 0;
    bool operator==(const SeqLineState&) const = default;
};

// One physical line as get_stmt reads it, given the state the previous line
// left (updated for the next one). The statement part is cut with cut_stmt
// itself. Spans are in line order and do not overlap; the plain expression
// text has no span.
std::vector<SeqSpan> classify_seq_line(Engine& e, std::string_view line, SeqLineState& state);

// The expression box as the single calculation reads it: the text after the
// first ";" is not computed.
std::vector<SeqSpan> classify_expr_box(std::string_view text);

// A line of the parameter area: the value when get_pv reads it as a number
// (calcss: a unit suffix, or two numbers joined by one "*" or "/").
std::vector<SeqSpan> classify_param_line(std::string_view line);

// True when the line holds statement text that a run reads (not only blanks
// or a comment), given the state before it.
bool seq_line_has_statement(Engine& e, std::string_view line, const SeqLineState& state);

}  // namespace qv
