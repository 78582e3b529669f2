// SPDX-License-Identifier: GPL-3.0-or-later
// The resolution table: rows of slots an expression is split into, and solved.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/engine.h"
#include "core/result_codes.h"

namespace qv {

// The evaluation form of one expression: rows of a left and a right slot, each
// slot four header bytes followed by its operand text. A slot never written is
// empty and reads as NUL bytes. Row 0 is the root; children follow their parent.
//
// solved writes every row; deliver_value (for calcd and expand) retypes the
// slot a computed value goes to. Every reader (calcd, CalcPlan, fncval,
// fncname, reg_para, expand) takes a row through decode_row (table_row.h):
// the bytes below are read there and by solved alone.
//
// Left slot header:
//   0  type (below)
//   1  parent link: '0' + the parent's row index in one byte; '/' (-1) for
//      the root of a table of rows, ' ' (also negative) in a one-operand table
//   2  side: '0' when the row's value is its parent's left operand, '1' when
//      it is the right one; ' ' in a one-operand table
//   3  the rest of a parent link past one byte, ' ' + its multiples of 256:
//      ' ' in every table of up to 209 rows (see parent_link)
// Right slot header:
//   0  state: ' ' waiting to be split, '%' taken up, NUL never written (the
//      root of a one-operand table)
//   1  type (below)
//   2  the operator ('+', '-', '*', '/', '%', and the ones calcd refuses); on
//      a function row the argument count as a binary byte (1..5); on an
//      argument-link row '0' + the argument's position
//   3  ' ', read by none
//
// Type bytes:
//   ' '  not typed: the operand was split into rows of its own and its value
//        is still to be delivered (it then becomes '!')
//   '!'  a number: a literal written by solved, or a value delivered
//   '#'  a parameter name: reg_para registers it, calcd reads its value
//   '@'  a number as the last argument of a call (left of a function or
//        argument-link row); fncval reads it as a number
//   '*'  a name as the last argument of a call; reg_para registers it
//   '&'  left: a function row, holding its argument text (a value delivered
//        there makes it '@'); right: marks the function row, whose right text
//        is '#' and the function's number (dlrslvd's call text)
//   '?'  left: an argument-link row, holding the arguments after its comma (a
//        value delivered there makes it '@'); right: an argument not typed yet
struct ResolutionTable {
    std::vector<std::string> left;
    std::vector<std::string> right;
    size_t slot_len = 0;  // the caller's slot length (2 x statement + 6, at least 29)

    ResolutionTable(int sol_siz, size_t slot_length)
        : left(static_cast<size_t>(sol_siz)),
          right(static_cast<size_t>(sol_siz)),
          slot_len(slot_length) {}
    int capacity() const { return static_cast<int>(left.size()); }
};

inline constexpr size_t slot_header = 4;

// Positions of the header bytes.
inline constexpr size_t left_type_at = 0;
inline constexpr size_t left_parent_at = 1;
inline constexpr size_t left_side_at = 2;
inline constexpr size_t left_parent_high_at = 3;
inline constexpr size_t right_state_at = 0;
inline constexpr size_t right_type_at = 1;
inline constexpr size_t right_op_at = 2;

// Type bytes.
inline constexpr char slot_open = ' ';
inline constexpr char slot_number = '!';
inline constexpr char slot_name = '#';
inline constexpr char slot_arg_number = '@';
inline constexpr char slot_arg_name = '*';
inline constexpr char slot_call = '&';
inline constexpr char slot_link = '?';

// Right byte 0.
inline constexpr char slot_waiting = ' ';
inline constexpr char slot_taken = '%';
inline constexpr char slot_unwritten = '\0';  // also what slot_byte reads past the end

// '0' + an index: a parent link, an argument-link row's position.
inline constexpr char index_zero = '0';
// Left byte 2.
inline constexpr char side_left = '0';
inline constexpr char side_right = '1';

// Byte 3, and the header bytes of a one-operand table.
inline constexpr char slot_blank = ' ';

// The first character of a function row's right text, before the number.
inline constexpr char function_mark = '#';

inline char slot_byte(const std::string& slot, size_t i) {
    return i < slot.size() ? slot[i] : '\0';
}
inline void set_slot_byte(std::string& slot, size_t i, char c) {
    if (slot.size() < slot_header) slot.resize(slot_header, '\0');
    slot[i] = c;
}
inline std::string_view slot_text(const std::string& slot) {
    return slot.size() > slot_header ? std::string_view(slot).substr(slot_header)
                                     : std::string_view();
}
inline void set_slot_text(std::string& slot, std::string_view text) {
    if (slot.size() < slot_header) slot.resize(slot_header, '\0');
    slot.resize(slot_header);
    slot.append(text);
}

// A parent link is '0' + the parent row in byte 1 of a left header (the
// root's is '0' - 1). A link past one byte carries the rest in byte 3 as
// ' ' + the multiples of 256, so that a table of up to 209 rows keeps the
// header bytes it always had (a blank byte 3) and a larger one still links.
inline constexpr int link_byte_base = slot_blank;
inline constexpr int max_linked_rows = (255 - link_byte_base) * 256 + 255 - index_zero + 2;

inline char link_low_byte(int parent) {
    return static_cast<char>(static_cast<unsigned char>((parent + index_zero) & 0xFF));
}
inline char link_high_byte(int parent) {
    return static_cast<char>(link_byte_base + ((parent + index_zero) >> 8));
}

// The parent row a slot's bytes 1 and 3 name; negative for the root.
inline int parent_link(const std::string& left_slot) {
    const int low = static_cast<unsigned char>(slot_byte(left_slot, left_parent_at));
    const int high = static_cast<unsigned char>(slot_byte(left_slot, left_parent_high_at));
    return low + (high > link_byte_base ? (high - link_byte_base) * 256 : 0) - index_zero;
}

// Builds the table for text (which must hold no '='). Returns the row count or
// a reported failure: solved_empty, solved_full (the table), solved_invalid,
// code_alloc_failure.
inline constexpr SolvedCode solved_full{-2};
inline constexpr SolvedCode solved_empty{-3};
inline constexpr SolvedCode solved_invalid{-10};
SolvedCode solved(Engine& e, std::string_view text, ResolutionTable& table);

}  // namespace qv
